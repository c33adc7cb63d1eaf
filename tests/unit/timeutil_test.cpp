#include "util/timeutil.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <limits>
#include <string>

TEST(HHMMMinuten, ReadsHoursAndMinutesAsLeadingDigits) {
  const struct {
    const char* text;
    int32_t minutes;
  } cases[] = {
      {"0730", 450},   {"2400", 1440}, {"0000", 0},   {"073000", 450},
      {"2359", 1439},  {"12ab", 720},  {"ab30", 30},  {"1a3b", 63},
      {"1", 60},       {"", 0},        {"07", 420},   {"073", 423},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(HHMM_Minuten(c.text), c.minutes);
  }
  EXPECT_EQ(HHMM_Minuten(nullptr), 0);
}

TEST(HHMMMinuten, ReadsTimeOfDayInsideATimestamp) {
  // Callers pass the stamp from its ninth character on.
  const char stamp[] = "20170920140359";
  EXPECT_EQ(HHMM_Minuten(stamp + 8), 14 * 60 + 3);
}

TEST(MinutenHHMM, WritesHoursMinutesAndZeroSeconds) {
  const struct {
    int32_t minutes;
    const char* text;
  } cases[] = {
      {0, "000000"}, {59, "005900"}, {60, "010000"}, {450, "073000"},
      {1439, "235900"}, {1440, "240000"}, {5999, "995900"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    Text<6> out;
    out = "junk";
    Minuten_HHMM(c.minutes, out);
    EXPECT_EQ(out.view(), c.text);
    EXPECT_EQ(HHMM_Minuten(out.c_str()), c.minutes);
  }
}

TEST(TsDifferenz, CountsCalendarDaysAndTimeOfDay) {
  const struct {
    const char* a;
    const char* b;
    int32_t seconds;
  } cases[] = {
      // Leap years: divisible by 4 and not by 100, or by 400.
      {"20160301000000", "20160228000000", 172800},
      {"20170301000000", "20170228000000", 86400},
      {"20000301000000", "20000228000000", 172800},
      {"20180101000000", "20171231235959", 1},
      {"20170920140359", "20170920000000", 50639},
      {"20170920000000", "20170920140359", -50639},
      {"20170921060000", "20170920220000", 28800},
      {"20170920140359", "20170920140359", 0},
      // 31-day and 30-day months.
      {"20170801000000", "20170731000000", 86400},
      {"20170501000000", "20170401000000", 30 * 86400},
      // Two-digit years: 70 and more are 19yy, below 70 are 20yy.
      {"00700102000000", "19700101000000", 86400},
      {"00691231235959", "20691231235959", 0},
      {"00000101000000", "20000101000000", 0},
      {"00991231000000", "19991231000000", 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " - " + c.b);
    EXPECT_EQ(Ts_Differenz(c.a, c.b), c.seconds);
  }
}

TEST(TsDifferenz, DatesBefore1970CountAsDistance) {
  // 1900 is a common year: 28 February and 1 March are one day apart, and
  // the day farther from 1970 has the greater count.
  EXPECT_EQ(Ts_Differenz("19000228000000", "19000301000000"), 86400);
  // 31 December 1969 lies one day from 1970 like 2 January 1970.
  EXPECT_EQ(Ts_Differenz("19691231000000", "19700102000000"), 0);
  // The time of day still adds on top of the day distance.
  EXPECT_EQ(Ts_Differenz("19691231120000", "19691231000000"), 43200);
}

TEST(TsDifferenz, HoldsDifferencesBeyond32BitsAtTheLimit) {
  EXPECT_EQ(Ts_Differenz("20690101000000", "19700101000000"),
            std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Ts_Differenz("19700101000000", "20690101000000"),
            std::numeric_limits<int32_t>::min());
}

TEST(WertRunden, RoundsHalfUpOnTheFloatingPointValue) {
  const struct {
    double value;
    int32_t decimals;
    double expected;
  } cases[] = {
      {-0.125, 2, -0.12}, {0.125, 2, 0.13},     {93.75, 2, 93.75},
      {2.5, 0, 3.0},      {-2.5, 0, -2.0},      {1234.5678, 1, 1234.6},
      {0.0, 2, 0.0},      {1250.0, -2, 1300.0},
      // 1.005 is held as 1.00499999...; no decimal arithmetic rescues it.
      {1.005, 2, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(Wert_Runden(c.value, c.decimals), c.expected);
  }
}

TEST(JetztZeitstempel, GivesFourteenDigitsOfAPlausibleLocalTime) {
  Text<14> now;
  Jetzt_Zeitstempel(now);
  ASSERT_EQ(now.size(), 14u);
  for (char c : now.view()) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)));
  const int32_t month = (now.s[4] - '0') * 10 + (now.s[5] - '0');
  const int32_t hour = HHMM_Minuten(now.c_str() + 8) / 60;
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
  EXPECT_LE(hour, 23);
  EXPECT_GE(Datum_Zahl(now.c_str()), 20240101);
}

TEST(DatumZahl, ConvertsBetweenTextAndNumber) {
  const struct {
    const char* text;
    int32_t number;
  } cases[] = {
      {"20170920", 20170920}, {"00010101", 10101}, {"19000101", 19000101},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Datum_Zahl(c.text), c.number);
    Text<8> out;
    Zahl_Datum(c.number, out);
    EXPECT_EQ(out.view(), c.text);
  }
  EXPECT_EQ(Datum_Zahl("20170920140359"), 20170920);
  EXPECT_EQ(Datum_Zahl("2017-09"), 2017);
  EXPECT_EQ(Datum_Zahl(""), 0);
  EXPECT_EQ(Datum_Zahl(nullptr), 0);
}

TEST(ConvTimestamp, RoundTripBetweenServerAndRecordText) {
  Text<14> satz;
  Conv_TsDb2Satz("2017-09-20 14:03:59", satz);
  EXPECT_EQ(satz.view(), "20170920140359");
  Text<19> db;
  Conv_TsSatz2Db(satz.c_str(), db);
  EXPECT_EQ(db.view(), "2017-09-20 14:03:59");
}

TEST(ConvTimestamp, CopiesPositionsWithoutCheckingContent) {
  const struct {
    const char* db;
    const char* satz;
  } toSatz[] = {
      {"abcd?ef?gh?ij?kl?mn", "abcdefghijklmn"},
      {"2017-09-20 14:03:59.123", "20170920140359"},
      {"2017-09-20", "20170920"},
      {"", ""},
  };
  for (const auto& c : toSatz) {
    SCOPED_TRACE(c.db);
    Text<14> out;
    out = "junk";
    Conv_TsDb2Satz(c.db, out);
    EXPECT_EQ(out.view(), c.satz);
  }

  const struct {
    const char* satz;
    const char* db;
  } toDb[] = {
      {"abcdefghijklmn", "abcd-ef-gh ij:kl:mn"},
      {"20170920", "2017-09-20"},
      {"201709201403", "2017-09-20 14:03"},
      {"", ""},
  };
  for (const auto& c : toDb) {
    SCOPED_TRACE(c.satz);
    Text<19> out;
    out = "junk";
    Conv_TsSatz2Db(c.satz, out);
    EXPECT_EQ(out.view(), c.db);
  }

  Text<14> a;
  a = "junk";
  Conv_TsDb2Satz(nullptr, a);
  EXPECT_TRUE(a.empty());
  Text<19> b;
  b = "junk";
  Conv_TsSatz2Db(nullptr, b);
  EXPECT_TRUE(b.empty());
}
