// The optimisation driver: the level from the plan group row, the marks on
// that row, the "PLANO" error log, the entries for summary rows off their
// target, and the start through Optimierung_Starten.
#include <string>
#include <vector>

#include "frame/driver.h"
#include "frame/run.h"
#include "optimise/driver.h"
#include "store/structure.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_optimise.h"

namespace {

const std::string kTag = "2027-03-02";
constexpr Platz kU{"E1", "A1", 480, 720, 1, 2, 1, 3, "FR"};
constexpr Platz kO{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};

class DriverTest : public OptimiseDbTest {
 protected:
  // An under/over pair of position E1/A1 on the fixture day, and entries of
  // earlier runs: one of the last optimisation, one of plan creation.
  void Paar() {
    Bedarf(kU, kTag, 1, -33);
    Bedarf(kO, kTag, 3, 200);
    for (const char* p : {"P0", "P1", "P2", "P3"}) Person(p, "E1", "A1");
    Einsatz("P0", kU, kTag, 1);
    Einsatz("P1", kO, kTag, 1);
    Einsatz("P2", kO, kTag, 2);
    Einsatz("P3", kO, kTag, 3);
    for (const char* kng : {"PLANO", "PLANG"}) {
      Sql(std::string("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrBdt, ErrKnz, ErrLfn, ErrFnr) "
                      "VALUES ('G1', '") + kng + "', '2027-03-02', 'alt', 1, 1111)");
    }
  }

  std::string Plg(const char* col) {
    return SqlText(std::string("SELECT ") + col + " FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'");
  }

  // "fnr eso/esa/szv" of the new "PLANO" entries, by location, position, slot.
  std::vector<std::string> Eintraege() {
    std::vector<std::string> out;
    struct E {
      int32_t fnr = 0, ztv = 0;
      Text<5> eso, esa;
    };
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT ErrFnr, ErrZtv, ErrEso, ErrEsa FROM {S}.Kvs746Err WHERE ErrKng = 'PLANO' "
                 "AND ErrKnz <> 'alt' ORDER BY ErrEso, ErrEsa, ErrZtv");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (E e{}; Cursor_Read(c, &e, [](Row& r, E& x) {
                  r.i32(x.fnr); r.i32(x.ztv); r.text(x.eso); r.text(x.esa);
                }) == 0;
         e = E{}) {
      out.push_back(std::to_string(e.fnr) + " " + e.eso.c_str() + "/" + e.esa.c_str() + "/" +
                    std::to_string(e.ztv));
    }
    Cursor_Close(c);
    return out;
  }
};

DB_TEST(DriverTest, PlanGroupWithoutValidLevelIsLeftAlone) {
  Paar();
  for (const char* opl : {"0", "4", "-1", "NULL"}) {
    SCOPED_TRACE(opl);
    Sql(std::string("UPDATE {S}.Kvs701Plg SET PlgOpl = ") + opl);
    LogFile log;
    PrmSatz kopie = Optimieren();
    EXPECT_EQ(kopie.PrmAkt, "NEU");
    EXPECT_EQ(kopie.PrmPlanVon, "");
    EXPECT_EQ(Plg("PlgUsr"), "alt");
    EXPECT_EQ(Plg("PlgPgm"), "PGM");
    EXPECT_EQ(Plg("PlgFts"), "5");
    EXPECT_EQ(Plg("PlgBeg"), "<null>");
    EXPECT_EQ(Anzahl("Kvs746Err"), 2);
    EXPECT_EQ(Anzahl("Kvs735Bdk"), 0);
    EXPECT_EQ(Anzahl("Kvs725Bsm", "BsmDat <> '2027-02-28 11:00:00'"), 0);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// A period whose end the base calendar cannot give: nothing is optimised,
// and the plan group's marks and error log stay as they were.
DB_TEST(DriverTest, InadmissiblePeriodOptimisesNothing) {
  Paar();
  Sql("UPDATE {S}.Kvs701Plg SET PlgHzt = -400");
  g_Prm.PrmBis = "00000000";
  LogFile log;
  Optimieren();
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "-Fehler: Einsatzplan_Optimieren()->Planzeitraum_Vorbereiten(): "
                             "Planbeginn/-Ende unzulaessig! PLG: G1"}));
  EXPECT_EQ(Plg("PlgUsr"), "alt");
  EXPECT_EQ(Plg("PlgPgm"), "PGM");
  EXPECT_EQ(Plg("PlgFts"), "5");
  EXPECT_EQ(Plg("PlgBeg"), "<null>");
  EXPECT_EQ(Anzahl("Kvs746Err"), 2);
  EXPECT_EQ(Anzahl("Kvs735Bdk"), 0);
  EXPECT_EQ(Anzahl("Kvs725Bsm", "BsmDat <> '2027-02-28 11:00:00'"), 0);
}

DB_TEST(DriverTest, RunMarksThePlanGroupAndRecordsSlotsOffTarget) {
  Paar();
  LogFile log;
  PrmSatz kopie = Optimieren();

  EXPECT_EQ(kopie.PrmAkt, "ESA");
  EXPECT_EQ(kopie.PrmPlanVon, "20270302");
  EXPECT_EQ(kopie.PrmPlanBis, "20270302");
  EXPECT_EQ(Anzahl("Kvs735Bdk"), 1);

  // Finished: program and user cleared, the start of this run kept.
  EXPECT_EQ(Plg("PlgUsr"), "");
  EXPECT_EQ(Plg("PlgPgm"), "");
  EXPECT_EQ(Plg("PlgFts"), "0");
  EXPECT_EQ(Plg("{TS:PlgBeg}"), "2027-02-28 12:00:00");
  EXPECT_EQ(Plg("PlgTxt"), "eins");

  // The last optimisation's entry is gone, plan creation's stays; the
  // proposal does not count as occupancy in the new entries.
  EXPECT_EQ(Anzahl("Kvs746Err", "ErrKnz = 'alt' AND ErrKng = 'PLANO'"), 0);
  EXPECT_EQ(Anzahl("Kvs746Err", "ErrKnz = 'alt' AND ErrKng = 'PLANG'"), 1);
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1603 E1/A1/480", "1605 E1/A1/720"}));
  EXPECT_EQ(Anzahl("Kvs746Err", "ErrKng = 'PLANO' AND ErrKnz <> 'alt' AND ErrPlg = 'G1' AND "
                                "ErrErf = 'tester' AND ErrJbk = 'JOB1'"),
            2);
  EXPECT_EQ(g_Err.ErrKng, "PLANO");
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// The calling application edits the plan group row while the optimisation
// runs (a trigger on the proposals stands in for it, between the run's read
// of the row and its last write): the run's marks leave the edit as it is.
DB_TEST(DriverTest, EditsOfThePlanGroupRowDuringTheRunStay) {
  Paar();
  const std::string edit = "UPDATE Kvs701Plg SET PlgTxt = 'neu', PlgHzt = 7, PlgSta = 4";
  if (dialect() == Dialect::Sqlite) {
    Sql("CREATE TRIGGER {S}.bearbeitet AFTER INSERT ON Kvs735Bdk BEGIN " + edit + "; END");
  } else {
    std::string body;  // the edit inside a string literal
    for (const char ch : edit) body.append(ch == '\'' ? 2 : 1, ch);
    Sql("CREATE FUNCTION {S}.bearbeitet() RETURNS trigger LANGUAGE plpgsql SET search_path = {S}"
        " AS 'BEGIN " + body + "; RETURN NULL; END'");
    Sql("CREATE TRIGGER bearbeitet AFTER INSERT ON {S}.Kvs735Bdk"
        " FOR EACH ROW EXECUTE PROCEDURE {S}.bearbeitet()");
  }
  Optimieren();

  ASSERT_EQ(Anzahl("Kvs735Bdk"), 1);
  EXPECT_EQ(Plg("PlgTxt"), "neu");
  EXPECT_EQ(Plg("PlgHzt"), "7");
  EXPECT_EQ(Plg("PlgSta"), "4");
  EXPECT_EQ(Plg("PlgUsr"), "");
  EXPECT_EQ(Plg("PlgPgm"), "");
  EXPECT_EQ(Plg("{TS:PlgBeg}"), "2027-02-28 12:00:00");
}

DB_TEST(DriverTest, EveryRowOffTargetGetsItsEntry) {
  struct Case {
    int sol, min, max, ist, htg, htv, htn;
    int fnr;  // 0: no entry
  } cases[] = {
      {2, 1, 3, 0, 0, 0, 0, 1601}, {2, 1, 3, 1, 0, 0, 0, 1603}, {3, 2, 4, 1, 0, 0, 0, 1602},
      {2, 1, 3, 3, 0, 0, 0, 1604}, {2, 1, 3, 4, 0, 0, 0, 1605}, {2, 1, 3, 2, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0},    {0, 0, 1, 2, 0, 0, 0, 1605}, {0, 0, 2, 1, 0, 0, 0, 1604},
      {2, 1, 3, 4, 1, 2, 1, 0},    {2, 1, 3, 2, 2, 0, 0, 1601}, {1, 0, 1, 2, 0, 2, 1, 0},
  };
  std::vector<std::string> want;
  int szv = 0;
  for (const Case& c : cases) {
    Platz p{"E1", "A1", szv, szv + 10, 1, c.sol, c.min, c.max, "X"};
    Summe(p, kTag, c.ist, 0, c.htg, c.htv, c.htn);
    if (c.fnr) want.push_back(std::to_string(c.fnr) + " E1/A1/" + std::to_string(szv));
    szv += 10;
  }
  PrmSatz p = g_Prm;
  p.PrmPlanVon = "20270302";
  p.PrmPlanBis = "20270302";
  ErrLog_Init("G1", &g_Err, &p, 2);
  BsmError_Work(&p, "G1", &g_Err);
  EXPECT_EQ(Eintraege(), want);
}

DB_TEST(DriverTest, NullColumnDoesNotCarryOverToTheNextRow) {
  Summe({"E1", "A1", 480, 490, 1, 1, 1, 1, "X"}, kTag, 2, 0, 1);  // 2 less 1 = target
  Summe({"E1", "A1", 500, 510, 1, 1, 1, 1, "X"}, kTag, 1, 0);     // 1 = target
  Sql("UPDATE {S}.Kvs725Bsm SET BsmHtg = NULL WHERE BsmSzv = 500");
  PrmSatz p = g_Prm;
  p.PrmPlanVon = "20270302";
  p.PrmPlanBis = "20270302";
  ErrLog_Init("G1", &g_Err, &p, 2);
  BsmError_Work(&p, "G1", &g_Err);
  EXPECT_EQ(Eintraege(), std::vector<std::string>{});
}

DB_TEST(DriverTest, EntriesCoverTheScopeAndPeriodOfTheRequest) {
  for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03"}) {
    Summe({"E1", "A1", 480, 720, 1, 1, 1, 1, "X"}, day, 0, 0);
    Summe({"E1", "A2", 480, 720, 1, 1, 1, 1, "X"}, day, 0, 0);
    Summe({"E2", "A1", 480, 720, 1, 1, 1, 1, "X"}, day, 0, 0);
  }
  struct Case {
    const char* eso;
    const char* esa;
    std::vector<std::string> want;
  } cases[] = {
      {"", "", {"1601 E1/A1/480", "1601 E1/A2/480", "1601 E2/A1/480"}},
      {"", "A1", {"1601 E1/A1/480", "1601 E1/A2/480", "1601 E2/A1/480"}},  // position ignored
      {"E1", "", {"1601 E1/A1/480", "1601 E1/A2/480"}},
      {"E1", "A2", {"1601 E1/A2/480"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    Sql("DELETE FROM {S}.Kvs746Err");
    PrmSatz p = g_Prm;
    p.PrmEso = c.eso;
    p.PrmEsa = c.esa;
    p.PrmPlanVon = "20270302";
    p.PrmPlanBis = "20270302";
    ErrLog_Init("G1", &g_Err, &p, 2);
    BsmError_Work(&p, "G1", &g_Err);
    EXPECT_EQ(Eintraege(), c.want);
    EXPECT_EQ(Anzahl("Kvs746Err", "ErrBdt <> '2027-03-02'"), 0);
  }
}

DB_TEST(DriverTest, OptimierungStartenWorksOnACopyOfTheRunRequest) {
  Paar();
  g_Prm.PrmPlg.clear();  // all plan groups
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  LogFile log;

  Optimierung_Starten(&g_Prm, &plg);

  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"-Info: Starte Optimierung Planungsgruppe G1!",
                                                   "-Info: Ende Optimierung Planungsgruppe G1!"}));
  EXPECT_EQ(Anzahl("Kvs735Bdk"), 1);
  EXPECT_EQ(g_Prm.PrmPlg, "");
  EXPECT_EQ(g_Prm.PrmAkt, "NEU");
  EXPECT_EQ(g_Prm.PrmPlanVon, "");
  EXPECT_EQ(g_Prm.PrmPlanBis, "");
}

DB_TEST(DriverTest, FailedPlanGroupReadEndsTheOptimisation) {
  Paar();
  g_Prm.PrmPlg = "G9";
  LogFile log;
  PrmSatz kopie = Optimieren();
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"-Fehler: Einsatzplan_Optimieren()->Plg_PKey_Read() RC: 100! PLG: G9"});
  EXPECT_EQ(kopie.PrmAkt, "NEU");
  EXPECT_EQ(Anzahl("Kvs746Err"), 2);
  EXPECT_EQ(Anzahl("Kvs735Bdk"), 0);
}

DB_TEST(DriverTest, FailedPersonCursorIsLoggedAndTheScanGoesOn) {
  Paar();
  Sql("DROP TABLE {S}.Kvs730Bdp");
  LogFile log;
  Optimieren();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{
                             "-Fehler: Prf_UebBsz_Pers()->Bdp_BszPnr_Read() RC: -1! PLG: G1 ESO: E1 "
                             "ESA: A1 DAT: 20270302 VON: 720."});
  EXPECT_EQ(Anzahl("Kvs735Bdk"), 0);
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1603 E1/A1/480", "1605 E1/A1/720"}));
  EXPECT_EQ(Plg("PlgUsr"), "");
}

DB_TEST(DriverTest, FailedSummaryCursorsAreLoggedByTheirScope) {
  Sql("DROP TABLE {S}.Kvs725Bsm");
  struct Case {
    const char* eso;
    const char* esa;
    const char* line;
  } cases[] = {
      {"", "", "-Fehler: BsmError_Work->Bsm_PlgVonBis_Read() RC: -1! PLG: G1 VON: 20270302 BIS: 20270302"},
      {"E1", "", "-Fehler: BsmError_Work->Bsm_EsoVonBis_Read() RC: -1! PLG: G1 ESO: E1 VON: 20270302 BIS: 20270302"},
      {"E1", "A1", "-Fehler: BsmError_Work->Bsm_EsaVonBis_Read() RC: -1! PLG: G1 ESO: E1 ESA: A1 VON: 20270302 BIS: 20270302"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    LogFile log;
    // The under-occupied cursors fail silently; the period cursor is logged.
    Optimieren(c.eso, c.esa);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
    EXPECT_EQ(Plg("PlgUsr"), "");
  }
}

DB_SUITE(DriverTest);

// A plan group table without PlgOpt and PlgOpl: the level reads as 0.
class LegacyDriverTest : public OptimiseLegacyDbTest {};

DB_TEST(LegacyDriverTest, PlanGroupTableWithoutOptimisationColumnsOptimisesNothing) {
  Bedarf(kU, kTag, 0, -150);
  Bedarf(kO, kTag, 2, 200);
  Person("P1", "E1", "A1");
  Einsatz("P1", kO, kTag, 1);
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  EXPECT_EQ(plg.PlgOpt, 0);
  LogFile log;

  Optimierung_Starten(&g_Prm, &plg);

  EXPECT_EQ(Anzahl("Kvs735Bdk"), 0);
  EXPECT_EQ(Anzahl("Kvs746Err"), 0);
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg"), "alt");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"-Info: Starte Optimierung Planungsgruppe G1!",
                                                   "-Info: Ende Optimierung Planungsgruppe G1!"}));
}

DB_SUITE(LegacyDriverTest);

}  // namespace
