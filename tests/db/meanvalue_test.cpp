// Requirement mean values over the summary rows of a slot's recent days
// (with the slot cursor and the mean update they use), their place in plan
// creation, and the hourly-rate follow-up with its cursor over the costed
// plan rows of a slot and day.
#include <string>
#include <vector>

#include "frame/run.h"
#include "frame/runcache.h"
#include "plan/meanvalue.h"
#include "plan/occupancy.h"
#include "plan/plangroup.h"
#include "store/errlog.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "store/structure.h"
#include "tests/db/fixture_plan.h"

namespace {

class MeanValueTest : public PlanDbTest {
 protected:
  // A slot of position A1 with the window length |atg| and the stored mean
  // |mwt| ("NULL" for none).
  void Bss(const std::string& plg, const std::string& eso, const std::string& ttp, int von,
           int asw, const std::string& atg, const std::string& mwt) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, "
        "BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) "
        "VALUES ('" + plg + "', '" + eso + "', 'A1', '" + ttp + "', 'F', " + std::to_string(von) +
        ", " + std::to_string(von + 480) + ", 'Slot', 2, 1, 3, " + mwt + ", 0, " + atg +
        ", 0, 0, " + std::to_string(asw) + ")");
  }
  void Bss(const std::string& atg, const std::string& mwt = "0") {
    Bss("G1", "E1", "WT", 480, 1, atg, mwt);
  }

  // One summary row of slot start |szv| on |day| ('YYYY-MM-DD'); the counts
  // are SQL literals, so "NULL" writes NULL.
  struct Sum {
    std::string day, sol, ist, htg = "0", htv = "0", htn = "0";
    std::string plg = "G1", eso = "E1", esa = "A1", ttp = "WT";
    int szv = 480, asw = 1;
  };
  void Bsm(const Sum& s) {
    Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmTtp, "
        "BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, BsmHtv, BsmHtn, BsmKng, BsmFkt, BsmAsw, "
        "BsmSta, BsmErf) VALUES ('" + s.day + "', '" + s.eso + "', '" + s.esa + "', 'F', " +
        std::to_string(s.szv) + ", " + std::to_string(s.szv + 480) + ", '" + s.ttp + "', " +
        s.sol + ", 1, 3, " + s.ist + ", '" + s.plg + "', " + s.htg + ", " + s.htv + ", " + s.htn +
        ", 0, 0, " + std::to_string(s.asw) + ", 1, 'Korvant')");
  }

  // The stored mean of a slot of position A1.
  double Mwt(const char* plg = "G1", const char* eso = "E1", const char* ttp = "WT",
             int32_t von = 480, int32_t asw = 1) {
    BssSatz s{};
    s.Plg = plg;
    s.Eso = eso;
    s.Esa = "A1";
    s.Ttp = ttp;
    s.Von = von;
    s.Asw = asw;
    s.Mwt = -99.0;
    EXPECT_EQ(Bss_PKeyRead(&s), 0);
    return s.Mwt;
  }
};

DB_TEST(MeanValueTest, MeanOfTheWindowFromTheSumsOfTheSlotsRows) {
  Bss("6");  // window 2027-03-03 .. 2027-03-10
  Bsm({.day = "2027-03-03", .sol = "2", .ist = "3", .htg = "1"});
  Bsm({.day = "2027-03-05", .sol = "2", .ist = "2", .htv = "2"});
  Bsm({.day = "2027-03-08", .sol = "1", .ist = "4", .htn = "1"});
  Bsm({.day = "2027-03-10", .sol = "2", .ist = "1"});
  // Rows outside the window or of another slot key or day type.
  Bsm({.day = "2027-03-02", .sol = "2", .ist = "50"});
  Bsm({.day = "2027-03-11", .sol = "2", .ist = "50"});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .ttp = "SA"});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .szv = 481});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .asw = 2});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .eso = "E2"});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .esa = "A2"});
  Bsm({.day = "2027-03-04", .sol = "2", .ist = "50", .plg = "G2"});

  EXPECT_EQ(BssMwt_Ermitteln("G1", "20270310"), 1);
  // n 4, Ist 10, Htg 1, Htv 2, Htn 1: (9 - 2.5) / 4.
  EXPECT_DOUBLE_EQ(Mwt(), 1.625);
}

DB_TEST(MeanValueTest, RowsWithoutTargetCountInTheSumsButNotInTheDivisor) {
  Bss("6");
  Bsm({.day = "2027-03-08", .sol = "2", .ist = "3"});
  Bsm({.day = "2027-03-09", .sol = "NULL", .ist = "4", .htg = "1", .htv = "NULL"});
  Bsm({.day = "2027-03-10", .sol = "1", .ist = "2", .htg = "NULL", .htn = "1"});
  Bsm({.day = "2027-03-07", .sol = "3", .ist = "NULL", .htg = "NULL", .htv = "NULL",
       .htn = "NULL"});

  EXPECT_EQ(BssMwt_Ermitteln("G1", "20270310"), 1);
  // n 3 (one row has no target), Ist 9, Htg 1, Htv 0, Htn 1: (8 - 0.5) / 3.
  EXPECT_DOUBLE_EQ(Mwt(), 7.5 / 3);
}

DB_TEST(MeanValueTest, WindowStartsAtgPlusOneDaysBeforeTheRunDay) {
  struct Case {
    const char* atg;
    const char* run;
    double mean;
  } cases[] = {
      {"0", "20270310", (2.0 + 4.0) / 2},           // the day before and the run day
      {"NULL", "20270310", (2.0 + 4.0) / 2},        // no length read: as 0
      {"1", "20270310", 2.333333},                   // (1 + 2 + 4) / 3, six places
      {"-1", "20270310", 4.0},                      // the run day alone
      {"6", "20200101", 16.0},                      // the calendar ends: the run day alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.atg) + " " + c.run);
    Sql("DELETE FROM {S}.Kvs720Bss");
    Sql("DELETE FROM {S}.Kvs725Bsm");
    Bss(c.atg);
    Bsm({.day = "2027-03-08", .sol = "1", .ist = "1"});
    Bsm({.day = "2027-03-09", .sol = "1", .ist = "2"});
    Bsm({.day = "2027-03-10", .sol = "1", .ist = "4"});
    Bsm({.day = "2027-03-11", .sol = "1", .ist = "8"});
    Bsm({.day = "2019-12-31", .sol = "1", .ist = "32"});
    Bsm({.day = "2020-01-01", .sol = "1", .ist = "16"});
    EXPECT_EQ(BssMwt_Ermitteln("G1", c.run), 1);
    EXPECT_DOUBLE_EQ(Mwt(), c.mean);
  }
}

DB_TEST(MeanValueTest, EverySlotOfThePlanGroupGetsItsOwnMeanOrKeepsIt) {
  Bss("G1", "E1", "WT", 480, 1, "6", "0.75");   // no rows: keeps 0.75
  Bss("G1", "E1", "WT", 480, 2, "6", "NULL");   // no rows: NULL is stored as 0.0
  Bss("G1", "E1", "SA", 480, 1, "6", "1.5");    // rows without a target only: keeps 1.5
  Bss("G1", "E2", "WT", 600, 1, "6", "NULL");   // 3.0 from its rows
  Bss("G2", "E1", "WT", 480, 1, "6", "NULL");   // another plan group: untouched
  Bsm({.day = "2027-03-09", .sol = "NULL", .ist = "5", .ttp = "SA"});
  Bsm({.day = "2027-03-09", .sol = "1", .ist = "3", .eso = "E2", .szv = 600});
  Bsm({.day = "2027-03-09", .sol = "1", .ist = "9", .plg = "G2"});

  EXPECT_EQ(BssMwt_Ermitteln("G1", "20270310"), 1);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E1", "WT", 480, 1), 0.75);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E1", "WT", 480, 2), 0.0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs720Bss WHERE BssPlg = 'G1' AND BssMwt IS NULL"), 0);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E1", "SA", 480, 1), 1.5);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E2", "WT", 600, 1), 3.0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs720Bss WHERE BssPlg = 'G2' AND BssMwt IS NULL"), 1);

  // A plan group without slots.
  EXPECT_EQ(BssMwt_Ermitteln("G9", "20270310"), 1);
}

DB_TEST(MeanValueTest, SlotCursorOrderAndMeanUpdate) {
  Bss("G1", "E2", "WT", 480, 1, "0", "0");
  Bss("G1", "E1", "WT", 600, 1, "0", "0");
  Bss("G1", "E1", "WT", 480, 2, "0", "0");
  Bss("G1", "E1", "SA", 480, 1, "0", "0");
  Bss("G1", "E1", "WT", 480, 1, "0", "0");
  Bss("G2", "E1", "WT", 480, 1, "0", "0");

  BssSatz s{};
  EXPECT_EQ(Bss_PlgCur_Read(&s), -1);  // not open
  ASSERT_EQ(Bss_PlgCur_Open("G1"), 0);
  std::vector<std::string> order;
  for (s = BssSatz{}; Bss_PlgCur_Read(&s) == 0; s = BssSatz{}) {
    order.push_back(std::string(s.Eso.c_str()) + " " + s.Ttp.c_str() + " " +
                    std::to_string(s.Von) + " " + std::to_string(s.Asw));
  }
  EXPECT_EQ(Bss_PlgCur_Read(&s), 100);
  EXPECT_EQ(Bss_PlgCur_Close(), 0);
  EXPECT_EQ(Bss_PlgCur_Close(), 0);
  EXPECT_EQ(order, (std::vector<std::string>{"E1 SA 480 1", "E1 WT 480 1", "E1 WT 480 2",
                                             "E1 WT 600 1", "E2 WT 480 1"}));

  // The mean passes with six decimal places and changes nothing else.
  s = BssSatz{};
  s.Plg = "G1";
  s.Eso = "E1";
  s.Esa = "A1";
  s.Ttp = "WT";
  s.Von = 480;
  s.Asw = 2;
  s.Sol = 77;
  s.Mwt = 1.0 / 3;
  EXPECT_EQ(Bss_Mwt_Upd(&s), 0);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E1", "WT", 480, 2), 0.333333);
  EXPECT_DOUBLE_EQ(Mwt("G1", "E1", "WT", 480, 1), 0.0);
  EXPECT_EQ(SqlInt("SELECT BssSol FROM {S}.Kvs720Bss WHERE BssAsw = 2"), 2);
  s.Von = 481;
  EXPECT_EQ(Bss_Mwt_Upd(&s), 100);
}

// The slot cursor reads a thousand slots at a time: a plan group of more
// gives them all in key order, each once, with the caches in use (which
// also say whether a slot has a mean) and without them.
DB_TEST(MeanValueTest, SlotCursorGivesAPlanGroupOfManySlotsWhole) {
  std::vector<std::string> erwartet;
  for (int von = 0; von < 501; ++von) {
    for (int asw : {1, 2}) {
      Bss("G1", "E1", "WT", von, asw, "0", von % 2 == 1 ? "NULL" : "0");
      erwartet.push_back(std::to_string(von) + " " + std::to_string(asw));
    }
  }
  Bss("G2", "E1", "WT", 250, 1, "0", "0");
  for (const bool caches : {true, false}) {
    SCOPED_TRACE(caches ? "caches" : "no caches");
    RunCache_Schalten(caches);
    RunCache_Beginnen();
    ASSERT_EQ(Bss_PlgCur_Open("G1"), 0);
    std::vector<std::string> got;
    for (BssSatz s{}; Bss_PlgCur_Read(&s) == 0; s = BssSatz{}) {
      EXPECT_EQ(Bss_PlgCur_MwtGesetzt(), caches ? (s.Von % 2 == 1 ? 0 : 1) : -1);
      got.push_back(std::to_string(s.Von) + " " + std::to_string(s.Asw));
    }
    Bss_PlgCur_Close();
    RunCache_Beenden();
    RunCache_Schalten(true);
    EXPECT_EQ(got, erwartet);
  }
}

DB_TEST(MeanValueTest, PlanCreationStoresTheMeansOfTheRunsDate) {
  // The run's timestamp is 2027-02-28 12:00; the plan period starts on 1 March.
  Bss("0");
  Bsm({.day = "2027-02-26", .sol = "1", .ist = "9"});
  Bsm({.day = "2027-02-27", .sol = "1", .ist = "2"});
  Bsm({.day = "2027-02-28", .sol = "1", .ist = "3"});
  Bsm({.day = "2027-03-01", .sol = "1", .ist = "9"});
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);

  Einsatzplan_Erstellen(&plg, "", "");

  EXPECT_DOUBLE_EQ(Mwt(), 2.5);
}

// ---- hourly-rate follow-up ---------------------------------------------------

class HourlyRateTest : public PlanDbTest {
 protected:
  void SetUp() override {
    PlanDbTest::SetUp();
    if (HasFatalFailure()) return;
    info_ = BssInfo{};
    info_.Bdt = "20270302";
    info_.Plg = "G1";
    info_.Eso = "E1";
    info_.Esa = "A1";
    info_.Ttp = "WT";
    info_.Asw = 1;
    info_.Von = 480;
    info_.Bis = 960;
  }

  // A plan row of the slot and day of info_ unless changed.
  static BdpSatz Zeile(const char* pnr, double kos) {
    BdpSatz b{};
    b.Pnr = pnr;
    b.Bdt = "20270302";
    b.Eso = "E1";
    b.Esa = "A1";
    b.Bsz = "F";
    b.Szv = 480;
    b.Szb = 960;
    b.Ttp = "WT";
    b.Ztv = 480;
    b.Ztb = 960;
    b.Fc1 = "   ";
    b.Fc2 = "   ";
    b.Fc3 = "   ";
    b.Plg = "G1";
    b.Asw = 1;
    b.Sts = kBdpStsPlan;
    b.Akt = 480;
    b.Kos = kos;
    return b;
  }
  void Schreiben(const BdpSatz& b) { ASSERT_EQ(Bdp_Insert(&b), 0); }

  // "lfn pnr" of the 1591 entries, with their other fields checked.
  std::vector<std::string> Eintraege() {
    struct Z {
      int32_t lfn, fnr, ztv, ztb;
      Text<8> pnr, bdt;
      Text<5> plg, kng, eso, esa, knz;
    };
    std::vector<std::string> out;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT ErrLfn, ErrFnr, ErrZtv, ErrZtb, ErrPnr, {DT:ErrBdt}, ErrPlg, ErrKng, "
                 "ErrEso, ErrEsa, ErrKnz FROM {S}.Kvs746Err ORDER BY ErrLfn");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (Z z{}; Cursor_Read(c, &z, [](Row& r, Z& x) {
           r.i32(x.lfn); r.i32(x.fnr); r.i32(x.ztv); r.i32(x.ztb); r.text(x.pnr); r.text(x.bdt);
           r.text(x.plg); r.text(x.kng); r.text(x.eso); r.text(x.esa); r.text(x.knz);
         }) == 0;
         z = Z{}) {
      EXPECT_EQ(z.fnr, 1591);
      EXPECT_EQ(z.ztv, 480);
      EXPECT_EQ(z.ztb, 960);
      EXPECT_EQ(z.bdt, "20270302");
      EXPECT_EQ(z.plg, "G1");
      EXPECT_EQ(z.kng, "PLANG");
      EXPECT_EQ(z.eso, "E1");
      EXPECT_EQ(z.esa, "A1");
      EXPECT_EQ(z.knz, "F");
      out.push_back(std::to_string(z.lfn) + " " + z.pnr.c_str());
    }
    Cursor_Close(c);
    return out;
  }

  BssInfo info_{};
};

DB_TEST(HourlyRateTest, EntriesOnlyWhenSomeOfTheCountedPersonsCarryACost) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, double>> rows;  // person, cost
    int32_t result;
    std::vector<std::string> entries;
  } cases[] = {
      {"two of three", {{"P3", 12.5}, {"P1", 0.0}, {"P2", 24.0}}, 0, {"1 P2", "2 P3"}},
      {"all three", {{"P3", 12.5}, {"P1", 1.0}, {"P2", 24.0}}, 1, {}},
      {"none", {{"P3", 0.0}, {"P1", 0.0}, {"P2", 0.0}}, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs746Err");
    ErrLog_Init("G1", &g_Err, &g_Prm, 1);
    info_.Ist = 0;
    info_.ANZSST = 0;
    for (const auto& [pnr, kos] : c.rows) {
      Schreiben(Zeile(pnr, kos));
      info_.Ist += 1;
      if (kos > 0.0) info_.ANZSST += 1;
    }
    EXPECT_EQ(checkStundensaetze(&info_, &g_Err), c.result);
    EXPECT_EQ(Eintraege(), c.entries);
  }
}

DB_TEST(HourlyRateTest, ActiveCostedRowsOfTheSlotAndDayGetAnEntryWhateverTheirStatus) {
  Schreiben(Zeile("P1", 10.0));
  Schreiben(Zeile("P2", 0.0));
  BdpSatz b = Zeile("P8", 10.0);  // a re-assigned row counts
  b.Sts = kBdpStsUmgesetzt;
  Schreiben(b);
  b = Zeile("P0", 10.0);  // inactive
  b.Akt = kBdpAktInaktiv;
  Schreiben(b);
  b = Zeile("P3", 10.0);  // replaced, but still active: any status counts
  b.Sts = kBdpStsErsetzt;
  Schreiben(b);
  b = Zeile("P4", 10.0);  // dummy, likewise
  b.Sts = kBdpStsDummy;
  Schreiben(b);
  b = Zeile("P5", 10.0);  // another day
  b.Bdt = "20270303";
  Schreiben(b);
  b = Zeile("P6", 10.0);  // another slot start
  b.Szv = 481;
  b.Akt = 481;
  Schreiben(b);
  b = Zeile("P7", 10.0);  // another assignment kind
  b.Asw = 2;
  Schreiben(b);
  b = Zeile("P9", 10.0);  // another location
  b.Eso = "E2";
  Schreiben(b);
  info_.Ist = 4;  // P1, P2, P8 and the inactive row
  info_.ANZSST = 3;

  EXPECT_EQ(checkStundensaetze(&info_, &g_Err), 0);
  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1 P1", "2 P3", "3 P4", "4 P8"}));
}

DB_TEST(HourlyRateTest, CostCursorReadsWholeRowsByPersonAndKey) {
  BdpSatz b = Zeile("P2", 7.25);
  b.Kst = "KST1";
  b.Id4 = 1;
  b.Erf = "tester";
  Schreiben(b);
  b = Zeile("P1", 3.5);
  b.Akt = 600;  // the same person twice on the slot: by the rest of the key
  Schreiben(b);
  b.Akt = 480;
  Schreiben(b);

  BdpSatz r{};
  EXPECT_EQ(Bdp_BszKos_Read(&r), -1);  // not open
  ASSERT_EQ(Bdp_BszKos_Open(&info_), 0);
  std::vector<std::string> rows;
  BdpSatz letzte{};
  for (r = BdpSatz{}; Bdp_BszKos_Read(&r) == 0; r = BdpSatz{}) {
    rows.push_back(std::string(r.Pnr.c_str()) + " " + std::to_string(r.Akt));
    letzte = r;
  }
  EXPECT_EQ(Bdp_BszKos_Close(), 0);
  EXPECT_EQ(Bdp_BszKos_Close(), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"P1 480", "P1 600", "P2 480"}));
  EXPECT_EQ(letzte.Bdt, "20270302");
  EXPECT_EQ(letzte.Kst, "KST1");
  EXPECT_EQ(letzte.Id4, 1);
  EXPECT_EQ(letzte.Erf, "tester");
  EXPECT_DOUBLE_EQ(letzte.Kos, 7.25);
  EXPECT_EQ(letzte.Dat.size(), 14u);
}

DB_TEST(HourlyRateTest, OccupancySummariesRunTheCheckForEverySlotAndDay) {
  Periode("20270302", "20270302");
  Slot("E1", "WT", "F", 480, 960, 1);    // two of three costed
  Slot("E1", "WT", "S", 1000, 1400, 1);  // all costed
  Schreiben(Zeile("P3", 24.5));
  Schreiben(Zeile("P1", 0.0));
  Schreiben(Zeile("P2", 24.5));
  for (const char* pnr : {"P1", "P2"}) {
    BdpSatz b = Zeile(pnr, 19.75);
    b.Bsz = "S";
    b.Szv = b.Ztv = b.Akt = 1000;
    b.Szb = b.Ztb = 1400;
    Schreiben(b);
  }

  BesetzSum_Ermitteln(&unit_);

  EXPECT_EQ(Eintraege(), (std::vector<std::string>{"1 P2", "2 P3"}));
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm"), 2);
}

DB_SUITE(MeanValueTest);
DB_SUITE(HourlyRateTest);

}  // namespace
