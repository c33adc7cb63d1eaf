#include "optimise/flow.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr uint32_t Z = kBogenZug;
constexpr uint32_t ZP = kBogenZug | kBogenPassend;

struct FlussCase {
  const char* name;
  std::vector<int32_t> ueber, unter, zeilen;
  std::vector<FlussNetz::Bogen> boegen;     // row to slot
  int32_t knoten;
  std::vector<FlussNetz::Bogen> zu_knoten;  // row to hub
  std::vector<FlussNetz::Verteilung> von_knoten;
  uint32_t art;
  int32_t fluss;
};

}  // namespace

TEST(FlussMaximum, MovesRowsOnceWithinTheSlotsCapacities) {
  const FlussCase cases[] = {
      // Row 0 fits both shortages, row 1 only the first: both close when
      // row 1 takes the first.
      {"an order that blocks itself", {2}, {1, 1}, {0, 0}, {{0, 0, Z}, {0, 1, Z}, {1, 0, Z}}, 0,
       {}, {}, Z, 2},
      {"a row leaves its slot once", {2}, {1, 1}, {0}, {{0, 0, Z}, {0, 1, Z}}, 0, {}, {}, Z, 1},
      {"a slot down to its target", {1}, {2}, {0, 0}, {{0, 0, Z}, {1, 0, Z}}, 0, {}, {}, Z, 1},
      {"a slot up to its target", {1, 1}, {1}, {0, 1}, {{0, 0, Z}, {1, 0, Z}}, 0, {}, {}, Z, 1},
      {"two slots each way", {1, 1}, {1, 1}, {0, 1}, {{0, 0, Z}, {0, 1, Z}, {1, 1, Z}}, 0, {},
       {}, Z, 2},
      // Of the same net only the arcs of the kinds asked for.
      {"the arcs that fit", {2}, {1, 1}, {0, 0}, {{0, 0, ZP}, {0, 1, Z}, {1, 0, ZP}}, 0, {}, {},
       ZP, 1},
      {"no arc of the kind", {1}, {1}, {0}, {{0, 0, Z}}, 0, {}, {}, ZP, 0},
      {"no row", {3}, {3}, {}, {}, 0, {}, {}, Z, 0},
      // A hub stands for an arc from each of its rows to each of its slots;
      // a row still leaves once.
      {"three rows through a hub to two slots", {3}, {1, 1}, {0, 0, 0}, {}, 1,
       {{0, 0, Z}, {1, 0, Z}, {2, 0, Z}}, {{0, 0}, {0, 1}}, Z, 2},
      {"a row through a hub and by an arc of its own", {2}, {2, 2}, {0}, {{0, 1, Z}}, 1,
       {{0, 0, Z}}, {{0, 0}, {0, 1}}, Z, 1},
      {"a hub of other rows blocks none", {2}, {1, 1}, {0, 0}, {{0, 0, Z}}, 1, {{1, 0, ZP}},
       {{0, 0}}, Z, 1},
  };
  for (const FlussCase& c : cases) {
    FlussNetz n;
    n.ueber = c.ueber;
    n.unter = c.unter;
    n.zeilen = c.zeilen;
    n.boegen = c.boegen;
    n.knoten = c.knoten;
    n.zu_knoten = c.zu_knoten;
    n.von_knoten = c.von_knoten;
    EXPECT_EQ(Fluss_Maximum(n, c.art), c.fluss) << c.name;
  }
}
