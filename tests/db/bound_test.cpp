// The bound on the optimisation's proposals (optimise/bound.h): small days
// on which the greedy order of the optimisation blocks itself, where the
// bound on the moves whose checks pass lies above what the proposals
// close, and days on which both agree, each optimised greedily and in the
// flow mode, which closes as much and fits as many as any moves could
// within its scope; over the benchmark's data set every
// proposal is a move of the bound, which the proposals never exceed and
// which the optimisation's own moves reach; the bound writes nothing.
#include <set>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "frame/runcache.h"
#include "frame/statement.h"
#include "optimise/bound.h"
#include "plan/plangroup.h"
#include "store/structure.h"
#include "tests/db/fixture_bench.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_optimise.h"

namespace {

const std::string kTag = "2027-03-02";

// Two slots short by one each, in positions A1 and A2 of location E1, and
// one over-occupied slot of A1; a second one of A1 for a person in two.
constexpr Platz kU1{"E1", "A1", 480, 720, 1, 1, 1, 1, "FR"};
constexpr Platz kU2{"E1", "A2", 480, 720, 1, 1, 1, 1, "FR"};
constexpr Platz kO{"E1", "A1", 720, 960, 1, 0, 0, 0, "SP"};
constexpr Platz kO2{"E1", "A1", 960, 1200, 1, 0, 0, 0, "AB"};

// The sum of the write counters of every table a statement writes.
uint64_t Schreibungen() {
  std::set<const uint32_t*> zaehler;
  for (const Statement* st : Statement_Alle()) {
    if (st->writes) zaehler.insert(st->writes);
  }
  uint64_t n = 0;
  for (const uint32_t* z : zaehler) n += *z;
  return n;
}

class BoundTest : public OptimiseDbTest {
 protected:
  // A1 asks for Q1, A2 for Q2; the qualification check on at the
  // optimisation's level.
  void SetUp() override {
    OptimiseDbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("UPDATE {S}.Kvs701Plg SET PlgQu2 = 1");
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A2', 'Q2')");
  }

  void Qualifikation(const std::string& pnr, const char* qfk) {
    Sql("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ('" + pnr + "', '" +
        qfk + "', '2020-01-01', NULL)");
  }

  // The bound of the fixture's day, read without a write.
  SchrankeZahlen Grenze() {
    const uint64_t vorher = Schreibungen();
    Schranke s;
    std::string fehler;
    EXPECT_EQ(Schranke_Ermitteln("G1", "20270302", "20270302", &s, &fehler), 0) << fehler;
    EXPECT_EQ(Schreibungen(), vorher);
    EXPECT_EQ(s.tage.size(), 1u);
    return s.summe;
  }
};

DB_TEST(BoundTest, GreedyBlocksItselfWhereAnotherOrderFitsMore) {
  struct Kraft {
    const char* pnr;
    int rnd;                 // the random rank in O: the lower goes first
    bool q1, q2;
    int awp = 1;
    bool zweiter = false;    // also in the second over-occupied slot
  };
  struct Case {
    const char* name;
    int opl;
    std::vector<Kraft> personen;
    int vorschlaege, vorgeschlagen, best, passend, passend_best;
    int fluss_passend;       // of the flow mode's proposals, as many as the greedy's
    const char* esa = "";    // the run's scope: position of E1
  } cases[] = {
      // X, first, fits both shortages and goes to the first; Y fits only
      // the first one and goes to the second: one fits.  Y to the first and
      // X to the second would both fit.
      {"the first person fits both, the second one only", 2,
       {{"X", 1, true, true}, {"Y", 2, true, false}}, 2, 2, 2, 1, 2, 2},
      {"the person who fits one goes first", 2,
       {{"Y", 1, true, false}, {"X", 2, true, true}}, 2, 2, 2, 2, 2, 2},
      {"both fit only the first shortage", 2,
       {{"X", 1, true, false}, {"Y", 2, true, false}}, 2, 2, 2, 1, 1, 1},
      // Within the position only the first shortage can be reached.
      {"position level", 3, {{"X", 1, true, true}, {"Y", 2, true, false}}, 1, 1, 1, 1, 1, 1},
      {"a person of kind 3 never moves", 2,
       {{"X", 1, true, true, 3}, {"Y", 2, true, false}}, 1, 1, 1, 1, 1, 1},
      // One person in two over-occupied slots leaves each once.
      {"one person in two over-occupied slots", 2, {{"Z", 1, true, true, 1, true}}, 2, 2, 2,
       2, 2, 2},
      // Only the second shortage lies in the scope; the one who fits it
      // comes second.
      {"a scope of one position", 2, {{"Y", 1, true, false}, {"X", 2, true, true}}, 1, 1, 2, 0,
       2, 1, "A2"},
  };
  for (const Case& c : cases) {
    for (const int32_t modus : {1, kPrmOptFluss}) {
      SCOPED_TRACE(std::string(c.name) + (modus == 1 ? ", greedy" : ", flow"));
      for (const char* t : {"Kvs735Bdk", "Kvs730Bdp", "Kvs725Bsm", "Kvs720Bss", "Kvs710Pbv",
                            "Kvs329Ztg", "Kvs716Qzp"}) {
        Sql(std::string("DELETE FROM {S}.") + t);
      }
      Ebene(c.opl);
      Bedarf(kU1, kTag, 0, -150);
      Bedarf(kU2, kTag, 0, -150);
      int in_o = 0, in_o2 = 0;
      for (const Kraft& p : c.personen) {
        Person(p.pnr, "E1", "A1", p.awp);
        if (p.q1) Qualifikation(p.pnr, "Q1");
        if (p.q2) Qualifikation(p.pnr, "Q2");
        Einsatz(p.pnr, kO, kTag, p.rnd);
        ++in_o;
        if (p.zweiter) {
          Einsatz(p.pnr, kO2, kTag, p.rnd);
          ++in_o2;
        }
      }
      // Target 0: every person there is over it (factor 100 + 100 per person).
      Bedarf(kO, kTag, in_o, 100 + 100 * in_o);
      if (in_o2 > 0) Bedarf(kO2, kTag, in_o2, 100 + 100 * in_o2);

      g_Prm.PrmOpt = modus;
      Optimieren(c.esa[0] != '\0' ? "E1" : "", c.esa);
      EXPECT_EQ(Anzahl("Kvs735Bdk"), c.vorschlaege);
      const SchrankeZahlen z = Grenze();
      EXPECT_EQ(z.kurz, 2);
      EXPECT_EQ(z.vorgeschlagen, c.vorgeschlagen);
      EXPECT_EQ(z.best, c.best);
      EXPECT_EQ(z.passend, modus == 1 ? c.passend : c.fluss_passend);
      EXPECT_EQ(z.passend_best, c.passend_best);
    }
  }
}

class BoundBenchTest : public DbTest {};

DB_TEST(BoundBenchTest, TheProposalsOfTheBenchmarkNeverExceedTheBound) {
  const BenchGroesse g{100, 14, 4};
  ASSERT_NO_FATAL_FAILURE(Bench_Fuellen(g));
  Bench_PlanenUndOptimieren(g, "", "20270228120000");

  std::string error;
  const uint64_t vorher = Schreibungen();
  Schranke s;
  ASSERT_EQ(Schranke_Ermitteln(kBenchPlg, kBenchVon, g_Prm.PrmBis.c_str(), &s, &error), 0) << error;
  EXPECT_EQ(Schreibungen(), vorher);
  ASSERT_EQ(s.tage.size(), static_cast<std::size_t>(g.days));
  for (const SchrankeTag& t : s.tage) {
    SCOPED_TRACE(t.Tag.c_str());
    const std::string tag = std::string(t.Tag.view().substr(0, 4)) + "-" +
                            std::string(t.Tag.view().substr(4, 2)) + "-" +
                            std::string(t.Tag.view().substr(6, 2));
    EXPECT_EQ(t.z.vorgeschlagen, SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = 9 AND "
                                        "BdkBdt = '" + tag + "'"));
    EXPECT_EQ(t.z.best, t.z.vorgeschlagen);
    EXPECT_LE(t.z.passend, t.z.passend_best);
    EXPECT_LE(t.z.passend_best, t.z.best);
    EXPECT_LE(t.z.best, t.z.kurz);
  }
  // The data set has shortages the proposals close, and moves that fit.
  EXPECT_GT(s.summe.vorgeschlagen, 0);
  EXPECT_GT(s.summe.passend_best, 0);
}

}  // namespace

DB_SUITE(BoundTest);
DB_SUITE(BoundBenchTest);
