// Placement checks: the switches of each level, every check on its own with
// the rows it reads, and the findings as they reach the plan rows and the
// error log through slot matching.
#include "plan/checks.h"

#include <string>
#include <vector>

#include "plan/matching.h"
#include "plan/overlap.h"
#include "plan/staff.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

constexpr int32_t T(int32_t h, int32_t m = 0) { return h * 60 + m; }

class ChecksTest : public PlanDbTest {
 protected:
  // The six switches of |level| in plan group G1.
  void Schalter(int level, int qu, int ar, int ru, int me, int am = 0, int re = 0) {
    const std::string n = std::to_string(level);
    Sql("UPDATE {S}.Kvs701Plg SET PlgQu" + n + " = " + std::to_string(qu) + ", PlgAr" + n +
        " = " + std::to_string(ar) + ", PlgRu" + n + " = " + std::to_string(ru) + ", PlgMe" +
        n + " = " + std::to_string(me) + ", PlgAm" + n + " = " + std::to_string(am) +
        ", PlgRe" + n + " = " + std::to_string(re) + " WHERE PlgPlg = 'G1'");
  }

  // The person record of P1 on 2027-03-03 (a Wednesday) as the working-day
  // step hands it over: working time 08:00-16:00, limits of unit G1/E1/A1.
  static PnrSatz Person1(int32_t awp = 2) {
    PnrSatz p{};
    PnrSatz_Init(&p, 1);
    p.Pnr = "P1";
    p.Eso = "E1";
    p.Esa = "A1";
    p.Plg = "G1";
    p.Dat = "20270303";
    p.Ptp = "WT";
    p.Azt = "M1";
    p.Zrm = 1;
    p.Kev = p.Glv = T(8);
    p.Keb = p.Glb = T(16);
    p.ZtVon = T(8);
    p.ZtBis = T(16);
    p.Awp = awp;
    p.Azk = 10;
    p.Rzk = 11;
    return p;
  }

  static BssSatz Slotsatz(int32_t von, int32_t bis, int32_t asw = 2, const char* bsz = "T") {
    BssSatz s{};
    s.Plg = "G1";
    s.Eso = "E1";
    s.Esa = "A1";
    s.Ttp = "WT";
    s.Bsz = bsz;
    s.Von = von;
    s.Bis = bis;
    s.Asw = asw;
    return s;
  }

  // A row of P1 planned before (at location E9, so that it never shares a
  // key with a placement at E1).
  static BdpSatz Vorher(const char* day, int32_t szv, int32_t szb, int32_t azt = 0) {
    BdpSatz b{};
    b.Pnr = "P1";
    b.Bdt = day;
    b.Eso = "E9";
    b.Esa = "A1";
    b.Bsz = "V";
    b.Szv = szv;
    b.Szb = szb;
    b.Fc1 = "   ";
    b.Fc2 = "   ";
    b.Fc3 = "   ";
    b.Plg = "G1";
    b.Asw = 2;
    b.Awp = 2;
    b.Sts = kBdpStsPlan;
    b.Azt = azt;
    b.Akt = szv;
    b.Bnr = 1;
    return b;
  }
  void Einfuegen(const BdpSatz& b) { ASSERT_EQ(Bdp_Insert(&b), 0) << b.Bdt.c_str() << "/" << b.Szv; }

  // Places the person as slot matching does, in the order given.
  static void Platzieren(PnrSatz* p, const BssSatz& s) {
    p->Fnr = 0;
    int32_t kind = 0;
    ASSERT_TRUE(Zeitraum_Vergleichen(s.Von, s.Bis, p->ZtVon, p->ZtBis, &kind, nullptr));
    Besetzung_Pruefen(p, &s, 1);
    if (Teilabdeckung(kind)) p->Fnr = kFnrTeilabdeckung;
    AddBesetzung(p, &s, &g_Err);
    LetzteBesetzung_Merken(p, &s);
  }

  int64_t Wert(const std::string& column, const std::string& where) {
    return SqlInt("SELECT " + column + " FROM {S}.Kvs730Bdp WHERE " + where);
  }

  // An assignment of |pnr| to E1/A1 from 2027 on, first time frame, kind |awp|.
  void Arbeitsperson(const std::string& pnr, int awp) {
    Person(pnr, "E1", "2027-01-01", "NULL", 1, awp);
  }
};

// ---- statements the checks read -------------------------------------------

DB_TEST(ChecksTest, TagArbZtBruttoSumsTheActiveRowsOfTheDay) {
  PnrSatz p = Person1();
  p.TagAzt = 77;
  EXPECT_EQ(TagArbZt_Brutto(&p), 100);  // no row: nothing planned yet
  EXPECT_EQ(p.TagAzt, 77);

  // Rows whose minutes are all NULL still are rows: 0, not "no row".
  Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpSzv, BdpPlg, BdpAsw, "
      "BdpAkt, BdpAzt) VALUES ('P1', '2027-03-03', 'E1', 'A1', 300, 'G1', 2, 300, NULL)");
  EXPECT_EQ(TagArbZt_Brutto(&p), 0);
  EXPECT_EQ(p.TagAzt, 0);

  Einfuegen(Vorher("20270303", T(8), T(13), 300));
  Einfuegen(Vorher("20270303", T(13), T(17), 240));
  BdpSatz inaktiv = Vorher("20270303", T(6), T(8), 111);
  inaktiv.Akt = kBdpAktInaktiv;
  Einfuegen(inaktiv);
  Einfuegen(Vorher("20270302", T(8), T(13), 1000));  // another day
  BdpSatz andere = Vorher("20270303", T(8), T(13), 1000);
  andere.Pnr = "P2";
  Einfuegen(andere);

  p.TagAzt = 77;
  EXPECT_EQ(TagArbZt_Brutto(&p), 0);
  EXPECT_EQ(p.TagAzt, 540);  // every active row of the day, whichever the server reads first
}

// ---- switches ----------------------------------------------------------------

DB_TEST(ChecksTest, OnlyTheSwitchesOfTheRequestedLevelCount) {
  // Every check would fail: a qualification that P1 lacks, no working hours
  // allowed, a row ending 02:00 and overlapping the slot.
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'QA')");
  Einfuegen(Vorher("20270303", T(7), T(9)));
  Schalter(1, 0, 0, 0, 0, 0, 0);
  Schalter(2, 1, 1, 1, 1, 1, 1);
  Schalter(3, 0, 1, 0, 0, 1, 0);

  struct Case {
    const char* plg;
    int32_t level;
    int32_t result, id1, id2, id3, id4, id5, id6, fnr;
  };
  const Case cases[] = {
      {"G1", 1, 1, 0, 0, 0, 0, 1, 1, 7},
      {"G1", 2, 0, 1, 1, 1, 1, 0, 0, kFnrMehrfach},
      {"G1", 3, 0, 0, 1, 0, 0, 0, 1, kFnrArbeitszeit},
      {"G1", 0, 1, 0, 0, 0, 0, 1, 1, 7},
      {"G1", 4, 1, 0, 0, 0, 0, 1, 1, 7},
      {"G9", 2, 1, 0, 0, 0, 0, 1, 1, 7},  // plan group not found
  };
  for (const Case& c : cases) {
    PnrSatz p = Person1();
    p.Azk = 0;
    p.VorEnde = "20270303020000";
    p.Fnr = 7;
    p.Id5 = p.Id6 = p.Id7 = p.Id8 = 1;
    BssSatz s = Slotsatz(T(8), T(12));
    s.Plg = c.plg;
    const std::string what = std::string(c.plg) + " level " + std::to_string(c.level);
    // Whether they pass, whole and in its two parts, the qualifications apart.
    PnrSatz q = p;
    const bool alle = Besetzung_Passt(&q, &s, c.level, Pruefteil::kAlle);
    q = p;
    const bool ohne = Besetzung_Passt(&q, &s, c.level, Pruefteil::kOhneQualifikation);
    q = p;
    const bool quali = Besetzung_Passt(&q, &s, c.level, Pruefteil::kQualifikation);
    EXPECT_EQ(alle, c.result == 1) << what;
    EXPECT_EQ(quali, c.id1 == 0) << what;
    EXPECT_EQ(alle, ohne && quali) << what;
    EXPECT_EQ(Besetzung_Pruefen(&p, &s, c.level), c.result) << what;
    EXPECT_EQ(p.Id1, c.id1) << what;
    EXPECT_EQ(p.Id2, c.id2) << what;
    EXPECT_EQ(p.Id3, c.id3) << what;
    EXPECT_EQ(p.Id4, c.id4) << what;
    EXPECT_EQ(p.Id5, c.id5) << what;
    EXPECT_EQ(p.Id6, c.id6) << what;
    EXPECT_EQ(p.Id7, 1) << what;  // never touched by the checks
    EXPECT_EQ(p.Id8, 1) << what;
    EXPECT_EQ(p.Fnr, c.fnr) << what;
    EXPECT_EQ(p.Mfb, 1) << what;  // the neighbour rows are read at every level
  }
}

DB_TEST(ChecksTest, SwitchedOffChecksLeaveThePlanRowsClean) {
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'QA')");
  Modell("M1", T(8), T(16));
  Arbeitsperson("P1", 2);
  Arbeitstag("P1", "2027-03-03", "M1");
  Slot("E1", "WT", "A", T(8), T(12), 2);
  Slot("E1", "WT", "B", T(10), T(14), 2);
  Einfuegen(Vorher("20270302", T(22), T(2)));  // ends 02:00 on the day
  unit_.PgzAzk = 0;
  Schalter(1, 0, 0, 0, 0);
  Schalter(2, 1, 1, 1, 1);  // the optimisation's level does not apply

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("BdpEso = 'E1'"), 2);
  EXPECT_EQ(Zeilen("BdpEso = 'E1' AND BdpFnr = 0 AND BdpId1 = 0 AND BdpId2 = 0 AND BdpId3 = 0 "
                   "AND BdpId4 = 0 AND BdpId5 = 0 AND BdpId6 = 0 AND BdpId7 = 0 AND BdpId8 = 0"),
            2);
  EXPECT_EQ(AlleFehler(), 0);
}

// ---- qualifications -----------------------------------------------------------

DB_TEST(ChecksTest, OneRequiredQualificationHeldOnTheDayIsEnough) {
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'QA')");
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'QB')");
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A2', 'QC')");
  struct Holds {
    const char* pnr;
    const char* qfk;
    const char* von;
    const char* bis;
  };
  for (const Holds& h : {Holds{"P1", "QB", "2027-01-01", "NULL"},
                         Holds{"P3", "QA", "2027-01-01", "2027-03-02"},  // expired the day before
                         Holds{"P4", "QA", "2027-03-04", "NULL"},        // from the day after
                         Holds{"P5", "QA", "2027-03-03", "2027-03-03"},
                         Holds{"P6", "QC", "2027-01-01", "NULL"}}) {  // another position's
    Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ('") +
        h.pnr + "', '" + h.qfk + "', '" + h.von + "', " + Lit(h.bis) + ")");
  }

  struct Case {
    const char* pnr;
    const char* esa;
    int32_t ok;
  };
  for (const Case& c : {Case{"P1", "A1", 1}, Case{"P2", "A1", 0}, Case{"P3", "A1", 0},
                        Case{"P4", "A1", 0}, Case{"P5", "A1", 1}, Case{"P6", "A1", 0},
                        Case{"P2", "A3", 1}}) {  // a position without requirements
    PnrSatz p = Person1();
    p.Pnr = c.pnr;
    BssSatz s = Slotsatz(T(8), T(16));
    s.Esa = c.esa;
    EXPECT_EQ(Qualifikationen_OK(&p, &s), c.ok) << c.pnr << " " << c.esa;
    EXPECT_EQ(p.Fnr, c.ok ? 0 : kFnrQualifikation) << c.pnr << " " << c.esa;
  }

  // Through slot matching: P1 holds B only and passes, P2 holds nothing.
  Schalter(1, 1, 0, 0, 0);
  Modell("M1", T(8), T(16));
  Arbeitsperson("P1", 1);
  Arbeitsperson("P2", 1);
  Arbeitstag("P1", "2027-03-03", "M1");
  Arbeitstag("P2", "2027-03-03", "M1");
  Slot("E1", "WT", "T", T(8), T(16), 1);

  Personen_Ermitteln(&unit_);

  EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpId1 = 0 AND BdpFnr = 0"), 1);
  EXPECT_EQ(Zeilen("BdpPnr = 'P2' AND BdpId1 = 1 AND BdpFnr = 1505"), 1);
  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(Fehler(kFnrQualifikation, "ErrPnr = 'P2' AND ErrBdt = '2027-03-03' AND "
                                      "ErrZtv = 480 AND ErrKnz = 'T'"),
            1);
}

DB_TEST(ChecksTest, UnreadableQualificationsAreLoggedAndPass) {
  Sql("DROP TABLE {S}.Kvs717Qea");
  PnrSatz p = Person1();
  const BssSatz s = Slotsatz(T(8), T(16));

  LogFile log;
  EXPECT_EQ(Qualifikationen_OK(&p, &s), 1);
  EXPECT_EQ(p.Fnr, 0);
  EXPECT_EQ(log.Lines(),
            std::vector<std::string>{"-Fehler: Qualifikationen_OK->Qea_Qlf2Esa_Read() RC: -1! ESA A1"});
}

// ---- working time of the day ----------------------------------------------------

DB_TEST(ChecksTest, WorkingTimeOfTheDayWithMessagesAndTheUnionRecount) {
  Schalter(1, 0, 1, 0, 0);
  struct Case {
    int32_t azk;
    bool row;  // a row 08:00-13:00 with 300 working minutes exists
    int32_t von, bis;
    const char *fc1, *fc2, *fc3;
    int32_t ok, tag_azt;
  };
  const char* none = "   ";
  const Case cases[] = {
      // 300 + 240 counted; the union with the working time is 480.
      {8, true, T(12), T(16), none, none, none, 1, 480},
      {7, true, T(12), T(16), none, none, none, 0, 480},
      {10, true, T(12), T(16), none, none, none, 1, 540},  // no recount needed
      {0, false, T(12), T(16), none, none, none, 0, 480},
      // 480 minutes against a limit of 4 hours: messages change what counts.
      {4, false, T(8), T(16), none, none, none, 0, 480},
      {4, false, T(8), T(16), none, "K  ", none, 1, 480},
      {4, false, T(8), T(16), none, none, "K  ", 1, 480},
      {3, false, T(8), T(16), none, "K  ", none, 0, 480},
      {0, false, T(8), T(16), "U  ", none, none, 1, 480},
      {0, false, T(8), T(16), none, "K  ", "A  ", 1, 480},
      {0, false, T(8), T(16), none, none, "A  ", 0, 480},
  };
  for (const Case& c : cases) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    if (c.row) Einfuegen(Vorher("20270303", T(8), T(13), 300));
    PnrSatz p = Person1();
    p.Azk = c.azk;
    p.Fc1 = c.fc1;
    p.Fc2 = c.fc2;
    p.Fc3 = c.fc3;
    const BssSatz s = Slotsatz(c.von, c.bis);
    const std::string what = "Azk " + std::to_string(c.azk) + " [" + c.fc1 + c.fc2 + c.fc3 +
                             "] " + (c.row ? "with row" : "");
    EXPECT_EQ(Besetzung_Pruefen(&p, &s, 1), c.ok) << what;
    EXPECT_EQ(p.Id2, c.ok ? 0 : 1) << what;
    EXPECT_EQ(p.Fnr, c.ok ? 0 : kFnrArbeitszeit) << what;
    EXPECT_EQ(p.TagAzt, c.tag_azt) << what;
  }
}

DB_TEST(ChecksTest, TagArbZtNettoCountsTheUnionOfRowsAndWorkingTime) {
  struct Zeile {
    int32_t szv, szb;
    int32_t asw = 2;
    int32_t osv = 0, osb = 0;
    const char* sts = " ";
    int32_t akt = -1;  // -1: the slot start
  };
  struct Case {
    const char* name;
    int32_t zt_von, zt_bis;
    std::vector<Zeile> rows;
    int32_t tag_azt;
  };
  std::vector<Zeile> twenty, nineteen;
  for (int32_t i = 0; i < 20; ++i) twenty.push_back(Zeile{i * 10, i * 10 + 5});
  nineteen.assign(twenty.begin(), twenty.end() - 1);
  const Case cases[] = {
      {"overlapping rows inside the working time", T(8), T(12),
       {{T(8), T(10)}, {T(9), T(11)}, {T(14), T(15)}}, 240 + 60},
      {"a moved row counts with its source slot", T(8), T(12),
       {{T(8), T(10)}, {T(1), T(1, 30), 3, T(11), T(13)}}, 300},
      {"replaced and inactive rows are left out", T(8), T(12),
       {{T(13), T(15), 2, 0, 0, "O"}, {T(16), T(18), 2, 0, 0, " ", kBdpAktInaktiv}}, 240},
      {"the night across midnight", T(22), T(6), {{T(23), T(2)}}, 480},
      {"a row touching the working time", T(8), T(12), {{T(12), T(13)}}, 300},
      {"no working time and no row: unchanged", 0, 0, {}, 77},
      {"twenty rows fill the list", T(20), T(22), twenty, 100},
      {"nineteen rows leave room for the working time", T(20), T(22), nineteen, 95 + 120},
      {"the working time takes the last place", T(3, 5), T(3, 7), twenty, 95 + 2},
  };
  for (const Case& c : cases) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    for (const Zeile& z : c.rows) {
      BdpSatz b = Vorher("20270303", z.szv, z.szb, 0);
      b.Asw = z.asw;
      b.Osv = z.osv;
      b.Osb = z.osb;
      b.Sts = z.sts;
      if (z.akt >= 0) b.Akt = z.akt;
      Einfuegen(b);
    }
    PnrSatz p = Person1();
    p.ZtVon = c.zt_von;
    p.ZtBis = c.zt_bis;
    p.TagAzt = 77;
    TagArbZt_Netto(&p);
    EXPECT_EQ(p.TagAzt, c.tag_azt) << c.name;
  }
}

DB_TEST(ChecksTest, WorkingTimeChecksReachThePlanRows) {
  Schalter(1, 0, 1, 0, 0);
  Modell("M1", T(8), T(16));

  // No working hours allowed: every placement with working minutes fails.
  Arbeitsperson("P1", 1);
  Arbeitstag("P1", "2027-03-01", "M1");
  Slot("E1", "WT", "T", T(8), T(16), 1);
  unit_.PgzAzk = 0;
  Personen_Ermitteln(&unit_);
  EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpId2 = 1 AND BdpFnr = 1505"), 1);
  EXPECT_EQ(Fehler(kFnrArbeitszeit, "ErrPnr = 'P1' AND ErrBdt = '2027-03-01'"), 1);
  EXPECT_EQ(AlleFehler(), 1);

  // A limit of 4 hours against 8 planned: the day's messages decide.
  Sql("DELETE FROM {S}.Kvs730Bdp");
  Sql("DELETE FROM {S}.Kvs746Err");
  struct Tag {
    const char* day;
    const char* tgb;
    const char* htv;
    const char* htn;
    int32_t id2;
  };
  const Tag tage[] = {
      {"2027-03-02", "NULL", "NULL", "NULL", 1},  // no message at all
      {"2027-03-03", "NULL", "K", "NULL", 0},     // first half
      {"2027-03-04", "NULL", "NULL", "K", 0},     // second half
      {"2027-03-05", "U", "NULL", "NULL", 0},     // whole day
      {"2027-03-06", "NULL", "K", "A", 0},        // both halves
  };
  for (const Tag& t : tage) {
    Arbeitstag("P1", t.day, "M1");
    if (std::string(t.htv) != "NULL" || std::string(t.tgb) != "NULL" ||
        std::string(t.htn) != "NULL") {
      Sql(std::string("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) "
                      "VALUES ('P1', '") + t.day + "', " + Lit(t.tgb) + ", " + Lit(t.htv) + ", " +
          Lit(t.htn) + ")");
    }
  }
  Sql("DELETE FROM {S}.Kvs329Ztg WHERE ZtgVon = '2027-03-01'");
  unit_.PgzAzk = 4;
  Personen_Ermitteln(&unit_);
  for (const Tag& t : tage) {
    EXPECT_EQ(Zeilen(std::string("BdpBdt = '") + t.day + "' AND BdpId2 = " +
                     std::to_string(t.id2)),
              1)
        << t.day;
  }
  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(Fehler(kFnrArbeitszeit, "ErrBdt = '2027-03-02'"), 1);

  // The union case: a row 08:00-13:00 and a new slot 12:00-16:00 within a
  // limit of 8 hours pass; within 7 hours the union is too long.
  for (int32_t azk : {8, 7}) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs746Err");
    Sql("DELETE FROM {S}.Kvs720Bss");
    Sql("DELETE FROM {S}.Kvs329Ztg");
    Sql("DELETE FROM {S}.Kvs327Tag");
    Arbeitsperson("P2", 2);
    Arbeitstag("P2", "2027-03-03", "M1");
    Slot("E1", "WT", "N", T(12), T(16), 2);
    BdpSatz frueh = Vorher("20270303", T(8), T(13), 300);
    frueh.Pnr = "P2";
    Einfuegen(frueh);
    unit_.PgzAzk = azk;
    Personen_Ermitteln(&unit_);
    const int expect_fail = azk == 7 ? 1 : 0;
    EXPECT_EQ(Zeilen("BdpPnr = 'P2' AND BdpEso = 'E1' AND BdpSzv = 720 AND BdpId2 = " +
                     std::to_string(expect_fail)),
              1)
        << azk;
    EXPECT_EQ(Fehler(kFnrArbeitszeit, "ErrPnr = 'P2' AND ErrZtv = 720"), expect_fail) << azk;
    Sql("DELETE FROM {S}.Kvs710Pbv WHERE PbvPnr = 'P2'");
  }
}

// ---- rest -------------------------------------------------------------------------

DB_TEST(ChecksTest, RestBeforeAndAfterTheSlot) {
  struct Case {
    int32_t awp;
    const char* vor_ende;
    const char* nch_beginn;
    int32_t von, bis;
    int32_t ok;
  };
  const Case cases[] = {
      {1, "20270302220000", "", T(6), T(14), 0},  // 480 minutes after a 22:00 end
      {2, "20270302220000", "", T(6), T(14), 0},  // 480 is above half of 660
      {1, "20270303010000", "", T(6), T(14), 0},  // 300
      {2, "20270303010000", "", T(6), T(14), 1},  // a short break between slots
      {2, "20270303003000", "", T(6), T(14), 1},  // 330: exactly half
      {2, "20270303002900", "", T(6), T(14), 0},  // 331
      {1, "20270302190000", "", T(6), T(14), 1},  // 660: exactly the minimum
      {1, "20270303100000", "", T(6), T(14), 1},  // overlapping: not this check's finding
      {1, "", "20270304060000", T(14), T(22), 0},  // 480 before the next start
      {1, "", "20270304170000", T(22), T(6), 1},   // 660 after a slot ending on the next day
      {1, "", "20270304160000", T(22), T(6), 0},   // 600
      {1, "20270302190000", "20270304060000", T(14), T(22), 0},  // one gap fails
      {1, "", "", T(6), T(14), 1},
  };
  for (const Case& c : cases) {
    PnrSatz p = Person1(c.awp);
    p.VorEnde = c.vor_ende;
    p.NchBeginn = c.nch_beginn;
    const BssSatz s = Slotsatz(c.von, c.bis, c.awp);
    const std::string what = std::string("kind ") + std::to_string(c.awp) + " [" + c.vor_ende +
                             "] [" + c.nch_beginn + "] " + std::to_string(c.von);
    EXPECT_EQ(RuheZt_Pruefen(&p, &s), c.ok) << what;
    EXPECT_EQ(p.Fnr, c.ok ? 0 : kFnrRuhezeit) << what;
  }
}

DB_TEST(ChecksTest, RestAfterALateEndReachesThePlanRows) {
  Schalter(1, 0, 0, 1, 0);
  Modell("MS", T(14), T(22));
  Modell("MF", T(6), T(14));
  Modell("ML", T(8), T(21));
  // Kinds 1 and 2: 22:00 on the 3rd, 06:00 on the 4th.
  for (const char* pnr : {"P1", "P2"}) {
    Arbeitsperson(pnr, pnr == std::string("P1") ? 1 : 2);
    Arbeitstag(pnr, "2027-03-03", "MS");
    Arbeitstag(pnr, "2027-03-04", "MF");
  }
  for (int asw : {1, 2}) {
    Slot("E1", "WT", "S", T(14), T(22), asw);
    Slot("E1", "WT", "F", T(6), T(14), asw);
  }
  // Kind 2, two slots of one day: 300 minutes apart pass, 340 do not.
  Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Ptp = 'W5' WHERE Ka2Dtm = '2027-03-05'");
  Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Ptp = 'W6' WHERE Ka2Dtm = '2027-03-06'");
  Arbeitsperson("P3", 2);
  Arbeitstag("P3", "2027-03-05", "ML");
  Arbeitstag("P3", "2027-03-06", "ML");
  Slot("E1", "W5", "A", T(8), T(12), 2);
  Slot("E1", "W5", "B", T(17), T(21), 2);
  Slot("E1", "W6", "A", T(8), T(12), 2);
  Slot("E1", "W6", "C", T(17, 40), T(21), 2);

  Personen_Ermitteln(&unit_);

  ASSERT_EQ(Zeilen("1 = 1"), 8);
  for (const char* pnr : {"P1", "P2"}) {
    const std::string who = std::string("BdpPnr = '") + pnr + "'";
    // Of the two days, the one planned second finds the other too close.
    EXPECT_EQ(Zeilen(who + " AND BdpId3 = 1 AND BdpFnr = 1505"), 1) << pnr;
    EXPECT_EQ(Zeilen(who + " AND BdpId3 = 0 AND BdpFnr = 0"), 1) << pnr;
    EXPECT_EQ(Fehler(kFnrRuhezeit, std::string("ErrPnr = '") + pnr + "'"), 1) << pnr;
  }
  EXPECT_EQ(Zeilen("BdpPnr = 'P3' AND BdpBdt = '2027-03-05' AND BdpId3 = 0"), 2);
  EXPECT_EQ(Zeilen("BdpPnr = 'P3' AND BdpBdt = '2027-03-06' AND BdpId3 = 1"), 1);
  EXPECT_EQ(Fehler(kFnrRuhezeit, "ErrPnr = 'P3' AND ErrBdt = '2027-03-06'"), 1);
  EXPECT_EQ(AlleFehler(), 3);
}

DB_TEST(ChecksTest, RestFailsAtSixAfterTenForKindsOneAndTwo) {
  Schalter(1, 0, 0, 1, 0);
  for (int32_t awp : {1, 2}) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs746Err");
    PnrSatz p = Person1(awp);
    p.Dat = "20270303";
    p.ZtVon = T(14);
    p.ZtBis = T(22);
    Platzieren(&p, Slotsatz(T(14), T(22), awp, "S"));
    PnrSatz_Init(&p, 2);
    p.Dat = "20270304";
    p.ZtVon = T(6);
    p.ZtBis = T(14);
    Platzieren(&p, Slotsatz(T(6), T(14), awp, "F"));
    EXPECT_EQ(Wert("BdpId3", "BdpBdt = '2027-03-03'"), 0) << awp;
    EXPECT_EQ(Wert("BdpId3", "BdpBdt = '2027-03-04' AND BdpSzv = 360"), 1) << awp;
    EXPECT_EQ(Fehler(kFnrRuhezeit, "ErrBdt = '2027-03-04' AND ErrZtv = 360"), 1) << awp;
    EXPECT_EQ(AlleFehler(), 1) << awp;
  }
}

// ---- overlap and the neighbour rows ------------------------------------------------

DB_TEST(ChecksTest, NeighbourRowsSetTheLastEndBeforeAndStartAfter) {
  // In read order (day, slot start): each earlier row overwrites VorEnde,
  // each later row NchBeginn.
  Einfuegen(Vorher("20270302", T(22), T(6), 0));  // ends 06:00 on the day
  Einfuegen(Vorher("20270303", T(8), T(10), 120));
  BdpSatz meldung = Vorher("20270303", T(11), T(12, 30), 110);  // a message: no overlap
  meldung.Fc1 = "U  ";
  Einfuegen(meldung);
  BdpSatz umgesetzt = Vorher("20270303", T(16, 40), T(17, 40), 90);  // moved here from 10:00-11:30
  umgesetzt.Awp = 3;
  umgesetzt.Asw = 3;
  umgesetzt.Osv = T(10);
  umgesetzt.Osb = T(11, 30);
  Einfuegen(umgesetzt);
  Einfuegen(Vorher("20270303", T(15), T(16), 60));
  Einfuegen(Vorher("20270304", T(6), T(8), 0));
  Einfuegen(Vorher("20270305", T(5), T(6), 0));  // two days after
  BdpSatz dummy = Vorher("20270303", T(13), T(14), 0);
  dummy.Sts = kBdpStsDummy;
  Einfuegen(dummy);
  BdpSatz inaktiv = Vorher("20270303", T(12, 30), T(13, 30), 0);
  inaktiv.Akt = kBdpAktInaktiv;
  Einfuegen(inaktiv);

  PnrSatz p = Person1();
  const BssSatz s = Slotsatz(T(12), T(14));
  Prefix_IndikatorPrf(&p, &s);
  EXPECT_EQ(p.VorEnde, "20270303113000");
  EXPECT_EQ(p.NchBeginn, "20270304060000");
  EXPECT_EQ(p.Mfb, 0);
  EXPECT_EQ(p.TagAzt, 120 + 110 + 90 + 60 + 120);  // the day's rows and the slot's minutes

  // Without rows the fields keep what they held, and Mfb is never cleared.
  Sql("DELETE FROM {S}.Kvs730Bdp");
  p.Mfb = 1;
  p.TagAzt = 5;
  p.VorEnde = "20270302200000";
  Prefix_IndikatorPrf(&p, &s);
  EXPECT_EQ(p.VorEnde, "20270302200000");
  EXPECT_EQ(p.NchBeginn, "20270304060000");
  EXPECT_EQ(p.Mfb, 1);
  EXPECT_EQ(p.TagAzt, 5 + 120);
}

DB_TEST(ChecksTest, OneNeighbourRowAgainstTheSlot) {
  struct Case {
    const char* day;
    int32_t szv, szb;
    const char* fc1;
    int32_t von, bis;  // the slot on 2027-03-03
    int32_t mfb;
    const char* vor_ende;
    const char* nch_beginn;
  };
  const Case cases[] = {
      {"20270303", T(8), T(12), "   ", T(10), T(14), 1, "", ""},
      {"20270303", T(8), T(12), "   ", T(12), T(14), 0, "20270303120000", ""},  // touching
      {"20270303", T(8), T(12), "   ", T(6), T(8), 0, "", "20270303080000"},
      {"20270303", T(8), T(12), "U  ", T(10), T(14), 0, "", ""},  // a row with a message
      {"20270302", T(22), T(6), "   ", T(5), T(7), 1, "", ""},    // last night reaches in
      {"20270302", T(22), T(6), "   ", T(6), T(7), 0, "20270303060000", ""},
      {"20270303", T(22), T(6), "   ", T(0), T(2), 0, "", "20270303220000"},  // tonight
      {"20270304", T(1), T(3), "   ", T(22), T(2), 1, "", ""},  // the slot reaches the next day
      {"20270304", T(2), T(3), "   ", T(22), T(2), 0, "", "20270304020000"},
      {"20270305", T(0), T(23), "   ", T(22), T(2), 0, "", ""},  // two days after
      {"20270301", T(0), T(23), "   ", T(8), T(9), 0, "", ""},   // two days before
  };
  for (const Case& c : cases) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    BdpSatz b = Vorher(c.day, c.szv, c.szb);
    b.Fc1 = c.fc1;
    Einfuegen(b);
    PnrSatz p = Person1();
    const BssSatz s = Slotsatz(c.von, c.bis);
    const std::string what = std::string(c.day) + " " + std::to_string(c.szv) + " against " +
                             std::to_string(c.von);
    Prefix_IndikatorPrf(&p, &s);
    EXPECT_EQ(p.Mfb, c.mfb) << what;
    EXPECT_EQ(p.VorEnde, c.vor_ende) << what;
    EXPECT_EQ(p.NchBeginn, c.nch_beginn) << what;
    EXPECT_EQ(Mehrfach_Pruefen(&p, &s), 1 - c.mfb) << what;
    EXPECT_EQ(p.Fnr, c.mfb ? kFnrMehrfach : 0) << what;
  }
}

DB_TEST(ChecksTest, AnOverlapMarksThisAndEveryLaterSlotOfTheDay) {
  Schalter(1, 0, 0, 0, 1);
  BdpSatz meldung = Vorher("20270303", T(7), T(9));  // carries a message: no overlap
  meldung.Fc2 = "K  ";
  Einfuegen(meldung);

  PnrSatz p = Person1(2);
  Platzieren(&p, Slotsatz(T(8), T(12), 2, "A"));
  Platzieren(&p, Slotsatz(T(10), T(14), 2, "B"));
  Platzieren(&p, Slotsatz(T(15), T(16), 2, "C"));

  EXPECT_EQ(Wert("BdpId4", "BdpBsz = 'A'"), 0);
  EXPECT_EQ(Wert("BdpFnr", "BdpBsz = 'A'"), 0);
  for (const char* bsz : {"B", "C"}) {
    EXPECT_EQ(Wert("BdpId4", std::string("BdpBsz = '") + bsz + "'"), 1) << bsz;
    EXPECT_EQ(Wert("BdpFnr", std::string("BdpBsz = '") + bsz + "'"), 1505) << bsz;
    EXPECT_EQ(Fehler(kFnrMehrfach, std::string("ErrKnz = '") + bsz + "'"), 1) << bsz;
  }
  EXPECT_EQ(AlleFehler(), 2);
}

DB_TEST(ChecksTest, OverlappingKindTwoSlotsInSlotMatching) {
  Schalter(1, 0, 0, 0, 1);
  Modell("M1", T(8), T(16));
  Arbeitsperson("P1", 2);
  Arbeitstag("P1", "2027-03-03", "M1");
  Slot("E1", "WT", "A", T(8), T(12), 2);
  Slot("E1", "WT", "B", T(10), T(14), 2);

  Personen_Ermitteln(&unit_);

  // Whichever is placed second overlaps the first.
  EXPECT_EQ(Zeilen("BdpId4 = 0 AND BdpFnr = 0"), 1);
  EXPECT_EQ(Zeilen("BdpId4 = 1 AND BdpFnr = 1505"), 1);
  EXPECT_EQ(AlleFehler(), 1);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err, {S}.Kvs730Bdp WHERE ErrFnr = 1541 "
                   "AND ErrZtv = BdpSzv AND ErrKnz = BdpBsz AND BdpId4 = 1"),
            1);
}

DB_TEST(ChecksTest, FailuresOfTheNeighbourReadsAreLogged) {
  Sql("DROP TABLE {S}.Kvs730Bdp");
  PnrSatz p = Person1();
  p.TagAzt = 30;
  const BssSatz s = Slotsatz(T(12), T(16));

  LogFile log;
  Prefix_IndikatorPrf(&p, &s);

  EXPECT_EQ(p.TagAzt, 30 + 240);
  EXPECT_EQ(p.Mfb, 0);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "-Fehler: Prefix_IndikatorPrf->TagArbZt_Brutto() RC: 208! PNR: P1 DAT: 20270303",
                "-Fehler: Prefix_IndikatorPrf->Bdp_VorNchBsz_Open() RC: 208! PNR: P1 DAT: 20270303",
                "-Fehler: Prefix_IndikatorPrf->Bdp_VorNchBsz_Read() RC: -1! PNR: P1 DAT: 20270303",
            }));
}

// ---- several findings -----------------------------------------------------------------

DB_TEST(ChecksTest, TheLastFailedCheckStandsUnlessTheCoverIsPartial) {
  Schalter(1, 1, 1, 1, 1, 1, 1);
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'QA')");
  Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Ptp = 'W2' WHERE Ka2Dtm = '2027-03-04'");
  Modell("M1", T(8), T(16));
  Arbeitsperson("P1", 1);
  Arbeitstag("P1", "2027-03-03", "M1");
  Arbeitstag("P1", "2027-03-04", "M1");
  Slot("E1", "WT", "T", T(8), T(16), 1);  // covered
  Slot("E1", "W2", "F", T(6), T(14), 1);  // covered for 75 percent
  Einfuegen(Vorher("20270303", T(9), T(10), 60));
  Einfuegen(Vorher("20270304", T(9), T(10), 60));
  unit_.PgzAzk = 0;

  Personen_Ermitteln(&unit_);

  // Qualification, working time and overlap fail; the rest is long enough.
  const std::string ids = " AND BdpId1 = 1 AND BdpId2 = 1 AND BdpId3 = 0 AND BdpId4 = 1 AND "
                          "BdpId5 = 0 AND BdpId6 = 0";
  EXPECT_EQ(Zeilen("BdpEso = 'E1' AND BdpBdt = '2027-03-03' AND BdpFnr = 1505" + ids), 1);
  EXPECT_EQ(Zeilen("BdpEso = 'E1' AND BdpBdt = '2027-03-04' AND BdpFnr = 1501" + ids), 1);
  EXPECT_EQ(Fehler(kFnrMehrfach, "ErrBdt = '2027-03-03' AND ErrKnz = 'T'"), 1);
  EXPECT_EQ(Fehler(kFnrTeilabdeckung, "ErrBdt = '2027-03-04' AND ErrKnz = 'F'"), 1);
  EXPECT_EQ(AlleFehler(), 2);
}

// ---- working time against a slot, with substitute models ------------------------------

DB_TEST(ChecksTest, ArbZtPassendWithSubstituteModels) {
  Modell("M1", T(8), T(16));
  Modell("M2", T(8), T(16));
  Modell("MS", T(14), T(22));
  Modell("MN", T(22), T(6));
  Arbeitstag("P1", "2027-03-03", "M1");
  Arbeitstag("P2", "2027-03-03", "M2");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('AG', 'M1', 'MN')");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('AG', 'M1', 'MS')");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('AG', 'M2', 'MN')");

  struct Case {
    const char* pnr;
    int32_t awp, sv, sb;
    int32_t fits, kind, fnr, zt_von, zt_bis;
  };
  const Case cases[] = {
      {"P1", 1, T(8), T(16), 1, 1, 0, T(8), T(16)},
      {"P1", 1, T(6), T(14), 1, 9, 1501, T(8), T(16)},
      {"P1", 1, T(14), T(22), 1, 1, 0, T(14), T(22)},    // the substitute 14:00-22:00
      {"P1", 1, T(15), T(23), 1, 8, 1501, T(14), T(22)},  // partly, by the substitute
      {"P1", 2, T(14), T(22), 0, 8, 1412, T(8), T(16)},   // no substitutes for kind 2
      {"P2", 1, T(14), T(22), 0, 0, 1412, T(22), T(6)},   // the last substitute read stays
  };
  for (const Case& c : cases) {
    PnrSatz p = Person1(c.awp);
    p.Pnr = c.pnr;
    p.Fnr = 1541;
    int32_t kind = -1;
    const std::string what = std::string(c.pnr) + " kind " + std::to_string(c.awp) + " " +
                             std::to_string(c.sv) + "-" + std::to_string(c.sb);
    EXPECT_EQ(ArbZt_Passend(&p, c.sv, c.sb, &kind), c.fits) << what;
    EXPECT_EQ(kind, c.kind) << what;
    EXPECT_EQ(p.Fnr, c.fnr) << what;
    EXPECT_EQ(p.ZtVon, c.zt_von) << what;
    EXPECT_EQ(p.ZtBis, c.zt_bis) << what;
  }
}

}  // namespace

DB_SUITE(ChecksTest);
