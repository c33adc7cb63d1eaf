// The random rank BdpRnd of plan rows: one draw of the run's generator per
// row built, taken modulo 100.
#include "frame/run.h"
#include "plan/staff.h"
#include "tests/db/fixture_plan.h"

namespace {

class RandomRankTest : public PlanDbTest {};

DB_TEST(RandomRankTest, EachRowTakesTheNextDrawModulo100) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  // Persons come in the order of their numbers, one day and one row each.
  for (const char* pnr : {"P1", "P2"}) {
    Person(pnr, "E1", "2027-01-01", "NULL", 1, 1);
    Arbeitstag(pnr, "2027-03-03", "M1");
  }

  // Seed 4711: the states 4711 * 214013 + 2531011 and so on (mod 2^32)
  // give the draws 15422, 16902, 31126.
  Zufall_Starten(4711);
  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 2);
  EXPECT_EQ(SqlInt("SELECT BdpRnd FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P1'"), 15422 % 100);
  EXPECT_EQ(SqlInt("SELECT BdpRnd FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P2'"), 16902 % 100);
  // Exactly one draw per row: the next one is the third.
  EXPECT_EQ(Zufall_Ziehen(), 31126);
}

DB_TEST(RandomRankTest, OneDrawPerPlacementOfAKindTwoPerson) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "V", 480, 720, 2);
  Slot("E1", "WT", "N", 720, 960, 2);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 2);
  Arbeitstag("P1", "2027-03-03", "M1");

  Zufall_Starten(1);  // draws 41, 18467, 6334
  Personen_Ermitteln(&unit_);

  // The slots come in no fixed order; the two rows hold the first two draws.
  EXPECT_EQ(Zeilen("1 = 1"), 2);
  EXPECT_EQ(SqlInt("SELECT min(BdpRnd) * 100 + max(BdpRnd) FROM {S}.Kvs730Bdp"), 41 * 100 + 67);
  EXPECT_EQ(Zufall_Ziehen(), 6334);
}

DB_SUITE(RandomRankTest);

}  // namespace
