// A kept result never answers what the server would not: after a write of
// the run, each kept read gives what a fresh read of the server gives.  The
// statement layer counts the writes of every table; every statement of the
// program that writes a table is counted.
#include <functional>
#include <string>

#include "frame/batch.h"
#include "frame/runcache.h"
#include "frame/unit.h"
#include "optimise/scan.h"
#include "plan/personwindow.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/proposal.h"
#include "store/requirement.h"
#include "store/structure.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"

namespace {

// Every statement of the program that writes names the table it writes,
// so that no write escapes the counters.
TEST(Coherence, EveryWriteOfTheProgramIsCounted) {
  for (const Statement* st : Statement_Alle()) {
    const std::string& t = st->text;
    const std::size_t lead = t.find_first_not_of(" \t\n");
    const std::string verb = lead == std::string::npos ? "" : t.substr(lead, 6);
    if (verb == "INSERT" || verb == "UPDATE" || verb == "DELETE") {
      EXPECT_NE(st->writes, nullptr) << st->name << ": " << t.substr(0, 60);
    }
  }
}

// A plan row of G1/E1/A1 480 on 2027-03-01 for |pnr|, as plan creation
// writes it.
BdpSatz Zeile(const char* pnr) {
  BdpSatz b{};
  b.Pnr = pnr;
  b.Bdt = "20270301";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Plg = "G1";
  b.Bsz = "F";
  b.Szv = 480;
  b.Szb = 960;
  b.Ztv = 480;
  b.Ztb = 960;
  b.Asw = 1;
  b.Akt = 480;
  b.Sts = " ";
  b.Fc1 = "   ";
  b.Fc2 = "   ";
  b.Fc3 = "   ";
  b.Rnd = 1;
  return b;
}

BsmSatz Slot() {
  BsmSatz m{};
  m.Plg = "G1";
  m.Eso = "E1";
  m.Esa = "A1";
  m.Bdt = "20270301";
  m.Szv = 480;
  m.Asw = 1;
  return m;
}

// The persons of the slot, as the optimisation reads them.
std::string Personen() {
  const BsmSatz m = Slot();
  std::string s = std::to_string(Bdp_BszPnr_Open(&m));
  BdpSatz r{};
  while (Bdp_BszPnr_Read(&r) == 0) {
    s += std::string(" ") + r.Pnr.c_str();
    r = BdpSatz{};
  }
  Bdp_BszPnr_Close();
  return s;
}

// The open proposals away from P1's row, as the optimisation counts them.
std::string OffeneVorschlaege() {
  const BdpSatz row = Zeile("P1");
  int32_t n = -1;
  const int32_t rc = Bdk_isPnrVerplant(&row, &n);
  return std::to_string(rc) + ":" + std::to_string(n);
}

// The key of the slot G1/E1/A1 WT 480.
BssSatz SlotSchluessel() {
  BssSatz b{};
  b.Plg = "G1";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Ttp = "WT";
  b.Von = 480;
  b.Asw = 1;
  return b;
}

// The slot by its key.
std::string SlotMittelwert() {
  BssSatz b = SlotSchluessel();
  const int32_t rc = Bss_PKeyRead(&b);
  return std::to_string(rc) + ":" + std::to_string(b.Mwt);
}

// The slots that P1, with an additional location, may fill on the day.
std::string SlotsMitZusatzort() {
  std::string s = std::to_string(Bss_BssTtp_Open("G1", "E1", "A1", "WT", "P1", "20270301"));
  BssSatz b{};
  while (Bss_BssTtp_Read(&b) == 0) s += " " + std::to_string(b.Mwt);
  Bss_BssTtp_Close();
  return s;
}

// The summary row of the slot by its key: its factor.
std::string SummenZeile() {
  BsmSatz m = Slot();
  const int32_t rc = Bsm_PKeyRead(&m);
  return std::to_string(rc) + ":" + std::to_string(m.Fkt);
}

// The under-occupied rows of the plan group's day, as the optimisation's
// scan reads them.
std::string Unterbesetzt() {
  std::string s = std::to_string(Bsm_PlgUntC_Open("G1", "20270301"));
  BsmSatz m{};
  while (Bsm_PlgUntC_Read(&m) == 0) {
    s += " " + std::to_string(m.Szv);
    m = BsmSatz{};
  }
  Bsm_PlgUntC_Close();
  return s;
}

// The optimisation's search for an over-occupied partner of the slot's
// summary row (same position): whether it proposed, whether it found none.
std::string UeberbesetzterPartner() {
  BsmSatz unter = Slot();
  unter.Fkt = -50;
  bool keiner = false;
  const int32_t rc = Get_UebBszEsa(unter, &keiner);
  return std::to_string(rc) + ":" + std::to_string(keiner);
}

// The plan-row window of P2 as the piece of the unit's persons holds it.
std::string FensterP2() {
  std::string s = std::to_string(Bdp_Fenster_Open("P2", "20270301", "20270331", true));
  BdpFenster z{};
  while (Bdp_Fenster_Read(&z) == 0) {
    s += std::string(" ") + z.Zeile.Bdt.c_str() + "/" + std::to_string(z.Zeile.Szv);
    z = BdpFenster{};
  }
  Bdp_Fenster_Close();
  return s;
}

// P2's counts as the piece holds them: days with a manual plan row.
std::string ZahlenP2() {
  PersonZahlen z{-1, -1, -1, false, 0, 0};
  const int32_t rc = Person_Zahlen_Read("P2", "20270301", "20270331", kBdpStsManuell, true, &z);
  return std::to_string(rc) + ":" + std::to_string(z.Korrektur);
}

// The persons of E1/A1 read a piece at a time, P1 being planned.
void StueckLesen() {
  PersonFenster_EinheitVorlesen("G1", "E1", "A1", "20270301", "20270331", "");
  PersonFenster_Beginnen("P1", "20270301", "20270331");
}

// A row of P2 written while P1 is planned, told as P1's planning tells its
// own, with status |sts|.
int32_t AndererPersonSchreiben(const char* sts) {
  BdpSatz p2 = Zeile("P2");
  p2.Sts = sts;
  const int32_t rc = Bdp_Insert(&p2);
  PersonFenster_Eingefuegt(p2);
  PersonFenster_Beenden();
  return rc;
}

class CoherenceTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    const BdpSatz p1 = Zeile("P1");
    ASSERT_EQ(Bdp_Insert(&p1), 0);
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
        " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('G1',"
        " 'E1', 'A1', 'WT', 'F', 480, 960, 'Slot', 1, 1, 2, 0, 0, 0, 0, 0, 1)");
    for (const char* szv : {"480", "720"}) {
      Sql(std::string("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmPlg, BsmAsw,"
                      " BsmFkt) VALUES ('2027-03-01', 'E1', 'A1', ") + szv + ", 'G1', 1, -50)");
    }
    for (const char* pnr : {"P1", "P2"}) {
      Sql(std::string("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm,"
                      " PbvAwp) VALUES ('") + pnr + "', '2027-01-01', NULL, 'E1', 'A1', 1, 1)");
    }
  }
  void TearDown() override {
    Bsm_TagImSpeicher(false);
    Bdp_BszPnr_Behalten(false);
    Bdk_TagBeenden();
    RunCache_Beenden();
    DbTest::TearDown();
  }
};

constexpr const char* kSummenTag = "the summary rows of the day in memory deleted";

// Each write of the run after a kept read of what it changes: the kept read
// then answers as the server does.
DB_TEST(CoherenceTest, AKeptReadAnswersAsTheServerAfterEveryWrite) {
  struct Fall {
    const char* name;
    std::function<void()> keep;  // starts keeping (the optimisation's switches)
    std::function<std::string()> read;
    std::function<int32_t()> write;
    bool einheit = false;  // inside a unit, where the write is queued
  } faelle[] = {
      {"a plan row inserted among the kept persons of its slot",
       [] { Bdp_BszPnr_Behalten(true); }, Personen,
       [] {
         const BdpSatz p2 = Zeile("P2");
         return Bdp_Insert(&p2);
       }},
      {"a plan row deleted among the kept persons of its slot",
       [] { Bdp_BszPnr_Behalten(true); }, Personen,
       [] {
         const BdpSatz p1 = Zeile("P1");
         return Bdp_PKeyDel(&p1);
       }},
      {"the proposals of a kept day deleted",
       [] {
         // The day begins without open proposals; the one written on it
         // is counted.
         Bdk_TagBeginnen("20270301");
         BdkSatz b{};
         b.Key = "OPTVS1";
         b.Lfd = 1;
         b.Pnr = "P1";
         b.Bdt = "20270301";
         b.Eso = "E1";
         b.Esa = "A1";
         b.Szv = 480;
         b.Plg = "G1";
         b.Sta = kBdkStaOffen;
         b.Erf = kBdkErfOptimierung;
         EXPECT_EQ(Bdk_Insert(&b), 0);
       },
       OffeneVorschlaege,
       [] { return Bdk_PlgDel("G1", "20270301", "20270301"); }},
      {kSummenTag, [] {}, Unterbesetzt,
       [] { return Bsm_EsaDel("G1", "E1", "A1", "20270301", "20270301"); }},
      {"a summary row turned over-occupied after a search that found none",
       [] {}, UeberbesetzterPartner,
       [] {
         BsmSatz m = Slot();
         m.Szv = 720;
         if (Bsm_PKeyRead(&m) != 0) return -1;
         m.Fkt = 50;
         return Bsm_PKeyUpd(&m);
       }},
      {"a plan row queued among the kept persons of its slot",
       [] { Bdp_BszPnr_Behalten(true); }, Personen,
       [] {
         const BdpSatz p2 = Zeile("P2");
         Bdp_Einreihen(&p2, [](int32_t rc) { EXPECT_EQ(rc, 0); });
         // Still queued: the kept read sends it first.
         return Stapel_Offen() == 1 ? 0 : -1;
       },
       true},
      {"the mean value of a kept slot written",
       [] {}, SlotMittelwert,
       [] {
         BssSatz b = SlotSchluessel();
         b.Mwt = 2.5;
         return Bss_Mwt_Upd(&b);
       }},
      {"a kept summary row rewritten by its key", [] { Bsm_TagSchluessel("G1", "20270301"); },
       SummenZeile,
       [] {
         BsmSatz m = Slot();
         if (Bsm_PKeyRead(&m) != 0) return -1;
         m.Fkt = 7;
         return Bsm_PKeyUpd(&m);
       }},
      {"the kept summary rows of a day deleted", [] { Bsm_TagSchluessel("G1", "20270301"); },
       SummenZeile,
       [] { return Bsm_EsaDel("G1", "E1", "A1", "20270301", "20270301"); }},
      {"the mean value of a slot written that a person with an additional location may fill",
       [this] {
         Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis)"
             " VALUES ('P1', 'E2', '2027-01-01', NULL)");
         Bss_PersonBereich("P1", "20270301", "20270301", -1);
       },
       SlotsMitZusatzort,
       [] {
         BssSatz b = SlotSchluessel();
         b.Mwt = 2.5;
         return Bss_Mwt_Upd(&b);
       }},
      {"a plan row of another person of the piece written while one is planned",
       StueckLesen, FensterP2, [] { return AndererPersonSchreiben(" "); }},
      {"a manual plan row of another person of the piece written while one is planned",
       StueckLesen, ZahlenP2, [] { return AndererPersonSchreiben(kBdpStsManuell); }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Bsm_TagImSpeicher(f.name == std::string(kSummenTag));
    // Without caches: what the server answers after the write.  The write
    // is undone by a rollback, so that each case starts alike.
    if (f.einheit) {
      if (!Session_CommitBehaeltAnweisungen()) continue;  // no units: nothing is queued
      Einheit_Beginnen();
    } else {
      ASSERT_EQ(Session_Begin(), 0);
    }
    RunCache_Beginnen();
    f.keep();
    const std::string vorher = f.read();
    EXPECT_EQ(f.read(), vorher);  // kept: read once
    EXPECT_EQ(f.write(), 0);
    const std::string kept = f.read();
    Bdp_BszPnr_Behalten(false);
    Bdk_TagBeenden();
    Bsm_TagImSpeicher(false);
    Bsm_TagSchluessel(nullptr, nullptr);
    RunCache_Beenden();
    const std::string fresh = f.read();
    if (f.einheit) {
      Einheit_Beenden();
      Sql("DELETE FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P2'");
    } else {
      ASSERT_EQ(Session_Rollback(), 0);
    }
    EXPECT_NE(fresh, vorher) << "the write must change what the read gives";
    EXPECT_EQ(kept, fresh);
  }
}

DB_SUITE(CoherenceTest);

}  // namespace
