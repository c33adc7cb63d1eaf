// Slot matching and assignment: which slots a person's day is placed into,
// the plan rows as they are built, and the error-log entries of a placement.
#include "plan/matching.h"

#include <algorithm>

#include "plan/staff.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

class MatchingTest : public PlanDbTest {
 protected:
  // One working day 2027-03-03 (a Wednesday) of person P1, 08:00-16:00.
  void EinTag(int awp, int zrm = 1) {
    Modell("M1", 480, 960);
    Person("P1", "E1", "2027-01-01", "NULL", zrm, awp);
    Arbeitstag("P1", "2027-03-03", "M1");
  }

  // The plan row of P1 on |day| at E1 with slot start |szv|, kind |asw|.
  BdpSatz Zeile(int32_t szv, int32_t asw, const char* day = "20270303", const char* eso = "E1") {
    BdpSatz r{};
    r.Plg = "G1";
    r.Eso = eso;
    r.Esa = "A1";
    r.Pnr = "P1";
    r.Bdt = day;
    r.Szv = szv;
    r.Asw = asw;
    r.Akt = szv;
    EXPECT_EQ(Bdp_PKeyRead(&r), 0) << "no row at " << szv << " on " << day;
    return r;
  }

  // A person record prepared for 2027-03-03 as the working-day step does.
  static PnrSatz Tagessatz() {
    PnrSatz p{};
    PnrSatz_Init(&p, 1);
    p.Pnr = "P1";
    p.Eso = "E1";
    p.Esa = "A1";
    p.Plg = "G1";
    p.Dat = "20270303";
    p.Ptp = "WT";
    p.Azt = "M1";
    p.ZtVon = 480;
    p.ZtBis = 960;
    p.Awp = 1;
    return p;
  }

  static BssSatz Slotsatz(int32_t von, int32_t bis, int32_t asw) {
    BssSatz s{};
    s.Plg = "G1";
    s.Eso = "E1";
    s.Esa = "A1";
    s.Ttp = "WT";
    s.Bsz = "T";
    s.Von = von;
    s.Bis = bis;
    s.Asw = asw;
    return s;
  }
};

DB_TEST(MatchingTest, KindOneGetsTheBestCoveredSlotWithAllColumns) {
  EinTag(1);
  Slot("E1", "WT", "A", 360, 840, 1);   // 75 %
  Slot("E1", "WT", "T", 480, 960, 1);   // 100 %
  Slot("E1", "WT", "S", 840, 1080, 1);  // 50 %
  Slot("E1", "WT", "Z", 600, 900, 2);   // another assignment kind
  Slot("E1", "SO", "Y", 480, 960, 1);   // another day type

  Personen_Ermitteln(&unit_);

  ASSERT_EQ(Zeilen("1 = 1"), 1);
  const BdpSatz r = Zeile(480, 1);
  EXPECT_EQ(r.Bsz, "T");
  EXPECT_EQ(r.Szb, 960);
  EXPECT_EQ(r.Jhr, 2027);
  EXPECT_EQ(r.Mon, 3);
  EXPECT_EQ(r.Woc, 9);
  EXPECT_EQ(r.Jwc, 2027);
  EXPECT_EQ(r.Tag, 3);
  EXPECT_EQ(r.Ttp, "WT");  // the matching day type, not the calendar's "KT"
  EXPECT_EQ(r.Ztv, 480);
  EXPECT_EQ(r.Ztb, 960);
  EXPECT_EQ(r.Kst, "KST1");
  EXPECT_EQ(r.Fc1, "   ");
  EXPECT_EQ(r.Fc2, "   ");
  EXPECT_EQ(r.Fc3, "   ");
  EXPECT_EQ(r.Oso, "");
  EXPECT_EQ(r.Osa, "");
  EXPECT_EQ(r.Osz, "");
  EXPECT_EQ(r.Osv, 0);
  EXPECT_EQ(r.Osb, 0);
  EXPECT_EQ(r.Osw, 0);
  EXPECT_EQ(r.Awp, 1);
  EXPECT_EQ(r.Sts, " ");
  EXPECT_EQ(r.Fnr, 0);
  EXPECT_EQ(r.Sta, 0);
  EXPECT_EQ(r.Txt, "");
  EXPECT_EQ(r.Erf, "tester");
  EXPECT_EQ(r.Azt, 480);
  EXPECT_EQ(r.Bzt, 480);
  EXPECT_EQ(r.Pau, 0);
  EXPECT_EQ(r.Bnr, 1);
  EXPECT_EQ(r.Kos, 0.0);
  EXPECT_GE(r.Rnd, 0);
  EXPECT_LT(r.Rnd, 100);
  EXPECT_EQ(r.Dat.size(), 14u);  // written by the server
  EXPECT_EQ(r.Id1 + r.Id2 + r.Id3 + r.Id4 + r.Id5 + r.Id6 + r.Id7 + r.Id8, 0);
  EXPECT_EQ(AlleFehler(), 0);
}

DB_TEST(MatchingTest, KindOnePlacesTheSlotWithTheLowerKeyOnEqualCoverage) {
  EinTag(1);
  // Inserted against the key order: every server reads the slots by key.
  Slot("E1", "WT", "B", 600, 1080, 1);  // ends later, 75 %
  Slot("E1", "WT", "A", 360, 840, 1);   // starts earlier, 75 %

  Personen_Ermitteln(&unit_);

  ASSERT_EQ(Zeilen("1 = 1"), 1);
  EXPECT_EQ(Zeilen("BdpSzv = 360 AND BdpBsz = 'A' AND BdpFnr = 1501 AND BdpAzt = 360"), 1);
  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(Fehler(1501, "ErrZtv = 360"), 1);
}

DB_TEST(MatchingTest, KindTwoGetsEveryFittingSlotNumberedBySlotStart) {
  EinTag(2);
  Slot("E1", "WT", "T", 480, 960, 2);   // identical
  Slot("E1", "WT", "A", 360, 840, 2);   // starts earlier, 75 %: fits partly
  Slot("E1", "WT", "X", 330, 540, 2);   // under half covered: no fit
  Slot("E1", "WT", "N", 1320, 360, 2);  // the night before: no fit
  Slot("E1", "WT", "E", 480, 960, 1);   // another assignment kind

  Personen_Ermitteln(&unit_);

  ASSERT_EQ(Zeilen("1 = 1"), 2);
  const BdpSatz early = Zeile(360, 2);
  EXPECT_EQ(early.Bsz, "A");
  EXPECT_EQ(early.Fnr, 1501);
  EXPECT_EQ(early.Azt, 360);
  EXPECT_EQ(early.Bzt, 480);
  EXPECT_EQ(early.Bnr, 1);
  const BdpSatz full = Zeile(480, 2);
  EXPECT_EQ(full.Fnr, 0);
  EXPECT_EQ(full.Bnr, 2);
  EXPECT_EQ(full.Awp, 2);

  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(Fehler(1501, "ErrPnr = 'P1' AND ErrEso = 'E1' AND ErrEsa = 'A1' AND ErrKnz = 'A' "
                         "AND ErrBdt = '2027-03-03' AND ErrZtv = 360 AND ErrZtb = 840"),
            1);
}

DB_TEST(MatchingTest, SlotsOfOtherKindsOnlyRecord1415) {
  Modell("M1", 480, 960);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  Person("P2", "E1", "2027-01-01", "NULL", 1, 2);
  Arbeitstag("P1", "2027-03-03", "M1");
  Arbeitstag("P2", "2027-03-03", "M1");
  Slot("E1", "WT", "C", 480, 960, 3);
  Slot("E1", "WT", "D", 480, 960, 4);
  // A day type without any slot is no error.
  Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Ptp = 'SO' WHERE Ka2Dtm = '2027-03-04'");
  Arbeitstag("P1", "2027-03-04", "M1");

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  EXPECT_EQ(AlleFehler(), 2);
  EXPECT_EQ(Fehler(1415, "ErrPnr = 'P1' AND ErrBdt = '2027-03-03' AND ErrZtv = 480 AND "
                         "ErrZtb = 960"),
            1);
  EXPECT_EQ(Fehler(1415, "ErrPnr = 'P2' AND ErrBdt = '2027-03-03'"), 1);
}

DB_TEST(MatchingTest, SlotOfTheKindThatDoesNotFitIsNoError) {
  EinTag(1);
  Slot("E1", "WT", "N", 1320, 360, 1);

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  EXPECT_EQ(AlleFehler(), 0);
}

DB_TEST(MatchingTest, AnExistingRowWithTheKeyIsNotWrittenAgain) {
  EinTag(1);
  Slot("E1", "WT", "T", 480, 960, 1);
  Planzeile("P1", "2027-03-03", "E1", 480, 1, 480, "U", 0);

  Personen_Ermitteln(&unit_);

  ASSERT_EQ(Zeilen("1 = 1"), 1);
  const BdpSatz r = Zeile(480, 1);
  EXPECT_EQ(r.Sts, "U");
  EXPECT_EQ(r.Txt, "alt");
  EXPECT_EQ(r.Bnr, 1);  // renumbered all the same
}

DB_TEST(MatchingTest, AdditionalLocationsApplyOnTheirDaysBothEndsIncluded) {
  Modell("M1", 480, 960);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 2);
  for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"}) {
    Arbeitstag("P1", day, "M1");
  }
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) "
      "VALUES ('P1', 'E2', '2027-03-02', '2027-03-04')");
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) "
      "VALUES ('P1', 'E3', '2027-03-05', NULL)");
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) "
      "VALUES ('P2', 'E4', '2027-01-01', NULL)");
  Slot("E2", "WT", "Z", 480, 960, 2);
  Slot("E3", "WT", "D", 600, 900, 2);
  Slot("E4", "WT", "V", 480, 960, 2);

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("BdpEso = 'E2'"), 3);
  EXPECT_EQ(Zeilen("BdpEso = 'E2' AND BdpBdt = '2027-03-02'"), 1);
  EXPECT_EQ(Zeilen("BdpEso = 'E2' AND BdpBdt = '2027-03-04'"), 1);
  EXPECT_EQ(Zeilen("BdpEso = 'E3'"), 1);
  EXPECT_EQ(Zeilen("BdpEso = 'E3' AND BdpBdt = '2027-03-05' AND BdpAzt = 300"), 1);
  EXPECT_EQ(Zeilen("BdpEso = 'E4'"), 0);
  EXPECT_EQ(Zeilen("1 = 1"), 4);
  EXPECT_EQ(Zeilen("BdpBdt = '2027-03-05' AND BdpBnr = 1"), 1);  // stands alone on 03-05
}

DB_TEST(MatchingTest, BreaksAndCostOfTheSlot) {
  Modell("M2", 480, 930, "PM");
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1, "R1");
  Arbeitstag("P1", "2027-03-03", "M2");
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('R1', '2027-01-01', "
      "NULL, 12.5)");
  // 30 minutes inside, 30 of a break over the slot start, one after it.
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PM', 720, 750)");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PM', 450, 510)");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PM', 1000, 1100)");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PX', 480, 930)");
  Slot("E1", "WT", "T", 480, 930, 1);

  Personen_Ermitteln(&unit_);

  const BdpSatz r = Zeile(480, 1);
  EXPECT_EQ(r.Pau, 60);
  EXPECT_EQ(r.Bzt, 450);
  EXPECT_EQ(r.Azt, 450);
  EXPECT_DOUBLE_EQ(r.Kos, 93.75);
}

DB_TEST(MatchingTest, BreakMinutesOfAModel) {
  Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvPsm) VALUES ('M3', 1, 'PN')");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PN', 120, 150)");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PN', 1410, 0)");

  EXPECT_EQ(BdpPauZt_Ermitteln(1320, 360, "M3"), 60);  // both fall into the night slot
  EXPECT_EQ(BdpPauZt_Ermitteln(480, 960, "M3"), 0);
  EXPECT_EQ(BdpPauZt_Ermitteln(480, 960, ""), 0);
  EXPECT_EQ(BdpPauZt_Ermitteln(480, 960, "M9"), 0);  // a model without breaks
}

DB_TEST(MatchingTest, UnreadableBreaksAreLoggedAndTheRowIsWritten) {
  Modell("M2", 480, 960, "PM");
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  Arbeitstag("P1", "2027-03-03", "M2");
  Slot("E1", "WT", "T", 480, 960, 1);
  Sql("DROP TABLE {S}.Kvs143Pse");

  LogFile log;
  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeile(480, 1).Pau, 0);
  const std::vector<std::string> lines = log.Lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "-Fehler: BdpPauZt_Ermitteln->Pse_PsmCur_Read() RC: -1! Azt: M2"),
            lines.end());
}

DB_TEST(MatchingTest, UnreadableSlotsEndTheDayAfterTheLogLine) {
  EinTag(1);
  Slot("E1", "WT", "T", 480, 960, 1);
  Sql("DROP TABLE {S}.Kvs711Peo");

  LogFile log;
  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("1 = 1"), 0);
  EXPECT_EQ(AlleFehler(), 0);  // not counted as a day without a fitting slot
  bool found = false;
  for (const std::string& l : log.Lines()) {
    found = found || (l.rfind("-Fehler: Besetzung_Ermitteln->Bss_BssTtp_", 0) == 0 &&
                      l.find("! PLG: G1 PNR: P1 ESO: E1 ESA: A1 DAT: 20270303") !=
                          std::string::npos);
  }
  EXPECT_TRUE(found);
}

DB_TEST(MatchingTest, CalendarColumnsAndTheYearOfTheWeek) {
  Periode("20261231", "20300101");
  Tagtypen("2027-01-01", "2027-01-01", "WT");
  Tagtypen("2029-12-31", "2029-12-31", "WT");
  Modell("M1", 480, 960);
  Person("P1", "E1", "2026-01-01", "NULL", 1, 1);
  Arbeitstag("P1", "2027-01-01", "M1");
  Arbeitstag("P1", "2029-12-31", "M1");
  Slot("E1", "WT", "T", 480, 960, 1);

  Personen_Ermitteln(&unit_);

  const BdpSatz jan = Zeile(480, 1, "20270101");
  EXPECT_EQ(jan.Jhr, 2027);
  EXPECT_EQ(jan.Mon, 1);
  EXPECT_EQ(jan.Woc, 53);
  EXPECT_EQ(jan.Tag, 5);
  EXPECT_EQ(jan.Jwc, 2026);
  const BdpSatz dec = Zeile(480, 1, "20291231");
  EXPECT_EQ(dec.Jhr, 2029);
  EXPECT_EQ(dec.Mon, 12);
  EXPECT_EQ(dec.Woc, 1);
  EXPECT_EQ(dec.Tag, 1);
  EXPECT_EQ(dec.Jwc, 2030);
}

DB_TEST(MatchingTest, RowCarriesTheCappedNumberAndTheLogTheExactOne) {
  struct Case {
    int32_t fnr;      // the person's number after the checks
    int32_t row_fnr;  // BdpFnr
    int64_t entries;  // error-log entries with the person's number
  };
  int32_t von = 300;
  for (const Case& c : {Case{0, 0, 0}, Case{1501, 1501, 1}, Case{1505, 1505, 1},
                        Case{1541, 1505, 1}}) {
    PnrSatz p = Tagessatz();
    p.Fnr = c.fnr;
    const BssSatz s = Slotsatz(von, 960, 1);
    AddBesetzung(&p, &s, &g_Err);
    EXPECT_EQ(Zeile(von, 1).Fnr, c.row_fnr) << c.fnr;
    if (c.fnr) {
      EXPECT_EQ(Fehler(c.fnr, "ErrZtv = " + std::to_string(von) + " AND ErrKnz = 'T' AND "
                              "ErrPnr = 'P1' AND ErrBdt = '2027-03-03'"),
                c.entries)
          << c.fnr;
    }
    PnrSatz_Init(&p, 1);
    von += 10;
  }
  EXPECT_EQ(AlleFehler(), 3);
}

// The key read before the insert does not replace the placement: the
// error-log entry describes the row that was built, whatever row exists.
DB_TEST(MatchingTest, ExistingRowNeitherReplacesNorSuppressesTheEntry) {
  struct Case {
    int32_t existing_fnr;  // -1: no row with the key
    int32_t fnr;           // the new placement's number
    int64_t entries;       // entries with that number, fields of the built row
    int32_t row_fnr;       // BdpFnr of the row afterwards
  };
  int32_t von = 300;
  for (const Case& c : {Case{1501, 0, 0, 1501}, Case{0, 1501, 1, 0}, Case{-1, 1541, 1, 1505}}) {
    if (c.existing_fnr >= 0) {
      Planzeile("P1", "2027-03-03", "E1", von, 1, von, " ", 1);
      Sql("UPDATE {S}.Kvs730Bdp SET BdpFnr = " + std::to_string(c.existing_fnr) +
          " WHERE BdpSzv = " + std::to_string(von));
    }
    PnrSatz p = Tagessatz();
    p.Fnr = c.fnr;
    const BssSatz s = Slotsatz(von, 960, 1);
    AddBesetzung(&p, &s, &g_Err);

    EXPECT_EQ(Zeile(von, 1).Fnr, c.row_fnr) << von;
    const std::string at = "ErrZtv = " + std::to_string(von);
    EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE " + at), c.entries) << von;
    if (c.entries) {
      EXPECT_EQ(Fehler(c.fnr, at + " AND ErrZtb = 960 AND ErrKnz = 'T' AND ErrPnr = 'P1' AND "
                              "ErrEso = 'E1' AND ErrEsa = 'A1' AND ErrBdt = '2027-03-03'"),
                1)
          << von;
    }
    PnrSatz_Init(&p, 1);
    von += 10;
  }
  EXPECT_EQ(Zeilen("1 = 1"), 3);
}

DB_TEST(MatchingTest, LastEndOfTheDayOrOfTheNextDay) {
  struct Case {
    int32_t von, bis;
    const char* vor_ende;
  };
  for (const Case& c : {Case{480, 960, "20270331160000"}, Case{1320, 360, "20270401060000"},
                        Case{480, 480, "20270401080000"}}) {
    PnrSatz p = Tagessatz();
    p.Dat = "20270331";
    const BssSatz s = Slotsatz(c.von, c.bis, 1);
    LetzteBesetzung_Merken(&p, &s);
    EXPECT_EQ(p.VorEnde, c.vor_ende) << c.von << "-" << c.bis;
  }
}

}  // namespace

DB_SUITE(MatchingTest);
