// The person window: with the caches in use the placement checks take the
// rows around a placement from one read of the person's range, and plan
// the same rows, error-log entries and run log as the read per placement
// does without the caches.
#include "plan/personwindow.h"

#include <string>
#include <vector>

#include "frame/statement.h"
#include "plan/staff.h"
#include "frame/runcache.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

constexpr int32_t T(int32_t h, int32_t m = 0) { return h * 60 + m; }

// Executions of the statement |name| since the last reset.
uint64_t Ausgefuehrt(const char* name) {
  uint64_t n = 0;
  for (const Statement* s : Statement_Alle()) {
    if (std::string(s->name) == name) n += s->executions;
  }
  return n;
}

struct Lauf {
  std::vector<std::string> bdp, err, log;
  uint64_t umfeld = 0, fenster = 0, tag = 0;
  uint64_t andere = 0;  // writes of plan rows other than inserts
};

// A row of the person planned before the run.
struct Vorher {
  const char* day;  // YYYY-MM-DD
  const char* eso;
  int32_t szv, szb, akt;
  const char* sts;
  const char* fc1;
  int32_t asw = 1, osv = 0, osb = 0;  // a row moved away: 3 and the slot it left
};

class PersonWindowTest : public PlanDbTest {
 protected:
  // P1 at E1 from 03-02 to 03-05, working 08:00-16:00 on each of these
  // days, a slot of the same times; the rest time and working time checks
  // and the overlap check on.
  void SetUp() override {
    PlanDbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("UPDATE {S}.Kvs701Plg SET PlgAr1 = 1, PlgRu1 = 1, PlgMe1 = 1 WHERE PlgPlg = 'G1'");
    Modell("M1", T(8), T(16));
    Slot("E1", "WT", "T", T(8), T(16), 1);
    Person("P1", "E1", "2027-03-02", "2027-03-05", 1, 1);
    for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05",
                            "2027-03-06"}) {
      Arbeitstag("P1", day, "M1");
    }
  }

  // Written with every column but the write time, as a row of the program
  // is: the renumbering without the caches writes back every row it reads.
  void Schreiben(const Vorher& v) {
    const std::string azt = std::to_string(v.szb - v.szv);
    Sql(std::string("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, "
                    "BdpSzb, BdpJhr, BdpMon, BdpWoc, BdpJwc, BdpTag, BdpTtp, BdpZtv, BdpZtb, "
                    "BdpKst, BdpFc1, BdpFc2, BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, "
                    "BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, BdpTxt, BdpErf, BdpAzt, BdpId1, "
                    "BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, BdpRnd, BdpAkt, "
                    "BdpBnr, BdpAwp, BdpPau, BdpBzt, BdpOsw, BdpKos) VALUES ('P1', '") +
        v.day + "', '" + v.eso + "', 'A1', 'F', " + std::to_string(v.szv) + ", " +
        std::to_string(v.szb) + ", 2027, 3, 9, 2027, 1, 'WT', 0, 0, 'KST1', '" + v.fc1 +
        "', '   ', '   ', '', '', " + std::to_string(v.osv) + ", " + std::to_string(v.osb) +
        ", '', 'G1', " + std::to_string(v.asw) + ", '" + v.sts + "', 0, 0, 'alt', 'andere', " +
        azt + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, " + std::to_string(v.akt) + ", 1, 1, 0, " + azt +
        ", 0, 0)");
  }

  // The rows of |table| (with a condition, if any) with the columns |cols|
  // (NULL as "<null>"), each as one text, ordered by all of them.
  std::vector<std::string> Inhalt(const std::string& table, const std::vector<std::string>& cols) {
    std::string list;
    for (const std::string& c : cols) list += (list.empty() ? "" : ", ") + c;
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT " + list + " FROM {S}." + table + " ORDER BY " + list);
    Cursor c;
    std::vector<std::string> out;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0) << g_Diag.Msg;
    struct Zeile {
      std::size_t n;
      std::string text;
    } z{cols.size(), ""};
    while (Cursor_Read(c, &z, [](Row& r, Zeile& x) {
             x.text.clear();
             for (std::size_t i = 0; i < x.n; ++i) {
               Text<255> t{};
               t.assign("<null>");
               r.text(t);
               x.text += std::string(t.c_str()) + "|";
             }
           }) == 0) {
      out.push_back(z.text);
    }
    Cursor_Close(c);
    return out;
  }

  // Plans P1 over the rows |vorher| with the caches on or off, and reads
  // what the run left.
  Lauf Planen(const std::vector<Vorher>& vorher, bool caches) {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs746Err");
    for (const Vorher& v : vorher) Schreiben(v);
    Periode("20270301", "20270307");
    Zufall_Starten(4711);
    RunCache_Schalten(caches);
    Stmt_Zaehler_Zuruecksetzen();
    Lauf l;
    {
      LogFile log;
      RunCache_Beginnen();
      Personen_Ermitteln(&unit_);
      RunCache_Beenden();
      l.log = log.Lines();
    }
    RunCache_Schalten(true);
    l.umfeld = Ausgefuehrt("Bdp_Umfeld") + Ausgefuehrt("Bdp_VorNchBsz");
    l.fenster = Ausgefuehrt("Bdp_Fenster");
    l.tag = Ausgefuehrt("Bdp_PnrDat");
    for (const Statement* st : Statement_Alle()) {
      if (st->writes == Tabelle_Zaehler("Kvs730Bdp") && std::string(st->name) != "Bdp_Insert") {
        l.andere += st->executions;
      }
    }
    l.bdp = Inhalt("Kvs730Bdp",
                   {"BdpPnr", "{DT:BdpBdt}", "BdpEso", "BdpEsa", "BdpBsz", "BdpSzv", "BdpSzb",
                    "BdpJhr", "BdpMon", "BdpWoc", "BdpJwc", "BdpTag", "BdpTtp", "BdpZtv",
                    "BdpZtb", "BdpKst", "BdpFc1", "BdpFc2", "BdpFc3", "BdpOso", "BdpOsa",
                    "BdpOsv", "BdpOsb", "BdpOsz", "BdpPlg", "BdpAsw", "BdpSts", "BdpFnr",
                    "BdpSta", "BdpTxt", "BdpErf", "BdpAzt", "BdpId1", "BdpId2", "BdpId3",
                    "BdpId4", "BdpId5", "BdpId6", "BdpId7", "BdpId8", "BdpRnd", "BdpAkt",
                    "BdpBnr", "BdpAwp", "BdpPau", "BdpBzt", "BdpOsw", "BdpKos"});
    l.err = Inhalt("Kvs746Err", {"ErrPlg", "ErrKng", "ErrLfn", "ErrPnr", "ErrEso", "ErrEsa",
                                 "ErrKnz", "{DT:ErrBdt}", "ErrZtv", "ErrZtb", "ErrFnr", "ErrErf",
                                 "ErrJbd", "ErrJbk"});
    return l;
  }

  // Plans both ways and compares; gives the run with the caches.
  Lauf Beide(const std::vector<Vorher>& vorher, const std::string& what) {
    const Lauf ohne = Planen(vorher, false);
    const Lauf mit = Planen(vorher, true);
    EXPECT_EQ(ohne.bdp, mit.bdp) << what;
    EXPECT_EQ(ohne.err, mit.err) << what;
    EXPECT_EQ(ohne.log, mit.log) << what;
    EXPECT_GT(ohne.umfeld, 0u) << what;
    EXPECT_EQ(ohne.fenster, 0u) << what;
    return mit;
  }

  // The person placed into every slot, a rest time of |rzk| hours, and two
  // slots a day, 08:00-12:00 and 12:00-16:00.
  void ZweiSlots(int rzk) {
    Sql("UPDATE {S}.Kvs710Pbv SET PbvAwp = 2");
    Sql("UPDATE {S}.Kvs712Pgz SET PgzRzk = " + std::to_string(rzk));
    unit_.PgzRzk = rzk;
    Sql("DELETE FROM {S}.Kvs720Bss");
    Slot("E1", "WT", "F", T(8), T(12), 2);
    Slot("E1", "WT", "S", T(12), T(16), 2);
  }

  // The indicators 1 to 6 of the row planned on |day| at |szv|, as digits.
  std::string Indikatoren(const char* day, int32_t szv = T(8)) {
    const std::vector<std::string> z =
        Inhalt(std::string("Kvs730Bdp WHERE BdpEso = 'E1' AND BdpBdt = '") + day +
                   "' AND BdpSzv = " + std::to_string(szv),
               {"BdpId1", "BdpId2", "BdpId3", "BdpId4", "BdpId5", "BdpId6"});
    if (z.size() != 1) return "no row";
    std::string ids;
    for (const char c : z[0]) {
      if (c != '|') ids += c;
    }
    return ids;
  }
};

DB_TEST(PersonWindowTest, RowsAtTheEdgesAndOfEveryKindCountAsReadPerPlacement) {
  // What each row planned before counts for, and where it shows: the
  // indicators (Id1..Id6) of the planned row of one day.
  struct Case {
    const char* what;
    Vorher row;
    const char* day;
    const char* ids;
  };
  const Case cases[] = {
      {"the day before the range, ending late",
       {"2027-03-01", "E9", T(20), T(23), T(20), " ", "   "}, "2027-03-02", "001000"},
      {"two days before the range", {"2027-02-28", "E9", T(20), T(23), T(20), " ", "   "},
       "2027-03-02", "000000"},
      {"the day after the range, starting early",
       {"2027-03-06", "E9", T(2), T(5), T(2), " ", "   "}, "2027-03-05", "001000"},
      {"overlapping on the day", {"2027-03-03", "E9", T(9), T(12), T(9), " ", "   "},
       "2027-03-03", "000100"},
      {"overlapping but inactive", {"2027-03-03", "E9", T(9), T(12), 9999, " ", "   "},
       "2027-03-03", "000000"},
      {"evening before a day", {"2027-03-04", "E6", T(17), T(22), T(17), " ", "   "},
       "2027-03-05", "001000"},
      {"evening with a message code", {"2027-03-04", "E7", T(17), T(22), T(17), " ", "K"},
       "2027-03-05", "000000"},
      {"evening, replaced", {"2027-03-04", "E8", T(17), T(22), T(17), "O", "   "}, "2027-03-05",
       "000000"},
      {"evening, a dummy row", {"2027-03-04", "E9", T(17), T(22), T(17), "D", "   "},
       "2027-03-05", "000000"},
      {"a long day with a message code", {"2027-03-04", "E5", T(16), T(21), T(16), " ", "K"},
       "2027-03-04", "010000"},
  };
  for (const Case& c : cases) {
    const Lauf mit = Beide({c.row}, c.what);
    EXPECT_EQ(mit.umfeld, 0u) << c.what;
    // Read once, and again at most after each write of plan rows other
    // than its placements (the renumbering of a day).
    EXPECT_GE(mit.fenster, 1u) << c.what;
    EXPECT_LE(mit.fenster, 1u + mit.andere) << c.what;
    EXPECT_EQ(Indikatoren(c.day), c.ids) << c.what;
  }
  // All of them at once, and a day planned twice over (two rows numbered).
  std::vector<Vorher> alle;
  for (const Case& c : cases) alle.push_back(c.row);
  alle.push_back({"2027-03-02", "E1", T(8), T(16), T(8) + 1, "U", "   "});
  Beide(alle, "all rows");
}

DB_TEST(PersonWindowTest, RowsWrittenMeanwhileAreInTheWindow) {
  // Two overlapping slots a day: the second placement of each day overlaps
  // the row the first one wrote, which only the window holds then.
  Sql("UPDATE {S}.Kvs710Pbv SET PbvAwp = 2");
  Sql("DELETE FROM {S}.Kvs720Bss");
  Slot("E1", "WT", "F", T(8), T(12), 2);
  Slot("E1", "WT", "S", T(11), T(16), 2);
  const Lauf mit = Beide({}, "rows written meanwhile");
  EXPECT_EQ(mit.umfeld, 0u);
  EXPECT_EQ(mit.fenster, 1u);
  for (const char* day : {"2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"}) {
    EXPECT_EQ(Indikatoren(day, T(8)), "000000") << day;
    EXPECT_EQ(Indikatoren(day, T(11)), "000100") << day;
  }
}

DB_TEST(PersonWindowTest, ARowTyingWithAnotherLocationsRowIsReadAnew) {
  // Two slots a day for persons placed into several, a rest time of three
  // hours, and rows of two other locations starting with the first slot on
  // 03-03: placed there, the window cannot tell the order of the row among
  // them (the server's collation) and is read again for the second slot.
  // That order decides: the rest before 12:00 is taken from the last row
  // ending before it, E9's at 10:00 (too short), not E1's at 12:00; the
  // overlap of the first slot stays marked for the day.
  ZweiSlots(3);
  const Lauf mit = Beide({{"2027-03-03", "E0", T(8), T(10), T(8), " ", "   "},
                          {"2027-03-03", "E9", T(8), T(10), T(8), " ", "   "}},
                         "a tie at another location");
  EXPECT_EQ(mit.umfeld, 0u);
  EXPECT_GE(mit.fenster, 2u);
  EXPECT_LE(mit.fenster, 2u + mit.andere);
  EXPECT_EQ(Indikatoren("2027-03-03", T(8)), "000100");
  EXPECT_EQ(Indikatoren("2027-03-03", T(12)), "001100");
  EXPECT_EQ(Indikatoren("2027-03-04", T(12)), "000000");
}

DB_TEST(PersonWindowTest, ARowTyingWithASlotOfAnAdditionalLocationIsTakenIn) {
  // Persons placed into every slot, a rest time of 17 hours, and a slot of
  // an additional location starting with E1's last slot of the day: the
  // window takes its row in where the server orders it among E1's (by the
  // ranks of the slots' locations) instead of reading the rows again.  That
  // order decides the next morning: the rest is taken from the last row of
  // the evening before, E1's until 16:00 or the other's until 14:00.
  ZweiSlots(17);
  for (const char* ort : {"E2", "E0", "e0"}) {
    Sql("DELETE FROM {S}.Kvs711Peo");
    Sql("DELETE FROM {S}.Kvs720Bss WHERE BssBsz = 'Z'");
    Sql(std::string("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('P1', '") +
        ort + "', '2027-03-01', NULL)");
    Slot(ort, "WT", "Z", T(12), T(14), 2);
    const Lauf mit = Beide({}, ort);
    EXPECT_EQ(mit.umfeld, 0u) << ort;
    EXPECT_LE(mit.fenster, 1u + mit.andere) << ort;
  }
}

DB_TEST(PersonWindowTest, RowsNumberedByTheirSlotStartsNeedNoRenumbering) {
  // Placed out of slot order, the other location's slot after E1's later
  // one: where the first row of each slot start in the renumbering's order
  // (by the ranks of the slots' locations) carries the number of its slot
  // start among the day's, the renumbering reads nothing.  The numbers are
  // as without the caches either way.
  struct Case {
    const char* ort;
    int32_t von, bis;
    bool liest;
  } cases[] = {
      {"E2", T(8), T(10), false},   // tying with E1's first, both numbered 1
      {"E2", T(12), T(14), false},  // after E1's second, which is numbered 2
      {"E0", T(12), T(14), true},   // before it, numbered 1 where 2 belongs
  };
  for (const Case& c : cases) {
    ZweiSlots(11);
    Slot(c.ort, "WT", "Z", c.von, c.bis, 2);
    Sql("DELETE FROM {S}.Kvs711Peo");
    Sql(std::string("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('P1', '") +
        c.ort + "', '2027-03-01', NULL)");
    Beide({}, c.ort);
    EXPECT_EQ(Ausgefuehrt("Bdp_PnrBsz_Cur") > 0, c.liest) << c.ort << " " << c.von;
  }
}

DB_TEST(PersonWindowTest, TheWorkingTimeOfTheDayCountsTheWindowsRows) {
  // A row planned before within the working time brings the day's sum above
  // the limit of ten hours; their union does not.  The union takes the rows
  // of the day from the window, unless two of them have one slot start and
  // end but stand for other times (a row moved away stands for the slot it
  // left), whose order only the server knows.
  struct Case {
    const char* what;
    std::vector<Vorher> rows;
    bool window;
  } cases[] = {
      {"an overlapping row", {{"2027-03-03", "E9", T(9), T(12), T(9), " ", "   "}}, true},
      {"two rows of one slot start and end",
       {{"2027-03-03", "E8", T(9), T(12), T(9), " ", "   "},
        {"2027-03-03", "E9", T(9), T(12), T(9), " ", "   "}},
       true},
      {"one of them moved away from 13:00-17:00",
       {{"2027-03-03", "E8", T(9), T(12), T(9), " ", "   "},
        {"2027-03-03", "E9", T(9), T(12), T(9), " ", "   ", 3, T(13), T(17)}},
       false},
  };
  for (const Case& c : cases) {
    const Lauf mit = Beide(c.rows, c.what);
    EXPECT_EQ(mit.tag == 0, c.window) << c.what;
    EXPECT_EQ(Indikatoren("2027-03-03"), "000100") << c.what;
  }
}

DB_TEST(PersonWindowTest, APlacementRenumberedKeepsTheWindow) {
  // E1's slot at 12:00 is placed before E2's at 08:00, so the renumbering
  // of each day writes E1's row again as the second: the window, which
  // holds no number, stays as it is.
  Sql("UPDATE {S}.Kvs710Pbv SET PbvAwp = 2");
  Sql("DELETE FROM {S}.Kvs720Bss");
  Slot("E1", "WT", "S", T(12), T(16), 2);
  Slot("E2", "WT", "Z", T(8), T(10), 2);
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('P1', 'E2', "
      "'2027-03-01', NULL)");
  const Lauf mit = Beide({}, "a placement renumbered");
  EXPECT_EQ(mit.andere, 4u);
  EXPECT_EQ(mit.fenster, 1u);
  EXPECT_EQ(Zeilen("BdpBnr = 2 AND BdpEso = 'E1'"), 4);
}

}  // namespace

DB_SUITE(PersonWindowTest);
