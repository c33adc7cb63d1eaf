// A planning run of the real program over a plan group with persons and
// slots: the plan rows, the error-log rows and the stamps it leaves behind.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "frame/runlock.h"
#include "tests/e2e/run_fixture.h"

namespace {

struct BdpZeile {
  Text<8> Pnr, Bdt;
  Text<5> Eso, Esa, Plg, Oso;
  Text<3> Bsz, Ttp, Fc1, Fc2, Fc3;
  int32_t Szv, Szb, Asw, Awp, Akt, Bnr, Fnr, Azt, Bzt, Pau, Ztv, Ztb;
  int32_t Jhr, Mon, Woc, Jwc, Tag, Sta, Ids, Rnd;
  Text<10> Kst;
  Text<1> Sts;
  Text<50> Erf;
  Text<60> Txt;
  double Kos;
};

struct ErrZeile {
  int32_t Lfn, Fnr, Ztv, Ztb;
  Text<5> Plg, Kng, Eso, Esa, Knz;
  Text<8> Pnr, Bdt;
  Text<50> Erf;
  Text<14> Jbd;
  Text<32> Jbk;
};

// Plan group P1 on calendar K1 with day type "WT" from Monday 2034-03-06 to
// Wednesday 2034-03-08 and two units: E1/A1 with slots and persons, E2/A1
// without persons.  Location E3 of P1 has no unit; plan group P2 is not
// part of the run.
class PlanRunTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgUsr, PlgPgm, PlgQu1, PlgAr1,"
        " PlgRu1, PlgMe1, PlgAm1, PlgRe1) VALUES ('P1', 'Nord', 'K1', 1, 'alt', 'alt', 0, 0, 0, 0, 0, 0)");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P2', 'Sued', 'K1', 1)");
    for (const char* eso : {"E1", "E2", "E3"}) {
      Sql(std::string("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt) VALUES ('") + eso +
          "', 'P1', 'Ort')");
    }
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES ('P1', 'E1', 'A1', 10, 11)");
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES ('P1', 'E2', 'A1', 10, 11)");
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES ('P2', 'E1', 'A1', 10, 11)");
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) SELECT 'K1', BakDtm, 'KT',"
        " 'WT', 100 FROM {B}.Kvs133Bak WHERE BakDtm >= '2034-03-01' AND BakDtm <= '2034-03-12'");

    // Model M1: 08:00-16:00 with a break 12:00-12:30.
    Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb,"
        " AzvPsm) VALUES ('M1', 480, '2020-01-01', NULL, 480, 960, 480, 960, 'B1')");
    Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('B1', 720, 750)");

    // Slots of E1/A1: two for persons of kind 1, two for persons of kind 2.
    Slot("E1", "F", 360, 840, 1);   // 06:00-14:00
    Slot("E1", "S", 840, 1080, 1);  // 14:00-18:00
    Slot("E1", "N", 480, 720, 2);   // 08:00-12:00
    Slot("E1", "M", 720, 960, 2);   // 12:00-16:00

    // P100, kind 1: its day covers F for 75 % and S for 50 %.
    Person("P100", "2034-01-01", "NULL", 1);
    Arbeitstag("P100", "2034-03-06");
    // P200, kind 2: both slots N and M on two days.
    Person("P200", "2034-01-01", "NULL", 2);
    Arbeitstag("P200", "2034-03-07");
    Arbeitstag("P200", "2034-03-08");
    // P300, from the second day on, without working days.
    Person("P300", "2034-03-07", "NULL", 1);
    // P400's assignment ends before the period.
    Person("P400", "2030-01-01", "'2034-03-01'", 1);
    Arbeitstag("P400", "2034-03-06");
  }

  void Slot(const std::string& eso, const std::string& bsz, int von, int bis, int asw) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
        " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('P1', '" +
        eso + "', 'A1', 'WT', '" + bsz + "', " + std::to_string(von) + ", " + std::to_string(bis) +
        ", 'Slot', 1, 1, 2, 0, 0, 0, 0, 0, " + std::to_string(asw) + ")");
  }
  void Person(const std::string& pnr, const std::string& gvo, const std::string& gbi, int awp) {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst)"
        " VALUES ('" + pnr + "', '" + gvo + "', " + gbi + ", 'E1', 'A1', 1, " + std::to_string(awp) +
        ", NULL)");
  }
  void Arbeitstag(const std::string& pnr, const std::string& day) {
    Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('" + pnr +
        "', '" + day + "', 'M1', 'KST1', 'AG')");
  }

  // Starts a run of plan group P1 as job JOB-2 while the test holds the
  // plan group's lock, and waits (at most 30 s) until it logs that it waits.
  pid_t StartWartend(bool* wartet) {
    const pid_t lauf = Start(DORVEXRUN_BINARY, kJob2, kKey, "1");
    const std::string log = dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log";
    *wartet = false;
    for (int i = 0; i < 300 && !*wartet; ++i) {
      *wartet = Has(ReadFile(log),
                    "-Info: Planungsgruppe P1 wird von einem anderen Lauf bearbeitet, warte!");
      if (!*wartet) usleep(100000);
    }
    return lauf;
  }
  const std::vector<std::string> kJob2 = {"dorvexrun.cfg", "planer nord", "20340306", "20340308",
                                          "NEU", "20261218120000", "JOB-2", "P1", "00000", "00000"};

  // The plan rows in person, day and slot order.
  std::vector<BdpZeile> Planzeilen() {
    std::vector<BdpZeile> rows;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT BdpPnr, {DT:BdpBdt}, BdpEso, BdpEsa, BdpPlg, COALESCE(BdpOso, ''), BdpBsz,"
                 " BdpTtp, BdpFc1, BdpFc2, BdpFc3, BdpSzv, BdpSzb, BdpAsw, BdpAwp, BdpAkt, BdpBnr,"
                 " BdpFnr, BdpAzt, BdpBzt, BdpPau, BdpZtv, BdpZtb, BdpJhr, BdpMon, BdpWoc, BdpJwc,"
                 " BdpTag, BdpSta, BdpId1 + BdpId2 + BdpId3 + BdpId4 + BdpId5 + BdpId6 + BdpId7 +"
                 " BdpId8, BdpRnd, BdpKst, BdpSts, BdpErf, COALESCE(BdpTxt, ''), BdpKos"
                 " FROM {S}.Kvs730Bdp ORDER BY BdpPnr, BdpBdt, BdpSzv");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (BdpZeile z{}; Cursor_Read(c, &z, [](Row& r, BdpZeile& x) {
           r.text(x.Pnr); r.text(x.Bdt); r.text(x.Eso); r.text(x.Esa); r.text(x.Plg); r.text(x.Oso);
           r.text(x.Bsz); r.text(x.Ttp); r.text(x.Fc1); r.text(x.Fc2); r.text(x.Fc3);
           for (int32_t* v : {&x.Szv, &x.Szb, &x.Asw, &x.Awp, &x.Akt, &x.Bnr, &x.Fnr, &x.Azt, &x.Bzt,
                              &x.Pau, &x.Ztv, &x.Ztb, &x.Jhr, &x.Mon, &x.Woc, &x.Jwc, &x.Tag,
                              &x.Sta, &x.Ids, &x.Rnd}) {
             r.i32(*v);
           }
           r.text(x.Kst); r.text(x.Sts); r.text(x.Erf); r.text(x.Txt); r.f64(x.Kos);
         }) == 0;
         z = BdpZeile{}) {
      rows.push_back(z);
    }
    Cursor_Close(c);
    return rows;
  }

  // The error-log rows in the order of their running numbers.
  std::vector<ErrZeile> Fehlerzeilen() {
    std::vector<ErrZeile> rows;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT ErrLfn, ErrFnr, ErrZtv, ErrZtb, ErrPlg, ErrKng, COALESCE(ErrEso, ''),"
                 " COALESCE(ErrEsa, ''), COALESCE(ErrKnz, ''), COALESCE(ErrPnr, ''), {DT:ErrBdt},"
                 " ErrErf, ErrJbd, ErrJbk FROM {S}.Kvs746Err ORDER BY ErrLfn");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (ErrZeile z{}; Cursor_Read(c, &z, [](Row& r, ErrZeile& x) {
           r.i32(x.Lfn); r.i32(x.Fnr); r.i32(x.Ztv); r.i32(x.Ztb);
           r.text(x.Plg); r.text(x.Kng); r.text(x.Eso); r.text(x.Esa); r.text(x.Knz);
           r.text(x.Pnr); r.text(x.Bdt); r.text(x.Erf); r.text(x.Jbd); r.text(x.Jbk);
         }) == 0;
         z = ErrZeile{}) {
      rows.push_back(z);
    }
    Cursor_Close(c);
    return rows;
  }

  // A timestamp column as YYYYMMDDHHMMSS; empty for NULL.
  std::string Stempel(const std::string& select) {
    const std::string db = SqlText(select);
    if (db == "<null>") return "";
    Text<14> ts{};
    Conv_TsDb2Satz(db.c_str(), ts);
    return ts.c_str();
  }

  RunResult Planen() {
    Jetzt_Zeitstempel(vor_);
    RunResult r = Run({"dorvexrun.cfg", "planer nord", "20340306", "20340308", "NEU", "20261218120000",
                       "JOB-1", "P1", "00000", "00000"});
    Jetzt_Zeitstempel(nach_);
    return r;
  }

  Text<14> vor_{}, nach_{};
};

DB_TEST(PlanRunTest, WritesPlanRowsErrorLogAndStamps) {
  const RunResult r = Planen();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
  EXPECT_EQ(r.log.find("-Fehler"), std::string::npos) << r.log;

  // Plan rows.  P100 gets the better covered kind-1 slot F, partly: 06:00 to
  // 08:00 lies before its working time.  P200 gets both kind-2 slots of each
  // day, numbered by slot start.  The break 12:00-12:30 lies in F and M.
  const struct {
    const char *pnr, *bdt, *bsz;
    int32_t szv, szb, asw, bnr, fnr, azt, bzt, pau, tag;
  } want[] = {
      {"P100", "20340306", "F", 360, 840, 1, 1, 1501, 360, 480, 30, 1},
      {"P200", "20340307", "N", 480, 720, 2, 1, 0, 240, 240, 0, 2},
      {"P200", "20340307", "M", 720, 960, 2, 2, 0, 240, 240, 30, 2},
      {"P200", "20340308", "N", 480, 720, 2, 1, 0, 240, 240, 0, 3},
      {"P200", "20340308", "M", 720, 960, 2, 2, 0, 240, 240, 30, 3},
  };
  const std::vector<BdpZeile> rows = Planzeilen();
  ASSERT_EQ(rows.size(), std::size(want));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BdpZeile& z = rows[i];
    const auto& w = want[i];
    SCOPED_TRACE(std::string(w.pnr) + " " + w.bdt + " " + w.bsz);
    EXPECT_EQ(z.Pnr, w.pnr);
    EXPECT_EQ(z.Bdt, w.bdt);
    EXPECT_EQ(z.Bsz, w.bsz);
    EXPECT_EQ(z.Szv, w.szv);
    EXPECT_EQ(z.Szb, w.szb);
    EXPECT_EQ(z.Akt, w.szv);
    EXPECT_EQ(z.Asw, w.asw);
    EXPECT_EQ(z.Awp, w.asw);
    EXPECT_EQ(z.Bnr, w.bnr);
    EXPECT_EQ(z.Fnr, w.fnr);
    EXPECT_EQ(z.Azt, w.azt);
    EXPECT_EQ(z.Bzt, w.bzt);
    EXPECT_EQ(z.Pau, w.pau);
    EXPECT_EQ(z.Tag, w.tag);
    EXPECT_EQ(z.Jhr, 2034);
    EXPECT_EQ(z.Mon, 3);
    EXPECT_EQ(z.Woc, 10);
    EXPECT_EQ(z.Jwc, 2034);
    EXPECT_EQ(z.Ztv, 480);
    EXPECT_EQ(z.Ztb, 960);
    EXPECT_EQ(z.Plg, "P1");
    EXPECT_EQ(z.Eso, "E1");
    EXPECT_EQ(z.Esa, "A1");
    EXPECT_EQ(z.Ttp, "WT");
    EXPECT_EQ(z.Kst, "KST1");
    EXPECT_EQ(z.Sts, " ");
    EXPECT_EQ(z.Sta, 0);
    EXPECT_EQ(z.Erf, "planer");
    EXPECT_EQ(z.Fc1, "   ");
    EXPECT_EQ(z.Fc2, "   ");
    EXPECT_EQ(z.Fc3, "   ");
    EXPECT_EQ(z.Txt, "");
    EXPECT_EQ(z.Oso, "");
    EXPECT_EQ(z.Ids, 0);  // no placement check is switched on
    EXPECT_EQ(z.Kos, 0.0);  // no hourly rate
    EXPECT_GE(z.Rnd, 0);
    EXPECT_LT(z.Rnd, 100);
  }

  // Error log: every row of this plan creation, numbered 1..n.
  const std::vector<ErrZeile> errs = Fehlerzeilen();
  for (std::size_t i = 0; i < errs.size(); ++i) {
    SCOPED_TRACE(errs[i].Fnr);
    EXPECT_EQ(errs[i].Lfn, static_cast<int32_t>(i + 1));
    EXPECT_EQ(errs[i].Plg, "P1");
    EXPECT_EQ(errs[i].Kng, "PLANG");
    EXPECT_EQ(errs[i].Erf, "planer");
    EXPECT_EQ(errs[i].Jbd, "20261218120000");
    EXPECT_EQ(errs[i].Jbk, "JOB-1");
  }
  // The entries of units, persons and placements, in the order written
  // (other entries, such as those of the summaries, may lie between them).
  const struct {
    int32_t fnr;
    const char *pnr, *eso, *knz, *bdt;
    int32_t ztv, ztb;
  } want_err[] = {
      {1501, "P100", "E1", "F", "20340306", 360, 840},  // the partly covered slot
      {1411, "P300", "E1", "", "20340307", 0, 0},       // from its assignment start
      {1111, "", "E2", "", "19000101", 0, 0},           // a unit without persons
  };
  std::vector<ErrZeile> eigene;
  std::copy_if(errs.begin(), errs.end(), std::back_inserter(eigene),
               [](const ErrZeile& z) { return z.Fnr < 1600 && z.Fnr != 1591; });
  ASSERT_EQ(eigene.size(), std::size(want_err));
  for (std::size_t i = 0; i < eigene.size(); ++i) {
    const ErrZeile& z = eigene[i];
    SCOPED_TRACE(want_err[i].fnr);
    EXPECT_EQ(z.Fnr, want_err[i].fnr);
    EXPECT_EQ(z.Pnr, want_err[i].pnr);
    EXPECT_EQ(z.Eso, want_err[i].eso);
    EXPECT_EQ(z.Esa, "A1");
    EXPECT_EQ(z.Knz, want_err[i].knz);
    EXPECT_EQ(z.Bdt, want_err[i].bdt);
    EXPECT_EQ(z.Ztv, want_err[i].ztv);
    EXPECT_EQ(z.Ztb, want_err[i].ztb);
  }

  // Stamps: each unit and location of P1 with the user and the run
  // timestamp, taken once at the start of the run.
  const std::string lauf = Stempel("SELECT {TS:PgzPdt} FROM {S}.Kvs712Pgz WHERE PgzPlg = 'P1' AND PgzEso = 'E1'");
  EXPECT_GE(lauf, std::string(vor_.c_str()));
  EXPECT_LE(lauf, std::string(nach_.c_str()));
  EXPECT_EQ(Stempel("SELECT {TS:PgzPdt} FROM {S}.Kvs712Pgz WHERE PgzPlg = 'P1' AND PgzEso = 'E2'"), lauf);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlg = 'P1' AND PgzPlr = 'planer'"), 2);
  EXPECT_EQ(Stempel("SELECT {TS:EsoPdt} FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), lauf);
  EXPECT_EQ(Stempel("SELECT {TS:EsoPdt} FROM {S}.Kvs705Eso WHERE EsoEso = 'E2'"), lauf);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoPlr = 'planer'"), 2);
  EXPECT_EQ(SqlText("SELECT COALESCE(EsoPlr, '') FROM {S}.Kvs705Eso WHERE EsoEso = 'E3'"), "");
  EXPECT_EQ(Stempel("SELECT {TS:EsoPdt} FROM {S}.Kvs705Eso WHERE EsoEso = 'E3'"), "");
  // The plan group: started with the run timestamp, finished after it.
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "planer");
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgUsr, '') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "");
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgPgm, '') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "");
  EXPECT_EQ(Stempel("SELECT {TS:PlgBeg} FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), lauf);
  const std::string fertig = Stempel("SELECT {TS:PlgPdt} FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'");
  EXPECT_GE(fertig, lauf);
  EXPECT_LE(fertig, std::string(nach_.c_str()));
  // Plan group P2 is not touched, though its unit has the same location.
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgPlr, '') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P2'"), "");
  EXPECT_EQ(SqlText("SELECT COALESCE(PgzPlr, '') FROM {S}.Kvs712Pgz WHERE PgzPlg = 'P2'"), "");
}

DB_TEST(PlanRunTest, ErrorNumbersCountedByNumber) {
  Planen();
  // One entry for each problem; summaries may add their own numbers.
  const struct {
    int32_t fnr;
    int64_t count;
  } cases[] = {{1501, 1}, {1411, 1}, {1111, 1}, {1101, 0}, {1402, 0}, {1412, 0}, {1415, 0},
               {1511, 0}, {1521, 0}, {1531, 0}, {1541, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fnr);
    EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrFnr = " + std::to_string(c.fnr)),
              c.count);
  }
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrKng <> 'PLANG'"), 0);
  // The partial cover is in the row as well as in the error log.
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpFnr = 1501 AND BdpPnr = 'P100'"), 1);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPnr IN ('P300', 'P400')"), 0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPlg <> 'P1'"), 0);
}

// Two runs of one plan group: the second waits until the first is done, so
// the plan is that of one run, whatever the timing.
DB_TEST(PlanRunTest, RunsOfOnePlanGroupWaitForEachOther) {
  const RunResult allein = Planen();
  const int64_t zeilen = SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp");
  const int64_t summen = SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm");
  const int64_t fehler = SqlInt("SELECT count(*) FROM {S}.Kvs746Err");
  ASSERT_GT(zeilen, 0);

  // This test holds the plan group's lock: a run started now has to wait.
  ASSERT_EQ(Planlauf_Sperren("P1"), 0);
  bool wartet = false;
  const pid_t wartend = StartWartend(&wartet);
  EXPECT_TRUE(wartet);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-2'"), 0);
  Planlauf_Freigeben("P1");
  EXPECT_EQ(Finish(wartend).exit_code, 0);

  // Then two runs at the same time.
  const pid_t a = Start(DORVEXRUN_BINARY, kJob2, kKey, "a");
  const pid_t b = Start(DORVEXRUN_BINARY, kJob2, kKey, "b");
  EXPECT_EQ(Finish(a).exit_code, 0);
  EXPECT_EQ(Finish(b).exit_code, 0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp"), zeilen);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm"), summen);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err"), fehler);
  EXPECT_FALSE(Has(Finish(b).log, "-Fehler: Main()->Planlauf_Sperren() RC: -1! PLG: P1")) << allein.log;
}

// The lock of a plan group is one for every spelling of its key that SQL
// Server takes as the same (case, trailing blanks).
DB_TEST(PlanRunTest, APlanGroupHasOneLockForEverySpellingOfItsKey) {
  if (GetParam() == "sqlite") {
    GTEST_SKIP() << "a lock file names the key as SQLite compares it, byte by byte";
  }
  ASSERT_EQ(Planlauf_Sperren("p1  "), 0);
  bool wartet = false;
  const pid_t wartend = StartWartend(&wartet);
  EXPECT_TRUE(wartet);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-2'"), 0);
  Planlauf_Freigeben("p1  ");
  const RunResult r = Finish(wartend);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.log.find("Planlauf_Sperren() RC"), std::string::npos) << r.log;
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-2'"), 0);
}

DB_SUITE(PlanRunTest);

}  // namespace
