// Over-occupancy scan by level: which slots are paired, in which order, over
// which days, and for which scope.
#include <string>
#include <vector>

#include "frame/run.h"
#include "optimise/scan.h"
#include "frame/runcache.h"
#include "tests/db/fixture_optimise.h"

namespace {

const std::string kTag = "2027-03-02";

// Under-occupied slot of position E1/A1, 08:00-12:00, target 2.
constexpr Platz kU{"E1", "A1", 480, 720, 1, 2, 1, 3, "FR"};

class ScanTest : public OptimiseDbTest {
 protected:
  void Leeren() {
    for (const char* t : {"Kvs735Bdk", "Kvs730Bdp", "Kvs725Bsm", "Kvs720Bss", "Kvs710Pbv",
                          "Kvs329Ztg"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
  }

  // An over-occupied slot with one movable person |pnr| on |day|.
  void Ueberbesetzt(const Platz& p, const std::string& pnr, const std::string& day, int fkt) {
    Bedarf(p, day, 2, fkt);
    Person(pnr, p.eso, p.esa);
    Einsatz(pnr, p, day, 1);
  }

  // After the summary table lost BsmOva and BsmOve: its rows are written
  // without them.
  bool NewerColumns() const override { return !ohne_neue_bsm_; }
  bool ohne_neue_bsm_ = false;
};

DB_TEST(ScanTest, LevelDecidesHowFarAPersonMayMove) {
  constexpr Platz kPosition{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};
  constexpr Platz kOrt{"E1", "A2", 480, 720, 1, 1, 1, 1, "FR"};
  constexpr Platz kGruppe{"E2", "A1", 480, 720, 1, 1, 1, 1, "FR"};
  struct Case {
    int opl;
    Platz ueber;
    bool proposed;
  } cases[] = {
      {3, kPosition, true}, {3, kOrt, false}, {3, kGruppe, false},  // "ESA"
      {2, kPosition, true}, {2, kOrt, true},  {2, kGruppe, false},  // "ESO"
      {1, kPosition, true}, {1, kOrt, true},  {1, kGruppe, true},   // "PLG"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.opl) + " " + c.ueber.eso + "/" + c.ueber.esa);
    Leeren();
    Ebene(c.opl);
    Bedarf(kU, kTag, 0, -150);
    Ueberbesetzt(c.ueber, "P1", kTag, 200);
    Optimieren();
    std::vector<std::string> want;
    if (c.proposed) {
      want.push_back(std::string("P1 ") + c.ueber.eso + "/" + c.ueber.esa + "/" +
                     std::to_string(c.ueber.von) + ">E1/A1/480");
    }
    EXPECT_EQ(Vorschlaege(), want);
  }
}

DB_TEST(ScanTest, OnlySlotsOfTheSameAssignmentKindArePaired) {
  Ebene(1);
  // The most over-occupied slot has another assignment kind.
  Bedarf(kU, kTag, 0, -150);
  Ueberbesetzt({"E2", "A1", 480, 720, 2, 1, 1, 1, "FR"}, "P1", kTag, 300);
  Ueberbesetzt({"E1", "A2", 480, 720, 1, 1, 1, 1, "FR"}, "P2", kTag, 100);
  Optimieren();
  EXPECT_EQ(Vorschlaege(), std::vector<std::string>{"P2 E1/A2/480>E1/A1/480"});

  // Without a partner of the same kind there is no proposal.
  Leeren();
  Bedarf(kU, kTag, 0, -150);
  Ueberbesetzt({"E1", "A1", 720, 960, 2, 1, 1, 1, "SP"}, "P1", kTag, 300);
  Optimieren();
  EXPECT_EQ(Vorschlaege(), std::vector<std::string>{});
}

DB_TEST(ScanTest, FactorZeroIsNeitherUnderNorOverOccupied) {
  Ebene(1);
  constexpr Platz kO{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};
  struct Case {
    int fktU, fktO;
    bool proposed;
  } cases[] = {{-150, 200, true}, {0, 200, false}, {-150, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fktU) + " " + std::to_string(c.fktO));
    Leeren();
    Bedarf(kU, kTag, 0, c.fktU);
    Ueberbesetzt(kO, "P1", kTag, c.fktO);
    Optimieren();
    EXPECT_EQ(Anzahl("Kvs735Bdk"), c.proposed ? 1 : 0);
  }
}

DB_TEST(ScanTest, EachProposalRestartsTheDayWithTheMostUnderOccupiedSlot) {
  // U1 is short of its minimum (-150), U2 only of its target (-66).  After
  // the first proposal U1 stands at -50, so U2 comes first; after the
  // second U2 stands at -33, so U1 comes first again.
  constexpr Platz kU1{"E1", "A1", 480, 600, 1, 3, 1, 3, "U1"};
  constexpr Platz kU2{"E1", "A1", 600, 720, 1, 2, 0, 2, "U2"};
  constexpr Platz kO{"E1", "A1", 720, 960, 1, 0, 0, 0, "OO"};
  Bedarf(kU1, kTag, 0, -150);
  Bedarf(kU2, kTag, 0, -66);
  Bedarf(kO, kTag, 3, 300);
  for (const char* p : {"P1", "P2", "P3"}) Person(p, "E1", "A1");
  Einsatz("P1", kO, kTag, 1);
  Einsatz("P2", kO, kTag, 2);
  Einsatz("P3", kO, kTag, 3);

  Optimieren();

  EXPECT_EQ(Vorschlaege(), (std::vector<std::string>{"P1 E1/A1/720>E1/A1/480",
                                                     "P2 E1/A1/720>E1/A1/600",
                                                     "P3 E1/A1/720>E1/A1/480"}));
  EXPECT_EQ(Bsm("BsmOva", kO, kTag), 3);
  EXPECT_EQ(Bsm("BsmFkt", kO, kTag), 0);
}

DB_TEST(ScanTest, UnderOccupiedRowsComeFromTheScopeOfTheRequest) {
  Ebene(1);
  constexpr Platz kUnterE2{"E2", "A1", 480, 720, 1, 2, 1, 3, "FR"};
  struct Case {
    const char* eso;
    const char* esa;
    bool proposed;
  } cases[] = {
      {"", "", true},      {"", "A2", true},    // the whole plan group
      {"E2", "", true},    {"E2", "A1", true},  // the location or position of U
      {"E1", "", false},   {"E1", "A1", false}, // O's location only: U lies outside
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    Leeren();
    Bedarf(kUnterE2, kTag, 0, -150);
    Ueberbesetzt({"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"}, "P1", kTag, 200);
    Optimieren(c.eso, c.esa);
    EXPECT_EQ(Anzahl("Kvs735Bdk"), c.proposed ? 1 : 0);
  }
}

DB_TEST(ScanTest, PeriodDecidesTheDaysScanned) {
  constexpr Platz kO{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};
  struct Case {
    const char* von;
    const char* bis;
    std::vector<std::string> tage;  // days with a proposal
  } cases[] = {
      {"20270302", "20270302", {"20270302"}},
      {"20270301", "20270303", {"20270301", "20270302", "20270303"}},
      {"20270303", "20270302", {}},  // start after end: no day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.von) + "-" + c.bis);
    Leeren();
    Slot(kU);
    Slot(kO);
    Person("P1", "E1", "A1");
    for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03"}) {
      Summe(kU, day, 0, -150);
      Summe(kO, day, 2, 200);
      Einsatz("P1", kO, day, 1);
    }
    g_Prm.PrmVon = c.von;
    g_Prm.PrmBis = c.bis;
    Optimieren();
    std::vector<std::string> tage;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT {DT:BdkBdt} FROM {S}.Kvs735Bdk ORDER BY BdkBdt");
    Cursor cur;
    ASSERT_EQ(Cursor_Open(cur, st, {}), 0);
    for (Text<8> d{}; Cursor_Read(cur, &d, [](Row& r, Text<8>& x) { r.text(x); }) == 0; d = {}) {
      tage.push_back(d.c_str());
    }
    Cursor_Close(cur);
    EXPECT_EQ(tage, c.tage);
  }
}

DB_TEST(ScanTest, ScanEndsAtTheLastDayOfTheBaseCalendar) {
  constexpr Platz kO{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};
  Tage("2035-12-30", "2035-12-31");
  Slot(kU);
  Slot(kO);
  Person("P1", "E1", "A1");
  Summe(kU, "2035-12-31", 0, -150);
  Summe(kO, "2035-12-31", 2, 200);
  Einsatz("P1", kO, "2035-12-31", 1);
  PrmSatz p = g_Prm;
  p.PrmAkt = "ESA";
  p.PrmPlanVon = "20351230";
  p.PrmPlanBis = "20360110";  // beyond the base calendar

  Plangruppe_Optimieren(&p, "G1");

  EXPECT_EQ(Vorschlaege(), std::vector<std::string>{"P1 E1/A1/720>E1/A1/480"});
}

// The scan over the day held in memory, the proposal counts of a day and the
// reads kept while the optimisation runs give what the plain statements
// give: two days of three slots with three movable persons, at every
// level, one day holding an open proposal of another plan group, on both
// layouts of the summary table.
DB_TEST(ScanTest, TheRunsSparedStatementsScanAsThePlainOnesDo) {
  constexpr Platz kU1{"E1", "A1", 480, 600, 1, 3, 1, 3, "U1"};
  constexpr Platz kU2{"E1", "A2", 600, 720, 1, 2, 0, 2, "U2"};
  constexpr Platz kO{"E1", "A1", 720, 960, 1, 0, 0, 0, "OO"};
  constexpr Platz kO2{"E2", "A1", 720, 960, 1, 0, 0, 0, "O2"};
  constexpr Platz kO3{"E1", "A1", 960, 1200, 1, 0, 0, 0, "O3"};
  auto fuellen = [&] {
    Leeren();
    for (const Platz& p : {kU1, kU2, kO, kO2, kO3}) Slot(p);
    for (const char* pnr : {"P1", "P2", "P3", "P4", "P5", "P6"}) Person(pnr, "E1", "A1");
    for (const char* day : {"2027-03-02", "2027-03-03"}) {
      Summe(kU1, day, 0, -150);
      Summe(kU2, day, 0, -66);
      Summe(kO, day, 3, 300);
      Summe(kO2, day, 1, 100);
      Summe(kO3, day, 2, 200);
      Einsatz("P1", kO, day, 1);
      Einsatz("P5", kO3, day, 1);
      Einsatz("P6", kO3, day, 2);
      Einsatz("P2", kO, day, 2);
      Einsatz("P3", kO, day, 2);
      Einsatz("P4", kO2, day, 1);
    }
    // Another plan group's open proposal away from E1/A1 on the second day.
    Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkBdt, BdkEso, BdkEsa, BdkSzv, "
        "BdkSzb, BdkPlg, BdkAsw, BdkSts, BdkSta, BdkErf, BdkOso, BdkOsa, BdkOsv, BdkOsw) VALUES "
        "('FREMD', 1, 'P2', '2027-03-03', 'E1', 'A1', 720, 960, 'G9', 1, 'U', 9, 'OPTIMIERUNG', "
        "'E1', 'A2', 600, 1)");
  };
  auto ergebnis = [&] {
    std::vector<std::string> out = Vorschlaege();
    for (const Platz& p : {kU1, kU2, kO, kO2, kO3}) {
      for (const char* day : {"2027-03-02", "2027-03-03"}) {
        out.push_back(std::string(p.bsz) + day + " " + std::to_string(Bsm("BsmFkt", p, day)) +
                      " " + std::to_string(Bsm("BsmIst", p, day)));
      }
    }
    out.push_back(std::to_string(Anzahl("Kvs746Err", "ErrKng = 'PLANO'")));
    return out;
  };
  g_Prm.PrmBis = "20270303";
  for (const bool alt : {false, true}) {
    if (alt) {
      Sql("ALTER TABLE {S}.Kvs725Bsm DROP COLUMN BsmOva");
      Sql("ALTER TABLE {S}.Kvs725Bsm DROP COLUMN BsmOve");
      ohne_neue_bsm_ = true;
    }
    for (const int opl : {1, 2, 3}) {
      SCOPED_TRACE(std::string(alt ? "older layout " : "") + "level " + std::to_string(opl));
      std::vector<std::string> mit, ohne;
      for (const bool caches : {true, false}) {
        fuellen();
        Ebene(opl);
        RunCache_Schalten(caches);
        Optimieren();
        RunCache_Schalten(true);
        (caches ? mit : ohne) = ergebnis();
      }
      EXPECT_EQ(mit, ohne);
      EXPECT_GE(mit.size(), 10u);
    }
  }
}

DB_SUITE(ScanTest);

}  // namespace
