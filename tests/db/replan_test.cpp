// Plan creation run again over the plan of an earlier run: an unchanged
// database gives the same plan, and changed data leaves no rows of the
// earlier plan behind.
#include <string>
#include <utility>
#include <vector>

#include "plan/plangroup.h"
#include "store/structure.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

// The columns of a table as text, one entry per row.
struct Werte {
  int n;
  Text<60> v[48];
};

class ReplanTest : public PlanDbTest {
 protected:
  // Persons P1 and P2 at E1/A1 with a day slot "F" (08:00-16:00) and an
  // evening slot "S" (18:00-23:00); P1 works the day model, P2 the evening
  // model.  After an earlier run P2 was moved by hand into the evening slot
  // on 03-03, and P3 of location E2 (not planned here) into E1 on 03-04.
  void SetUp() override {
    PlanDbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg) VALUES ('E1', 'G1')");
    Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg) VALUES ('E2', 'G1')");
    Modell("TAG", 480, 960);
    Modell("ABD", 1080, 1380);
    Slot("E1", "WT", "F", 480, 960, 1);
    Slot("E1", "WT", "S", 1080, 1380, 1);
    Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
    Person("P2", "E1", "2027-01-01", "NULL", 1, 1);
  }

  // The working days and the re-assignments as before any run; P1 works
  // the model |p1_0302| on 03-02.
  void Ausgangslage(const char* p1_0302 = "TAG") {
    for (const char* t : {"Kvs730Bdp", "Kvs725Bsm", "Kvs735Bdk", "Kvs746Err", "Kvs329Ztg"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
    for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"}) {
      Arbeitstag("P1", day, std::string(day) == "2027-03-02" ? p1_0302 : "TAG");
      Arbeitstag("P2", day, "ABD");
    }
    Paar("P2", "2027-03-03", "E1", 480, "E1", 1080, "M");
    Paar("P3", "2027-03-04", "E2", 480, "E1", 480, "U");
  }

  // Beside E1 the unit G1/E2/A1 with a day slot "F" of its own, and the
  // overlap check on.  Q of E2 may work at E1 too and is placed into E1's
  // day slot, read first; R of E1 takes every fitting slot, may work at E2
  // and fills E1's "G" (08:00-12:00) and E2's "H" (10:00-16:00), the later
  // of the two flagged as overlapping.  Where texts compare as on SQL
  // Server, Q's assignment and the additional locations spell the keys
  // otherwise.
  void ZweiEinheiten() {
    const bool ss = ComparesLikeSqlServer();
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
        "VALUES ('G1', 'E2', 'A1', 10, 11)");
    Sql("UPDATE {S}.Kvs701Plg SET PlgMe1 = 1");
    Slot("E2", "WT", "F", 480, 960, 1);
    Slot("E1", "WT", "G", 480, 720, 2);
    Slot("E2", "WT", "H", 600, 960, 2);
    Person("Q", ss ? "e2 " : "E2", "2027-01-01", "NULL", 1, 1);
    Person("R", "E1", "2027-01-01", "NULL", 1, 2);
    for (const auto& [pnr, eso] : {std::pair{"Q", ss ? "e1" : "E1"}, {"R", ss ? "E2 " : "E2"}}) {
      Sql(std::string("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('") +
          pnr + "', '" + eso + "', '2027-01-01', NULL)");
    }
  }

  // No plan yet, and the day model of every person on every day.
  void Arbeitstage() {
    for (const char* t : {"Kvs730Bdp", "Kvs725Bsm", "Kvs735Bdk", "Kvs746Err", "Kvs329Ztg"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
    for (const char* day : {"2027-03-01", "2027-03-02", "2027-03-03", "2027-03-04", "2027-03-05"}) {
      for (const char* pnr : {"P1", "Q", "R"}) Arbeitstag(pnr, day, "TAG");
      Arbeitstag("P2", day, "ABD");
    }
  }

  // A re-assignment pair from slot |ov| of |oso| to slot |uv| of |uso|.
  void Paar(const std::string& pnr, const std::string& day, const std::string& oso, int ov,
            const std::string& uso, int uv, const std::string& sts) {
    Korrektur(pnr, day, oso, ov, 9999, "O", uso, uv);
    Korrektur(pnr, day, uso, uv, uv, sts, oso, ov);
  }
  void Korrektur(const std::string& pnr, const std::string& day, const std::string& eso, int szv,
                 int akt, const std::string& sts, const std::string& oso, int osv) {
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpZtv, BdpZtb, BdpFc1, BdpFc2, BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, BdpPlg, "
        "BdpAsw, BdpSts, BdpFnr, BdpSta, BdpTxt, BdpErf, BdpAzt, BdpId1, BdpId2, BdpId3, BdpId4, "
        "BdpId5, BdpId6, BdpId7, BdpId8, BdpRnd, BdpAkt, BdpBnr, BdpAwp, BdpPau, BdpBzt, BdpOsw, "
        "BdpKos) VALUES ('" + pnr + "', '" + day + "', '" + eso + "', 'A1', 'F', " +
        std::to_string(szv) + ", " + std::to_string(szv + 480) + ", 480, 960, '   ', '   ', "
        "'   ', '" + oso + "', 'A1', " + std::to_string(osv) + ", " + std::to_string(osv + 480) +
        ", 'F', 'G1', 1, '" + sts + "', 0, 0, 'hand', 'app', 480, 0, 0, 0, 0, 0, 0, 0, 0, 1, " +
        std::to_string(akt) + ", 1, 1, 0, 480, 1, 0)");
  }

  // Plans the request once, as the run driver does for the plan group.
  void Planen(const char* eso, const char* esa, const char* mode) {
    g_Prm.PrmAkt = mode;
    g_Prm.PrmEso = eso;
    g_Prm.PrmEsa = esa;
    PlgSatz plg{};
    plg.PlgPlg = "G1";
    ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
    Einsatzplan_Erstellen(&plg, eso, esa);
  }

  // Every row of a select, each as its columns joined by '|'.
  std::vector<std::string> Auszug(const std::string& select, int columns) {
    Statement st(Statement::AdHoc{}, "test", select);
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    std::vector<std::string> out;
    Werte w{};
    w.n = columns;
    while (Cursor_Read(c, &w, [](Row& r, Werte& x) {
             for (int i = 0; i < x.n; ++i) r.text(x.v[i]);
           }) == 0) {
      std::string s;
      for (int i = 0; i < w.n; ++i) s += std::string(w.v[i].c_str()) + "|";
      out.push_back(s);
      w = Werte{};
      w.n = columns;
    }
    Cursor_Close(c);
    return out;
  }

  // What a run leaves: plan rows without the random rank and the write
  // time, summary rows without the write time, error-log rows without
  // their time, each in key order; and the error-log rows without their
  // running number too, in the order of their columns.
  struct Plan {
    std::vector<std::string> bdp, bsm, err, eintraege;
  };
  Plan Stand() {
    Plan p;
    p.bdp = Auszug(
        "SELECT BdpPnr, {DT:BdpBdt}, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, BdpJhr, BdpMon, "
        "BdpWoc, BdpJwc, BdpTag, BdpTtp, BdpZtv, BdpZtb, BdpKst, BdpFc1, BdpFc2, BdpFc3, BdpOso, "
        "BdpOsa, BdpOsv, BdpOsb, BdpOsz, BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, BdpTxt, BdpErf, "
        "BdpAzt, BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, BdpAkt, BdpBnr, "
        "BdpAwp, BdpPau, BdpBzt, BdpOsw, BdpKos FROM {S}.Kvs730Bdp "
        "ORDER BY BdpPlg, BdpEso, BdpEsa, BdpPnr, BdpBdt, BdpSzv, BdpAsw, BdpAkt",
        47);
    p.bsm = Auszug(
        "SELECT {DT:BsmBdt}, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmJhr, BsmMon, BsmWoc, "
        "BsmJwc, BsmTag, BsmTtp, BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, BsmHtv, BsmHtn, "
        "BsmKng, BsmFkt, BsmAsw, BsmSta, BsmErf, BsmId1, BsmId2, BsmId3, BsmId4, BsmId5, BsmId6, "
        "BsmId7, BsmId8, BsmKor, BsmKos, BsmKo2, BsmOva, BsmOve FROM {S}.Kvs725Bsm "
        "ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw",
        38);
    p.err = Auszug(
        "SELECT ErrPlg, ErrKng, ErrLfn, ErrPnr, ErrEso, ErrEsa, ErrKnz, {DT:ErrBdt}, ErrZtv, "
        "ErrZtb, ErrFnr, ErrErf, ErrJbd, ErrJbk FROM {S}.Kvs746Err ORDER BY ErrKng, ErrLfn",
        14);
    p.eintraege = Auszug(
        "SELECT ErrPlg, ErrKng, ErrPnr, ErrEso, ErrEsa, ErrKnz, {DT:ErrBdt}, ErrZtv, ErrZtb, "
        "ErrFnr, ErrErf, ErrJbd, ErrJbk FROM {S}.Kvs746Err ORDER BY ErrPlg, ErrKng, ErrPnr, "
        "ErrEso, ErrEsa, ErrKnz, ErrBdt, ErrZtv, ErrZtb, ErrFnr, ErrErf, ErrJbd, ErrJbk",
        13);
    return p;
  }
};

struct Anfrage {
  const char* eso;
  const char* esa;
  const char* mode;
};
constexpr Anfrage kAnfragen[] = {
    {"", "", "NEU"}, {"", "", "AEN"}, {"E1", "", "NEU"},
    {"E1", "", "AEN"}, {"E1", "A1", "NEU"}, {"E1", "A1", "AEN"},
};

DB_TEST(ReplanTest, SameRequestTwiceGivesTheSamePlan) {
  for (const Anfrage& a : kAnfragen) {
    SCOPED_TRACE(std::string(a.eso) + "/" + a.esa + " " + a.mode);
    Ausgangslage();
    LogFile log;

    Planen(a.eso, a.esa, a.mode);
    const Plan erst = Stand();
    Planen(a.eso, a.esa, a.mode);
    const Plan dann = Stand();

    EXPECT_FALSE(erst.bdp.empty());
    EXPECT_EQ(dann.bdp, erst.bdp);
    EXPECT_EQ(dann.bsm, erst.bsm);
    EXPECT_EQ(dann.err, erst.err);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// P1 works the evening model on 03-02 from the second run on: the second
// run leaves exactly the plan that one run on the changed data gives.
DB_TEST(ReplanTest, ChangedWorkingTimeLeavesNoStaleRows) {
  for (const Anfrage& a : kAnfragen) {
    SCOPED_TRACE(std::string(a.eso) + "/" + a.esa + " " + a.mode);
    Ausgangslage();
    LogFile log;

    Planen(a.eso, a.esa, a.mode);
    EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt = '2027-03-02' AND BdpSzv = 480"), 1);
    Sql("UPDATE {S}.Kvs329Ztg SET ZtgAzt = 'ABD' WHERE ZtgPnr = 'P1' AND ZtgVon = '2027-03-02'");
    Planen(a.eso, a.esa, a.mode);
    const Plan dann = Stand();
    EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt = '2027-03-02'"), 1);
    EXPECT_EQ(Zeilen("BdpPnr = 'P1' AND BdpBdt = '2027-03-02' AND BdpSzv = 1080"), 1);

    Ausgangslage("ABD");
    Planen(a.eso, a.esa, a.mode);
    const Plan frisch = Stand();
    EXPECT_EQ(dann.bdp, frisch.bdp);
    EXPECT_EQ(dann.bsm, frisch.bsm);
    EXPECT_EQ(dann.err, frisch.err);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// Persons of one unit placed at another (an additional location): a re-plan
// of a location or a position, after a plan of the whole plan group, leaves
// every plan row, summary row and error-log entry as a re-plan of the whole
// plan group does (the entries but for their running numbers, which count
// the entries of one run); also when a person of the scope works another
// model on 03-02 meanwhile.
DB_TEST(ReplanTest, ReplanOfAScopeLeavesWhatAReplanOfThePlanGroupLeaves) {
  ZweiEinheiten();
  struct Fall {
    const char* eso;
    const char* esa;
    const char* geaendert;  // the person of the scope whose day changes; "" none
  };
  constexpr Fall kFaelle[] = {
      {"E1", "", ""},   {"E1", "A1", ""},  {"E2", "", ""},   {"E2", "A1", ""},
      {"E1", "", "R"},  {"E1", "A1", "R"}, {"E2", "", "Q"},  {"E2", "A1", "Q"},
  };
  for (const char* mode : {"NEU", "AEN"}) {
    for (const Fall& f : kFaelle) {
      SCOPED_TRACE(std::string(f.eso) + "/" + f.esa + " " + mode + " " + f.geaendert);
      LogFile log;
      auto neuPlanen = [&](const char* eso, const char* esa) {
        Arbeitstage();
        Planen("", "", mode);
        EXPECT_EQ(Zeilen("BdpPnr = 'Q' AND BdpEso = 'E1' AND BdpSzv = 480"), 5);
        EXPECT_EQ(Zeilen("BdpPnr = 'R' AND BdpEso = 'E2' AND BdpId4 = 1"), 5);
        Sql(std::string("UPDATE {S}.Kvs329Ztg SET ZtgAzt = 'ABD' WHERE ZtgPnr = '") +
            f.geaendert + "' AND ZtgVon = '2027-03-02'");
        Planen(eso, esa, mode);
        return Stand();
      };
      const Plan ganz = neuPlanen("", "");
      const Plan teil = neuPlanen(f.eso, f.esa);
      EXPECT_EQ(teil.bdp, ganz.bdp);
      EXPECT_EQ(teil.bsm, ganz.bsm);
      EXPECT_EQ(teil.eintraege, ganz.eintraege);
      EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    }
  }
}

DB_SUITE(ReplanTest);

}  // namespace
