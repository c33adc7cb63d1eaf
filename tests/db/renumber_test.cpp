// Renumbering of a person's plan rows of one day by slot start.
#include "plan/renumber.h"

#include "tests/db/fixture_plan.h"

namespace {

class RenumberTest : public PlanDbTest {
 protected:
  int64_t Nummer(int szv, int akt, const char* day = "2027-03-02", const char* pnr = "P1") {
    return SqlInt("SELECT BdpBnr FROM {S}.Kvs730Bdp WHERE BdpPnr = '" + std::string(pnr) +
                  "' AND BdpBdt = '" + day + "' AND BdpSzv = " + std::to_string(szv) +
                  " AND BdpAkt = " + std::to_string(akt));
  }
};

DB_TEST(RenumberTest, NumbersTheDaysRowsBySlotStartExceptDummies) {
  Planzeile("P1", "2027-03-02", "E1", 480, 1, 480, " ", 1);
  Planzeile("P1", "2027-03-02", "E2", 360, 1, 360, "M", 5);
  Planzeile("P1", "2027-03-02", "E1", 720, 1, 9999, "O", 1);  // inactive, still numbered
  Planzeile("P1", "2027-03-02", "E1", 600, 1, 600, "D", 7);   // dummy keeps its number
  Planzeile("P1", "2027-03-03", "E1", 300, 1, 300, " ", 9);   // another day
  Planzeile("P2", "2027-03-02", "E1", 100, 1, 100, " ", 9);   // another person

  BdpBnr_Upd("P1", "20270302", "E1", "A1");

  EXPECT_EQ(Nummer(360, 360), 1);
  EXPECT_EQ(Nummer(480, 480), 2);
  EXPECT_EQ(Nummer(720, 9999), 3);
  EXPECT_EQ(Nummer(600, 600), 7);
  EXPECT_EQ(Nummer(300, 300, "2027-03-03"), 9);
  EXPECT_EQ(Nummer(100, 100, "2027-03-02", "P2"), 9);
  // The update keeps every other column.
  EXPECT_EQ(SqlText("SELECT BdpSts FROM {S}.Kvs730Bdp WHERE BdpSzv = 360"), "M");
  EXPECT_EQ(SqlText("SELECT BdpTxt FROM {S}.Kvs730Bdp WHERE BdpSzv = 360"), "alt");
}

DB_TEST(RenumberTest, OfTwoRowsWithOneSlotStartOnlyTheFirstIsNumbered) {
  Planzeile("P1", "2027-03-02", "E1", 480, 1, 480, "U", 0);
  Planzeile("P1", "2027-03-02", "E1", 480, 1, 9999, "O", 0);
  Planzeile("P1", "2027-03-02", "E1", 900, 1, 900, " ", 0);

  BdpBnr_Upd("P1", "20270302", "", "");

  EXPECT_EQ(Zeilen("BdpSzv = 480 AND BdpBnr = 1"), 1);
  EXPECT_EQ(Zeilen("BdpSzv = 480 AND BdpBnr = 0"), 1);
  EXPECT_EQ(Nummer(900, 900), 2);
}

}  // namespace

DB_SUITE(RenumberTest);
