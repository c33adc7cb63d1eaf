// Staff and working days: which persons and days of a unit are planned, and
// the error-log entries for units, persons and days that cannot be.
#include "plan/staff.h"

#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

// Whether a line starts with |head| and ends with |tail|.
bool HasLine(const std::vector<std::string>& lines, const std::string& head,
             const std::string& tail) {
  for (const std::string& l : lines) {
    // The length test comes first: it keeps l.size() - tail.size() from wrapping below zero and
    // stops head and tail from sharing characters. With head "ab" and tail "bc", the line "abc"
    // has 3 characters, fewer than the 4 needed, and does not match.
    if (l.size() >= head.size() + tail.size() && l.compare(0, head.size(), head) == 0 &&
        l.compare(l.size() - tail.size(), tail.size(), tail) == 0) {
      return true;
    }
  }
  return false;
}

class StaffTest : public PlanDbTest {};

// Each of the three persons drops out for a different reason, so the unit ends up with nobody to
// plan. The total of 1 shows that the entry stands for the unit and that no further entry is
// written per person.
DB_TEST(StaffTest, UnitWithoutPersonsRecords1111AndIsStamped) {
  Person("P9", "E2", "2027-01-01", "NULL", 1, 1);  // another location
  Person("P8", "E1", "2027-03-08", "NULL", 1, 1);  // starts after the period
  Person("P7", "E1", "2027-01-01", "NULL", 1, 3);  // never planned

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(Fehler(1111, "ErrKng = 'PLANG' AND ErrPlg = 'G1' AND ErrEso = 'E1' AND "
                         "ErrEsa = 'A1' AND ErrZtv = 0 AND ErrZtb = 0"),
            1);
  // The unit row carries the planner's name even when nobody was planned.
  EXPECT_EQ(SqlText("SELECT PgzPlr FROM {S}.Kvs712Pgz WHERE PgzEso = 'E1'"), "tester");
}

DB_TEST(StaffTest, PlansTheDaysOfThePersonsPlanningRange) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-03-03", "2027-03-05", 1, 1);  // inside the period
  Person("P2", "E1", "2026-01-01", "NULL", 2, 1);        // open-ended
  // The days on either side of the period get the same day type as the slot, so that a missing day
  // type cannot be what keeps them out of the plan.
  Tagtypen("2027-02-28", "2027-02-28", "WT");
  Tagtypen("2027-03-08", "2027-03-08", "WT");
  // Both persons have nine working days, from one day before the period to one day after it. P1
  // keeps the 3 days of the own range, P2 the 7 days of the period.
  for (const char* day : {"2027-02-28", "2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04",
                          "2027-03-05", "2027-03-06", "2027-03-07", "2027-03-08"}) {
    Arbeitstag("P1", day, "M1");
    Arbeitstag("P2", day, "M1");
  }

  Personen_Ermitteln(&unit_);

  // The total and the bounded count belong together: the total alone would accept wrong days, the
  // bounded count alone would miss extra rows outside the range.
  EXPECT_EQ(Zeilen("BdpPnr = 'P1'"), 3);
  EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt >= '2027-03-03' AND BdpBdt <= '2027-03-05'"), 3);
  EXPECT_EQ(Zeilen("BdpPnr = 'P2'"), 7);
  EXPECT_EQ(Zeilen("BdpPnr = 'P2' AND BdpBdt >= '2027-03-01' AND BdpBdt <= '2027-03-07'"), 7);
  EXPECT_EQ(AlleFehler(), 0);
  EXPECT_EQ(SqlText("SELECT PgzPlr FROM {S}.Kvs712Pgz WHERE PgzEso = 'E1'"), "tester");
}

DB_TEST(StaffTest, PersonWithoutWorkingDaysRecords1411AtRangeStart) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-03-03", "NULL", 1, 1);
  Arbeitstag("P1", "2027-03-02", "M1");  // before the person's range
  Arbeitstag("P1", "2027-03-09", "M1");  // after the period

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  EXPECT_EQ(AlleFehler(), 1);
  // The entry is dated at the later of the two starts: the period begins on 03-01, the person on
  // 03-03, so 03-03 is expected.
  EXPECT_EQ(Fehler(1411, "ErrPnr = 'P1' AND ErrEso = 'E1' AND ErrEsa = 'A1' AND "
                         "ErrBdt = '2027-03-03'"),
            1);
}

DB_TEST(StaffTest, CorrectionDaysAreSkippedSilently) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03"}) Arbeitstag("P1", day, "M1");
  // A manual correction at another location makes 03-02 a correction day.
  Planzeile("P1", "2027-03-02", "E9", 600, 1, 600, "M", 1);
  // A re-assigned row is no correction day.
  Planzeile("P1", "2027-03-03", "E9", 600, 1, 600, "U", 1);

  Personen_Ermitteln(&unit_);

  // The blank status limits the count to rows of the run and leaves out the two rows set up with
  // "M" and "U". Of three working days, 03-02 drops out, so 2 remain.
  EXPECT_EQ(Zeilen("BdpSts = ' '"), 2);
  EXPECT_EQ(Zeilen("BdpSts = ' ' AND BdpBdt = '2027-03-02'"), 0);
  EXPECT_EQ(Zeilen("BdpSts = ' ' AND BdpBdt = '2027-03-03'"), 1);
  EXPECT_EQ(AlleFehler(), 0);
}

DB_TEST(StaffTest, EmptyWorkingTimeRecords1412PerDay) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-01-01", "NULL", 7, 1);  // no time frame: 0/0
  Arbeitstag("P1", "2027-03-01", "M1");
  Arbeitstag("P1", "2027-03-02", "M1");

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  // Entries are written per day and not per person: two working days with an empty time give two
  // entries.
  EXPECT_EQ(AlleFehler(), 2);
  EXPECT_EQ(Fehler(1412, "ErrPnr = 'P1' AND ErrBdt = '2027-03-01' AND ErrKnz = 'M1'"), 1);
  EXPECT_EQ(Fehler(1412, "ErrPnr = 'P1' AND ErrBdt = '2027-03-02'"), 1);
}

DB_TEST(StaffTest, EmploymentPeriodsDoNotLimitPlanning) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P1', '2027-02-01', "
      "'2027-03-01')");
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P1', '2027-03-04', NULL)");
  // 03-01 is the last day of the first employment period and 03-04 the first day of the second, so
  // both edges and the gap between them are covered.
  for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-04", "2027-03-05"}) {
    Arbeitstag("P1", day, "M1");
  }

  Personen_Ermitteln(&unit_);

  // 03-02 lies in no employment period and is planned like the others.
  EXPECT_EQ(Zeilen("BdpPnr = 'P1'"), 4);
  EXPECT_EQ(AlleFehler(), 0);
}

DB_TEST(StaffTest, UnreadableEmploymentPeriodRecords1402AndSkipsTheDay) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  Arbeitstag("P1", "2027-03-01", "M1");
  Arbeitstag("P1", "2027-03-02", "M1");
  // Without the table the read itself fails, which is different from finding no period: a day
  // outside the periods is planned without an entry, a failed read costs the day.
  Sql("DROP TABLE {S}.Kvs310Bsv");

  LogFile log;
  Personen_Ermitteln(&unit_);

  // The return code lies between head and tail and is left open, as it may differ by server. The
  // log writes the date without hyphens.
  EXPECT_TRUE(HasLine(log.Lines(), "-Fehler isDateInBsv->getBsvGvoGbi() RC: ",
                      "! PNR: P1 DAT: 20270302"));

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  EXPECT_EQ(Fehler(1402, "ErrPnr = 'P1' AND ErrBdt = '2027-03-01'"), 1);
  // The second day has its own entry, so a failure on the first day does not end the person's run.
  EXPECT_EQ(Fehler(1402, "ErrPnr = 'P1' AND ErrBdt = '2027-03-02'"), 1);
  EXPECT_EQ(AlleFehler(), 2);
}

DB_TEST(StaffTest, DailyMessagesFillTheirCodesOnTheirDay) {
  Modell("M1", 480, 960);
  Slot("E1", "WT", "T", 480, 960, 1);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04"}) {
    Arbeitstag("P1", day, "M1");
  }
  Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
      "VALUES ('P1', '2027-03-02', 'K', NULL, NULL)");
  Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
      "VALUES ('P1', '2027-03-03', NULL, NULL, 'U')");
  Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
      "VALUES ('P1', '2027-03-04', NULL, NULL, NULL)");
  // This message of another person falls on 03-01, where P1 has none. An "X" in P1's row would
  // show that messages are matched by day alone.
  Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
      "VALUES ('P2', '2027-03-01', 'X', 'X', 'X')");

  Personen_Ermitteln(&unit_);

  struct Case {
    const char* day;
    const char* fc1;
    const char* fc2;
    const char* fc3;
  };
  // A day without a message (03-01) and a day whose message holds only NULLs (03-04) give the same
  // result, three blanks in each code.
  for (const Case& c : {Case{"2027-03-01", "   ", "   ", "   "},
                        Case{"2027-03-02", "K", "   ", "   "},
                        Case{"2027-03-03", "   ", "   ", "U"},
                        Case{"2027-03-04", "   ", "   ", "   "}}) {
    // The day alone identifies the row, because P1 is the only person set up here.
    const std::string where = " FROM {S}.Kvs730Bdp WHERE BdpBdt = '" + std::string(c.day) + "'";
    EXPECT_EQ(SqlText("SELECT BdpFc1" + where), c.fc1) << c.day;
    EXPECT_EQ(SqlText("SELECT BdpFc2" + where), c.fc2) << c.day;
    EXPECT_EQ(SqlText("SELECT BdpFc3" + where), c.fc3) << c.day;
  }
}

DB_TEST(StaffTest, HourlyRateIsLookedUpPerDay) {
  Modell("M1", 480, 930);
  Slot("E1", "WT", "T", 480, 930, 1);  // 450 minutes
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1, "R1");
  Person("P2", "E1", "2027-01-01", "NULL", 1, 1);  // no rate key
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('R1', '2027-01-01', "
      "'2027-03-01', 12.5)");
  // The second rate starts the day after the first one ends, so the two planned days fall on
  // either side of the change.
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('R1', '2027-03-02', "
      "NULL, 20)");
  for (const char* day : {"2027-03-01", "2027-03-02"}) {
    Arbeitstag("P1", day, "M1");
    Arbeitstag("P2", day, "M1");
  }

  Personen_Ermitteln(&unit_);

  // 450 minutes are 7.5 hours: 7.5 * 12.5 = 93.75 on the first day and 7.5 * 20 = 150 on the
  // second.
  EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt = '2027-03-01' AND BdpKos = 93.75"), 1);
  EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt = '2027-03-02' AND BdpKos = 150"), 1);
  // Without a rate key both days are still planned, at a cost of 0.
  EXPECT_EQ(Zeilen("BdpPnr = 'P2' AND BdpKos = 0"), 2);
}

}  // namespace

DB_SUITE(StaffTest);
