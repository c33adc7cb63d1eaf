// Whole-row records: every column written by the store's insert holds its
// own field's value, and the whole-row read brings every field back.  All
// integer fields get values of their own, so that two columns that swapped
// places in the column list show.
#include <string>

#include "store/plandetail.h"
#include "store/proposal.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"

namespace {

template <class R>
struct Zahl {
  const char* col;
  int32_t R::*field;
};

class ColumnsTest : public DbTest {
 protected:
  // Gives every listed field its own value, 101, 102, ...
  template <class R, std::size_t N>
  static void Fuellen(R* rec, const Zahl<R> (&cols)[N]) {
    for (std::size_t i = 0; i < N; ++i) rec->*cols[i].field = static_cast<int32_t>(101 + i);
  }
  // Checks that each column holds the value its field was given, in |rec|
  // (as read back) and in the table.
  template <class R, std::size_t N>
  void Pruefen(const char* table, const R& rec, const Zahl<R> (&cols)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      EXPECT_EQ(SqlInt(std::string("SELECT ") + cols[i].col + " FROM {S}." + table), 101 + i)
          << cols[i].col;
      EXPECT_EQ(rec.*cols[i].field, static_cast<int32_t>(101 + i)) << cols[i].col << " read back";
    }
  }
  void Texte(const char* table, const char* const (&cols)[][2], std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
      EXPECT_EQ(SqlText(std::string("SELECT ") + cols[i][0] + " FROM {S}." + table), cols[i][1])
          << cols[i][0];
    }
  }
};

DB_TEST(ColumnsTest, PlanDetailRow) {
  const Zahl<BdpSatz> zahlen[] = {
      {"BdpSzv", &BdpSatz::Szv}, {"BdpSzb", &BdpSatz::Szb}, {"BdpJhr", &BdpSatz::Jhr},
      {"BdpMon", &BdpSatz::Mon}, {"BdpWoc", &BdpSatz::Woc}, {"BdpJwc", &BdpSatz::Jwc},
      {"BdpTag", &BdpSatz::Tag}, {"BdpZtv", &BdpSatz::Ztv}, {"BdpZtb", &BdpSatz::Ztb},
      {"BdpOsv", &BdpSatz::Osv}, {"BdpOsb", &BdpSatz::Osb}, {"BdpOsw", &BdpSatz::Osw},
      {"BdpAsw", &BdpSatz::Asw}, {"BdpAwp", &BdpSatz::Awp}, {"BdpFnr", &BdpSatz::Fnr},
      {"BdpSta", &BdpSatz::Sta}, {"BdpAzt", &BdpSatz::Azt}, {"BdpId1", &BdpSatz::Id1},
      {"BdpId2", &BdpSatz::Id2}, {"BdpId3", &BdpSatz::Id3}, {"BdpId4", &BdpSatz::Id4},
      {"BdpId5", &BdpSatz::Id5}, {"BdpId6", &BdpSatz::Id6}, {"BdpId7", &BdpSatz::Id7},
      {"BdpId8", &BdpSatz::Id8}, {"BdpRnd", &BdpSatz::Rnd}, {"BdpAkt", &BdpSatz::Akt},
      {"BdpBnr", &BdpSatz::Bnr}, {"BdpPau", &BdpSatz::Pau}, {"BdpBzt", &BdpSatz::Bzt},
  };
  const char* const texte[][2] = {
      {"BdpPnr", "P1"}, {"BdpEso", "E1"},  {"BdpEsa", "A1"}, {"BdpBsz", "F"},  {"BdpTtp", "WT"},
      {"BdpKst", "K1"}, {"BdpFc1", "F1"},  {"BdpFc2", "F2"}, {"BdpFc3", "F3"}, {"BdpOso", "O1"},
      {"BdpOsa", "O2"}, {"BdpOsz", "OZ"},  {"BdpPlg", "G1"}, {"BdpSts", "U"},  {"BdpTxt", "T"},
      {"BdpErf", "ich"},
  };
  BdpSatz b{};
  Fuellen(&b, zahlen);
  b.Pnr = "P1"; b.Bdt = "20270301"; b.Eso = "E1"; b.Esa = "A1"; b.Bsz = "F"; b.Ttp = "WT";
  b.Kst = "K1"; b.Fc1 = "F1"; b.Fc2 = "F2"; b.Fc3 = "F3"; b.Oso = "O1"; b.Osa = "O2";
  b.Osz = "OZ"; b.Plg = "G1"; b.Sts = "U"; b.Txt = "T"; b.Erf = "ich"; b.Kos = 1.25;
  ASSERT_EQ(Bdp_Insert(&b), 0);
  BdpSatz r{};
  r.Plg = b.Plg; r.Eso = b.Eso; r.Esa = b.Esa; r.Pnr = b.Pnr; r.Bdt = b.Bdt;
  r.Szv = b.Szv; r.Asw = b.Asw; r.Akt = b.Akt;
  ASSERT_EQ(Bdp_PKeyRead(&r), 0);
  Pruefen("Kvs730Bdp", r, zahlen);
  Texte("Kvs730Bdp", texte, sizeof texte / sizeof texte[0]);
  EXPECT_EQ(SqlText("SELECT {DT:BdpBdt} FROM {S}.Kvs730Bdp"), "20270301");
  EXPECT_EQ(r.Kos, 1.25);
  EXPECT_EQ(r.Dat.size(), 14u);
}

DB_TEST(ColumnsTest, SummaryRow) {
  const Zahl<BsmSatz> zahlen[] = {
      {"BsmSzv", &BsmSatz::Szv}, {"BsmSzb", &BsmSatz::Szb}, {"BsmJhr", &BsmSatz::Jhr},
      {"BsmMon", &BsmSatz::Mon}, {"BsmWoc", &BsmSatz::Woc}, {"BsmJwc", &BsmSatz::Jwc},
      {"BsmTag", &BsmSatz::Tag}, {"BsmSol", &BsmSatz::Sol}, {"BsmMin", &BsmSatz::Min},
      {"BsmMax", &BsmSatz::Max}, {"BsmIst", &BsmSatz::Ist}, {"BsmHtg", &BsmSatz::Htg},
      {"BsmHtv", &BsmSatz::Htv}, {"BsmHtn", &BsmSatz::Htn}, {"BsmKng", &BsmSatz::Kng},
      {"BsmFkt", &BsmSatz::Fkt}, {"BsmAsw", &BsmSatz::Asw}, {"BsmSta", &BsmSatz::Sta},
      {"BsmId1", &BsmSatz::Id1}, {"BsmId2", &BsmSatz::Id2}, {"BsmId3", &BsmSatz::Id3},
      {"BsmId4", &BsmSatz::Id4}, {"BsmId5", &BsmSatz::Id5}, {"BsmId6", &BsmSatz::Id6},
      {"BsmId7", &BsmSatz::Id7}, {"BsmId8", &BsmSatz::Id8}, {"BsmKor", &BsmSatz::Kor},
      {"BsmOva", &BsmSatz::Ova}, {"BsmOve", &BsmSatz::Ove},
  };
  const char* const texte[][2] = {
      {"BsmEso", "E1"}, {"BsmEsa", "A1"}, {"BsmBsz", "F"}, {"BsmTtp", "WT"}, {"BsmPlg", "G1"},
      {"BsmErf", "ich"},
  };
  BsmSatz m{};
  Fuellen(&m, zahlen);
  m.Bdt = "20270301"; m.Eso = "E1"; m.Esa = "A1"; m.Bsz = "F"; m.Ttp = "WT"; m.Plg = "G1";
  m.Erf = "ich"; m.Kos = 1.25; m.Ko2 = 2.5;
  ASSERT_EQ(Bsm_Insert(&m), 0);
  BsmSatz r{};
  r.Plg = m.Plg; r.Eso = m.Eso; r.Esa = m.Esa; r.Bdt = m.Bdt; r.Szv = m.Szv; r.Asw = m.Asw;
  ASSERT_EQ(Bsm_PKeyRead(&r), 0);
  Pruefen("Kvs725Bsm", r, zahlen);
  Texte("Kvs725Bsm", texte, sizeof texte / sizeof texte[0]);
  EXPECT_EQ(r.Kos, 1.25);
  EXPECT_EQ(r.Ko2, 2.5);
}

DB_SUITE(ColumnsTest);

}  // namespace
