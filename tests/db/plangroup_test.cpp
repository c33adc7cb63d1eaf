// Plan creation per plan group: the effective period, the marks on the plan
// group row, the error log reset and the three scope walks with their stamps.
// The units have no persons, so each planned unit leaves one entry 1111.
#include <string>
#include <vector>

#include "frame/rc.h"
#include "frame/run.h"
#include "plan/plangroup.h"
#include "plan/protocol.h"
#include "store/errlog.h"
#include "store/structure.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_connection.h"
#include "tests/db/fixture_logfile.h"
#include "util/timeutil.h"

namespace {

class PlanGroupTest : public DbTest {
 protected:
  // Plan group G1 (horizon 2) with locations EA (positions A1, A2) and EB
  // (A1); plan group G2 with location EC; plan group G3 without any.
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgPgm, PlgUsr, PlgFts) "
        "VALUES ('G1', 'eins', 'K1', 2, 'PGM', 'alt', 5)");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G2', 'K1', 0)");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G3', 'K1', 600)");
    for (const char* eso : {"'EA', 'G1'", "'EB', 'G1'", "'EC', 'G2'"}) {
      Sql(std::string("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg) VALUES (") + eso + ")");
    }
    for (const char* pgz : {"'G1', 'EB', 'A1'", "'G1', 'EA', 'A2'", "'G1', 'EA', 'A1'", "'G2', 'EC', 'A1'"}) {
      Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES (") +
          pgz + ", 10, 11)");
    }
    // Day types of calendar K1 for March 2027, read by the occupancy summaries.
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) "
        "SELECT 'K1', BakDtm, 'KT', 'WT', 100 FROM {B}.Kvs133Bak "
        "WHERE BakDtm >= '2027-03-01' AND BakDtm <= '2027-03-31'");
    g_Prm = PrmSatz{};
    g_Prm.PrmPlg = "G1";
    g_Prm.PrmErf = "tester";
    g_Prm.PrmVon = "20270301";
    g_Prm.PrmBis = "20270307";
    g_Prm.PrmPlanVon = "20270301";
    g_Prm.PrmPlanBis = "20270307";
    g_Prm.PrmDat = "20270228120000";
    g_Prm.PrmJbk = "JOB1";
    ErrLog_Init("G1", &g_Err, &g_Prm, 1);
  }

  // "fnr eso/esa" of every error-log row, in the order written.
  std::vector<std::string> Eintraege() {
    std::vector<std::string> out;
    struct Z { int32_t fnr; Text<5> eso, esa; };
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT ErrFnr, ErrEso, ErrEsa FROM {S}.Kvs746Err ORDER BY ErrLfn");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (Z z{}; Cursor_Read(c, &z, [](Row& r, Z& x) { r.i32(x.fnr); r.text(x.eso); r.text(x.esa); }) == 0;
         z = Z{}) {
      out.push_back(std::to_string(z.fnr) + " " + z.eso.c_str() + "/" + z.esa.c_str());
    }
    Cursor_Close(c);
    return out;
  }

  // The keys of the rows stamped by "tester" with the run timestamp.
  std::string Gestempelt() {
    const std::string at = "'2027-02-28 12:00:00'";
    std::string s;
    for (const char* plg : {"G1", "G2", "G3"}) {
      if (SqlInt(std::string("SELECT count(*) FROM {S}.Kvs701Plg WHERE PlgPlg = '") + plg +
                 "' AND PlgPlr = 'tester' AND {TS:PlgPdt} = " + at) == 1)
        s += std::string(plg) + " ";
    }
    for (const char* eso : {"EA", "EB", "EC"}) {
      if (SqlInt(std::string("SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoEso = '") + eso +
                 "' AND EsoPlr = 'tester' AND {TS:EsoPdt} = " + at) == 1)
        s += std::string(eso) + " ";
    }
    return s;
  }
};

DB_TEST(PlanGroupTest, EffectivePeriod) {
  struct Case {
    const char* plg;
    const char* von;
    const char* bis;
    const char* planVon;
    const char* planBis;  // nullptr: the period is inadmissible
  } cases[] = {
      {"G1", "20270301", "20270310", "20270301", "20270310"},
      {"G1", "00000000", "20270310", "20270228", "20270310"},  // open start: the run's date
      {"G1", "20270303", "00000000", "20270303", "20270321"},  // weekday 3, 2 weeks: 18 days
      {"G1", "00000000", "00000000", "20270228", "20270314"},  // Sunday: 14 days
      {"G2", "20270301", "00000000", "20270301", "20270307"},  // horizon 0: the end of the week
      {"G9", "20270303", "00000000", "20270303", "20270307"},  // no plan group: horizon 0
      {"G3", "20270303", "00000000", "20270303", "20351231"},  // beyond the base calendar
      {"G4", "20270303", "00000000", "20270303", "20351231"},  // a horizon that overflows weeks
      {"G5", "20270303", "00000000", "20270303", nullptr},     // before the base calendar
      {"G6", "20270303", "00000000", "20270303", nullptr},     // -1 week: 3 days before the start
      {"G7", "20270303", "00000000", "20270303", nullptr},     // a horizon that overflows back
  };
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G4', 'K1', 2000000000)");
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G5', 'K1', -400)");
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G6', 'K1', -1)");
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal, PlgHzt) VALUES ('G7', 'K1', -2147483648)");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plg) + " " + c.von + "-" + c.bis);
    PrmSatz p = g_Prm;
    p.PrmVon = c.von;
    p.PrmBis = c.bis;
    p.PrmPlanVon = "x";
    p.PrmPlanBis = "y";
    EXPECT_EQ(Planzeitraum_Vorbereiten(c.plg, &p), c.planBis ? kRcOk : kRcFailed);
    EXPECT_EQ(p.PrmPlanVon, c.planVon);
    if (c.planBis) {
      EXPECT_EQ(p.PrmPlanBis, c.planBis);
    }
  }
}

// A period whose end the base calendar cannot give: nothing is planned, and
// the plan group's marks and error log stay as they were.
DB_TEST(PlanGroupTest, InadmissiblePeriodPlansNothing) {
  Sql("UPDATE {S}.Kvs701Plg SET PlgHzt = -400 WHERE PlgPlg = 'G1'");
  Sql("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrBdt, ErrKnz, ErrLfn) "
      "VALUES ('G1', 'PLANG', '2027-03-02', 'old', 0)");
  g_Prm.PrmBis = "00000000";
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  LogFile log;
  Einsatzplan_Erstellen(&plg, "", "");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "-Fehler: Einsatzplan_Erstellen->Planzeitraum_Vorbereiten(): "
                             "Planbeginn/-Ende unzulaessig! PLG: G1"}));
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"0 /"}));
  EXPECT_EQ(Gestempelt(), "");
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "alt");
  EXPECT_EQ(SqlText("SELECT PlgPgm FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "PGM");
  EXPECT_EQ(SqlInt("SELECT PlgFts FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), 5);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlr IS NOT NULL"), 0);
}

DB_TEST(PlanGroupTest, MarksPeriodErrorLogAndScope) {
  // Entries of earlier runs: the period's "PLANG" and "PLANO" go, a later day stays.
  for (const char* row : {"'PLANG', '2027-03-02', 'old1'", "'PLANO', '2027-03-03', 'old2'",
                          "'PLANG', '2027-04-01', 'keep'"}) {
    Sql(std::string("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrBdt, ErrKnz, ErrLfn) VALUES ('G1', ") +
        row + ", 0)");
  }
  g_Prm.PrmBis = "00000000";
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
  // The calling application edits the row after the run read it.
  ZweiteVerbindung other;
  ASSERT_TRUE(other.Open(*Db_Target(GetParam()), schema_));
  ASSERT_EQ(other.Exec("UPDATE {S}.Kvs701Plg SET PlgTxt = 'neu', PlgSta = 4 WHERE PlgPlg = 'G1'"), "");
  LogFile log;
  Text<14> vorher;
  Jetzt_Zeitstempel(vorher);

  Einsatzplan_Erstellen(&plg, "", "");

  Text<14> nachher;
  Jetzt_Zeitstempel(nachher);
  EXPECT_EQ(g_Prm.PrmPlanVon, "20270301");
  EXPECT_EQ(g_Prm.PrmPlanBis, "20270321");
  EXPECT_EQ(g_Err.ErrKng, "PLANG");
  EXPECT_EQ(g_Err.ErrPlg, "G1");

  // The finished marks, in the record and in the row.
  EXPECT_EQ(plg.PlgUsr, "");
  EXPECT_EQ(plg.PlgPgm, "");
  EXPECT_EQ(plg.PlgPlr, "tester");
  EXPECT_EQ(plg.PlgBeg, "20270228120000");
  EXPECT_GE(Ts_Differenz(plg.PlgPdt.c_str(), vorher.c_str()), 0);
  EXPECT_LE(Ts_Differenz(plg.PlgPdt.c_str(), nachher.c_str()), 0);
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "");
  EXPECT_EQ(SqlText("SELECT PlgPgm FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "");
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "tester");
  EXPECT_EQ(SqlText("SELECT PlgTxt FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "neu");
  EXPECT_EQ(SqlInt("SELECT PlgSta FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), 4);
  EXPECT_EQ(SqlInt("SELECT PlgFts FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), 0);
  EXPECT_EQ(SqlText("SELECT {TS:PlgBeg} FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), "2027-02-28 12:00:00");
  Text<19> pdt;
  Conv_TsSatz2Db(plg.PlgPdt.c_str(), pdt);
  EXPECT_EQ(SqlText("SELECT {TS:PlgPdt} FROM {S}.Kvs701Plg WHERE PlgPlg = 'G1'"), pdt.c_str());

  // The whole plan group was planned, unit by unit, and its locations stamped.
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"0 /", "1111 EA/A1", "1111 EA/A2", "1111 EB/A1"}));
  EXPECT_EQ(SqlText("SELECT ErrKnz FROM {S}.Kvs746Err WHERE ErrLfn = 0"), "keep");
  EXPECT_EQ(Gestempelt(), "EA EB ");  // G1's stamp is replaced by the finished mark
  EXPECT_TRUE(log.Lines().empty());
}

DB_TEST(PlanGroupTest, PlanGroupScopeStampsLocationsAndThePlanGroup) {
  LogFile log;
  Plangruppe_Planen("G1");
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1111 EA/A1", "1111 EA/A2", "1111 EB/A1"}));
  EXPECT_EQ(Gestempelt(), "G1 EA EB ");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlr = 'tester'"), 3);  // by each unit
  EXPECT_TRUE(log.Lines().empty());
}

// The order of the stamps shows in triggers that record every update of
// the three structure tables (test-only SQL, per server).
DB_TEST(PlanGroupTest, StampsFollowTheWalkOverTheLocations) {
  if (dialect() == Dialect::Sqlite) {
    Sql("CREATE TABLE {S}.StampLog (n INTEGER PRIMARY KEY AUTOINCREMENT, what TEXT)");
    Sql("CREATE TRIGGER {S}.tr_plg AFTER UPDATE ON Kvs701Plg BEGIN "
        "INSERT INTO StampLog (what) VALUES ('PLG ' || NEW.PlgPlg); END");
    Sql("CREATE TRIGGER {S}.tr_eso AFTER UPDATE ON Kvs705Eso BEGIN "
        "INSERT INTO StampLog (what) VALUES ('ESO ' || NEW.EsoEso); END");
    Sql("CREATE TRIGGER {S}.tr_pgz AFTER UPDATE ON Kvs712Pgz BEGIN "
        "INSERT INTO StampLog (what) VALUES ('PGZ ' || NEW.PgzEso || NEW.PgzEsa); END");
  } else {
    Sql("CREATE TABLE {S}.StampLog (n serial PRIMARY KEY, what text)");
    const char* tables[][3] = {{"plg", "Kvs701Plg", "'PLG ' || NEW.PlgPlg"},
                               {"eso", "Kvs705Eso", "'ESO ' || NEW.EsoEso"},
                               {"pgz", "Kvs712Pgz", "'PGZ ' || NEW.PgzEso || NEW.PgzEsa"}};
    for (const auto& t : tables) {
      Sql(std::string("CREATE FUNCTION {S}.log_") + t[0] + "() RETURNS trigger AS $$ BEGIN "
          "INSERT INTO {S}.StampLog (what) VALUES (" + t[2] + "); RETURN NEW; END $$ LANGUAGE plpgsql");
      Sql(std::string("CREATE TRIGGER tr_") + t[0] + " AFTER UPDATE ON {S}." + t[1] +
          " FOR EACH ROW EXECUTE FUNCTION {S}.log_" + t[0] + "()");
    }
  }
  Plangruppe_Planen("G1");
  struct L { Text<20> what; };
  Statement st(Statement::AdHoc{}, "test", "SELECT what FROM {S}.StampLog ORDER BY n");
  Cursor c;
  ASSERT_EQ(Cursor_Open(c, st, {}), 0);
  std::string order;
  for (L l{}; Cursor_Read(c, &l, [](Row& r, L& x) { r.text(x.what); }) == 0; l = L{}) {
    order += std::string(l.what.c_str()) + ", ";
  }
  Cursor_Close(c);
  // Location EA is stamped once the first row of EB has been read, EB after
  // the loop, the plan group last.
  EXPECT_EQ(order, "PGZ EAA1, PGZ EAA2, ESO EA, PGZ EBA1, ESO EB, PLG G1, ");
}

DB_TEST(PlanGroupTest, LocationScopeStampsTheLocationOnly) {
  LogFile log;
  Einsatzort_Planen("G1", "EA");
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1111 EA/A1", "1111 EA/A2"}));
  EXPECT_EQ(Gestempelt(), "EA ");
  EXPECT_TRUE(log.Lines().empty());
}

DB_TEST(PlanGroupTest, PositionScopePlansOneUnit) {
  LogFile log;
  PlgEsoEsa_Planen("G1", "EB", "A1");
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1111 EB/A1"}));
  EXPECT_EQ(Gestempelt(), "");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlr = 'tester'"), 1);
  EXPECT_TRUE(log.Lines().empty());
}

DB_TEST(PlanGroupTest, UnitsWithoutGroupAssignment) {
  struct Case {
    const char* eso;
    const char* esa;
    const char* entry;
    const char* stamps;
    const char* line;  // "" for none
  } cases[] = {
      {nullptr, nullptr, "1101 /", "G3 ", ""},
      {"EC", nullptr, "1101 EC/", "EC ", ""},  // EC belongs to G2: still stamped
      {"EA", "A9", "1101 EA/A9", "", "-Fehler: PlgEsoEsa_Planen->Pgz_PKey_Read() RC: 100! PLG: G3 ESO: EA ESA: A9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    Sql("DELETE FROM {S}.Kvs746Err");
    Sql("UPDATE {S}.Kvs701Plg SET PlgPlr = NULL");
    Sql("UPDATE {S}.Kvs705Eso SET EsoPlr = NULL");
    LogFile log;
    if (!c.eso) {
      Plangruppe_Planen("G3");
    } else if (!c.esa) {
      Einsatzort_Planen("G3", c.eso);
    } else {
      PlgEsoEsa_Planen("G3", c.eso, c.esa);
    }
    EXPECT_EQ(Eintraege(), (std::vector<std::string>{c.entry}));
    EXPECT_EQ(Gestempelt(), c.stamps);
    std::vector<std::string> lines = log.Lines();
    if (*c.line) {
      EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
    } else {
      EXPECT_TRUE(lines.empty());
    }
  }
}

DB_TEST(PlanGroupTest, ScopeOfTheRunRequest) {
  struct Case {
    const char* eso;
    const char* esa;
    std::vector<std::string> entries;
  } cases[] = {
      {"EA", "", {"1111 EA/A1", "1111 EA/A2"}},
      {"EA", "A2", {"1111 EA/A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    Sql("DELETE FROM {S}.Kvs746Err");
    // An entry of another location in the period survives the narrowed reset.
    Sql("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrEso, ErrEsa, ErrBdt, ErrFnr, ErrLfn) "
        "VALUES ('G1', 'PLANG', 'EB', 'A1', '2027-03-02', 1, -1)");
    g_Prm.PrmEso = c.eso;
    g_Prm.PrmEsa = c.esa;
    PlgSatz plg{};
    plg.PlgPlg = "G1";
    ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
    Einsatzplan_Erstellen(&plg, c.eso, c.esa);
    std::vector<std::string> want = {"1 EB/A1"};
    want.insert(want.end(), c.entries.begin(), c.entries.end());
    EXPECT_EQ(Eintraege(), want);
  }
}

DB_SUITE(PlanGroupTest);

}  // namespace
