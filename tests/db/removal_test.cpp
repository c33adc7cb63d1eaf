// Removal of an earlier plan before a plan is rebuilt: what remains of each
// kind of plan row by scope and action code, the undoing of re-assignment
// pairs with the recount of the partner's summary row, the proposals of the
// scope, and the log lines of failures.
#include "plan/removal.h"

#include <algorithm>
#include <string>
#include <vector>

#include "plan/correction.h"
#include "plan/crossunit.h"
#include "store/plandetail.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

// A slot of plan group G1 on the day 2027-03-02.
struct Platz {
  const char* eso;
  const char* esa;
  int szv;
};
constexpr Platz kKeiner{"", "", 0};

constexpr const char* kTag = "2027-03-02";

class RemovalTest : public PlanDbTest {
 protected:
  // A plan row at |at|; |src| names the partner's slot (kKeiner: none).
  void Zeile(const std::string& pnr, const Platz& at, int akt, const std::string& sts,
             const Platz& src = kKeiner, const std::string& plg = "G1",
             const std::string& day = kTag) {
    const bool paar = src.eso[0] != '\0';
    const std::string n = std::to_string(at.szv);
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpJhr, BdpMon, BdpWoc, BdpJwc, BdpTag, BdpTtp, BdpZtv, BdpZtb, BdpKst, BdpFc1, BdpFc2, "
        "BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, "
        "BdpTxt, BdpErf, BdpAzt, BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, "
        "BdpRnd, BdpAkt, BdpBnr, BdpAwp, BdpPau, BdpBzt, BdpOsw, BdpKos) VALUES ('" + pnr +
        "', '" + day + "', '" + at.eso + "', '" + at.esa + "', 'F', " + n + ", " +
        std::to_string(at.szv + 60) + ", 2027, 3, 9, 2027, 2, 'WT', " + n + ", " +
        std::to_string(at.szv + 60) + ", 'KST1', '   ', '   ', '   ', '" + src.eso + "', '" +
        src.esa + "', " + std::to_string(src.szv) + ", " +
        std::to_string(paar ? src.szv + 60 : 0) + ", '" + (paar ? "Q" : "") + "', '" + plg +
        "', 1, '" + sts + "', 0, 0, 'alt', 'app', 60, 0, 0, 0, 0, 0, 0, 0, 0, 7, " +
        std::to_string(akt) + ", 1, 1, 0, 60, " + (paar ? "1" : "0") + ", 12.5)");
  }

  // A re-assignment: the person moved from slot |o| (row "O", inactive) to
  // slot |u| (row of status |sts|).
  void Paar(const std::string& pnr, const Platz& o, const Platz& u, const std::string& sts = "U") {
    Zeile(pnr, o, kBdpAktInaktiv, "O", u);
    Zeile(pnr, u, u.szv, sts, o);
  }

  // A summary row of a slot on the day with a stored count |ist|.
  void Summe(const Platz& at, int ist) {
    Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmJhr, "
        "BsmMon, BsmWoc, BsmJwc, BsmTag, BsmTtp, BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, "
        "BsmHtv, BsmHtn, BsmKng, BsmFkt, BsmAsw, BsmSta, BsmErf, BsmId1, BsmId2, BsmId3, BsmId4, "
        "BsmId5, BsmId6, BsmId7, BsmId8, BsmKor, BsmKos, BsmKo2, BsmOva, BsmOve) VALUES ('" +
        std::string(kTag) + "', '" + at.eso + "', '" + at.esa + "', 'F', " +
        std::to_string(at.szv) + ", " + std::to_string(at.szv + 60) + ", 2027, 3, 9, 2026, 2, " +
        "'WT', 2, 1, 3, " + std::to_string(ist) + ", 'G1', 0, 0, 0, 0, 0, 1, 1, 'Korvant', " +
        "0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)");
  }

  // A proposal of the day from slot |from| to slot |to|.
  void Vorschlag(int lfd, const Platz& from, const Platz& to, const std::string& plg = "G1",
                 const std::string& day = kTag) {
    Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkBdt, BdkEso, BdkEsa, BdkSzv, "
        "BdkOso, BdkOsa, BdkOsv, BdkPlg, BdkAsw, BdkOsw, BdkSta) VALUES ('K', " +
        std::to_string(lfd) + ", 'P1', '" + day + "', '" + from.eso + "', '" + from.esa + "', " +
        std::to_string(from.szv) + ", '" + to.eso + "', '" + to.esa + "', " +
        std::to_string(to.szv) + ", '" + plg + "', 1, 1, 9)");
  }

  // "pnr plg eso/esa szv/akt day [sts]" of every plan row, sorted.
  std::vector<std::string> Rest() {
    struct Z {
      Text<8> pnr, day;
      Text<5> plg, eso, esa;
      int32_t szv, akt;
      Text<1> sts;
    };
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT BdpPnr, {DT:BdpBdt}, BdpPlg, BdpEso, BdpEsa, BdpSzv, BdpAkt, BdpSts "
                 "FROM {S}.Kvs730Bdp");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    std::vector<std::string> out;
    for (Z z{}; Cursor_Read(c, &z, [](Row& r, Z& x) {
           r.text(x.pnr); r.text(x.day); r.text(x.plg); r.text(x.eso); r.text(x.esa);
           r.i32(x.szv); r.i32(x.akt); r.text(x.sts);
         }) == 0;
         z = Z{}) {
      out.push_back(std::string(z.pnr.c_str()) + " " + z.plg.c_str() + " " + z.eso.c_str() + "/" +
                    z.esa.c_str() + " " + std::to_string(z.szv) + "/" + std::to_string(z.akt) +
                    " " + z.day.c_str() + " [" + z.sts.c_str() + "]");
    }
    Cursor_Close(c);
    std::sort(out.begin(), out.end());
    return out;
  }

  // "eso/esa szv" of every summary row, sorted.
  std::vector<std::string> Summen() {
    struct Z {
      Text<5> eso, esa;
      int32_t szv;
    };
    Statement st(Statement::AdHoc{}, "test", "SELECT BsmEso, BsmEsa, BsmSzv FROM {S}.Kvs725Bsm");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    std::vector<std::string> out;
    for (Z z{}; Cursor_Read(c, &z, [](Row& r, Z& x) { r.text(x.eso); r.text(x.esa); r.i32(x.szv); }) == 0;
         z = Z{}) {
      out.push_back(std::string(z.eso.c_str()) + "/" + z.esa.c_str() + " " + std::to_string(z.szv));
    }
    Cursor_Close(c);
    std::sort(out.begin(), out.end());
    return out;
  }

  // The numbers of the proposals left, ascending.
  std::vector<int64_t> Vorschlaege() {
    std::vector<int64_t> out;
    const int64_t n = SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk");
    for (int64_t i = 0; i < n; ++i) {
      out.push_back(SqlInt("SELECT BdkLfd FROM {S}.Kvs735Bdk ORDER BY BdkLfd LIMIT 1 OFFSET " +
                           std::to_string(i)));
    }
    return out;
  }

  void Loeschen(const char* eso, const char* esa, const char* mode) {
    g_Prm.PrmAkt = mode;
    Plandaten_Loeschen("G1", eso, esa);
  }

  void AllesLeeren() {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs725Bsm");
    Sql("DELETE FROM {S}.Kvs735Bdk");
  }
};

constexpr Platz kE1A1{"E1", "A1", 480};
constexpr Platz kE1A1b{"E1", "A1", 720};
constexpr Platz kE1A2{"E1", "A2", 480};
constexpr Platz kE2A1{"E2", "A1", 480};

// One fixture with every kind of row, removed at each scope and mode.
DB_TEST(RemovalTest, WhatRemainsByScopeAndMode) {
  struct Case {
    const char* eso;
    const char* esa;
    const char* mode;
    std::vector<std::string> rest;  // besides the rows no scope touches
  } cases[] = {
      {"", "", "AEN",
       {"P3 G1 E1/A1 480/9999 20270302 [O]", "P3 G1 E1/A1 720/720 20270302 [M]",
        "P6 G1 E1/A1 720/720 20270302 [M]", "P6 G1 E2/A1 480/9999 20270302 [O]"}},
      {"", "", "NEU", {}},
      {"E1", "", "NEU",
       {"P3 G1 E1/A1 480/9999 20270302 [O]", "P3 G1 E1/A1 720/720 20270302 [M]",
        "P5 G1 E2/A1 480/9999 20270302 [ ]", "P6 G1 E1/A1 720/720 20270302 [M]",
        "P6 G1 E2/A1 480/9999 20270302 [O]", "P9 G1 E2/A1 480/480 20270302 [ ]"}},
      {"E1", "", "AEN",
       {"P5 G1 E2/A1 480/9999 20270302 [ ]", "P6 G1 E1/A1 720/720 20270302 [M]",
        "P6 G1 E2/A1 480/9999 20270302 [O]", "P9 G1 E2/A1 480/480 20270302 [ ]"}},
      {"E1", "A1", "NEU",
       {"P11 G1 E1/A2 480/9999 20270302 [O]", "P11 G1 E2/A1 480/480 20270302 [U]",
        "P3 G1 E1/A1 480/9999 20270302 [O]", "P3 G1 E1/A1 720/720 20270302 [M]",
        "P5 G1 E2/A1 480/9999 20270302 [ ]", "P6 G1 E1/A1 720/720 20270302 [M]",
        "P6 G1 E2/A1 480/9999 20270302 [O]", "P8 G1 E1/A2 480/9999 20270302 [ ]",
        "P9 G1 E2/A1 480/480 20270302 [ ]"}},
      {"E1", "A1", "XYZ",
       {"P11 G1 E1/A2 480/9999 20270302 [O]", "P11 G1 E2/A1 480/480 20270302 [U]",
        "P5 G1 E2/A1 480/9999 20270302 [ ]", "P6 G1 E1/A1 720/720 20270302 [M]",
        "P6 G1 E2/A1 480/9999 20270302 [O]", "P8 G1 E1/A2 480/9999 20270302 [ ]",
        "P9 G1 E2/A1 480/480 20270302 [ ]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa + " " + c.mode);
    AllesLeeren();
    Zeile("P1", {"E1", "A1", 480}, 480, " ");
    Zeile("P1", {"E1", "A1", 540}, 540, "");  // an empty status equals " " on SQL Server
    Zeile("P1", {"E1", "A1", 600}, 600, "D");
    Paar("P2", kE1A1, kE1A1b);                  // internal
    Paar("P3", kE1A1, kE1A1b, "M");             // internal, manual
    Paar("P4", kE1A1, kE2A1);                   // "O" in E1, partner in E2
    Paar("P5", kE2A1, kE1A1);                   // "U" in E1, partner in E2
    Paar("P6", kE2A1, {"E1", "A1", 720}, "M");  // "M" in E1, partner in E2
    Paar("P7", kE1A1, kE1A2);                   // "O" in A1, partner in A2
    Paar("P8", kE1A2, kE1A1);                   // "U" in A1, partner in A2
    Paar("P11", kE1A2, kE2A1);                  // outside position A1 altogether
    Zeile("P9", kE2A1, 480, " ");
    // Rows no removal of G1 in the period touches.
    Zeile("P1", kE1A1, 480, " ", kKeiner, "G1", "2027-03-08");
    Zeile("P1", kE1A1, 480, " ", kKeiner, "G2");
    LogFile log;

    Loeschen(c.eso, c.esa, c.mode);

    std::vector<std::string> want = c.rest;
    want.push_back("P1 G1 E1/A1 480/480 20270308 [ ]");
    want.push_back("P1 G2 E1/A1 480/480 20270302 [ ]");
    std::sort(want.begin(), want.end());
    EXPECT_EQ(Rest(), want);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// Summary rows and proposals of the scope and period go; a proposal stays
// when neither its from side nor its to side lies in the scope.
DB_TEST(RemovalTest, SummariesAndProposalsOfTheScope) {
  struct Case {
    const char* eso;
    const char* esa;
    std::vector<std::string> summen;
    std::vector<int64_t> vorschlaege;
  } cases[] = {
      {"", "", {}, {6, 7}},
      {"E1", "", {"E2/A1 480"}, {4, 6, 7}},
      {"E1", "A1", {"E1/A2 480", "E2/A1 480"}, {3, 4, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa);
    AllesLeeren();
    for (const Platz& p : {kE1A1, kE1A2, kE2A1}) Summe(p, 0);
    Vorschlag(1, kE1A1, kE2A1);  // from the position
    Vorschlag(2, kE2A1, kE1A1);  // into the position
    Vorschlag(3, kE1A2, kE2A1);  // from another position of the location
    Vorschlag(4, kE2A1, kE2A1);  // neither side in E1
    Vorschlag(5, kE1A2, kE1A2);
    Vorschlag(6, kE1A1, kE1A1, "G1", "2027-03-08");  // after the period
    Vorschlag(7, kE1A1, kE1A1, "G2");                // another plan group
    LogFile log;

    Loeschen(c.eso, c.esa, "NEU");

    EXPECT_EQ(Summen(), c.summen);
    std::vector<int64_t> want = c.vorschlaege;
    if (*c.esa) want.insert(want.begin() + 2, 5);  // E1/A2 on both sides
    EXPECT_EQ(Vorschlaege(), want);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// Rows of plan creation at an additional location of their person: in the
// scope those of persons whom no unit of the scope plans on the day stay,
// if a unit of the plan group elsewhere does; elsewhere those of persons
// whom a unit of the scope plans go, and their slots are counted again.
DB_TEST(RemovalTest, RowsAtAdditionalLocations) {
  const bool ss = ComparesLikeSqlServer();
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('G1', 'E2', 'A1')");
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('G1', 'E1', 'A2')");
  auto zuordnung = [this](const std::string& pnr, const std::string& eso, const char* esa,
                          int awp = 1) {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp) "
        "VALUES ('" + pnr + "', '2027-01-01', NULL, '" + eso + "', '" + esa + "', 1, " +
        std::to_string(awp) + ")");
  };
  auto zusatzort = [this](const std::string& pnr, const std::string& eso,
                          const std::string& bis = "NULL") {
    Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('" + pnr + "', '" +
        eso + "', '2027-01-01', " + Lit(bis) + ")");
  };
  // Persons of E2 (U of E3, no unit of G1) at E1.
  zuordnung("Q", ss ? "e2" : "E2", "A1");
  zusatzort("Q", ss ? "e1 " : "E1");  // stays
  zuordnung("S", "E2", "A1");
  zuordnung("S", "E1", "A1");         // of E1 too: planned again
  zusatzort("S", "E1");
  zuordnung("T", "E2", "A1");
  zusatzort("T", "E1", "2027-03-01");  // no longer at E1
  zuordnung("U", "E3", "A1");
  zusatzort("U", "E1");
  zuordnung("V", "E2", "A1", 3);  // never planned
  zusatzort("V", "E1");
  // Persons of E1 at E2.
  zuordnung("R", "E1", "A1");
  zusatzort("R", "E2");
  zuordnung("W", "E1", "A2");
  zusatzort("W", "E2");
  constexpr Platz kE2A2{"E2", "A2", 480};

  struct Case {
    const char* esa;
    std::vector<std::string> rest;
    int64_t ist_e2a1, ist_e2a2;  // recounted from 1
  } cases[] = {
      {"", {"Q G1 E1/A1 480/480 20270302 [ ]"}, 0, 0},
      {"A1", {"Q G1 E1/A1 480/480 20270302 [ ]", "W G1 E2/A2 480/480 20270302 [ ]"}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.esa);
    AllesLeeren();
    for (const char* pnr : {"Q", "S", "T", "U", "V"}) Zeile(pnr, kE1A1, 480, " ");
    Zeile("Q", {"E1", "A1", 540}, 540, "D");  // a dummy goes as ever
    Zeile("R", kE2A1, 480, " ");
    Zeile("W", kE2A2, 480, " ");
    Summe(kE2A1, 1);
    Summe(kE2A2, 1);
    LogFile log;

    Loeschen("E1", c.esa, "NEU");
    Fremdbesetzung_Nachzaehlen();

    EXPECT_EQ(Rest(), c.rest);
    EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm WHERE BsmEsa = 'A1'"), c.ist_e2a1);
    EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm WHERE BsmEsa = 'A2'"), c.ist_e2a2);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// An external pair is undone and the partner's summary row outside the
// scope is recounted: one person fewer when the replacing row outside goes,
// one more when the replaced row outside is restored.
DB_TEST(RemovalTest, ExternalPairsRecountThePartnersSlot) {
  struct Case {
    const char* name;
    Platz o, u;
    const char* sts;
    const char* eso;
    const char* esa;
    const char* mode;
    Platz partner;  // the slot outside the scope
    bool restored;  // the replaced row outside is an ordinary row again
  } cases[] = {
      {"O in scope, U outside", kE1A1, kE2A1, "U", "E1", "", "NEU", kE2A1, false},
      {"O in scope, M outside", kE1A1, kE2A1, "M", "E1", "", "AEN", kE2A1, false},
      {"U in scope, O outside", kE2A1, kE1A1, "U", "E1", "", "NEU", kE2A1, true},
      {"U in scope, O outside, other mode", kE2A1, kE1A1, "U", "E1", "", "AEN", kE2A1, true},
      {"O in position, U in A2", kE1A1, kE1A2, "U", "E1", "A1", "NEU", kE1A2, false},
      {"O in position, M in A2", kE1A1, kE1A2, "M", "E1", "A1", "AEN", kE1A2, false},
      {"U in position, O in A2", kE1A2, kE1A1, "U", "E1", "A1", "AEN", kE1A2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllesLeeren();
    Paar("P1", c.o, c.u, c.sts);
    // Two more persons in the partner's slot, one of them replaced there.
    Zeile("P2", c.partner, c.partner.szv, " ");
    Zeile("P3", c.partner, c.partner.szv, "U", {"E9", "A1", 480});
    // The stored count is right before the removal: P2, P3 and P1 when
    // P1's row there is the replacing one.
    const int vorher = c.restored ? 2 : 3;
    Summe(c.partner, vorher);
    LogFile log;

    Loeschen(c.eso, c.esa, c.mode);

    const std::string slot = std::string("BsmEso = '") + c.partner.eso + "' AND BsmEsa = '" +
                             c.partner.esa + "'";
    EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm WHERE " + slot),
              c.restored ? vorher + 1 : vorher - 1);
    // Targets, calendar columns and the creator stay as stored.
    EXPECT_EQ(SqlText("SELECT BsmSol || ' ' || BsmMin || ' ' || BsmMax || ' ' || BsmJhr || ' ' || "
                      "BsmMon || ' ' || BsmWoc || ' ' || BsmJwc || ' ' || BsmTag || ' ' || BsmTtp "
                      "|| ' ' || BsmErf || ' ' || BsmSzb || ' ' || BsmBsz FROM {S}.Kvs725Bsm WHERE " +
                      slot),
              "2 1 3 2027 3 9 2026 2 WT Korvant " + std::to_string(c.partner.szv + 60) + " F");
    EXPECT_EQ(Zeilen("BdpPnr = 'P1'"), c.restored ? 1 : 0);
    if (c.restored) {
      EXPECT_EQ(SqlText("SELECT BdpSts || '|' || BdpOso || '|' || BdpOsa || '|' || BdpOsv || '|' || "
                        "BdpOsb || '|' || BdpOsw || '|' || BdpOsz || '|' || BdpAkt || '|' || BdpEso "
                        "|| '|' || BdpEsa || '|' || BdpSzv || '|' || BdpTxt || '|' || BdpKos "
                        "FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P1'"),
                std::string(" |||0|0|0|Q|9999|") + c.partner.eso + "|" + c.partner.esa + "|" +
                    std::to_string(c.partner.szv) + "|alt|12.5");
    }
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// A partner slot without a summary row is not recounted and nothing is
// logged; the correction reports the missing recount.
DB_TEST(RemovalTest, PartnerSlotWithoutSummaryRow) {
  Paar("P1", kE1A1, kE2A1);
  Paar("P2", kE2A1, kE1A1);
  LogFile log;
  BdpSatz o{};
  o.Plg = "G1"; o.Eso = "E1"; o.Esa = "A1"; o.Pnr = "P1"; o.Bdt = "20270302"; o.Szv = 480;
  o.Asw = 1; o.Akt = kBdpAktInaktiv;
  ASSERT_EQ(Bdp_PKeyRead(&o), 0);
  EXPECT_EQ(KorrekturO_ExtBsz(&o, "NEU"), 0);
  BdpSatz u{};
  u.Plg = "G1"; u.Eso = "E1"; u.Esa = "A1"; u.Pnr = "P2"; u.Bdt = "20270302"; u.Szv = 480;
  u.Asw = 1; u.Akt = 480;
  ASSERT_EQ(Bdp_PKeyRead(&u), 0);
  EXPECT_EQ(KorrekturUM_ExtBsz(&u, "NEU"), 0);

  EXPECT_EQ(Rest(), std::vector<std::string>{"P2 G1 E2/A1 480/9999 20270302 [ ]"});
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm"), 0);
  EXPECT_EQ(log.Lines(), std::vector<std::string>{});
}

// The four corrections report 1 for a pair handled or kept.
DB_TEST(RemovalTest, CorrectionsReportHandledAndKeptPairs) {
  struct Case {
    const char* name;
    int32_t (*op)(const BdpSatz*, const char*);
    Platz o, u;
    const char* sts;
    bool from_o;  // the correction gets the replaced row, else the replacing row
    const char* mode;
    int64_t left;
  } cases[] = {
      {"O int", KorrekturO_IntBsz, kE1A1, kE1A1b, "U", true, "NEU", 0},
      {"O int, M kept", KorrekturO_IntBsz, kE1A1, kE1A1b, "M", true, "NEU", 2},
      {"O int, M in AEN", KorrekturO_IntBsz, kE1A1, kE1A1b, "M", true, "AEN", 0},
      {"O ext, M kept", KorrekturO_ExtBsz, kE1A1, kE2A1, "M", true, "NEU", 2},
      {"UM int", KorrekturUM_IntBsz, kE1A1, kE1A1b, "U", false, "NEU", 0},
      {"UM int, M kept", KorrekturUM_IntBsz, kE1A1, kE1A1b, "M", false, "NEU", 2},
      {"UM int, M in AEN", KorrekturUM_IntBsz, kE1A1, kE1A1b, "M", false, "AEN", 0},
      {"UM ext, M kept", KorrekturUM_ExtBsz, kE2A1, kE1A1, "M", false, "NEU", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AllesLeeren();
    Paar("P1", c.o, c.u, c.sts);
    LogFile log;
    BdpSatz r{};
    r.Plg = "G1";
    r.Pnr = "P1";
    r.Bdt = "20270302";
    r.Asw = 1;
    const Platz& at = c.from_o ? c.o : c.u;
    r.Eso = at.eso;
    r.Esa = at.esa;
    r.Szv = at.szv;
    r.Akt = c.from_o ? kBdpAktInaktiv : at.szv;
    ASSERT_EQ(Bdp_PKeyRead(&r), 0);

    EXPECT_EQ(c.op(&r, c.mode), 1);

    EXPECT_EQ(Zeilen("1 = 1"), c.left);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
  }
}

// A row whose partner no longer exists: one log line with 100, and the row
// survives the removal.
DB_TEST(RemovalTest, PartnerThatNoLongerExists) {
  struct Case {
    const char* eso;
    const char* esa;
    const char* mode;
    Platz at, src;
    const char* sts;
    const char* line;
  } cases[] = {
      {"", "", "AEN", kE1A1, kE2A1, "O",
       "-Fehler: Plandaten_Loeschen->Bdp_PKeyRead() RC: 100! PNR: P1 BDT: 20270302 ESA: A1 ESO: E2"},
      {"E1", "", "NEU", kE1A1, kE2A1, "O",
       "-Fehler: KorrekturO_ExtBsz->Bdp_PKeyRead() RC: 100! PLG: G1 ESO: E2 ESA A1 PNR: P1 DAT: "
       "20270302 UHRVON: 480"},
      {"E1", "", "NEU", kE1A1, kE1A1b, "O",
       "-Fehler: KorrekturO_IntBsz->Bdp_PKeyRead() RC: 100! PLG: G1 ESO: E1 ESA A1 PNR: P1 DAT: "
       "20270302 UHRVON: 720"},
      {"E1", "A1", "NEU", kE1A1, kE1A2, "U",
       "-Fehler: KorrekturUM_ExtBsz->Bdp_PKeyRead() RC: 100! PLG: G1 ESO: E1 ESA A2 PNR: P1 DAT: "
       "20270302 UHRVON: 480"},
      {"E1", "A1", "AEN", kE1A1, kE1A1b, "U",
       "-Fehler: KorrekturUM_IntBsz->Bdp_PKeyRead() RC: 100! PLG: G1 ESO: E1 ESA A1 PNR: P1 DAT: "
       "20270302 UHRVON: 720"},
      {"E1", "A1", "NEU", kE1A1, kE1A1b, "M",
       "-Fehler: KorrekturUM_IntBsz->Bdp_PKeyRead() RC: 100! PLG: G1 ESO: E1 ESA A1 PNR: P1 DAT: "
       "20270302 UHRVON: 720"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    AllesLeeren();
    Zeile("P1", c.at, std::string(c.sts) == "O" ? kBdpAktInaktiv : c.at.szv, c.sts, c.src);
    LogFile log;

    Loeschen(c.eso, c.esa, c.mode);

    EXPECT_EQ(Zeilen("BdpPnr = 'P1'"), 1);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{c.line});
  }
}

DB_TEST(RemovalTest, NothingPlannedNothingDeletedNothingLogged) {
  Zeile("P1", kE1A1, 480, " ", kKeiner, "G1", "2027-02-28");
  struct Bereich {
    const char* eso;
    const char* esa;
  } const bereiche[] = {{"", ""}, {"E1", ""}, {"E1", "A1"}};
  for (const char* mode : {"AEN", "NEU"}) {
    for (const Bereich& b : bereiche) {
      SCOPED_TRACE(std::string(mode) + " " + b.eso + "/" + b.esa);
      LogFile log;
      Loeschen(b.eso, b.esa, mode);
      EXPECT_EQ(Zeilen("1 = 1"), 1);
      EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    }
  }
}

// Without the three tables every step fails; each is logged and the removal
// goes on with the next.
DB_TEST(RemovalTest, EveryFailedStepIsLogged) {
  Sql("DROP TABLE {S}.Kvs730Bdp");
  Sql("DROP TABLE {S}.Kvs725Bsm");
  Sql("DROP TABLE {S}.Kvs735Bdk");
  const std::string p = "PLG: G1  VON: 20270301 BIS: 20270307";
  const std::string l = "PLG: G1 ESO: E1 VON: 20270301 BIS: 20270307";
  const std::string a = "PLG: G1 ESO: E1 ESA: A1 VON: 20270301 BIS: 20270307";
  const std::string f = "-Fehler: Plandaten_Loeschen->";
  struct Case {
    const char* eso;
    const char* esa;
    const char* mode;
    std::vector<std::string> lines;
  } cases[] = {
      {"", "", "AEN",
       {f + "Bdp_PlgStsEQ_Read() RC: -1! PLG: G1 VON: 20270301 BIS: 20270307",
        f + "Bdp_PlgNoSts_Del() RC: 208! " + p, f + "Bsm_PlgDel() RC: 208! " + p,
        f + "Bdk_PlgDel() RC: 208! " + p}},
      {"", "", "NEU",
       {f + "Bdp_PlgDel() RC: 208! " + p, f + "Bsm_PlgDel() RC: 208! " + p,
        f + "Bdk_PlgDel() RC: 208! " + p}},
      {"E1", "", "NEU",
       {f + "Bdp_EsoStsEQ_Read(O) RC: -1! " + l, f + "Bdp_EsoStsEQ_Read(U) RC: -1! " + l,
        f + "Bdp_EsoStsEQ_Read(M) RC: -1! " + l, f + "Bdp_ZusatzortCur_Read() RC: -1! " + l,
        f + "Bdp_EsoNoSts_Del() RC: 208! " + l, f + "Bsm_EsoDel() RC: 208! " + l,
        f + "Bdk_EsoDel() RC: 208! " + l}},
      {"E1", "", "AEN",
       {f + "Bdp_EsoStsEQ_Read(O) RC: -1! " + l, f + "Bdp_EsoStsEQ_Read(U) RC: -1! " + l,
        f + "Bdp_ZusatzortCur_Read() RC: -1! " + l, f + "Bdp_EsoNoSts_Del() RC: 208! " + l,
        f + "Bsm_EsoDel() RC: 208! " + l, f + "Bdk_EsoDel() RC: 208! " + l}},
      {"E1", "A1", "NEU",
       {f + "Bdp_EsaStsEQ_Read(O) RC: -1! " + a, f + "Bdp_EsaStsEQ_Read(U) RC: -1! " + a,
        f + "Bdp_EsaStsEQ_Read(M) RC: -1! " + a, f + "Bdp_ZusatzortCur_Read() RC: -1! " + a,
        f + "Bdp_EsaNoSts_Del() RC: 208! " + a, f + "Bsm_EsaDel() RC: 208! " + a,
        f + "Bdk_EsaDel() RC: 208! " + a}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.eso) + "/" + c.esa + " " + c.mode);
    LogFile log;
    Loeschen(c.eso, c.esa, c.mode);
    EXPECT_EQ(log.Lines(), c.lines);
  }
}

DB_SUITE(RemovalTest);

}  // namespace
