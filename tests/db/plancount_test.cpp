// The counts of a slot and day served from the grouped reads (the unit's
// over the period in plan creation, the plan group's day in the
// optimisation) are those of the read of the slot alone: the same rows, with
// slots whose rows end elsewhere, NULL working times and codes, message
// codes, corrected statuses and costs that are no binary fractions, read
// with the caches off and on.  A plan row written voids a grouped read.
#include "store/plancount.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "plan/occupancy.h"
#include "store/plandetail.h"
#include "frame/runcache.h"
#include "tests/db/fixture_plan.h"

namespace {

// A plan detail row of plan group G1, position A1; "NULL" where a column is
// left empty.
struct Plan {
  const char* day;  // YYYY-MM-DD
  const char* eso;
  int32_t szv;
  const char* szb;
  int32_t asw;
  const char* sts;
  const char* ztv;
  const char* ztb;
  const char* fc1;
  const char* fc2;
  const char* fc3;
  const char* kos;
  const char* id1;
};

const Plan kZeilen[] = {
    // 480-960 kind 1 on March 1st: every status, code and NULL.
    {"2027-03-01", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "17.35", "1"},
    {"2027-03-01", "E1", 480, "960", 1, " ", "450", "960", "U  ", "   ", "   ", "0.1", "NULL"},
    {"2027-03-01", "E1", 480, "960", 1, "U", "480", "960", "   ", "K  ", "   ", "2.2", "1"},
    {"2027-03-01", "E1", 480, "960", 1, "M", "480", "900", "   ", "   ", "A  ", "3.3", "1"},
    {"2027-03-01", "E1", 480, "960", 1, "O", "480", "960", "   ", "   ", "   ", "7.7", "1"},
    {"2027-03-01", "E1", 480, "960", 1, "D", "480", "960", "U  ", "K  ", "A  ", "1.1", "1"},
    {"2027-03-01", "E1", 480, "960", 1, " ", "NULL", "NULL", "   ", "   ", "   ", "NULL", "2"},
    {"2027-03-01", "E1", 480, "960", 1, " ", "480", "NULL", "NULL", "   ", "   ", "17.35", "1"},
    {"2027-03-01", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "0.35", "0"},
    {"2027-03-01", "E1", 480, "960", 1, "NULL", "480", "960", "   ", "   ", "   ", "5.05", "1"},
    {"2027-03-01", "E1", 480, "960", 1, " ", "480", "960", "   ", "NULL", "   ", "19.99", "1"},
    // 600-900: one row ends at 960.
    {"2027-03-01", "E1", 600, "900", 1, " ", "600", "900", "   ", "   ", "   ", "17.35", "1"},
    {"2027-03-01", "E1", 600, "960", 1, " ", "600", "960", "   ", "   ", "   ", "1.15", "1"},
    // 720-960: one row without a slot end.
    {"2027-03-01", "E1", 720, "NULL", 1, " ", "720", "960", "   ", "   ", "   ", "4.45", "1"},
    {"2027-03-01", "E1", 720, "960", 1, " ", "720", "960", "   ", "   ", "   ", "2.15", "1"},
    // 480 kind 2: every row ends at 960, the slot at 900.
    {"2027-03-01", "E1", 480, "960", 2, " ", "480", "900", "   ", "   ", "   ", "3.3", "1"},
    {"2027-03-01", "E1", 480, "960", 2, " ", "480", "960", "   ", "   ", "   ", "17.35", "1"},
    // Another location on March 1st.
    {"2027-03-01", "E2", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "17.35", "1"},
    {"2027-03-01", "E2", 480, "960", 1, "U", "480", "720", "U  ", "   ", "   ", "0.7", "1"},
    {"2027-03-01", "E2", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "2.9", "1"},
    // 480-960 kind 1 on March 2nd.
    {"2027-03-02", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "17.35", "1"},
    {"2027-03-02", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "17.35", "1"},
    {"2027-03-02", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "0.1", "1"},
    {"2027-03-02", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "17.35", "0"},
    {"2027-03-02", "E1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "0.2", "1"},
    // The location spelt otherwise: the same as E1 where texts compare as
    // on SQL Server, which groups it with E1 under one of the spellings.
    {"2027-03-02", "e1", 480, "960", 1, " ", "480", "960", "   ", "   ", "   ", "0.4", "1"},
};

// A slot and day counted, and whether each grouped read answers for it.
struct Fall {
  const char* day;  // YYYYMMDD
  const char* eso;
  int32_t von, bis, asw;
  bool einheit;  // served by the unit's read of G1/E1/A1
  bool tag;      // served by the plan group's day
};

// In the order of their days: the day's read is made at its first slot.
const Fall kFaelle[] = {
    {"20270301", "E1", 480, 960, 1, true, true},
    {"20270301", "E1", 600, 900, 1, false, false},  // a row ends elsewhere
    {"20270301", "E1", 720, 960, 1, false, false},  // a row without slot end
    {"20270301", "E1", 480, 900, 2, false, false},  // all rows end elsewhere
    {"20270301", "E1", 840, 960, 1, true, false},   // no row: the day has no group
    {"20270301", "E2", 480, 960, 1, false, true},   // not the unit
    {"20270301", "e1", 480, 960, 1, false, false},  // spelt like E1
    {"20270301", "E1 ", 480, 960, 1, false, false},
    {"20270302", "E1", 480, 960, 1, true, true},
    {"20270302", "E2", 480, 960, 1, false, false},  // no row
};

std::string Text(const BssInfo& i) {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "ist %d eq %d ol %d htg %d htv %d htn %d kor %d sst %d id %d %d %d %d %d %d %d %d "
                "kos %.17g ko2 %.17g",
                i.Ist, i.ANZAZTEQ, i.ANZAZTOL, i.ANZHTG, i.ANZHTV, i.ANZHTN, i.ANZKOR, i.ANZSST,
                i.Id1, i.Id2, i.Id3, i.Id4, i.Id5, i.Id6, i.Id7, i.Id8, i.SUMKOS, i.SUMKO2);
  return buf;
}

class PlanCountTest : public PlanDbTest {
 protected:
  void SetUp() override {
    PlanDbTest::SetUp();
    if (HasFatalFailure()) return;
    int32_t akt = 0;
    for (const Plan& z : kZeilen) {
      const std::string pnr = "P" + std::to_string(++akt);
      Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
          "BdpZtv, BdpZtb, BdpFc1, BdpFc2, BdpFc3, BdpPlg, BdpAsw, BdpSts, BdpAkt, BdpKos, "
          "BdpId1, BdpId2) VALUES ('" + pnr + "', '" + z.day + "', '" + z.eso + "', 'A1', 'F', " +
          std::to_string(z.szv) + ", " + z.szb + ", " + z.ztv + ", " + z.ztb + ", " + Lit(z.fc1) +
          ", " + Lit(z.fc2) + ", " + Lit(z.fc3) + ", 'G1', " + std::to_string(z.asw) + ", " +
          Lit(z.sts) + ", " + std::to_string(z.szv) + ", " + z.kos + ", " + z.id1 + ", 1)");
    }
  }

  void TearDown() override {
    Bdp_EinheitBereich(nullptr, nullptr, nullptr, nullptr, nullptr);
    Bdp_Unveraenderlich(false);
    RunCache_Beenden();
    RunCache_Schalten(true);
    PlanDbTest::TearDown();
  }

  static BssInfo Info(const Fall& f) {
    BssInfo i{};
    i.Bdt = f.day;
    i.Plg = "G1";
    i.Eso = f.eso;
    i.Esa = "A1";
    i.Ttp = "WT";
    i.Von = f.von;
    i.Bis = f.bis;
    i.Asw = f.asw;
    i.ANZKOR = 7;  // what a slot without rows leaves as it is
    return i;
  }

  // The counts with the caches off: the two reads of the slot.
  static std::string OhneCaches(const Fall& f) {
    RunCache_Schalten(false);
    BssInfo i = Info(f);
    EXPECT_EQ(Fill_BssInfo(&i), 0);
    RunCache_Schalten(true);
    return Text(i);
  }
};

enum class Gruppierung { kEinheit, kTag };

DB_TEST(PlanCountTest, GroupedReadsCountAsTheReadOfTheSlot) {
  std::vector<std::string> erwartet;
  for (const Fall& f : kFaelle) erwartet.push_back(OhneCaches(f));

  for (Gruppierung g : {Gruppierung::kEinheit, Gruppierung::kTag}) {
    const bool einheit = g == Gruppierung::kEinheit;
    RunCache_Beginnen();
    Stmt_Zaehler_Zuruecksetzen();
    if (einheit) {
      Bdp_EinheitBereich("G1", "E1", "A1", "20270301", "20270307");
      EXPECT_EQ(Stmt_Ausfuehrungen(), 1u);
    } else {
      Bdp_Unveraenderlich(true);
    }
    const char* tag = "";
    for (std::size_t n = 0; n < std::size(kFaelle); ++n) {
      const Fall& f = kFaelle[n];
      // A day's first slot reads the day, a slot not served reads itself.
      const uint64_t reads = (einheit ? !f.einheit : !f.tag) +
                             (!einheit && std::string(tag) != f.day);
      tag = f.day;
      Stmt_Zaehler_Zuruecksetzen();
      BssInfo i = Info(f);
      EXPECT_EQ(Fill_BssInfo(&i), 0);
      EXPECT_EQ(Text(i), erwartet[n]) << (einheit ? "unit " : "day ") << f.day << " " << f.eso
                                      << " " << f.von << "-" << f.bis << ":" << f.asw;
      // Where E1 and e1 are one key, the server names their group by either
      // spelling: the slot is served or reads itself.
      const bool beliebig = !einheit && ComparesLikeSqlServer() &&
                            std::string(f.day) == "20270302" && std::string(f.eso) == "E1";
      if (!beliebig) {
        EXPECT_EQ(Stmt_Ausfuehrungen(), reads) << (einheit ? "unit " : "day ") << f.day << " "
                                               << f.eso << " " << f.von << ":" << f.asw;
      }
    }
    Bdp_EinheitBereich(nullptr, nullptr, nullptr, nullptr, nullptr);
    Bdp_Unveraenderlich(false);
    RunCache_Beenden();
  }
}

DB_TEST(PlanCountTest, APlanRowWrittenVoidsTheGroupedRead) {
  const Fall f = kFaelle[0];
  BdpSatz neu{};
  neu.Pnr = "P99";
  neu.Bdt = f.day;
  neu.Eso = "E1";
  neu.Esa = "A1";
  neu.Plg = "G1";
  neu.Szv = 480;
  neu.Szb = 960;
  neu.Ztv = 480;
  neu.Ztb = 960;
  neu.Asw = 1;
  neu.Akt = 480;
  neu.Sts = " ";
  neu.Fc1 = "   ";
  neu.Fc2 = "   ";
  neu.Fc3 = "   ";
  neu.Kos = 1.05;
  neu.Id1 = 1;

  for (Gruppierung g : {Gruppierung::kEinheit, Gruppierung::kTag}) {
    const bool einheit = g == Gruppierung::kEinheit;
    neu.Pnr = einheit ? "P98" : "P99";
    const std::string vorher = OhneCaches(f);
    RunCache_Beginnen();
    if (einheit) {
      Bdp_EinheitBereich("G1", "E1", "A1", "20270301", "20270307");
    } else {
      Bdp_Unveraenderlich(true);
    }
    BssInfo i = Info(f);
    ASSERT_EQ(Fill_BssInfo(&i), 0);
    EXPECT_EQ(Text(i), vorher);

    ASSERT_EQ(Bdp_Insert(&neu), 0);
    Stmt_Zaehler_Zuruecksetzen();
    i = Info(f);
    ASSERT_EQ(Fill_BssInfo(&i), 0);
    EXPECT_EQ(Stmt_Ausfuehrungen(), 1u);  // the slot, or the day again
    const std::string danach = Text(i);
    EXPECT_NE(danach, vorher);
    Bdp_EinheitBereich(nullptr, nullptr, nullptr, nullptr, nullptr);
    Bdp_Unveraenderlich(false);
    RunCache_Beenden();
    EXPECT_EQ(danach, OhneCaches(f)) << (einheit ? "unit" : "day");
  }
}

DB_SUITE(PlanCountTest);

}  // namespace
