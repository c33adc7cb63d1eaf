// The class of a slot day: as written and with the open proposals, one
// rule for both, and its agreement with the planner's occupancy factor.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "plan/occupancy.h"
#include "store/summary.h"
#include "report/slotday.h"

namespace {

using K = SlotKlasse;

struct EinordnungCase {
  const char* name;
  SlotZahlen z;  // Ist, Htg, Htv, Htn, Ova, Ove, Sol, Min, Max, Asw
  int32_t verfuegbar, mit;
  K geschrieben, vorgeschlagen;
};

TEST(SlotEinordnen, BothCountsByOneRule) {
  const EinordnungCase cases[] = {
      {"at the target", {2, 0, 0, 0, 0, 0, 2, 1, 3, 1}, 2, 2, K::Soll, K::Soll},
      // One person placed but on a whole-day message, one proposed into
      // the slot: short as written, at the target with the proposal (never
      // "at target" as written).
      {"message and proposal", {1, 1, 0, 0, 0, 2, 2, 1, 3, 1}, 0, 2, K::UnterMin, K::Soll},
      {"above the maximum", {4, 0, 0, 0, 0, 0, 2, 1, 3, 1}, 4, 4, K::UeberMax, K::UeberMax},
      {"a proposal away brings it down", {4, 0, 0, 0, 1, 0, 2, 1, 3, 2}, 4, 3, K::UeberMax,
       K::UeberSoll},
      {"below the target", {3, 0, 0, 0, 0, 0, 4, 2, 5, 1}, 3, 3, K::UnterSoll, K::UnterSoll},
      {"above the target", {3, 0, 0, 0, 0, 0, 2, 1, 4, 1}, 3, 3, K::UeberSoll, K::UeberSoll},
      // Of the half-day messages only the smaller count is taken off.
      {"half-day messages", {5, 0, 2, 1, 0, 0, 4, 2, 6, 1}, 4, 4, K::Soll, K::Soll},
      // A minimum above the target: a count below it is below the minimum,
      // also when it equals the target; a maximum below the minimum loses.
      {"inverted band", {1, 0, 0, 0, 0, 0, 1, 2, 3, 1}, 1, 1, K::UnterMin, K::UnterMin},
      {"maximum below the minimum", {1, 0, 0, 0, 0, 0, 1, 2, 0, 1}, 1, 1, K::UnterMin,
       K::UnterMin},
      {"nothing asked, nobody placed", {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 0, 0, K::Soll, K::Soll},
      // Kinds 3 and 4 get no proposals: with them is as written.
      {"kind 3", {0, 0, 0, 0, 1, 3, 1, 0, 1, 3}, 0, 0, K::UnterSoll, K::UnterSoll},
      {"kind 4", {3, 0, 0, 0, 2, 0, 1, 0, 1, 4}, 3, 3, K::UeberMax, K::UeberMax},
  };
  for (const EinordnungCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SlotEinordnung e = Slot_Einordnen(c.z);
    EXPECT_EQ(e.verfuegbar, c.verfuegbar);
    EXPECT_EQ(e.mitVorschlaegen, c.mit);
    EXPECT_EQ(e.geschrieben, c.geschrieben);
    EXPECT_EQ(e.vorgeschlagen, c.vorgeschlagen);
    EXPECT_EQ(e.ohneFaktor, c.z.Asw == 3 || c.z.Asw == 4);
  }
}

// The class with the proposals is the range of the planner's factor:
// -100 and less below the minimum, -99..-1 below the target, 0 at it,
// 1..100 above it, more than 100 above the maximum (for targets below 99,
// where every shortfall is at least one percent).
TEST(SlotEinordnen, WithProposalsFollowsTheFactorsRange) {
  auto bereich = [](int32_t fkt) {
    if (fkt <= -100) return K::UnterMin;
    if (fkt < 0) return K::UnterSoll;
    if (fkt == 0) return K::Soll;
    return fkt <= 100 ? K::UeberSoll : K::UeberMax;
  };
  for (int32_t min = 0; min <= 3; ++min) {
    for (int32_t sol = min; sol <= 4; ++sol) {
      for (int32_t max = sol; max <= 5; ++max) {
        for (int32_t ist = 0; ist <= 7; ++ist) {
          for (int32_t bilanz = -2; bilanz <= 2; ++bilanz) {
            BsmSatz m{};
            m.Sol = sol, m.Min = min, m.Max = max, m.Ist = ist, m.Htg = ist > 0 ? 1 : 0;
            m.Ove = bilanz > 0 ? bilanz : 0;
            m.Ova = bilanz < 0 ? -bilanz : 0;
            m.Asw = 1;
            Faktor_Ermitteln(&m);
            SlotZahlen z;
            z.Ist = m.Ist, z.Htg = m.Htg, z.Ova = m.Ova, z.Ove = m.Ove;
            z.Sol = sol, z.Min = min, z.Max = max, z.Asw = 1;
            EXPECT_EQ(Slot_Einordnen(z).vorgeschlagen, bereich(m.Fkt))
                << "Sol " << sol << " Min " << min << " Max " << max << " Ist " << ist
                << " balance " << bilanz << " Fkt " << m.Fkt;
          }
        }
      }
    }
  }
}

TEST(SlotKlasse, WorstFirstAndNamedForPrograms) {
  const K order[] = {K::UnterMin, K::UeberMax, K::UnterSoll, K::UeberSoll, K::Soll};
  for (std::size_t i = 0; i + 1 < sizeof order / sizeof order[0]; ++i) {
    EXPECT_GT(SlotKlasse_Schwere(order[i]), SlotKlasse_Schwere(order[i + 1]));
  }
  EXPECT_STREQ(SlotKlasse_Kennung(K::UnterMin), "below-minimum");
  EXPECT_STREQ(SlotKlasse_Kennung(K::UnterSoll), "below-target");
  EXPECT_STREQ(SlotKlasse_Kennung(K::Soll), "at-target");
  EXPECT_STREQ(SlotKlasse_Kennung(K::UeberSoll), "above-target");
  EXPECT_STREQ(SlotKlasse_Kennung(K::UeberMax), "above-maximum");
}

}  // namespace
