#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "plan/occupancy.h"
#include "store/summary.h"

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

struct FactorCase {
  int32_t Sol, Min, Max;
  int32_t Ist, Htg, Htv, Htn, Ova, Ove;
  int32_t Fkt;
};

TEST(FaktorErmitteln, SignedFactorOfTheEffectiveOccupancy) {
  const FactorCase cases[] = {
      // At the target.
      {4, 2, 6, 4, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      // Below the minimum: -100 and less.
      {4, 2, 6, 1, 0, 0, 0, 0, 0, -133},
      {3, 2, 5, 0, 0, 0, 0, 0, 0, -166},
      {1, 1, 1, 0, 0, 0, 0, 0, 0, -150},
      // From the minimum up to just below the target: -99 to 0.
      {4, 2, 6, 3, 0, 0, 0, 0, 0, -20},
      {4, 2, 6, 2, 0, 0, 0, 0, 0, -40},
      {3, 0, 5, 0, 0, 0, 0, 0, 0, -75},
      {200, 0, 300, 199, 0, 0, 0, 0, 0, 0},
      // Above the target up to the maximum: 1 to 99.
      {2, 0, 5, 3, 0, 0, 0, 0, 0, 33},
      {2, 0, 5, 5, 0, 0, 0, 0, 0, 99},
      {0, 0, 5, 2, 0, 0, 0, 0, 0, 99},
      {200, 0, 300, 201, 0, 0, 0, 0, 0, 1},
      // Above the maximum: 101 and more.
      {2, 0, 3, 5, 0, 0, 0, 0, 0, 150},
      {2, 0, 3, 4, 0, 0, 0, 0, 0, 125},
      {0, 0, 200, 201, 0, 0, 0, 0, 0, 101},
      {0, 0, 0, 1, 0, 0, 0, 0, 0, 200},
      // Whole-day messages take a person off, half-day ones the smaller count.
      {3, 1, 5, 4, 1, 0, 0, 0, 0, 0},
      {3, 1, 5, 5, 0, 2, 1, 0, 0, 25},
      {3, 1, 5, 5, 1, 2, 1, 0, 0, 0},
      {2, 1, 5, 2, 2, 0, 0, 0, 0, -150},
      // Proposals into the slot count, those away from it not.
      {3, 1, 5, 2, 0, 0, 0, 0, 1, 0},
      {3, 1, 5, 3, 0, 0, 0, 1, 0, -25},
      {3, 2, 5, 3, 0, 0, 0, 3, 0, -166},
      // A stored -1 makes the base 0, taken as 1.
      {0, -1, 5, 0, 0, 0, 0, 2, 0, -200},
      {-1, -1, -1, 0, 0, 0, 0, 0, 0, 200},
      // Values at the limits of the columns: computed wide, the factor held
      // within its column.
      {kMax, kMax, kMax, 0, 0, 0, 0, 0, 0, -199},
      {kMax, 0, kMax, 2, 0, 0, 0, 0, 0, -99},
      {kMin, kMin, kMin, 2, 0, 0, 0, 0, 0, 101},
      {0, 0, 0, kMax, 0, 0, 0, 0, 0, kMax},
      {0, 0, 0, 0, kMax, 0, 0, 0, 0, kMin},
  };
  for (const FactorCase& c : cases) {
    BsmSatz m{};
    m.Sol = c.Sol;
    m.Min = c.Min;
    m.Max = c.Max;
    m.Ist = c.Ist;
    m.Htg = c.Htg;
    m.Htv = c.Htv;
    m.Htn = c.Htn;
    m.Ova = c.Ova;
    m.Ove = c.Ove;
    m.Fkt = 4711;
    Faktor_Ermitteln(&m);
    EXPECT_EQ(m.Fkt, c.Fkt) << "Sol " << c.Sol << " Min " << c.Min << " Max " << c.Max << " Ist "
                            << c.Ist << " Htg " << c.Htg << " Htv " << c.Htv << " Htn " << c.Htn
                            << " Ova " << c.Ova << " Ove " << c.Ove;
  }
}
