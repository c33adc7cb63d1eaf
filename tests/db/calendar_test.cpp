// Calendar days of a plan group and day arithmetic through the base calendar.
#include <string>

#include "store/calendar.h"
#include "tests/db/db_fixture.h"

namespace {

class CalendarTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal) VALUES ('G1', 'K1')");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal) VALUES ('G2', 'K2')");
  }

  // The day-type row of calendar |num| for |day| ('YYYY-MM-DD').
  void Tagtyp(const std::string& num, const std::string& day, const std::string& ptp, int gwt) {
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) VALUES ('" + num +
        "', '" + day + "', 'FT', '" + ptp + "', " + std::to_string(gwt) + ")");
  }
};

DB_TEST(CalendarTest, WeekYearAtTheTurnOfTheYear) {
  struct Case {
    const char* day;
    const char* iso;
    int32_t jhr, mon, wch, wtg, jwc;
  } cases[] = {
      {"20241230", "2024-12-30", 2024, 12, 1, 1, 2025},  // week 1 of the next year
      {"20241231", "2024-12-31", 2024, 12, 1, 2, 2025},
      {"20210101", "2021-01-01", 2021, 1, 53, 5, 2020},  // week 53 of the year before
      {"20220101", "2022-01-01", 2022, 1, 52, 6, 2021},  // week 52 of the year before
      {"20240101", "2024-01-01", 2024, 1, 1, 1, 2024},   // January in week 1
      {"20270303", "2027-03-03", 2027, 3, 9, 3, 2027},
  };
  for (const Case& c : cases) Tagtyp("K1", c.iso, "WT", 80);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.day);
    KalSatz k{};
    k.KalDat = c.day;
    ASSERT_EQ(Read_KalenderTag("G1", &k), 0);
    EXPECT_EQ(k.KalDat, c.day);
    EXPECT_EQ(k.KalJhr, c.jhr);
    EXPECT_EQ(k.KalMon, c.mon);
    EXPECT_EQ(k.KalWch, c.wch);
    EXPECT_EQ(k.KalWtg, c.wtg);
    EXPECT_EQ(k.KalJwc, c.jwc);
    EXPECT_EQ(k.KalTtp, "FT");
    EXPECT_EQ(k.KalPtp, "WT");
    EXPECT_EQ(k.KalGwt, 80);
  }
}

DB_TEST(CalendarTest, PlanCalendarOverridesPlanningDayTypeAndWeight) {
  Tagtyp("K1", "2027-03-03", "WT", 80);
  Tagtyp("K1", "2027-03-04", "WT", 80);
  Tagtyp("K2", "2027-03-03", "SA", 70);
  // G1's own row on its calendar, and rows that do not belong to G1/K1.
  Sql("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) VALUES ('G1', 'K1', '2027-03-03', 'SO', 150)");
  Sql("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) VALUES ('G1', 'K2', '2027-03-04', 'XX', 1)");
  Sql("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) VALUES ('G2', 'K1', '2027-03-04', 'YY', 2)");

  KalSatz k{};
  k.KalDat = "20270303";
  ASSERT_EQ(Read_KalenderTag("G1", &k), 0);
  EXPECT_EQ(k.KalTtp, "FT");
  EXPECT_EQ(k.KalPtp, "SO");
  EXPECT_EQ(k.KalGwt, 150);

  KalSatz plain{};
  plain.KalDat = "20270304";
  ASSERT_EQ(Read_KalenderTag("G1", &plain), 0);
  EXPECT_EQ(plain.KalPtp, "WT");
  EXPECT_EQ(plain.KalGwt, 80);

  // G2 reads its own calendar number.
  KalSatz g2{};
  g2.KalDat = "20270303";
  ASSERT_EQ(Read_KalenderTag("G2", &g2), 0);
  EXPECT_EQ(g2.KalPtp, "SA");
  EXPECT_EQ(g2.KalGwt, 70);

  Text<3> ptp;
  ptp = "AB";
  int32_t gwt = 5;
  EXPECT_EQ(Pka_Tag_Read("G1", "20270304", &ptp, &gwt), 100);
  EXPECT_EQ(ptp, "AB");
  EXPECT_EQ(gwt, 5);
  EXPECT_EQ(Pka_Tag_Read("G1", "20270303", &ptp, &gwt), 0);
  EXPECT_EQ(ptp, "SO");
  EXPECT_EQ(gwt, 150);
}

DB_TEST(CalendarTest, MissingDaysLeaveTheRecordAlone) {
  Tagtyp("K1", "2027-03-03", "WT", 80);
  Tagtyp("K2", "2040-01-01", "WT", 80);  // beyond the base calendar
  struct Case { const char* plg; const char* day; } cases[] = {
      {"G1", "20270304"},  // base day without a day-type row
      {"G2", "20270303"},  // day-type row of another calendar number only
      {"G9", "20270303"},  // no such plan group
      {"G2", "20400101"},  // day-type row without a base day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.plg) + " " + c.day);
    KalSatz k{};
    k.KalDat = c.day;
    k.KalGwt = 77;
    k.KalPtp = "OLD";
    EXPECT_EQ(Read_KalenderTag(c.plg, &k), 100);
    EXPECT_EQ(k.KalGwt, 77);
    EXPECT_EQ(k.KalPtp, "OLD");
    EXPECT_EQ(k.KalJhr, 0);
  }
}

DB_TEST(CalendarTest, BaseCalendarReads) {
  int32_t wtg = -1;
  EXPECT_EQ(Bak_Wtg_Read("20270303", &wtg), 0);
  EXPECT_EQ(wtg, 3);
  wtg = -1;
  EXPECT_EQ(Bak_Wtg_Read("20400101", &wtg), 100);
  EXPECT_EQ(wtg, -1);

  BakSatz b{};
  ASSERT_EQ(Bak_Tag_Read("20240225", 5, &b), 0);  // across the leap day
  EXPECT_EQ(b.BakDtm, "20240301");
  EXPECT_EQ(b.BakJhr, 2024);
  EXPECT_EQ(b.BakMon, 3);
  EXPECT_EQ(b.BakTag, 1);
  EXPECT_EQ(b.BakWtg, 5);
  EXPECT_EQ(b.BakJtg, 61);
  EXPECT_EQ(Bak_Tag_Read(kBasisFirst, -1, &b), 100);
  EXPECT_EQ(b.BakDtm, "20240301");

  Text<8> last;
  last = "x";
  ASSERT_EQ(Bak_MaxDtm_Read(&last), 0);
  EXPECT_EQ(last, kBasisLast);
}

DB_TEST(CalendarTest, KalenderRechnenStaysInsideTheBaseCalendar) {
  struct Case {
    const char* start;
    int32_t n;
    int32_t rc;
    const char* result;
  } cases[] = {
      {"20270303", 1, 0, "20270304"},
      {"20270303", -3, 0, "20270228"},
      {"20241231", 1, 0, "20250101"},
      {"20270303", 0, 0, "20270303"},
      {kBasisFirst, -1, 100, kBasisFirst},
      {kBasisLast, 1, 100, kBasisLast},
      {"20351220", 30, 100, "20351220"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " " + std::to_string(c.n));
    Text<8> out;
    out = "garbage";
    EXPECT_EQ(Kalender_Rechnen(c.start, c.n, &out), c.rc);
    EXPECT_EQ(out, c.result);
    // The result may be the start's own field.
    Text<8> same;
    same = c.start;
    EXPECT_EQ(Kalender_Rechnen(same.c_str(), c.n, &same), c.rc);
    EXPECT_EQ(same, c.result);
  }
}

DB_SUITE(CalendarTest);

}  // namespace
