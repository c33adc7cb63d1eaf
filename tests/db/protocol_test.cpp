// Error-log rows (insert, delete by period and scope, entries by source
// record, numbering, summary checks) and the stamps of the run protocol.
#include <set>
#include <string>
#include <vector>

#include "frame/run.h"
#include "plan/protocol.h"
#include "store/errlog.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/structure.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_logfile.h"
#include "store/calendar.h"
#include "util/timeutil.h"

namespace {

// One error-log row as text, for comparisons.
struct ErrZeile {
  Text<5> Plg, Kng;
  int32_t Lfn, Fnr, Ztv, Ztb;
  Text<8> Pnr, Bdt;
  Text<5> Eso, Esa, Knz;
  Text<50> Erf;
  Text<14> Jbd;
  Text<32> Jbk;
};

class ProtocolTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    Text<14> now;
    Jetzt_Zeitstempel(now);
    today_.assign(now.view().substr(0, 8));
    prm_ = PrmSatz{};
    prm_.PrmErf = "tester";
    prm_.PrmDat = "20270228120000";
    prm_.PrmJbd = "20270228115900";
    prm_.PrmJbk = "JOB1";
    prm_.PrmPlanVon = Tag(10);
    prm_.PrmPlanBis = Tag(20);
  }

  // The day |n| days from today, YYYYMMDD.
  std::string Tag(int32_t n) {
    Text<8> d;
    EXPECT_EQ(Kalender_Rechnen(today_.c_str(), n, &d), 0);
    return d.c_str();
  }

  // An error-log row marked by |knz|; |bdt| "" for no day, "NULL" for NULL;
  // of person |pnr| with error number |fnr|.
  void Zeile(const std::string& plg, const std::string& kng, const std::string& eso,
             const std::string& esa, const std::string& knz, const std::string& bdt,
             const std::string& pnr = "", int32_t fnr = 0) {
    if (bdt == "NULL") {
      Sql("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrEso, ErrEsa, ErrKnz, ErrBdt) VALUES ('" +
          plg + "', '" + kng + "', '" + eso + "', '" + esa + "', '" + knz + "', NULL)");
      return;
    }
    ErrSatz e{};
    e.ErrPlg.assign(plg);
    e.ErrKng.assign(kng);
    e.ErrEso.assign(eso);
    e.ErrEsa.assign(esa);
    e.ErrKnz.assign(knz);
    e.ErrBdt.assign(bdt);
    e.ErrPnr.assign(pnr);
    e.ErrFnr = fnr;
    ASSERT_EQ(Err_Insert(&e), 0);
  }

  // The codes (ErrKnz) of the rows left, in ascending order.
  std::set<std::string> Uebrig() {
    std::set<std::string> left;
    Statement st(Statement::AdHoc{}, "test", "SELECT ErrKnz FROM {S}.Kvs746Err");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (Text<5> k{}; Cursor_Read(c, &k, [](Row& r, Text<5>& x) { r.text(x); }) == 0; k = Text<5>{}) {
      left.insert(k.c_str());
    }
    Cursor_Close(c);
    return left;
  }

  // Every row, ascending by ErrLfn.
  std::vector<ErrZeile> Zeilen() {
    std::vector<ErrZeile> rows;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT ErrPlg, ErrKng, ErrLfn, ErrFnr, ErrZtv, ErrZtb, ErrPnr, {DT:ErrBdt}, ErrEso, "
                 "ErrEsa, ErrKnz, ErrErf, ErrJbd, ErrJbk FROM {S}.Kvs746Err ORDER BY ErrLfn");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (ErrZeile z{}; Cursor_Read(c, &z, [](Row& r, ErrZeile& x) {
           r.text(x.Plg); r.text(x.Kng); r.i32(x.Lfn); r.i32(x.Fnr); r.i32(x.Ztv); r.i32(x.Ztb);
           r.text(x.Pnr); r.text(x.Bdt); r.text(x.Eso); r.text(x.Esa); r.text(x.Knz);
           r.text(x.Erf); r.text(x.Jbd); r.text(x.Jbk);
         }) == 0;
         z = ErrZeile{}) {
      rows.push_back(z);
    }
    Cursor_Close(c);
    return rows;
  }

  Text<8> today_;
  PrmSatz prm_;

  // Err_Delete with the period and scope of prm_, placements 1500..1599
  // but for 1591.
  static int32_t Err_Delete(const PrmSatz& p, const char* plg, const char* kind) {
    return ::Err_Delete(plg, kind, p.PrmPlanVon.c_str(), p.PrmPlanBis.c_str(), p.PrmEso.c_str(),
                        p.PrmEsa.c_str(), ErrNummern{1500, 1599, 1591});
  }
};

DB_TEST(ProtocolTest, InsertWritesAllColumnsWithTheServersTime) {
  ErrSatz e{};
  e.ErrPlg = "G1";
  e.ErrKng = "PLANG";
  e.ErrLfn = 7;
  e.ErrPnr = "P0000001";
  e.ErrEso = "E1";
  e.ErrEsa = "A1";
  e.ErrKnz = "F1";
  e.ErrBdt = "20270303";
  e.ErrZtv = 450;
  e.ErrZtb = 990;
  e.ErrFnr = 1501;
  e.ErrErf = "tester";
  e.ErrJbd = "20270228115900";
  e.ErrJbk = "JOB1";
  ASSERT_EQ(Err_Insert(&e), 0);
  e.ErrLfn = 8;
  e.ErrBdt.clear();
  ASSERT_EQ(Err_Insert(&e), 0);

  std::vector<ErrZeile> rows = Zeilen();
  ASSERT_EQ(rows.size(), 2u);
  const ErrZeile& z = rows[0];
  EXPECT_EQ(z.Plg, "G1");
  EXPECT_EQ(z.Kng, "PLANG");
  EXPECT_EQ(z.Lfn, 7);
  EXPECT_EQ(z.Pnr, "P0000001");
  EXPECT_EQ(z.Eso, "E1");
  EXPECT_EQ(z.Esa, "A1");
  EXPECT_EQ(z.Knz, "F1");
  EXPECT_EQ(z.Bdt, "20270303");
  EXPECT_EQ(z.Ztv, 450);
  EXPECT_EQ(z.Ztb, 990);
  EXPECT_EQ(z.Fnr, 1501);
  EXPECT_EQ(z.Erf, "tester");
  EXPECT_EQ(z.Jbd, "20270228115900");
  EXPECT_EQ(z.Jbk, "JOB1");
  EXPECT_EQ(rows[1].Bdt, "19000101");  // no day
  EXPECT_EQ(SqlText("SELECT {DT:ErrDat} FROM {S}.Kvs746Err WHERE ErrLfn = 7"), today_.c_str());
}

DB_TEST(ProtocolTest, DeleteTakesThePeriodRowsWithoutDayAndTheBygoneDays) {
  Zeile("G1", "PLANG", "E1", "A1", "in", Tag(15));
  Zeile("G1", "PLANG", "E1", "A1", "von", Tag(10));
  Zeile("G1", "PLANG", "E1", "A1", "bis", Tag(20));
  Zeile("G1", "PLANG", "E1", "A1", "spaet", Tag(21));
  Zeile("G1", "PLANG", "E1", "A1", "frueh", Tag(5));
  Zeile("G1", "PLANG", "E1", "A1", "alt", Tag(-3));
  Zeile("G1", "PLANG", "E1", "A1", "heute", today_.c_str());
  Zeile("G1", "PLANG", "E1", "A1", "ohne", "");
  Zeile("G1", "PLANG", "E1", "A1", "null", "NULL");
  Zeile("G1", "PLANO", "E1", "A1", "art", Tag(15));
  Zeile("G2", "PLANG", "E1", "A1", "plg", Tag(15));

  EXPECT_EQ(Err_Delete(prm_, "G1", "PLANG"), 0);
  EXPECT_EQ(Uebrig(), (std::set<std::string>{"spaet", "frueh", "art", "plg"}));
  EXPECT_EQ(Err_Delete(prm_, "G1", "PLANG"), 100);

  // A row written without a day goes with every later delete, whatever the period.
  Zeile("G1", "PLANG", "E1", "A1", "ohne", "");
  prm_.PrmPlanVon = Tag(100);
  prm_.PrmPlanBis = Tag(101);
  EXPECT_EQ(Err_Delete(prm_, "G1", "PLANG"), 0);
  EXPECT_EQ(Uebrig().count("ohne"), 0u);
}

DB_TEST(ProtocolTest, DeleteNarrowsToLocationAndPosition) {
  struct Case {
    const char* eso;
    const char* esa;
    std::set<std::string> left;
  } cases[] = {
      {"", "", {"plg"}},
      {"E1", "", {"E2A1", "leer", "plg"}},
      {"E1", "A1", {"E1A2", "E2A1", "leer", "plg"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    Sql("DELETE FROM {S}.Kvs746Err");
    Zeile("G1", "PLANG", "E1", "A1", "E1A1", Tag(15));
    Zeile("G1", "PLANG", "E1", "A1", "E1A1a", Tag(-1));
    Zeile("G1", "PLANG", "E1", "A2", "E1A2", Tag(15));
    Zeile("G1", "PLANG", "E2", "A1", "E2A1", Tag(15));
    Zeile("G1", "PLANG", "", "", "leer", Tag(15));
    Zeile("G2", "PLANG", "E1", "A1", "plg", Tag(15));
    prm_.PrmEso = c.eso;
    prm_.PrmEsa = c.esa;
    EXPECT_EQ(Err_Delete(prm_, "G1", "PLANG"), 0);
    EXPECT_EQ(Uebrig(), c.left);
  }
}

// Persons placed at an additional location: a location or position keeps
// the placement entries of the period that other units' planning made
// there and loses those of its own persons' placements elsewhere; a cost
// entry goes with the slot's location, as its summaries write it again.
DB_TEST(ProtocolTest, DeleteOfAScopeFollowsThePlacementsAtAdditionalLocations) {
  const bool ss = ComparesLikeSqlServer();
  for (const char* unit : {"'E1', 'A1'", "'E1', 'A2'", "'E2', 'A1'", "'E2', 'A2'"}) {
    Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('G1', ") + unit +
        ")");
  }
  auto person = [this](const std::string& pnr, const std::string& eso, const std::string& esa,
                       const std::string& peo) {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp) "
        "VALUES ('" + pnr + "', '2000-01-01', NULL, '" + eso + "', '" + esa + "', 1, 1)");
    Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('" + pnr + "', '" +
        peo + "', '2000-01-01', NULL)");
  };
  person("Q", ss ? "e2" : "E2", "A1", ss ? "e1 " : "E1");  // of E2 at E1
  person("S", "E2", "A1", "E1");                           // of E1 too
  person("S", "E1", "A1", "E1");
  person("U", "E3", "A1", "E1");  // of no unit of G1
  person("R", "E1", "A1", ss ? "E2 " : "E2");  // of E1 at E2
  person("W", "E1", "A2", "E2");

  struct Case {
    const char* eso;
    const char* esa;
    std::set<std::string> left;
  } cases[] = {
      {"", "", {"Rsp"}},
      {"E1", "", {"Q", "Rk", "Rsp", "E2"}},
      {"E1", "A1", {"Q", "Rk", "Rsp", "W", "E2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    Sql("DELETE FROM {S}.Kvs746Err");
    Zeile("G1", "PLANG", "E1", "A1", "Q", Tag(15), "Q", 1541);
    Zeile("G1", "PLANG", "E1", "A1", "Qk", Tag(15), "Q", 1591);
    Zeile("G1", "PLANG", "E1", "A1", "Qalt", Tag(-1), "Q", 1541);
    Zeile("G1", "PLANG", "E1", "A1", "S", Tag(15), "S", 1501);
    Zeile("G1", "PLANG", "E1", "A1", "U", Tag(15), "U", 1511);
    Zeile("G1", "PLANG", "E2", "A1", "R", Tag(15), "R", 1541);
    Zeile("G1", "PLANG", "E2", "A1", "Rk", Tag(15), "R", 1591);
    Zeile("G1", "PLANG", "E2", "A1", "Ralt", Tag(-1), "R", 1521);
    Zeile("G1", "PLANG", "E2", "A1", "Rsp", Tag(21), "R", 1541);
    Zeile("G1", "PLANG", "E2", "A2", "W", Tag(15), "W", 1531);
    Zeile("G1", "PLANG", "E2", "A1", "E2", Tag(15));
    prm_.PrmEso = c.eso;
    prm_.PrmEsa = c.esa;
    EXPECT_EQ(Err_Delete(prm_, "G1", "PLANG"), 0);
    EXPECT_EQ(Uebrig(), c.left);
  }
}

DB_TEST(ProtocolTest, LoeschenByKind) {
  struct Case {
    int32_t kind;
    std::set<std::string> left;
  } cases[] = {
      {1, {"PLANK", "PLANU"}},
      {2, {"PLANG", "PLANK", "PLANU"}},
      {3, {"PLANG", "PLANO", "PLANU"}},
      {4, {"PLANG", "PLANO", "PLANK", "PLANU"}},
      {0, {"PLANG", "PLANO", "PLANK", "PLANU"}},
  };
  LogFile log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Sql("DELETE FROM {S}.Kvs746Err");
    for (const char* kng : {"PLANG", "PLANO", "PLANK", "PLANU"}) Zeile("G1", kng, "E1", "A1", kng, Tag(15));
    ErrLog_Loeschen(&prm_, "G1", c.kind);
    EXPECT_EQ(Uebrig(), c.left);
  }
  EXPECT_TRUE(log.Lines().empty());  // 100 from an empty delete is not a failure
}

DB_TEST(ProtocolTest, EntriesTakeTheirFieldsFromTheSourceOfTheNumber) {
  ErrSatz e{};
  ErrLog_Init("G1", &e, &prm_, 1);

  PgzSatz pgz{};
  pgz.PgzPlg = "G1";
  pgz.PgzEso = "E1";
  pgz.PgzEsa = "A1";
  pgz.PgzTxt = "unit";
  PnrSatz pnr{};
  pnr.Pnr = "P0000001";
  pnr.Eso = "E2";
  pnr.Esa = "A2";
  pnr.Azt = "M1";
  pnr.Dat = "20270303";
  pnr.Kev = 400;
  pnr.Keb = 900;
  pnr.Glv = 420;
  pnr.Glb = 960;
  BdpSatz bdp{};
  bdp.Pnr = "P0000002";
  bdp.Eso = "E3";
  bdp.Esa = "A3";
  bdp.Bsz = "S1";
  bdp.Bdt = "20270304";
  bdp.Szv = 480;
  bdp.Szb = 720;
  BsmSatz bsm{};
  bsm.Eso = "E4";
  bsm.Esa = "A4";
  bsm.Bsz = "S2";
  bsm.Bdt = "20270305";
  bsm.Szv = 600;
  bsm.Szb = 660;

  Err_Write(pgz, 1101, &e);
  pnr.Zrm = 1;
  Err_Write(pnr, 1411, &e);
  pnr.Zrm = 2;
  Err_Write(pnr, 1412, &e);
  pnr.Zrm = 0;
  Err_Write(pnr, 1402, &e);
  Err_Write(bdp, 1501, &e);
  Err_Write(bsm, 1601, &e);
  Err_Write(pgz, 1601, &e);  // the number names another source: nothing is taken
  Err_Write(bdp, 1999, &e);
  Err_Write(1205, &e);

  EXPECT_EQ(e.ErrLfn, 9);
  EXPECT_EQ(e.ErrFnr, 0);
  EXPECT_EQ(e.ErrPnr, "");
  EXPECT_EQ(e.ErrBdt, "");
  EXPECT_EQ(e.ErrZtv, 0);
  EXPECT_EQ(e.ErrPlg, "G1");

  struct Want {
    int32_t fnr;
    const char *pnr, *eso, *esa, *knz, *bdt;
    int32_t ztv, ztb;
  } want[] = {
      {1101, "", "E1", "A1", "", "19000101", 0, 0},
      {1411, "P0000001", "E2", "A2", "M1", "20270303", 400, 900},
      {1412, "P0000001", "E2", "A2", "M1", "20270303", 420, 960},
      {1402, "P0000001", "E2", "A2", "M1", "20270303", 0, 0},
      {1501, "P0000002", "E3", "A3", "S1", "20270304", 480, 720},
      {1601, "", "E4", "A4", "S2", "20270305", 600, 660},
      {1601, "", "", "", "", "19000101", 0, 0},
      {1999, "", "", "", "", "19000101", 0, 0},
      {1205, "", "", "", "", "19000101", 0, 0},
  };
  std::vector<ErrZeile> rows = Zeilen();
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    const ErrZeile& z = rows[i];
    EXPECT_EQ(z.Lfn, static_cast<int32_t>(i + 1));
    EXPECT_EQ(z.Fnr, want[i].fnr);
    EXPECT_EQ(z.Pnr, want[i].pnr);
    EXPECT_EQ(z.Eso, want[i].eso);
    EXPECT_EQ(z.Esa, want[i].esa);
    EXPECT_EQ(z.Knz, want[i].knz);
    EXPECT_EQ(z.Bdt, want[i].bdt);
    EXPECT_EQ(z.Ztv, want[i].ztv);
    EXPECT_EQ(z.Ztb, want[i].ztb);
    EXPECT_EQ(z.Plg, "G1");
    EXPECT_EQ(z.Kng, "PLANG");
    EXPECT_EQ(z.Erf, "tester");
    EXPECT_EQ(z.Jbk, "JOB1");
  }
}

DB_TEST(ProtocolTest, NumberingStartsAgainAfter9999) {
  ErrSatz e{};
  ErrLog_Init("G1", &e, &prm_, 1);
  // As after 9998 entries of this initialisation.
  e.ErrLfn = 9998;
  Err_Write(1205, &e);
  EXPECT_EQ(e.ErrLfn, 0);
  Err_Write(1205, &e);
  EXPECT_EQ(e.ErrLfn, 1);
  Err_Write(1205, &e);
  EXPECT_EQ(e.ErrLfn, 2);

  std::vector<ErrZeile> rows = Zeilen();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Lfn, 1);
  EXPECT_EQ(rows[1].Lfn, 2);
  EXPECT_EQ(rows[2].Lfn, 9999);
  EXPECT_EQ(SqlInt("SELECT max(ErrLfn) FROM {S}.Kvs746Err"), 9999);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrLfn = 0 OR ErrLfn > 9999"), 0);
}

DB_TEST(ProtocolTest, SummaryRowsOffTheirTarget) {
  struct Case {
    int32_t sol, min, max, ist, htg, htv, htn;
    int32_t fnr;  // 0: no entry
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},     // nobody wanted, nobody there
      {0, 0, 1, 2, 0, 0, 0, 1605},  // two persons, at most one
      {2, 0, 4, 0, 0, 0, 0, 1601},  // nobody although wanted, even with minimum 0
      {2, 0, 4, 1, 1, 0, 0, 1601},  // the only one has a whole-day message
      {3, 2, 5, 2, 0, 0, 0, 1603},
      {3, 2, 5, 1, 0, 0, 0, 1602},
      {3, 2, 5, 5, 0, 0, 0, 1604},
      {3, 2, 4, 5, 0, 0, 0, 1605},
      {3, 2, 5, 5, 1, 2, 1, 0},     // 5 - 1 - min(2, 1) = 3: on target
      {3, 2, 5, 4, 0, 1, 3, 0},     // 4 - min(1, 3) = 3
  };
  ErrSatz e{};
  ErrLog_Init("G1", &e, &prm_, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sol) + "/" + std::to_string(c.ist));
    Sql("DELETE FROM {S}.Kvs746Err");
    BsmSatz s{};
    s.Eso = "E1";
    s.Esa = "A1";
    s.Bsz = "S1";
    s.Bdt = "20270303";
    s.Sol = c.sol;
    s.Min = c.min;
    s.Max = c.max;
    s.Ist = c.ist;
    s.Htg = c.htg;
    s.Htv = c.htv;
    s.Htn = c.htn;
    EXPECT_EQ(BsmError_Check(&s, &e), c.fnr ? 1 : 0);
    std::vector<ErrZeile> rows = Zeilen();
    if (c.fnr == 0) {
      EXPECT_TRUE(rows.empty());
      continue;
    }
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Fnr, c.fnr);
    EXPECT_EQ(rows[0].Kng, "PLANO");
    EXPECT_EQ(rows[0].Eso, "E1");
    EXPECT_EQ(rows[0].Knz, "S1");
    EXPECT_EQ(rows[0].Bdt, "20270303");
  }
}

DB_TEST(ProtocolTest, StampsOfPlanGroupLocationAndGroupAssignment) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgUsr, PlgQu1, PlgOpt) VALUES ('G1', 'eins', 'busy', 1, 1)");
  Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt) VALUES ('E1', 'G1', 'Nord')");
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk) VALUES ('G1', 'E1', 'A1', 10)");
  const std::string plg = "SELECT {TS:PlgPdt} FROM {S}.Kvs701Plg WHERE PlgPlr = 'tester'";
  const std::string eso = "SELECT {TS:EsoPdt} FROM {S}.Kvs705Eso WHERE EsoPlr = 'tester'";
  const std::string pgz = "SELECT {TS:PgzPdt} FROM {S}.Kvs712Pgz WHERE PgzPlr = 'tester'";
  const std::string count =
      "SELECT (SELECT count(*) FROM {S}.Kvs701Plg WHERE PlgPlr IS NOT NULL)"
      " + (SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoPlr IS NOT NULL)"
      " + (SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlr IS NOT NULL)";
  LogFile log;

  // Combinations that name no single unit stamp nothing.
  EXPECT_EQ(Protokollierung("G1", "E1", nullptr, &prm_), 0);
  EXPECT_EQ(Protokollierung(nullptr, "E1", "A1", &prm_), 0);
  EXPECT_EQ(Protokollierung("G1", nullptr, "A1", &prm_), 0);
  EXPECT_EQ(Protokollierung(nullptr, nullptr, nullptr, &prm_), 0);
  EXPECT_EQ(SqlInt(count), 0);
  // Missing rows: nothing written, nothing logged.
  EXPECT_EQ(Protokollierung(nullptr, "E9", nullptr, &prm_), 100);
  EXPECT_EQ(Protokollierung("G9", nullptr, nullptr, &prm_), 100);
  EXPECT_EQ(Protokollierung("G1", "E1", "A9", &prm_), 100);
  EXPECT_EQ(SqlInt(count), 0);

  EXPECT_EQ(Protokollierung("G1", nullptr, nullptr, &prm_), 0);
  EXPECT_EQ(SqlText(plg), "2027-02-28 12:00:00");  // the run timestamp, not the time of the stamp
  EXPECT_EQ(Protokollierung(nullptr, "E1", nullptr, &prm_), 0);
  EXPECT_EQ(SqlText(eso), "2027-02-28 12:00:00");
  EXPECT_EQ(Protokollierung("G1", "E1", "A1", &prm_), 0);
  EXPECT_EQ(SqlText(pgz), "2027-02-28 12:00:00");
  EXPECT_EQ(SqlInt(count), 3);
  // The rest of each row stays as it was.
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg"), "busy");
  EXPECT_EQ(SqlInt("SELECT PlgQu1 + PlgOpt FROM {S}.Kvs701Plg"), 2);
  EXPECT_EQ(SqlText("SELECT EsoTxt FROM {S}.Kvs705Eso"), "Nord");
  EXPECT_EQ(SqlInt("SELECT PgzAzk FROM {S}.Kvs712Pgz"), 10);
  EXPECT_TRUE(log.Lines().empty());

  // A failed update is logged with the run's user and timestamp; PostgreSQL
  // refuses a timestamp that is no date.
  if (dialect() == Dialect::PostgreSql) {
    prm_.PrmDat = "20271399000000";
    int32_t rc = Protokollierung("G1", nullptr, nullptr, &prm_);
    ASSERT_NE(rc, 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0], "-Fehler: Protokollierung->Plg_PKey_Upd() RC: " + std::to_string(rc) +
                                  "! PLG: G1 : USER: tester TIMESTAMP: 20271399000000");
  }
}

DB_SUITE(ProtocolTest);

}  // namespace
