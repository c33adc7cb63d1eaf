// Requirement reads: the slot key read, target overrides of a day and the
// slot cursor with the person's additional locations.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/runcache.h"
#include "store/requirement.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"

namespace {

class RequirementStoreTest : public DbTest {
 protected:
  void Slot(const std::string& eso, const std::string& esa, const std::string& ttp, int von,
            int bis) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, "
        "BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) "
        "VALUES ('G1', '" + eso + "', '" + esa + "', '" + ttp + "', 'N', " +
        std::to_string(von) + ", " + std::to_string(bis) +
        ", 'Nachtdienst', 3, 1, 5, 2.5, 6, 7, 1, 9, 2)");
  }
};

DB_TEST(RequirementStoreTest, SlotKeyRead) {
  Slot("E1", "A1", "WT", 1320, 360);  // ends on the next day

  BssSatz b{};
  b.Plg = "G1";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Ttp = "WT";
  b.Von = 1320;
  b.Asw = 2;
  ASSERT_EQ(Bss_PKeyRead(&b), 0);
  EXPECT_EQ(b.Bsz, "N");
  EXPECT_EQ(b.Von, 1320);
  EXPECT_EQ(b.Bis, 360);
  EXPECT_EQ(b.Txt, "Nachtdienst");
  EXPECT_EQ(b.Sol, 3);
  EXPECT_EQ(b.Min, 1);
  EXPECT_EQ(b.Max, 5);
  EXPECT_EQ(b.Mwt, 2.5);
  EXPECT_EQ(b.Vtg, 6);
  EXPECT_EQ(b.Atg, 7);
  EXPECT_EQ(b.Kgw, 1);
  EXPECT_EQ(b.Kmw, 9);
  EXPECT_EQ(b.Asw, 2);

  // Another assignment kind is another slot: the record stays as it was.
  BssSatz miss = b;
  miss.Asw = 1;
  miss.Txt = "mine";
  miss.Sol = 42;
  EXPECT_EQ(Bss_PKeyRead(&miss), 100);
  EXPECT_EQ(miss.Txt, "mine");
  EXPECT_EQ(miss.Sol, 42);
  EXPECT_EQ(miss.Max, 5);
}

DB_TEST(RequirementStoreTest, TargetOverrideOfTheDay) {
  auto bsa = [&](const std::string& ttp, const std::string& day, const std::string& sol) {
    Sql("INSERT INTO {S}.Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm, "
        "BsaSol) VALUES ('G1', 'E1', 'A1', '" + ttp + "', 480, 1, '" + day + "', " + sol + ")");
  };
  bsa("WT", "2027-03-02", "0");
  bsa("WT", "2027-03-03", "4");
  bsa("WT", "2027-03-04", "NULL");
  bsa("wt ", "2027-03-05", "6");  // another spelling of the slot's day type
  bsa("WT", "2027-03-05", "5");
  Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw) VALUES "
      "('G1', 'E1', 'A1', 'WT', 480, 1), ('G1', 'E1', 'A1', 'WT', 480, 2)");
  struct Case { const char* day; int32_t asw, rc, sol; } cases[] = {
      {"20270301", 1, 100, -1},  // no override: the preset stays
      {"20270302", 1, 0, 0},     // an override to 0
      {"20270303", 1, 0, 4},
      {"20270304", 1, 0, 0},     // NULL target
      {"20270303", 2, 100, -1},  // other slot
      {"20270305", 1, 0, -2},    // the first as the server orders them
  };
  auto lesen = [](const Case& c, int32_t* sol) {
    BsmSatz m{};
    m.Plg = "G1";
    m.Eso = "E1";
    m.Esa = "A1";
    m.Ttp = "WT";
    m.Szv = 480;
    m.Asw = c.asw;
    m.Bdt = c.day;
    *sol = -1;
    return Bsa_ReadSoll(&m, sol);
  };
  std::vector<int32_t> einzeln;
  for (const Case& c : cases) {
    int32_t sol = 0;
    EXPECT_EQ(lesen(c, &sol), c.rc) << c.day << " " << c.asw;
    if (c.sol != -2) {
      EXPECT_EQ(sol, c.sol) << c.day << " " << c.asw;
    }
    einzeln.push_back(sol);
  }
  // With the caches, the unit's days told first: a day without overrides
  // reads nothing, a day with them one read for all of the unit's slots.
  RunCache_Beginnen();
  Bsa_EinheitBereich("G1", "E1", "A1", "20270301", "20270307");
  Stmt_Zaehler_Zuruecksetzen();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    int32_t sol = 0;
    EXPECT_EQ(lesen(cases[i], &sol), cases[i].rc) << cases[i].day << " " << cases[i].asw;
    EXPECT_EQ(sol, einzeln[i]) << cases[i].day << " " << cases[i].asw;
  }
  EXPECT_EQ(Stmt_Ausfuehrungen(), 4u);
  RunCache_Beenden();
}

DB_TEST(RequirementStoreTest, SlotsOfOwnAndAdditionalLocations) {
  Slot("E1", "A1", "WT", 480, 960);
  Slot("E2", "A1", "WT", 600, 900);
  Slot("E3", "A1", "WT", 360, 720);
  Slot("E1", "A1", "SA", 480, 960);  // other day type
  Slot("E2", "A2", "WT", 480, 960);  // other position
  auto peo = [&](const std::string& pnr, const std::string& eso, const std::string& von,
                 const std::string& bis) {
    Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('" + pnr + "', '" +
        eso + "', '" + von + "', " + (bis == "NULL" ? bis : "'" + bis + "'") + ")");
  };
  peo("P1", "E2", "2027-03-02", "2027-03-04");
  peo("P2", "E2", "2027-03-02", "NULL");
  peo("", "E3", "2020-01-01", "NULL");  // a row without person applies to no one

  struct Case { const char* pnr; const char* day; std::vector<std::string> eso; } cases[] = {
      {"P1", "20270301", {"E1"}},
      {"P1", "20270302", {"E1", "E2"}},  // first day
      {"P1", "20270304", {"E1", "E2"}},  // last day
      {"P1", "20270305", {"E1"}},
      {"P1", "20270303", {"E1", "E2"}},  // a day valid like one before
      {"P1", "20270228", {"E1"}},        // before the range told
      {"P2", "20351231", {"E1", "E2"}},  // open-ended
      {"P2", "20270301", {"E1"}},
      {"", "20270303", {"E1"}},
      {"", "", {"E1"}},
  };
  auto check = [&](const Case& c) {
    ASSERT_EQ(Bss_BssTtp_Open("G1", "E1", "A1", "WT", c.pnr, c.day), 0);
    std::vector<std::string> got;
    BssSatz b{};
    int32_t rc;
    while ((rc = Bss_BssTtp_Read(&b)) == 0) {
      EXPECT_EQ(b.Esa, "A1");
      EXPECT_EQ(b.Ttp, "WT");
      got.push_back(b.Eso.c_str());
    }
    EXPECT_EQ(rc, 100);
    Bss_BssTtp_Close();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.eso) << "PNR " << c.pnr << " DAT " << c.day;
  };
  for (const Case& c : cases) check(c);
  BssSatz b{};
  EXPECT_EQ(Bss_BssTtp_Read(&b), -1);

  // With the caches, each person's range told first (count unknown): the
  // days whose additional locations are valid alike share one read, and
  // every day still gets its own slots.
  RunCache_Beginnen();
  for (const char* pnr : {"P1", "P2"}) {
    Bss_PersonBereich(pnr, "20270301", "20270305", -1);
    for (const Case& c : cases) {
      if (c.pnr == std::string(pnr)) check(c);
    }
  }
  RunCache_Beenden();
}

// With the caches the slots of every day type come from one read, of a
// unit the first time it asks, of a person with additional locations the
// first time it asks with each set of them; a day type without slots, or
// spelled otherwise than the slots, reads itself.  Each gives the slots
// the read without the caches gives.
DB_TEST(RequirementStoreTest, TheSlotsOfEveryDayTypeAreReadAtOnce) {
  Slot("E1", "A1", "WT", 480, 960);
  Slot("E1", "A1", "SA", 480, 960);
  Slot("E1", "A1", "so ", 600, 720);
  Slot("E2", "A1", "WT", 600, 900);
  Slot("E2", "A1", "SO", 360, 720);
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('P1', 'E2', "
      "'2027-03-02', '2027-03-04')");
  auto slots = [](const char* pnr, const char* day, const char* ttp) {
    std::string got = std::to_string(Bss_BssTtp_Open("G1", "E1", "A1", ttp, pnr, day));
    BssSatz b{};
    while (Bss_BssTtp_Read(&b) == 0) {
      got += std::string(" ") + b.Eso.c_str() + "/" + b.Ttp.c_str() + "/" + std::to_string(b.Von);
      b = BssSatz{};
    }
    Bss_BssTtp_Close();
    return got;
  };
  const char* tage[] = {"20270301", "20270302", "20270303", "20270305"};
  const char* tagtypen[] = {"WT", "SA", "SO", "XX"};
  std::vector<std::string> ohne;
  for (const char* pnr : {"", "P1"}) {
    for (const char* day : tage) {
      for (const char* ttp : tagtypen) ohne.push_back(slots(pnr, day, ttp));
    }
  }
  RunCache_Beginnen();
  Stmt_Zaehler_Zuruecksetzen();
  std::size_t i = 0;
  for (const char* pnr : {"", "P1"}) {
    if (*pnr != '\0') Bss_PersonBereich(pnr, "20270301", "20270305", -1);
    for (const char* day : tage) {
      for (const char* ttp : tagtypen) {
        EXPECT_EQ(slots(pnr, day, ttp), ohne[i++]) << pnr << " " << day << " " << ttp;
      }
    }
  }
  // One read of the unit's, one of the person's range, one for each of its
  // two sets of additional locations; XX reads itself for the unit and each
  // set, SO for the unit and the set of E1 alone (where its slots are
  // spelled "so "), and also for the set with E2 where the server takes
  // "SO" and "so " as one.
  EXPECT_EQ(Stmt_Ausfuehrungen(), 4u + 3u + 2u + (ComparesLikeSqlServer() ? 1u : 0u));
  RunCache_Beenden();
}

DB_SUITE(RequirementStoreTest);

}  // namespace
