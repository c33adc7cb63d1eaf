// Plan detail rows: insert and key read/update of the full row, and the
// reads of plan creation and the placement checks with their exclusions.
#include <cctype>
#include <string>
#include <vector>

#include "store/person.h"
#include "store/plandetail.h"
#include "tests/db/db_fixture.h"

namespace {

// A row as plan creation builds it: person P1, slot G1/E1/A1 480..960.
BdpSatz Zeile(const char* day = "20270301", int32_t szv = 480) {
  BdpSatz b{};
  b.Pnr = "P1";
  b.Bdt = day;
  b.Eso = "E1";
  b.Esa = "A1";
  b.Bsz = "F";
  b.Szv = szv;
  b.Szb = szv + 480;
  b.Jhr = 2027;
  b.Mon = 3;
  b.Woc = 9;
  b.Jwc = 2027;
  b.Tag = 1;
  b.Ttp = "WT";
  b.Ztv = 450;
  b.Ztb = 990;
  b.Kst = "KST1";
  b.Fc1 = "   ";
  b.Fc2 = "   ";
  b.Fc3 = "   ";
  b.Plg = "G1";
  b.Asw = 1;
  b.Sts = kBdpStsPlan;
  b.Fnr = 1505;
  b.Erf = "tester";
  b.Azt = 480;
  b.Id3 = 1;
  b.Id8 = 1;
  b.Rnd = 42;
  b.Akt = szv;
  b.Bnr = 1;
  b.Awp = 2;
  b.Pau = 30;
  b.Bzt = 480;
  b.Kos = 123.456789;
  return b;
}

PnrSatz Tag(const char* day) {
  PnrSatz p{};
  PnrSatz_Init(&p, 1);
  p.Pnr = "P1";
  p.Dat = day;
  return p;
}

// Every field of the row as one text, for whole-row comparisons.
std::string Felder(const BdpSatz& b) {
  std::string s;
  auto t = [&](const char* v) { s += '['; s += v; s += ']'; };
  auto n = [&](int32_t v) { s += std::to_string(v) + ','; };
  t(b.Pnr.c_str()); t(b.Bdt.c_str()); t(b.Eso.c_str()); t(b.Esa.c_str());
  n(b.Szv); n(b.Szb); t(b.Bsz.c_str()); n(b.Jhr); n(b.Mon); n(b.Woc); n(b.Jwc);
  t(b.Ttp.c_str()); n(b.Tag); n(b.Ztv); n(b.Ztb); t(b.Kst.c_str());
  t(b.Fc1.c_str()); t(b.Fc2.c_str()); t(b.Fc3.c_str()); t(b.Oso.c_str()); t(b.Osa.c_str());
  n(b.Osv); n(b.Osb); t(b.Osz.c_str()); n(b.Osw); t(b.Plg.c_str()); n(b.Asw); n(b.Awp);
  t(b.Sts.c_str()); n(b.Fnr); n(b.Sta); t(b.Dat.c_str()); t(b.Txt.c_str()); t(b.Erf.c_str());
  for (int32_t v : {b.Azt, b.Id1, b.Id2, b.Id3, b.Id4, b.Id5, b.Id6, b.Id7, b.Id8, b.Rnd, b.Akt,
                    b.Bnr, b.Pau, b.Bzt}) {
    n(v);
  }
  s += std::to_string(b.Kos);
  return s;
}

bool Ziffern(const Text<14>& t) {
  if (t.size() != 14) return false;
  for (char c : t.view()) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

class PlanDetailStoreTest : public DbTest {
 protected:
  void Insert(const BdpSatz& b) { ASSERT_EQ(Bdp_Insert(&b), 0) << b.Bdt.c_str() << " " << b.Szv; }

  // Slot starts of the rows a cursor delivers, with their days.
  template <class Read>
  std::vector<std::string> Alle(Read read) {
    std::vector<std::string> got;
    BdpSatz b{};
    int32_t rc;
    while ((rc = read(&b)) == 0) got.push_back(std::string(b.Bdt.c_str()) + "/" + std::to_string(b.Szv));
    EXPECT_EQ(rc, 100);
    return got;
  }
};

DB_TEST(PlanDetailStoreTest, InsertedRowReadsBackWhole) {
  const BdpSatz row = Zeile();
  Insert(row);
  EXPECT_EQ(Bdp_Insert(&row), 2627);

  BdpSatz b{};
  b.Plg = "G1";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Pnr = "P1";
  b.Bdt = "20270301";
  b.Szv = 480;
  b.Asw = 1;
  b.Akt = 480;
  ASSERT_EQ(Bdp_PKeyRead(&b), 0);
  EXPECT_TRUE(Ziffern(b.Dat)) << b.Dat.c_str();
  EXPECT_EQ(b.Sts, " ");
  EXPECT_EQ(b.Bnr, 1);
  EXPECT_EQ(b.Sta, 0);
  EXPECT_EQ(b.Txt, "");
  EXPECT_EQ(b.Oso, "");
  EXPECT_EQ(b.Osa, "");
  EXPECT_EQ(b.Osz, "");
  EXPECT_EQ(b.Osv, 0);
  EXPECT_EQ(b.Osb, 0);
  EXPECT_EQ(b.Osw, 0);
  EXPECT_EQ(b.Fc1, "   ");
  EXPECT_EQ(b.Kos, 123.456789);
  // Every other field as written.
  BdpSatz expect = row;
  expect.Dat = b.Dat;
  EXPECT_EQ(Felder(b), Felder(expect));

  // A key that is not there leaves the record.
  BdpSatz miss = b;
  miss.Akt = kBdpAktInaktiv;
  EXPECT_EQ(Bdp_PKeyRead(&miss), 100);
  EXPECT_EQ(miss.Bnr, 1);
  EXPECT_EQ(miss.Akt, kBdpAktInaktiv);
}

DB_TEST(PlanDetailStoreTest, KeyUpdateWritesTheColumnsButNotTheKey) {
  Insert(Zeile());
  Sql("UPDATE {S}.Kvs730Bdp SET BdpDat = '2020-01-01 00:00:00'");
  BdpSatz b = Zeile();
  b.Bnr = 3;
  b.Sts = kBdpStsUmgesetzt;
  b.Oso = "E9";
  b.Osv = 600;
  b.Txt = "umgesetzt";
  b.Kos = 7.25;
  ASSERT_EQ(Bdp_PKeyUpd(&b), 0);

  BdpSatz r = Zeile();
  ASSERT_EQ(Bdp_PKeyRead(&r), 0);
  EXPECT_EQ(r.Bnr, 3);
  EXPECT_EQ(r.Sts, "U");
  EXPECT_EQ(r.Oso, "E9");
  EXPECT_EQ(r.Osv, 600);
  EXPECT_EQ(r.Txt, "umgesetzt");
  EXPECT_EQ(r.Kos, 7.25);
  EXPECT_TRUE(Ziffern(r.Dat));
  EXPECT_GT(std::string(r.Dat.c_str()), "20200101000000");  // the server's time

  BdpSatz other = Zeile("20270302");
  EXPECT_EQ(Bdp_PKeyUpd(&other), 100);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp"), 1);
}

DB_TEST(PlanDetailStoreTest, InactiveAndExcludedRows) {
  BdpSatz inaktiv = Zeile("20270301", 480);
  inaktiv.Akt = kBdpAktInaktiv;
  inaktiv.Azt = 111;
  Insert(inaktiv);

  // Nothing active yet: every read of the day's working rows sees nothing.
  ASSERT_EQ(Bdp_PnrDat_Open("P1", "20270301"), 0);
  EXPECT_TRUE(Alle(Bdp_PnrDat_Read).empty());
  Bdp_PnrDat_Close();
  PnrSatz p = Tag("20270301");
  ASSERT_EQ(Bdp_VorNchBsz_Open(&p), 0);
  EXPECT_TRUE(Alle(Bdp_VorNchBsz_Read).empty());
  Bdp_VorNchBsz_Close();
  p.TagAzt = 77;
  EXPECT_EQ(TagArbZt_Brutto(&p), 100);
  EXPECT_EQ(p.TagAzt, 77);

  BdpSatz key = Zeile();
  key.Akt = kBdpAktInaktiv;
  ASSERT_EQ(Bdp_PKeyRead(&key), 0);
  EXPECT_EQ(key.Azt, 111);

  // Active rows by status, and the day's working minutes: the sum over every
  // active row, whatever its status (5 x 480).
  struct Row { int32_t szv; const char* sts; } rows[] = {
      {720, " "}, {360, "M"}, {600, "U"}, {540, "O"}, {420, "D"},
  };
  for (const Row& r : rows) {
    BdpSatz b = Zeile("20270301", r.szv);
    b.Sts = r.sts;
    Insert(b);
  }
  ASSERT_EQ(Bdp_PnrDat_Open("P1", "20270301"), 0);
  EXPECT_EQ(Alle(Bdp_PnrDat_Read),
            (std::vector<std::string>{"20270301/360", "20270301/600", "20270301/720"}));
  Bdp_PnrDat_Close();
  EXPECT_EQ(TagArbZt_Brutto(&p), 0);
  EXPECT_EQ(p.TagAzt, 2400);
}

DB_TEST(PlanDetailStoreTest, NeighbourDaysWithoutMessages) {
  struct Row { const char* day; int32_t szv; const char* sts; const char* fc1; const char* fc2;
               const char* fc3; } rows[] = {
      {"20270227", 480, " ", "   ", "   ", "   "},  // two days before
      {"20270228", 600, " ", "   ", "   ", "   "},  // the day before, across the month
      {"20270301", 480, "M", "   ", "   ", "   "},
      {"20270301", 360, " ", "U  ", "   ", "   "},  // whole-day message
      {"20270301", 420, " ", "   ", "K  ", "   "},  // first half
      {"20270301", 540, " ", "   ", "   ", "A  "},  // second half
      {"20270301", 300, "D", "   ", "   ", "   "},
      {"20270301", 200, "O", "   ", "   ", "   "},
      {"20270302", 120, "U", "   ", "   ", "   "},  // the day after
      {"20270303", 480, " ", "   ", "   ", "   "},
  };
  for (const Row& r : rows) {
    BdpSatz b = Zeile(r.day, r.szv);
    b.Sts = r.sts;
    b.Fc1 = r.fc1;
    b.Fc2 = r.fc2;
    b.Fc3 = r.fc3;
    Insert(b);
  }
  BdpSatz inaktiv = Zeile("20270301", 900);
  inaktiv.Akt = kBdpAktInaktiv;
  Insert(inaktiv);

  PnrSatz p = Tag("20270301");
  ASSERT_EQ(Bdp_VorNchBsz_Open(&p), 0);
  EXPECT_EQ(Alle(Bdp_VorNchBsz_Read),
            (std::vector<std::string>{"20270228/600", "20270301/480", "20270302/120"}));
  Bdp_VorNchBsz_Close();
}

DB_TEST(PlanDetailStoreTest, CorrectionDaysOnce) {
  struct Row { const char* pnr; const char* day; int32_t szv; const char* sts; } rows[] = {
      {"P1", "20270302", 480, "M"}, {"P1", "20270302", 720, "M"}, {"P1", "20270302", 360, " "},
      {"P1", "20270303", 480, "U"}, {"P1", "20270305", 480, "M"}, {"P1", "20270310", 480, "M"},
      {"P2", "20270304", 480, "M"},
  };
  for (const Row& r : rows) {
    BdpSatz b = Zeile(r.day, r.szv);
    b.Pnr = r.pnr;
    b.Sts = r.sts;
    Insert(b);
  }
  ASSERT_EQ(Bdp_ReadKorrTage_Open("P1", "20270301", "20270305", kBdpStsManuell), 0);
  std::vector<std::string> got;
  Text<8> day{};
  int32_t rc;
  while ((rc = Bdp_ReadKorrTage_Read(&day)) == 0) got.push_back(day.c_str());
  EXPECT_EQ(rc, 100);
  Bdp_ReadKorrTage_Close();
  EXPECT_EQ(got, (std::vector<std::string>{"20270302", "20270305"}));
}

DB_TEST(PlanDetailStoreTest, RowsOfADayOneByOneBySlotStart) {
  for (int32_t szv : {480, 360, 720}) Insert(Zeile("20270301", szv));
  BdpSatz dummy = Zeile("20270301", 400);
  dummy.Sts = kBdpStsDummy;
  Insert(dummy);
  Insert(Zeile("20270302", 300));

  for (int pass = 0; pass < 2; ++pass) {
    // The first walk starts with the open, the second only after the close.
    if (pass == 0) {
      ASSERT_EQ(Bdp_PnrBsz_Open("P1", "20270301"), 0);
    }
    std::vector<int32_t> got;
    int32_t rc = 0;
    for (int guard = 0; guard < 10; ++guard) {  // a walk that does not advance stops
      BdpSatz b{};
      b.Pnr = "P1";
      b.Bdt = "20270301";
      if ((rc = Bdp_PnrBsz_Read(&b)) != 0) {
        EXPECT_EQ(b.Szv, 0);  // no row: the record stays
        break;
      }
      got.push_back(b.Szv);
    }
    EXPECT_EQ(rc, 100);
    EXPECT_EQ(Bdp_PnrBsz_Close(), 0);
    EXPECT_EQ(got, (std::vector<int32_t>{360, 480, 720}));
  }
}

DB_SUITE(PlanDetailStoreTest);

}  // namespace
