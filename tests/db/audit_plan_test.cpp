// A plan as the planner writes it audits clean: plan creation over persons
// of both assignment kinds, an additional location, overlapping slots, a
// night slot, too short rests, a missing qualification, a tight daily
// maximum, daily messages and a kept manual correction, then the
// optimisation's proposals with the recount of their summary rows.  Where
// texts compare as on SQL Server, the plan with a key spelled otherwise in
// some tables audits and reports as the plan spelled alike.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "audit/audit.h"
#include "optimise/driver.h"
#include "plan/plangroup.h"
#include "report/contents.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/report.h"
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

  std::vector<Befund> Pruefen(const std::string& plg = "G1") {
    std::vector<Befund> befunde;
    std::string fehler;
    EXPECT_EQ(Einsatzplan_Pruefen(plg, "20270301", "20270305", &befunde, &fehler), 0) << fehler;
    return befunde;
  }

  // What the occupancy report of the period shows, with every key as the
  // server compares it (upper case, without trailing blanks): per grid its
  // unit and texts, columns and cells, then the count of each class (as
  // written, with the proposals) and of the error-log entries and
  // proposals.
  std::string Berichtszahlen(const std::string& plg = "G1") {
    BerichtDaten d;
    std::string was;
    EXPECT_EQ(Bericht_Lesen(plg.c_str(), "20270301", "20270305", &d, &was), 0) << was;
    std::string out;
    for (const Raster& r : Raster_Bilden(d, Perioden_Tage(d))) {
      out += "grid " + Vergleichbar(r.Eso.view()) + "/" + Vergleichbar(r.Esa.view()) + " " +
             Vergleichbar(Raster_Titel(d, r)) + "\n columns";
      for (const RasterSpalte& s : r.Spalten) {
        out += " " + Vergleichbar(s.Bsz.view()) + ":" + std::to_string(s.Szv) + "-" +
               std::to_string(s.Szb) + "/" + std::to_string(s.Asw);
      }
      for (const RasterTag& t : r.Tage) {
        out += "\n " + std::string(t.Bdt.view()) + " " + Vergleichbar(t.Ttp.view());
        for (const BsmSatz* m : t.Zellen) {
          out += " |";
          if (!m) continue;
          for (const std::string& z : Zelle_Zeilen(*m)) out += " " + z;
        }
      }
      out += "\n";
    }
    int32_t geschrieben[kSlotKlassen], vorgeschlagen[kSlotKlassen];
    Klassen_Zaehlen(d, geschrieben, vorgeschlagen);
    out += "classes";
    for (int32_t n : geschrieben) out += " " + std::to_string(n);
    out += " /";
    for (int32_t n : vorgeschlagen) out += " " + std::to_string(n);
    return out + "\nerrors " + std::to_string(d.Err.size()) + " proposals " +
           std::to_string(d.Bdk.size()) + "\n";
  }

  // The kind and key fields of each finding, keys as the server compares
  // them, one line each, sorted.
  static std::string Schluesselfelder(const std::vector<Befund>& befunde) {
    std::vector<std::string> zeilen;
    for (const Befund& b : befunde) {
      std::string k;
      for (std::size_t i = 0; i < b.schluessel.size(); ++i) {
        const char c = b.schluessel[i];
        if (c == '\'') continue;  // a value with a blank is quoted
        if (c == ' ' && i + 1 < b.schluessel.size() && b.schluessel[i + 1] == '\'') continue;
        k.push_back(c);
      }
      zeilen.push_back(std::string(Befund_Name(b.art)) + " " + Vergleichbar(k));
    }
    std::sort(zeilen.begin(), zeilen.end());
    std::string out;
    for (const std::string& z : zeilen) out += z + "\n";
    return out;
  }

  // |t| as the server compares keys: case and trailing blanks left out.
  static std::string Vergleichbar(std::string_view t) {
    std::string s;
    for (char c : t) s.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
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

  // Planned again and optimised by the flow's moves.
  Einsatzplan_Erstellen(&plg, "", "");
  kopie = g_Prm;
  kopie.PrmOpt = kPrmOptFluss;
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

// One key of the planned and optimised fixture spelled otherwise in some
// tables (each statement must change rows), or in the request.
struct Schreibung {
  const char* was;
  std::vector<const char*> sql;
  const char* plg = "G1";  // as the request spells the plan group
};
const Schreibung kSchreibungen[] = {
    {"a location in some persons' plan rows, the correction pair's among them, lower case",
     {"UPDATE {S}.Kvs730Bdp SET BdpEso = 'e1' WHERE BdpEso = 'E1' AND BdpPnr IN ('P1', 'P2', 'P4')"}},
    {"the source location of the correction pair, trailing blank",
     {"UPDATE {S}.Kvs730Bdp SET BdpOso = 'E1 ' WHERE BdpSts IN ('O', 'M')"}},
    {"a person in the plan rows of some days, lower case",
     {"UPDATE {S}.Kvs730Bdp SET BdpPnr = LOWER(BdpPnr) WHERE BdpPnr IN ('P1', 'P3', 'P5')"
      " AND BdpBdt IN ('2027-03-02', '2027-03-04')",
      "UPDATE {S}.Kvs730Bdp SET BdpPnr = 'P2 ' WHERE BdpPnr = 'P2' AND BdpSts = 'O'"}},
    {"persons in their assignments, additional locations and qualifications",
     {"UPDATE {S}.Kvs710Pbv SET PbvPnr = LOWER(PbvPnr) WHERE PbvPnr IN ('P1', 'P4', 'P8')",
      "UPDATE {S}.Kvs711Peo SET PeoPnr = LOWER(PeoPnr) || ' '",
      "UPDATE {S}.Kvs716Qzp SET QzpPnr = LOWER(QzpPnr) WHERE QzpPnr IN ('P1', 'P3', 'P4')"}},
    {"locations in the group assignments, assignments and additional locations, lower case",
     {"UPDATE {S}.Kvs712Pgz SET PgzEso = LOWER(PgzEso) WHERE PgzEso = 'E2'",
      "UPDATE {S}.Kvs710Pbv SET PbvEso = LOWER(PbvEso) WHERE PbvPnr IN ('P1', 'P2', 'P5')",
      "UPDATE {S}.Kvs711Peo SET PeoEso = LOWER(PeoEso)"}},
    {"the position in the slots, trailing blank, and in the qualification needs, lower case",
     {"UPDATE {S}.Kvs720Bss SET BssEsa = 'A1 '", "UPDATE {S}.Kvs717Qea SET QeaEsa = 'a1'"}},
    {"the qualification of some persons and of the position's need",
     {"UPDATE {S}.Kvs716Qzp SET QzpQfk = LOWER(QzpQfk) WHERE QzpPnr IN ('P1', 'P2', 'P3')",
      "UPDATE {S}.Kvs717Qea SET QeaQfk = 'Q1 '"}},
    {"the slot codes of the plan rows and of some summary rows, lower case",
     {"UPDATE {S}.Kvs730Bdp SET BdpBsz = LOWER(BdpBsz)",
      "UPDATE {S}.Kvs725Bsm SET BsmBsz = LOWER(BsmBsz) WHERE BsmBdt IN ('2027-03-02', "
      "'2027-03-04')"}},
    {"the day type of some slots, summary rows and plan rows",
     {"UPDATE {S}.Kvs720Bss SET BssTtp = 'wt' WHERE BssEso = 'E1'",
      "UPDATE {S}.Kvs725Bsm SET BsmTtp = 'Wt ' WHERE BsmEso = 'E2' OR BsmBdt = '2027-03-03'",
      "UPDATE {S}.Kvs730Bdp SET BdpTtp = 'wt' WHERE BdpPnr IN ('P1', 'P4')"}},
    {"the locations and positions of the summary rows of some days",
     {"UPDATE {S}.Kvs725Bsm SET BsmEso = LOWER(BsmEso) WHERE BsmBdt >= '2027-03-03'",
      "UPDATE {S}.Kvs725Bsm SET BsmEsa = BsmEsa || ' ' WHERE BsmBdt = '2027-03-02'"}},
    {"the statuses of the correction pair, lower case",
     {"UPDATE {S}.Kvs730Bdp SET BdpSts = LOWER(BdpSts) WHERE BdpSts IN ('O', 'M')"}},
    {"no message code written as an empty text",
     {"UPDATE {S}.Kvs730Bdp SET BdpFc1 = '' WHERE BdpFc1 = '   '",
      "UPDATE {S}.Kvs730Bdp SET BdpFc3 = ' ' WHERE BdpFc3 = '   '"}},
    {"the plan group of some plan rows, the replaced row's among them, lower case",
     {"UPDATE {S}.Kvs730Bdp SET BdpPlg = 'g1' WHERE BdpSts = 'O' OR BdpBdt = '2027-03-02'"}},
    {"the open proposals' keys and creator",
     {"UPDATE {S}.Kvs735Bdk SET BdkPnr = LOWER(BdkPnr), BdkOso = LOWER(BdkOso),"
      " BdkEsa = BdkEsa || ' ', BdkPlg = LOWER(BdkPlg), BdkErf = LOWER(BdkErf) WHERE BdkSta = 9"}},
    {"the plan group as the request spells it", {}, "g1 "},
};

// Inconsistencies made in the planned fixture, each found as the kind named.
const struct {
  const char* art;
  const char* sql;
} kBrueche[] = {
    {"check-qualification",
     "UPDATE {S}.Kvs730Bdp SET BdpId1 = 1 WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-01'"},
    {"row-slot",
     "UPDATE {S}.Kvs730Bdp SET BdpSzb = 900 WHERE BdpPnr = 'P4' AND BdpBdt = '2027-03-02'"},
    {"sum-missing", "DELETE FROM {S}.Kvs725Bsm WHERE BsmEso = 'E2' AND BsmBdt = '2027-03-04'"},
    {"sum-count",
     "UPDATE {S}.Kvs725Bsm SET BsmIst = BsmIst + 1 WHERE BsmEso = 'E1' AND BsmBdt = '2027-03-03'"
     " AND BsmSzv = 480"},
    {"pair-partner", "UPDATE {S}.Kvs730Bdp SET BdpOsv = 1000 WHERE BdpSts = 'M'"},
    {"prop-slot",
     "UPDATE {S}.Kvs735Bdk SET BdkOsv = 1 WHERE BdkSta = 9 AND BdkKey = (SELECT MIN(BdkKey)"
     " FROM {S}.Kvs735Bdk WHERE BdkSta = 9)"},
};

DB_TEST(AuditPlanTest, AKeySpelledOtherwiseAuditsAndReportsAsSpelledAlike) {
  if (!ComparesLikeSqlServer()) GTEST_SKIP() << "texts compare by their bytes here";
  LogFile log;
  g_Prm.PrmAkt = "AEN";
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  Einsatzplan_Erstellen(&plg, "", "");
  PrmSatz kopie = g_Prm;
  kopie.PrmOpt = 1;
  Einsatzplan_Optimieren(&kopie, "G1", "", "", &g_Err);
  ASSERT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = 9"), 0);
  ASSERT_EQ(Zeilen("BdpSts IN ('O', 'M')"), 2);

  // Clean as planned, then with the inconsistencies: every spelling gives
  // the findings (kinds and keys) and the report of the plan spelled alike.
  for (const bool kaputt : {false, true}) {
    SCOPED_TRACE(kaputt ? "with inconsistencies" : "as planned");
    if (kaputt) {
      for (const auto& b : kBrueche) {
        Statement st(Statement::AdHoc{}, "test", b.sql);
        ASSERT_EQ(Stmt_Execute(st, {}), 0) << b.sql << "\n" << g_Diag.Msg;
      }
    }
    const std::vector<Befund> alike = Pruefen();
    if (!kaputt) {
      ASSERT_TRUE(alike.empty()) << Liste(alike);
    } else {
      for (const auto& b : kBrueche) {
        ASSERT_NE(Arten(alike).find(b.art), std::string::npos) << b.art << "\n" << Liste(alike);
      }
    }
    const std::string schluessel = Schluesselfelder(alike);
    const std::string zahlen = Berichtszahlen();
    ASSERT_NE(zahlen.find("grid E2/A1"), std::string::npos) << zahlen;

    for (const Schreibung& f : kSchreibungen) {
      SCOPED_TRACE(f.was);
      // Each case within a transaction that is rolled back afterwards.
      ASSERT_EQ(Session_Begin(), 0);
      for (const char* sql : f.sql) {
        Statement st(Statement::AdHoc{}, "test", sql);
        EXPECT_EQ(Stmt_Execute(st, {}), 0) << sql << "\n" << g_Diag.Msg;
      }
      const std::vector<Befund> befunde = Pruefen(f.plg);
      EXPECT_EQ(Schluesselfelder(befunde), schluessel) << Liste(befunde);
      EXPECT_EQ(Berichtszahlen(f.plg), zahlen);
      ASSERT_EQ(Session_Rollback(), 0);
    }
    EXPECT_EQ(Schluesselfelder(Pruefen()), schluessel);
  }
}

}  // namespace

DB_SUITE(AuditPlanTest);
