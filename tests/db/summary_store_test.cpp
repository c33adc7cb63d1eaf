// Occupancy summary rows: insert, key read and update of the full row, the
// period deletes, the aggregate of the mean values, the cursors of the
// optimisation, and the fallback to the table without BsmOva and BsmOve.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "store/summary.h"
#include "tests/db/db_fixture.h"

namespace {

// A row as plan creation writes it: slot G1/E1/A1 480..960 of kind 1.
BsmSatz Zeile(const char* day = "20270301", int32_t szv = 480, const char* eso = "E1",
              const char* esa = "A1", int32_t asw = 1) {
  BsmSatz m{};
  m.Bdt = day;
  m.Eso = eso;
  m.Esa = esa;
  m.Szv = szv;
  m.Szb = szv + 480;
  m.Bsz = "F";
  m.Jhr = 2027;
  m.Mon = 3;
  m.Woc = 9;
  m.Jwc = 2027;
  m.Tag = 1;
  m.Ttp = "WT";
  m.Sol = 4;
  m.Min = 2;
  m.Max = 6;
  m.Ist = 3;
  m.Plg = "G1";
  m.Htg = 1;
  m.Htv = 2;
  m.Htn = 3;
  m.Kng = 0;
  m.Fkt = -20;
  m.Asw = asw;
  m.Sta = 1;
  m.Erf = "Korvant";
  m.Id1 = 1;
  m.Id2 = 2;
  m.Id3 = 3;
  m.Id4 = 4;
  m.Id5 = 5;
  m.Id6 = 6;
  m.Id7 = 7;
  m.Id8 = 8;
  m.Kor = 1;
  m.Kos = 123.4567891;
  m.Ko2 = 0.5;
  m.Ova = 2;
  m.Ove = 3;
  return m;
}

// Every field of the row as one text, for whole-row comparisons.
std::string Felder(const BsmSatz& m) {
  std::string s;
  auto t = [&](const char* v) { s += '['; s += v; s += ']'; };
  auto n = [&](int32_t v) { s += std::to_string(v) + ','; };
  t(m.Bdt.c_str()); t(m.Eso.c_str()); t(m.Esa.c_str()); n(m.Szv); n(m.Szb); t(m.Bsz.c_str());
  n(m.Jhr); n(m.Mon); n(m.Woc); n(m.Jwc); n(m.Tag); t(m.Ttp.c_str());
  n(m.Sol); n(m.Min); n(m.Max); n(m.Ist); t(m.Plg.c_str());
  for (int32_t v : {m.Htg, m.Htv, m.Htn, m.Kng, m.Fkt, m.Asw, m.Sta}) n(v);
  t(m.Dat.c_str()); t(m.Erf.c_str());
  for (int32_t v : {m.Id1, m.Id2, m.Id3, m.Id4, m.Id5, m.Id6, m.Id7, m.Id8, m.Kor}) n(v);
  s += std::to_string(m.Kos) + ',' + std::to_string(m.Ko2) + ',';
  n(m.Ova); n(m.Ove);
  return s;
}

bool Ziffern(const Text<14>& t) {
  if (t.size() != 14) return false;
  for (char c : t.view()) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// The key of a row, as a key read or update takes it.
BsmSatz Schluessel(const BsmSatz& m) {
  BsmSatz k{};
  k.Plg = m.Plg;
  k.Eso = m.Eso;
  k.Esa = m.Esa;
  k.Bdt = m.Bdt;
  k.Szv = m.Szv;
  k.Asw = m.Asw;
  return k;
}

class SummaryStoreTest : public DbTest {
 protected:
  void Insert(const BsmSatz& m) {
    ASSERT_EQ(Bsm_Insert(&m), 0) << m.Bdt.c_str() << " " << m.Eso.c_str() << "/" << m.Esa.c_str()
                                 << " " << m.Szv << " " << m.Asw;
  }

  // A row with the given factor; the rest as Zeile.
  void MitFaktor(const char* day, const char* eso, const char* esa, int32_t szv, int32_t asw,
                 int32_t fkt, const char* plg = "G1") {
    BsmSatz m = Zeile(day, szv, eso, esa, asw);
    m.Plg = plg;
    m.Fkt = fkt;
    Insert(m);
  }

  // "day eso/esa szv:asw" of every row a cursor delivers, then its end.
  template <class Read>
  std::vector<std::string> Alle(Read read) {
    std::vector<std::string> got;
    BsmSatz m{};
    int32_t rc;
    while ((rc = read(&m)) == 0) {
      got.push_back(std::string(m.Bdt.c_str()) + " " + m.Eso.c_str() + "/" + m.Esa.c_str() + " " +
                    std::to_string(m.Szv) + ":" + std::to_string(m.Asw));
      m = BsmSatz{};
    }
    EXPECT_EQ(rc, 100);
    return got;
  }

  int64_t Zeilen() { return SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm"); }
};

DB_TEST(SummaryStoreTest, InsertedRowReadsBackWhole) {
  const BsmSatz row = Zeile();
  Insert(row);
  EXPECT_TRUE(g_BsmNeueSpalten.available());

  BsmSatz m = Schluessel(row);
  ASSERT_EQ(Bsm_PKeyRead(&m), 0);
  EXPECT_TRUE(Ziffern(m.Dat)) << m.Dat.c_str();
  EXPECT_GT(std::string(m.Dat.c_str()), "20200101000000");  // the server's time
  EXPECT_EQ(m.Kos, 123.456789);  // six decimals
  BsmSatz expect = row;
  expect.Dat = m.Dat;
  expect.Kos = 123.456789;
  EXPECT_EQ(Felder(m), Felder(expect));
  EXPECT_EQ(SqlInt("SELECT BsmOva FROM {S}.Kvs725Bsm"), 2);
  EXPECT_EQ(SqlInt("SELECT BsmOve FROM {S}.Kvs725Bsm"), 3);
}

DB_TEST(SummaryStoreTest, KeyReadOfAMissingRowLeavesTheRecord) {
  Insert(Zeile());
  struct Case { const char* what; void (*change)(BsmSatz&); } cases[] = {
      {"plan group", [](BsmSatz& k) { k.Plg = "G2"; }},
      {"location", [](BsmSatz& k) { k.Eso = "E2"; }},
      {"position", [](BsmSatz& k) { k.Esa = "A2"; }},
      {"day", [](BsmSatz& k) { k.Bdt = "20270302"; }},
      {"slot start", [](BsmSatz& k) { k.Szv = 481; }},
      {"kind", [](BsmSatz& k) { k.Asw = 2; }},
  };
  for (const Case& c : cases) {
    BsmSatz k = Schluessel(Zeile());
    c.change(k);
    k.Ist = 77;
    k.Erf = "caller";
    EXPECT_EQ(Bsm_PKeyRead(&k), 100) << c.what;
    EXPECT_EQ(k.Ist, 77) << c.what;
    EXPECT_EQ(k.Erf, "caller") << c.what;
  }
}

DB_TEST(SummaryStoreTest, LeapDayRoundTrips) {
  const BsmSatz row = Zeile("20240229");
  Insert(row);
  EXPECT_EQ(SqlText("SELECT {DT:BsmBdt} FROM {S}.Kvs725Bsm"), "20240229");
  BsmSatz m = Schluessel(row);
  ASSERT_EQ(Bsm_PKeyRead(&m), 0);
  EXPECT_EQ(m.Bdt, "20240229");
  ASSERT_EQ(Bsm_PlgVonBis_Open("G1", "20240229", "20240229"), 0);
  EXPECT_EQ(Alle(Bsm_PlgVonBis_Read), (std::vector<std::string>{"20240229 E1/A1 480:1"}));
  Bsm_PlgVonBis_Close();
}

DB_TEST(SummaryStoreTest, DuplicateInsertMakesNoSecondAttempt) {
  Insert(Zeile());
  BsmSatz again = Zeile();
  again.Ist = 9;
  EXPECT_EQ(Bsm_Insert(&again), 2627);
  EXPECT_TRUE(g_BsmNeueSpalten.available());
  EXPECT_EQ(Zeilen(), 1);
  EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm"), 3);
}

DB_TEST(SummaryStoreTest, KeyUpdateRewritesAllButTheIdentity) {
  Insert(Zeile());
  Sql("UPDATE {S}.Kvs725Bsm SET BsmDat = '2020-01-01 00:00:00'");
  BsmSatz b = Zeile();
  b.Bsz = "S";
  b.Szb = 1000;
  b.Ttp = "SA";
  b.Sol = 5;
  b.Ist = 6;
  b.Fkt = 25;
  b.Sta = 2;
  b.Erf = "OPT";
  b.Id8 = 0;
  b.Kor = 4;
  b.Kos = 1.0000004;
  b.Ko2 = 2.25;
  b.Ova = 7;
  b.Ove = 8;
  ASSERT_EQ(Bsm_PKeyUpd(&b), 0);

  BsmSatz r = Schluessel(b);
  ASSERT_EQ(Bsm_PKeyRead(&r), 0);
  EXPECT_GT(std::string(r.Dat.c_str()), "20200101000000");  // the server's time
  BsmSatz expect = b;
  expect.Dat = r.Dat;
  expect.Kos = 1.0;
  EXPECT_EQ(Felder(r), Felder(expect));

  // A key without a row: 100 and nothing inserted.
  for (const char* day : {"20270302", "20270228"}) {
    BsmSatz other = Zeile(day);
    EXPECT_EQ(Bsm_PKeyUpd(&other), 100) << day;
  }
  BsmSatz kind2 = Zeile();
  kind2.Asw = 2;
  EXPECT_EQ(Bsm_PKeyUpd(&kind2), 100);
  EXPECT_EQ(Zeilen(), 1);
}

DB_TEST(SummaryStoreTest, DeletesOfAPeriodByScope) {
  struct R { const char* plg; const char* day; const char* eso; const char* esa; } rows[] = {
      {"G1", "20270228", "E1", "A1"}, {"G1", "20270301", "E1", "A1"}, {"G1", "20270303", "E1", "A2"},
      {"G1", "20270305", "E2", "A1"}, {"G1", "20270306", "E1", "A1"}, {"G2", "20270302", "E1", "A1"},
  };
  for (const R& r : rows) {
    BsmSatz m = Zeile(r.day, 480, r.eso, r.esa);
    m.Plg = r.plg;
    Insert(m);
  }
  // A period without rows of the scope deletes nothing.
  EXPECT_EQ(Bsm_PlgDel("G1", "20270307", "20270310"), 100);
  EXPECT_EQ(Bsm_EsoDel("G1", "E3", "20270301", "20270305"), 100);
  EXPECT_EQ(Bsm_EsaDel("G1", "E2", "A2", "20270301", "20270305"), 100);
  EXPECT_EQ(Zeilen(), 6);

  // Both ends count.
  EXPECT_EQ(Bsm_EsaDel("G1", "E1", "A1", "20270301", "20270306"), 0);
  EXPECT_EQ(Zeilen(), 4);
  EXPECT_EQ(Bsm_EsoDel("G1", "E1", "20270228", "20270303"), 0);
  EXPECT_EQ(Zeilen(), 2);
  EXPECT_EQ(Bsm_PlgDel("G1", "20270301", "20270305"), 0);
  EXPECT_EQ(Zeilen(), 1);
  EXPECT_EQ(SqlText("SELECT BsmPlg FROM {S}.Kvs725Bsm"), "G2");
}

DB_TEST(SummaryStoreTest, SumsOfTheMeanValueWindow) {
  struct R { const char* day; int32_t szv; int32_t asw; const char* ttp; bool sol; } rows[] = {
      {"20270301", 480, 1, "WT", true},   {"20270302", 480, 1, "WT", false},  // NULL target
      {"20270303", 480, 1, "WT", true},   {"20270305", 480, 1, "WT", true},   // after the window
      {"20270304", 480, 1, "SA", true},   {"20270302", 600, 1, "WT", true},
      {"20270302", 480, 2, "WT", true},   {"20270228", 480, 1, "WT", true},   // before it
  };
  for (const R& r : rows) {
    BsmSatz m = Zeile(r.day, r.szv, "E1", "A1", r.asw);
    m.Ttp = r.ttp;
    Insert(m);
  }
  Sql("UPDATE {S}.Kvs725Bsm SET BsmSol = NULL, BsmHtn = NULL WHERE BsmBdt = '2027-03-02'"
      " AND BsmSzv = 480 AND BsmAsw = 1 AND BsmTtp = 'WT'");

  BsmSatz m{};
  m.Plg = "G1";
  m.Eso = "E1";
  m.Esa = "A1";
  m.Bdt = "20270301";
  m.Szv = 480;
  m.Asw = 1;
  m.Ttp = "WT";
  int32_t n = -1;
  ASSERT_EQ(Bsm_SumVonBis_Read(&m, "20270304", &n), 0);
  EXPECT_EQ(n, 2);        // rows with a target
  EXPECT_EQ(m.Sol, 8);    // 4 + 4
  EXPECT_EQ(m.Ist, 9);    // every row of the window
  EXPECT_EQ(m.Htg, 3);
  EXPECT_EQ(m.Htv, 6);
  EXPECT_EQ(m.Htn, 6);    // the NULL counts as 0

  // No row in the window: the count is 0 and the fields stay.
  BsmSatz leer = m;
  leer.Bdt = "20270310";
  n = -1;
  ASSERT_EQ(Bsm_SumVonBis_Read(&leer, "20270320", &n), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Felder(leer), [&] { BsmSatz x = m; x.Bdt = "20270310"; return Felder(x); }());
}

DB_TEST(SummaryStoreTest, PeriodCursorsBySelectionAndOrder) {
  struct R { const char* plg; const char* day; const char* eso; const char* esa; int32_t szv;
             int32_t asw; } rows[] = {
      {"G1", "20270302", "E2", "A1", 480, 1}, {"G1", "20270301", "E1", "A2", 480, 1},
      {"G1", "20270301", "E1", "A1", 600, 1}, {"G1", "20270301", "E1", "A1", 480, 2},
      {"G1", "20270301", "E1", "A1", 480, 1}, {"G1", "20270303", "E1", "A1", 480, 1},
      {"G1", "20270228", "E1", "A1", 480, 1}, {"G1", "20270304", "E1", "A1", 480, 1},
      {"G2", "20270302", "E1", "A1", 480, 1},
  };
  for (const R& r : rows) {
    BsmSatz m = Zeile(r.day, r.szv, r.eso, r.esa, r.asw);
    m.Plg = r.plg;
    Insert(m);
  }
  ASSERT_EQ(Bsm_PlgVonBis_Open("G1", "20270301", "20270303"), 0);
  EXPECT_EQ(Alle(Bsm_PlgVonBis_Read),
            (std::vector<std::string>{"20270301 E1/A1 480:1", "20270301 E1/A1 480:2",
                                      "20270301 E1/A1 600:1", "20270301 E1/A2 480:1",
                                      "20270302 E2/A1 480:1", "20270303 E1/A1 480:1"}));
  Bsm_PlgVonBis_Close();
  ASSERT_EQ(Bsm_EsoVonBis_Open("G1", "E1", "20270301", "20270303"), 0);
  EXPECT_EQ(Alle(Bsm_EsoVonBis_Read),
            (std::vector<std::string>{"20270301 E1/A1 480:1", "20270301 E1/A1 480:2",
                                      "20270301 E1/A1 600:1", "20270301 E1/A2 480:1",
                                      "20270303 E1/A1 480:1"}));
  Bsm_EsoVonBis_Close();
  ASSERT_EQ(Bsm_EsaVonBis_Open("G1", "E1", "A2", "20270228", "20270304"), 0);
  EXPECT_EQ(Alle(Bsm_EsaVonBis_Read), (std::vector<std::string>{"20270301 E1/A2 480:1"}));
  Bsm_EsaVonBis_Close();

  // The row comes whole, and a read after the close finds no cursor.
  ASSERT_EQ(Bsm_EsaVonBis_Open("G1", "E1", "A2", "20270301", "20270301"), 0);
  BsmSatz m{};
  ASSERT_EQ(Bsm_EsaVonBis_Read(&m), 0);
  BsmSatz expect = Zeile("20270301", 480, "E1", "A2");
  expect.Dat = m.Dat;
  expect.Kos = 123.456789;
  EXPECT_EQ(Felder(m), Felder(expect));
  Bsm_EsaVonBis_Close();
  for (auto read : {Bsm_PlgVonBis_Read, Bsm_EsoVonBis_Read, Bsm_EsaVonBis_Read}) {
    BsmSatz x{};
    EXPECT_EQ(read(&x), -1);
  }
}

// The period cursors read their rows a thousand at a time: a period of more
// rows gives them all, in order and each once, also where a piece ends on
// the last row.
DB_TEST(SummaryStoreTest, PeriodCursorsGiveAPeriodOfManyRowsWhole) {
  std::vector<std::string> alle, ort, stelle;
  auto zeile = [&](const char* day, int32_t szv, const char* eso, const char* esa, int32_t asw) {
    Insert(Zeile(day, szv, eso, esa, asw));
    const std::string z = std::string(day) + " " + eso + "/" + esa + " " + std::to_string(szv) +
                          ":" + std::to_string(asw);
    if (std::string(day) == "20270303") return;
    alle.push_back(z);
    if (std::string(eso) == "E1") ort.push_back(z);
    if (std::string(eso) == "E1" && std::string(esa) == "A1") stelle.push_back(z);
  };
  // 1,000 rows of E1/A1 over two days, and rows of other positions,
  // locations and days between them.
  for (const char* day : {"20270301", "20270302"}) {
    for (int32_t szv = 100; szv < 225; ++szv) {
      for (int32_t asw : {1, 2}) zeile(day, szv, "E1", "A1", asw);
    }
    zeile(day, 100, "E1", "A2", 1);
    zeile(day, 100, "E2", "A1", 1);
    for (int32_t szv = 225; szv < 350; ++szv) {
      for (int32_t asw : {1, 2}) zeile(day, szv, "E1", "A1", asw);
    }
  }
  zeile("20270303", 100, "E1", "A1", 1);
  std::sort(alle.begin(), alle.end());
  std::sort(ort.begin(), ort.end());
  std::sort(stelle.begin(), stelle.end());
  ASSERT_EQ(stelle.size(), 1000u);

  ASSERT_EQ(Bsm_PlgVonBis_Open("G1", "20270301", "20270302"), 0);
  EXPECT_EQ(Alle(Bsm_PlgVonBis_Read), alle);
  Bsm_PlgVonBis_Close();
  ASSERT_EQ(Bsm_EsoVonBis_Open("G1", "E1", "20270301", "20270302"), 0);
  EXPECT_EQ(Alle(Bsm_EsoVonBis_Read), ort);
  Bsm_EsoVonBis_Close();
  ASSERT_EQ(Bsm_EsaVonBis_Open("G1", "E1", "A1", "20270301", "20270302"), 0);
  EXPECT_EQ(Alle(Bsm_EsaVonBis_Read), stelle);
  Bsm_EsaVonBis_Close();
}

DB_TEST(SummaryStoreTest, UnderOccupiedRowsOfADayMostUnderOccupiedFirst) {
  MitFaktor("20270301", "E1", "A1", 480, 1, -20);
  MitFaktor("20270301", "E1", "A1", 600, 2, -133);
  MitFaktor("20270301", "E2", "A1", 480, 1, -20);   // ties follow the key
  MitFaktor("20270301", "E1", "A2", 480, 1, -20);
  MitFaktor("20270301", "E1", "A1", 720, 1, 0);     // at target
  MitFaktor("20270301", "E1", "A1", 840, 1, 40);
  MitFaktor("20270302", "E1", "A1", 480, 1, -50);   // another day
  MitFaktor("20270301", "E1", "A1", 480, 1, -90, "G2");

  ASSERT_EQ(Bsm_PlgUntC_Open("G1", "20270301"), 0);
  EXPECT_EQ(Alle(Bsm_PlgUntC_Read),
            (std::vector<std::string>{"20270301 E1/A1 600:2", "20270301 E1/A1 480:1",
                                      "20270301 E1/A2 480:1", "20270301 E2/A1 480:1"}));
  Bsm_PlgUntC_Close();
  ASSERT_EQ(Bsm_EsoUntC_Open("G1", "E1", "20270301"), 0);
  EXPECT_EQ(Alle(Bsm_EsoUntC_Read),
            (std::vector<std::string>{"20270301 E1/A1 600:2", "20270301 E1/A1 480:1",
                                      "20270301 E1/A2 480:1"}));
  Bsm_EsoUntC_Close();
  ASSERT_EQ(Bsm_EsaUntC_Open("G1", "E1", "A1", "20270301"), 0);
  EXPECT_EQ(Alle(Bsm_EsaUntC_Read),
            (std::vector<std::string>{"20270301 E1/A1 600:2", "20270301 E1/A1 480:1"}));
  Bsm_EsaUntC_Close();
}

DB_TEST(SummaryStoreTest, OverOccupiedRowsOfTheKindAndDayMostOverOccupiedFirst) {
  MitFaktor("20270301", "E1", "A1", 480, 1, -100);   // the under-occupied row
  MitFaktor("20270301", "E1", "A1", 600, 1, 30);
  MitFaktor("20270301", "E1", "A1", 720, 1, 150);
  MitFaktor("20270301", "E1", "A1", 840, 2, 200);    // another kind
  MitFaktor("20270301", "E1", "A1", 960, 1, 0);      // at target
  MitFaktor("20270301", "E1", "A2", 480, 1, 30);     // ties follow the key
  MitFaktor("20270301", "E2", "A1", 480, 1, 101);
  MitFaktor("20270302", "E1", "A1", 600, 1, 99);     // another day
  MitFaktor("20270301", "E1", "A1", 600, 1, 300, "G2");

  const BsmSatz u = Zeile("20270301", 480, "E1", "A1", 1);
  ASSERT_EQ(Bsm_EsaUebC_Open(&u), 0);
  EXPECT_EQ(Alle(Bsm_EsaUebC_Read),
            (std::vector<std::string>{"20270301 E1/A1 720:1", "20270301 E1/A1 600:1"}));
  Bsm_EsaUebC_Close();
  ASSERT_EQ(Bsm_EsoUebC_Open(&u), 0);
  EXPECT_EQ(Alle(Bsm_EsoUebC_Read),
            (std::vector<std::string>{"20270301 E1/A1 720:1", "20270301 E1/A1 600:1",
                                      "20270301 E1/A2 480:1"}));
  Bsm_EsoUebC_Close();
  ASSERT_EQ(Bsm_PlgUebC_Open(&u), 0);
  EXPECT_EQ(Alle(Bsm_PlgUebC_Read),
            (std::vector<std::string>{"20270301 E1/A1 720:1", "20270301 E2/A1 480:1",
                                      "20270301 E1/A1 600:1", "20270301 E1/A2 480:1"}));
  Bsm_PlgUebC_Close();
}

// The optimisation nests an under-occupied and an over-occupied cursor and
// updates rows while both are open.
DB_TEST(SummaryStoreTest, NestedCursorsWithUpdatesInBetween) {
  MitFaktor("20270301", "E1", "A1", 480, 1, -100);
  MitFaktor("20270301", "E1", "A1", 540, 1, -50);
  MitFaktor("20270301", "E1", "A1", 600, 1, 30);
  ASSERT_EQ(Bsm_EsaUntC_Open("G1", "E1", "A1", "20270301"), 0);
  std::string seen;
  BsmSatz u{};
  while (Bsm_EsaUntC_Read(&u) == 0) {
    ASSERT_EQ(Bsm_EsaUebC_Open(&u), 0);
    BsmSatz o{};
    while (Bsm_EsaUebC_Read(&o) == 0) {
      seen += std::to_string(u.Szv) + ">" + std::to_string(o.Szv) + " ";
      BsmSatz w = u;
      w.Ist += 1;
      EXPECT_EQ(Bsm_PKeyUpd(&w), 0);
      o = BsmSatz{};
    }
    Bsm_EsaUebC_Close();
    u = BsmSatz{};
  }
  Bsm_EsaUntC_Close();
  EXPECT_EQ(seen, "480>600 540>600 ");
  EXPECT_EQ(SqlInt("SELECT sum(BsmIst) FROM {S}.Kvs725Bsm"), 11);
}

// A summary table of the older layout, without BsmOva and BsmOve.
class SummaryLegacyStoreTest : public DbLegacyTest {
 protected:
  int64_t Zeilen() { return SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm"); }
};

DB_TEST(SummaryLegacyStoreTest, InsertFallsBackAndLaterStatementsUseTheOlderList) {
  ASSERT_TRUE(g_BsmNeueSpalten.available());
  const BsmSatz row = Zeile();
  ASSERT_EQ(Bsm_Insert(&row), 0);
  EXPECT_FALSE(g_BsmNeueSpalten.available());
  EXPECT_EQ(Zeilen(), 1);
  EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm"), 3);

  BsmSatz second = Zeile("20270302");
  EXPECT_EQ(Bsm_Insert(&second), 0);
  EXPECT_EQ(Bsm_Insert(&second), 2627);  // the older list fails on its own

  // The key read leaves Ova and Ove as the caller had them.
  BsmSatz m = Schluessel(row);
  m.Ova = 5;
  m.Ove = 6;
  ASSERT_EQ(Bsm_PKeyRead(&m), 0);
  EXPECT_EQ(m.Ist, 3);
  EXPECT_EQ(m.Erf, "Korvant");
  EXPECT_EQ(m.Ova, 5);
  EXPECT_EQ(m.Ove, 6);

  m.Ist = 4;
  EXPECT_EQ(Bsm_PKeyUpd(&m), 0);
  EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm WHERE BsmBdt = '2027-03-01'"), 4);
  BsmSatz missing = Zeile("20270310");
  EXPECT_EQ(Bsm_PKeyUpd(&missing), 100);

  ASSERT_EQ(Bsm_PlgVonBis_Open("G1", "20270301", "20270302"), 0);
  int n = 0;
  for (BsmSatz r{}; Bsm_PlgVonBis_Read(&r) == 0; r = BsmSatz{}) {
    EXPECT_EQ(r.Ova, 0);
    EXPECT_EQ(r.Ove, 0);
    EXPECT_EQ(r.Kos, 123.456789);
    ++n;
  }
  Bsm_PlgVonBis_Close();
  EXPECT_EQ(n, 2);
}

DB_TEST(SummaryLegacyStoreTest, CursorFallsBackFirst) {
  Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmPlg, BsmAsw, BsmFkt, BsmIst)"
      " VALUES ('2027-03-01', 'E1', 'A1', 480, 'G1', 1, -50, 1)");
  ASSERT_EQ(Bsm_PlgUntC_Open("G1", "20270301"), 0);
  EXPECT_FALSE(g_BsmNeueSpalten.available());
  BsmSatz r{};
  r.Ova = 9;
  ASSERT_EQ(Bsm_PlgUntC_Read(&r), 0);
  EXPECT_EQ(r.Fkt, -50);
  EXPECT_EQ(r.Ist, 1);
  EXPECT_EQ(r.Ova, 9);
  EXPECT_EQ(r.Erf, "");  // NULL columns keep the cleared fields
  BsmSatz x{};
  EXPECT_EQ(Bsm_PlgUntC_Read(&x), 100);
  Bsm_PlgUntC_Close();

  const BsmSatz row = Zeile("20270302");
  EXPECT_EQ(Bsm_Insert(&row), 0);
  EXPECT_EQ(Zeilen(), 2);
}

DB_SUITE(SummaryStoreTest);
DB_SUITE(SummaryLegacyStoreTest);

}  // namespace
