// A plan as the planner writes it audits clean: plan creation over persons
// of both assignment kinds, an additional location, overlapping slots, a
// night slot, too short rests, a missing qualification, a tight daily
// maximum, daily messages and a kept manual correction, then the
// optimisation's proposals with the recount of their summary rows.
#include <string>
#include <vector>

#include "audit/audit.h"
#include "optimise/driver.h"
#include "plan/plangroup.h"
#include "store/structure.h"
#include "tests/db/fixture_audit.h"
#include "tests/db/fixture_logfile.h"

namespace {

class AuditPlanTest : public PlanDbTest {
 protected:
  void SetUp() override {
    PlanDbTest::SetUp();
    if (HasFatalFailure()) return;
    Periode("20270301", "20270305");
    Sql("UPDATE {S}.Kvs701Plg SET PlgQu1 = 1, PlgAr1 = 1, PlgRu1 = 1, PlgMe1 = 1, PlgAm1 = 1, "
        "PlgRe1 = 1, PlgOpt = 1, PlgOpl = 1");
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
        "VALUES ('G1', 'E2', 'A1', 6, 11)");
    Modell("TAG", 480, 960);
    Modell("ABD", 1080, 1380);
    Modell("NACHT", 1320, 360);
    Slot("E1", "WT", "F", 480, 960, 1);
    Slot("E1", "WT", "S", 1080, 1380, 1);
    Slot("E1", "WT", "N", 1320, 360, 1);
    Slot("E1", "WT", "K1", 480, 720, 2);
    Slot("E1", "WT", "K2", 600, 900, 2);
    Slot("E2", "WT", "F", 480, 960, 1);
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");

    const char* tage[] = {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"};
    // P1 and P7 day shift at E1 (one too many for F); P1 with a half-day
    // message on 03-03.
    for (const char* pnr : {"P1", "P7"}) {
      Person(pnr, "E1", "2027-01-01", "NULL", 1, 1);
      for (const char* t : tage) Arbeitstag(pnr, t, "TAG");
    }
    Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
        "VALUES ('P1', '2027-03-03', NULL, 'HV', NULL)");
    // P2 evening shift, moved by hand to F on 03-04 (kept in mode "AEN").
    Person("P2", "E1", "2027-01-01", "NULL", 1, 1);
    for (const char* t : tage) Arbeitstag("P2", t, "ABD");
    Korrektur("P2", "2027-03-04", "E1", "S", 1080, 1380, 9999, "O", 480, 960, 2);
    Korrektur("P2", "2027-03-04", "E1", "F", 480, 960, 480, "M", 1080, 1380, 1);
    // P3 of kind 2 gets both overlapping slots K1 and K2.
    Person("P3", "E1", "2027-01-01", "NULL", 1, 2);
    for (const char* t : tage) Arbeitstag("P3", t, "TAG");
    // P4 of E1, also working at E2 from 03-03; P8 of E2 (daily maximum 6
    // hours).
    Person("P4", "E1", "2027-01-01", "NULL", 1, 1);
    Person("P8", "E2", "2027-01-01", "NULL", 1, 1);
    for (const char* t : tage) {
      Arbeitstag("P4", t, "TAG");
      Arbeitstag("P8", t, "TAG");
    }
    Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) "
        "VALUES ('P4', 'E2', '2027-03-03', NULL)");
    // P5 changes shifts with too short rests in between.
    Person("P5", "E1", "2027-01-01", "NULL", 1, 1);
    for (const auto& [t, m] : {std::pair{"2027-03-01", "ABD"}, {"2027-03-02", "TAG"},
                               {"2027-03-03", "NACHT"}, {"2027-03-04", "TAG"},
                               {"2027-03-05", "ABD"}}) {
      Arbeitstag("P5", t, m);
    }
    // P6 lacks the qualification of the position.
    Person("P6", "E1", "2027-01-01", "NULL", 1, 1);
    for (const char* t : tage) Arbeitstag("P6", t, "TAG");
    for (const char* pnr : {"P1", "P2", "P3", "P4", "P5", "P7", "P8"}) {
      Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ('") +
          pnr + "', 'Q1', '2027-01-01', NULL)");
    }
  }

  // A plan row of a correction made after an earlier run.
  void Korrektur(const std::string& pnr, const std::string& tag, const std::string& eso,
                 const std::string& bsz, int szv, int szb, int akt, const std::string& sts,
                 int osv, int osb, int bnr) {
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpTtp, BdpZtv, BdpZtb, BdpFc1, BdpFc2, BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, "
        "BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, BdpTxt, BdpErf, BdpAzt, BdpId1, BdpId2, BdpId3, "
        "BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, BdpRnd, BdpAkt, BdpBnr, BdpAwp, BdpPau, BdpBzt, "
        "BdpOsw, BdpKos) VALUES ('" + pnr + "', '" + tag + "', '" + eso + "', 'A1', '" + bsz +
        "', " + std::to_string(szv) + ", " + std::to_string(szb) + ", 'WT', 1080, 1380, '   ', "
        "'   ', '   ', 'E1', 'A1', " + std::to_string(osv) + ", " + std::to_string(osb) +
        ", 'F', 'G1', 1, '" + sts + "', 0, 0, 'hand', 'app', 300, 0, 0, 0, 0, 0, 0, 0, 0, 1, " +
        std::to_string(akt) + ", " + std::to_string(bnr) + ", 1, 0, 300, 1, 0)");
  }

  std::vector<Befund> Pruefen() {
    std::vector<Befund> befunde;
    std::string fehler;
    EXPECT_EQ(Einsatzplan_Pruefen("G1", "20270301", "20270305", &befunde, &fehler), 0) << fehler;
    return befunde;
  }
};

DB_TEST(AuditPlanTest, PlannedAndOptimisedPlanIsClean) {
  LogFile log;
  g_Prm.PrmAkt = "AEN";
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  Einsatzplan_Erstellen(&plg, "", "");

  // The fixture does what it is meant to: every check fired somewhere, and
  // the correction was kept.
  for (int id = 1; id <= 4; ++id) {
    EXPECT_GT(Zeilen("BdpId" + std::to_string(id) + " = 1"), 0) << "Id" << id;
  }
  EXPECT_EQ(Zeilen("BdpSts = 'M'"), 1);
  std::vector<Befund> befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);

  PrmSatz kopie = g_Prm;
  kopie.PrmOpt = 1;
  Einsatzplan_Optimieren(&kopie, "G1", "", "", &g_Err);
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = 9"), 0);
  befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
}

// A location planned again in mode "NEU" undoes the re-assignments that
// touch it, also the one from the other location; what stays is consistent.
DB_TEST(AuditPlanTest, LocationPlannedAgainIsClean) {
  LogFile log;
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  g_Prm.PrmAkt = "AEN";
  Einsatzplan_Erstellen(&plg, "", "");
  // P8 of E2 moved by hand to F at E1 on 03-02.
  Sql("DELETE FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P8' AND BdpBdt = '2027-03-02'");
  Korrektur("P8", "2027-03-02", "E2", "F", 480, 960, 9999, "O", 480, 960, 1);
  Korrektur("P8", "2027-03-02", "E1", "F", 480, 960, 480, "U", 480, 960, 1);
  Sql("UPDATE {S}.Kvs730Bdp SET BdpOso = 'E2' WHERE BdpPnr = 'P8' AND BdpSts = 'U'");

  g_Prm.PrmAkt = "NEU";
  g_Prm.PrmEso = "E1";
  Einsatzplan_Erstellen(&plg, "E1", "");
  EXPECT_EQ(Zeilen("BdpPnr = 'P8' AND BdpBdt = '2027-03-02' AND BdpSts = 'U'"), 0);
  EXPECT_EQ(Zeilen("BdpPnr = 'P8' AND BdpBdt = '2027-03-02' AND BdpEso = 'E2' AND BdpSts = ' '"), 1);
  const std::vector<Befund> befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
}

}  // namespace

DB_SUITE(AuditPlanTest);
