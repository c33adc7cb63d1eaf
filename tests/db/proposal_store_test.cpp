// Correction proposals: the insert of the optimisation, the counts of open
// proposals per person and per slot, and the deletes by scope.
#include <string>

#include "store/plandetail.h"
#include "frame/runcache.h"
#include "store/proposal.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"

namespace {

// A proposal as the optimisation writes it: P1 from G1/E1/A1 480 (kind 1)
// to E1/A1 600 (kind 1) on 2027-03-01.
BdkSatz Vorschlag(const char* key = "OPTVS12345123451234512345") {
  BdkSatz b{};
  b.Key = key;
  b.Lfd = 1;
  b.Pnr = "P1";
  b.Bdt = "20270301";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Szv = 480;
  b.Szb = 960;
  b.Bsz = "F";
  b.Jhr = 2027;
  b.Mon = 3;
  b.Woc = 9;
  b.Jwc = 2027;
  b.Ttp = "WT";
  b.Tag = 1;
  b.Ztv = 450;
  b.Ztb = 990;
  b.Kst = "KST1";
  b.Fc1 = "   ";
  b.Fc2 = "K  ";
  b.Fc3 = "   ";
  b.Oso = "E1";
  b.Osa = "A1";
  b.Osv = 600;
  b.Osb = 1080;
  b.Osz = "S";
  b.Plg = "G1";
  b.Asw = 1;
  b.Sts = "U";
  b.Fnr = 1521;
  b.Sta = kBdkStaOffen;
  b.Dat = "20000101000000";  // never written: the server's time is
  b.Txt = "Vorschlag";
  b.Erf = kBdkErfOptimierung;
  b.Azt = 480;
  b.Id1 = 1;
  b.Id2 = 2;
  b.Id3 = 3;
  b.Id4 = 4;
  b.Id5 = 5;
  b.Id6 = 6;
  b.Id7 = 7;
  b.Id8 = 8;
  b.Akt = 480;
  b.Rnd = 42;
  b.Osw = 1;
  b.Zvo = "20270301";
  b.Zbi = "20270301";
  return b;
}

class ProposalStoreTest : public DbTest {
 protected:
  void Insert(const BdkSatz& b) { ASSERT_EQ(Bdk_Insert(&b), 0) << b.Key.c_str(); }
  int64_t Zeilen() { return SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk"); }
  std::string Keys() {
    std::string s;
    Statement st(Statement::AdHoc{}, "test", "SELECT BdkKey FROM {S}.Kvs735Bdk ORDER BY BdkKey");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    struct K { Text<32> key; };
    for (K k{}; Cursor_Read(c, &k, [](Row& r, K& x) { r.text(x.key); }) == 0; k = K{}) {
      s += std::string(k.key.c_str()) + " ";
    }
    Cursor_Close(c);
    return s;
  }
};

DB_TEST(ProposalStoreTest, InsertWritesEveryColumn) {
  const BdkSatz b = Vorschlag();
  Insert(b);
  EXPECT_EQ(Bdk_Insert(&b), 2627);
  EXPECT_EQ(SqlText("SELECT BdkKey FROM {S}.Kvs735Bdk"), "OPTVS12345123451234512345");
  EXPECT_EQ(SqlText("SELECT {DT:BdkBdt} FROM {S}.Kvs735Bdk"), "20270301");
  // The server's time of insertion, not the record's.
  EXPECT_GT(SqlText("SELECT {TS:BdkDat} FROM {S}.Kvs735Bdk"), "2020-01-01 00:00:00");
  EXPECT_EQ(SqlText("SELECT BdkZvo FROM {S}.Kvs735Bdk"), "20270301");
  EXPECT_EQ(SqlText("SELECT BdkZbi FROM {S}.Kvs735Bdk"), "20270301");
  EXPECT_EQ(SqlText("SELECT BdkFc2 FROM {S}.Kvs735Bdk"), "K  ");
  EXPECT_EQ(SqlText("SELECT BdkFc1 FROM {S}.Kvs735Bdk"), "   ");
  const char* texts[][2] = {
      {"BdkPnr", "P1"},  {"BdkEso", "E1"},  {"BdkEsa", "A1"},  {"BdkBsz", "F"},
      {"BdkTtp", "WT"},  {"BdkKst", "KST1"}, {"BdkOso", "E1"}, {"BdkOsa", "A1"},
      {"BdkOsz", "S"},   {"BdkPlg", "G1"},  {"BdkSts", "U"},   {"BdkTxt", "Vorschlag"},
      {"BdkErf", "OPTIMIERUNG"},
  };
  for (const auto& t : texts) {
    EXPECT_EQ(SqlText(std::string("SELECT ") + t[0] + " FROM {S}.Kvs735Bdk"), t[1]) << t[0];
  }
  struct Zahl { const char* col; int64_t v; } zahlen[] = {
      {"BdkLfd", 1},   {"BdkSzv", 480},  {"BdkSzb", 960},  {"BdkJhr", 2027}, {"BdkMon", 3},
      {"BdkWoc", 9},   {"BdkJwc", 2027}, {"BdkTag", 1},    {"BdkZtv", 450},  {"BdkZtb", 990},
      {"BdkOsv", 600}, {"BdkOsb", 1080}, {"BdkAsw", 1},    {"BdkFnr", 1521}, {"BdkSta", 9},
      {"BdkAzt", 480}, {"BdkId1", 1},    {"BdkId2", 2},    {"BdkId3", 3},    {"BdkId4", 4},
      {"BdkId5", 5},   {"BdkId6", 6},    {"BdkId7", 7},    {"BdkId8", 8},    {"BdkAkt", 480},
      {"BdkRnd", 42},  {"BdkOsw", 1},
  };
  for (const Zahl& z : zahlen) {
    EXPECT_EQ(SqlInt(std::string("SELECT ") + z.col + " FROM {S}.Kvs735Bdk"), z.v) << z.col;
  }
}

DB_TEST(ProposalStoreTest, OpenProposalsOfAPersonAwayFromItsSlot) {
  struct R { const char* key; const char* pnr; const char* day; const char* eso; const char* esa;
             int32_t szv; int32_t asw; int32_t sta; const char* erf; } rows[] = {
      {"K1", "P1", "20270301", "E1", "A1", 480, 1, 9, "OPTIMIERUNG"},
      {"K2", "P1", "20270301", "E1", "A1", 480, 2, 9, "OPTIMIERUNG"},  // another kind counts
      {"K3", "P1", "20270301", "E1", "A1", 480, 1, 9, "PLANER"},       // any creator
      {"K4", "P1", "20270301", "E1", "A1", 480, 1, 1, "OPTIMIERUNG"},  // not open
      {"K5", "P1", "20270301", "E1", "A1", 480, 1, 0, "PLANER"},
      {"K6", "P2", "20270301", "E1", "A1", 480, 1, 9, "OPTIMIERUNG"},
      {"K7", "P1", "20270302", "E1", "A1", 480, 1, 9, "OPTIMIERUNG"},
      {"K8", "P1", "20270301", "E2", "A1", 480, 1, 9, "OPTIMIERUNG"},
      {"K9", "P1", "20270301", "E1", "A2", 480, 1, 9, "OPTIMIERUNG"},
      {"KA", "P1", "20270301", "E1", "A1", 600, 1, 9, "OPTIMIERUNG"},
  };
  for (const R& r : rows) {
    BdkSatz b = Vorschlag(r.key);
    b.Pnr = r.pnr;
    b.Bdt = r.day;
    b.Eso = r.eso;
    b.Esa = r.esa;
    b.Szv = r.szv;
    b.Asw = r.asw;
    b.Sta = r.sta;
    b.Erf = r.erf;
    Insert(b);
  }
  BdpSatz row{};
  row.Pnr = "P1";
  row.Bdt = "20270301";
  row.Eso = "E1";
  row.Esa = "A1";
  row.Szv = 480;
  row.Asw = 1;
  int32_t n = -1;
  ASSERT_EQ(Bdk_isPnrVerplant(&row, &n), 0);
  EXPECT_EQ(n, 3);
  row.Szv = 720;
  n = -1;
  ASSERT_EQ(Bdk_isPnrVerplant(&row, &n), 0);
  EXPECT_EQ(n, 0);
}

DB_TEST(ProposalStoreTest, OpenOptimisationProposalsOfASlot) {
  struct R { const char* key; const char* plg; const char* from_eso; int32_t szv; int32_t asw;
             const char* to_eso; int32_t osv; int32_t osw; int32_t sta; const char* erf; } rows[] = {
      // Away from E1/A1 480 kind 1.
      {"W1", "G1", "E1", 480, 1, "E2", 600, 1, 9, "OPTIMIERUNG"},
      {"W2", "G9", "E1", 480, 1, "E3", 600, 1, 9, "OPTIMIERUNG"},  // any plan group
      {"W3", "G1", "E1", 480, 1, "E2", 600, 1, 9, "PLANER"},       // not of the optimisation
      {"W4", "G1", "E1", 480, 2, "E2", 600, 1, 9, "OPTIMIERUNG"},  // another kind
      {"W5", "G1", "E1", 480, 1, "E2", 600, 1, 1, "OPTIMIERUNG"},  // not open
      // Into E1/A1 480 kind 1.
      {"H1", "G1", "E2", 600, 1, "E1", 480, 1, 9, "OPTIMIERUNG"},
      {"H2", "G1", "E2", 600, 1, "E1", 480, 1, 9, "PLANER"},       // any creator
      {"H3", "G1", "E2", 600, 1, "E1", 480, 2, 9, "OPTIMIERUNG"},  // into another kind
      {"H4", "G1", "E2", 600, 1, "E1", 480, 1, 0, "OPTIMIERUNG"},
      {"H5", "G1", "E2", 600, 1, "E1", 540, 1, 9, "OPTIMIERUNG"},
  };
  for (const R& r : rows) {
    BdkSatz b = Vorschlag(r.key);
    b.Plg = r.plg;
    b.Eso = r.from_eso;
    b.Szv = r.szv;
    b.Asw = r.asw;
    b.Oso = r.to_eso;
    b.Osv = r.osv;
    b.Osw = r.osw;
    b.Sta = r.sta;
    b.Erf = r.erf;
    Insert(b);
  }
  BsmSatz m{};
  m.Plg = "G1";
  m.Eso = "E1";
  m.Esa = "A1";
  m.Bdt = "20270301";
  m.Szv = 480;
  m.Asw = 1;
  int32_t weg = -1, hin = -1;
  ASSERT_EQ(Bdk_SlotCounts_Read(&m, &weg, &hin), 0);
  EXPECT_EQ(weg, 2);
  EXPECT_EQ(hin, 2);
  m.Bdt = "20270302";
  ASSERT_EQ(Bdk_SlotCounts_Read(&m, &weg, &hin), 0);
  EXPECT_EQ(weg, 0);
  EXPECT_EQ(hin, 0);

  // A failed count leaves both outputs.
  Sql("DROP TABLE {S}.Kvs735Bdk");
  weg = 5;
  hin = 6;
  EXPECT_NE(Bdk_SlotCounts_Read(&m, &weg, &hin), 0);
  EXPECT_EQ(weg, 5);
  EXPECT_EQ(hin, 6);
}

DB_TEST(ProposalStoreTest, DeletesBySideOfTheScope) {
  struct R { const char* key; const char* plg; const char* day; const char* eso; const char* esa;
             const char* oso; const char* osa; } rows[] = {
      {"A", "G1", "20270301", "E1", "A1", "E1", "A2"},  // from E1/A1
      {"B", "G1", "20270302", "E2", "A1", "E1", "A1"},  // into E1/A1
      {"C", "G1", "20270303", "E1", "A2", "E2", "A1"},  // from E1, not from A1
      {"D", "G1", "20270303", "E2", "A2", "E1", "A2"},  // into E1, not into A1
      {"E", "G1", "20270303", "E2", "A1", "E3", "A1"},  // elsewhere
      {"F", "G1", "20270228", "E1", "A1", "E1", "A1"},  // before the period
      {"G", "G2", "20270301", "E1", "A1", "E1", "A1"},  // another plan group
      {"H", "G1", "20270301", "E1", "A2", "E2", "A1"},  // A2 and E1 on different sides
  };
  for (const R& r : rows) {
    BdkSatz b = Vorschlag(r.key);
    b.Plg = r.plg;
    b.Bdt = r.day;
    b.Eso = r.eso;
    b.Esa = r.esa;
    b.Oso = r.oso;
    b.Osa = r.osa;
    Insert(b);
  }
  EXPECT_EQ(Bdk_EsaDel("G1", "E3", "A2", "20270301", "20270303"), 100);
  EXPECT_EQ(Bdk_EsoDel("G1", "E4", "20270301", "20270303"), 100);
  EXPECT_EQ(Bdk_PlgDel("G1", "20270304", "20270310"), 100);
  EXPECT_EQ(Zeilen(), 8);

  EXPECT_EQ(Bdk_EsaDel("G1", "E1", "A1", "20270301", "20270303"), 0);
  EXPECT_EQ(Keys(), "C D E F G H ");
  EXPECT_EQ(Bdk_EsoDel("G1", "E1", "20270301", "20270303"), 0);
  EXPECT_EQ(Keys(), "E F G ");
  EXPECT_EQ(Bdk_PlgDel("G1", "20270228", "20270303"), 0);
  EXPECT_EQ(Keys(), "G ");
}

// While the caches are in use, a day that began without open proposals
// answers its counts from the proposals written on it.  They are the
// server's counts however the keys are spelled in the plan and summary
// rows: where texts compare as on SQL Server, a summary row spelled "e1"
// or "E1 " counts the proposals that leave "E1".
DB_TEST(ProposalStoreTest, CountsOfADayAreTheServersHoweverKeysAreSpelled) {
  struct Fall {
    const char* eso;  // the summary row's location
    const char* pnr;  // the plan row's person
  } faelle[] = {{"E1", "P1"}, {"e1", "P1"}, {"E1 ", "P1"}, {"E1", "p1"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.eso) + "/" + f.pnr);
    Sql("DELETE FROM {S}.Kvs735Bdk");
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs725Bsm");
    Sql(std::string("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpPlg, BdpSzv,"
                    " BdpAsw, BdpAkt) VALUES ('") + f.pnr + "', '2027-03-01', 'E1', 'A1', 'G1', 480, 1, 480)");
    Sql(std::string("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmPlg, BsmAsw)"
                    " VALUES ('2027-03-01', '") + f.eso + "', 'A1', 600, 'G1', 1)");
    BsmSatz rec{};
    rec.Plg = "G1";
    rec.Eso = f.eso;
    rec.Esa = "A1";
    rec.Bdt = "20270301";
    BdpSatz row{};
    row.Pnr = f.pnr;
    row.Eso = "E1";
    row.Esa = "A1";
    row.Bdt = "20270301";
    row.Szv = 480;
    // The counts as the server gives them, and as the day answers them.
    int32_t weg[2] = {-1, -1}, hin[2] = {-1, -1}, person[2] = {-1, -1};
    for (int mit = 0; mit < 2; ++mit) {
      Sql("DELETE FROM {S}.Kvs735Bdk");
      if (mit) RunCache_Beginnen();
      Bdk_TagBeginnen("20270301");
      // Its person and location as the plan row spells them, its target
      // as the summary row does.
      BdkSatz b = Vorschlag();
      b.Pnr = f.pnr;
      b.Oso = f.eso;
      Insert(b);
      rec.Szv = 480;
      rec.Asw = 1;
      EXPECT_EQ(Bdk_SlotCounts_Read(&rec, &weg[mit], &hin[mit]), 0);
      rec.Szv = 600;
      int32_t weg600 = -1;
      EXPECT_EQ(Bdk_SlotCounts_Read(&rec, &weg600, &hin[mit]), 0);
      EXPECT_EQ(Bdk_isPnrVerplant(&row, &person[mit]), 0);
      Bdk_TagBeenden();
      if (mit) RunCache_Beenden();
    }
    EXPECT_EQ(weg[1], weg[0]);
    EXPECT_EQ(hin[1], hin[0]);
    EXPECT_EQ(person[1], person[0]);
    EXPECT_EQ(person[0], 1);
    // The summary row finds the proposal where the server takes its
    // location as the proposal's.
    EXPECT_EQ(weg[0], ComparesLikeSqlServer() || f.eso == std::string("E1") ? 1 : 0);
  }
}

// A day that began without open proposals asks the server about its keys'
// spellings once, at its first open proposal, and answers its counts from
// the proposals written on it; a day without any costs its count alone.
DB_TEST(ProposalStoreTest, ADayAsksAboutSpellingsAtItsFirstOpenProposal) {
  auto ausfuehrungen = [](const char* name) {
    uint64_t n = 0;
    for (const Statement* st : Statement_Alle()) {
      if (std::string(st->name) == name) n += st->executions;
    }
    return n;
  };
  BdpSatz row{};
  row.Pnr = "P1";
  row.Eso = "E1";
  row.Esa = "A1";
  row.Bdt = "20270301";
  row.Szv = 480;
  RunCache_Beginnen();
  const uint64_t gefragt = ausfuehrungen("Bdk_TagSchreibweisen");
  const uint64_t gezaehlt = ausfuehrungen("Bdk_isPnrVerplant");
  Bdk_TagBeginnen("20270301");
  int32_t n = -1;
  EXPECT_EQ(Bdk_isPnrVerplant(&row, &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(ausfuehrungen("Bdk_TagSchreibweisen"), gefragt);
  Insert(Vorschlag("OPTVS1"));
  Insert(Vorschlag("OPTVS2"));
  EXPECT_EQ(Bdk_isPnrVerplant(&row, &n), 0);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ausfuehrungen("Bdk_TagSchreibweisen"), gefragt + 1);
  EXPECT_EQ(ausfuehrungen("Bdk_isPnrVerplant"), gezaehlt);
  Bdk_TagBeenden();
  RunCache_Beenden();
}

DB_SUITE(ProposalStoreTest);

}  // namespace
