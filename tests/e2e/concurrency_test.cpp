// Runs at the same time on one schema: runs of different plan groups go on
// side by side and leave what they leave one after the other; runs of the
// same plan group leave the plan of one run.
#include "tests/e2e/fault_fixture.h"

namespace {

using ConcurrencyTest = PlanFaultTest;

std::vector<std::string> Fehlerzeilen(const std::string& log) {
  std::vector<std::string> lines;
  for (std::size_t at = log.find("  -Fehler"); at != std::string::npos; at = log.find("  -Fehler", at + 1)) {
    lines.push_back(log.substr(at, log.find('\n', at) - at));
  }
  return lines;
}

DB_TEST(ConcurrencyTest, DifferentPlanGroupsSideBySideAsOneAfterTheOther) {
  FillPlanData();
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  ASSERT_EQ(Run(Request("P2")).exit_code, 0);
  const PlanStand nacheinander = Stand();
  ASSERT_FALSE(nacheinander.bdp.empty());

  for (int runde = 0; runde < 3; ++runde) {
    SCOPED_TRACE(runde);
    const pid_t a = Start(DORVEXRUN_BINARY, Request("P1"), kKey, "a");
    const pid_t b = Start(DORVEXRUN_BINARY, Request("P2"), kKey, "b");
    EXPECT_EQ(Collect(a, WaitAtMost(a, 60)).exit_code, 0);
    const RunResult rb = Collect(b, WaitAtMost(b, 60));
    EXPECT_EQ(rb.exit_code, 0);
    EXPECT_EQ(Fehlerzeilen(rb.log), std::vector<std::string>{});
    // Neither waited for the other.
    EXPECT_EQ(rb.log.find("warte!"), std::string::npos) << rb.log;
    const PlanStand nebeneinander = Stand();
    ExpectSamePlan(nacheinander, nebeneinander);
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
    EXPECT_EQ(Inconsistencies("P2"), std::vector<std::string>{});
  }
}

// Two runs of P1 and a run of all plan groups, started together, with and
// without optimisation: whatever the order in which they get the plan group,
// the plan is that of one run.
DB_TEST(ConcurrencyTest, SamePlanGroupGivesThePlanOfOneRun) {
  FillPlanData();
  ASSERT_EQ(Run(Request("00000")).exit_code, 0);
  const PlanStand allein = Stand();
  const std::string planung =
      "SELECT * FROM " + Table("Kvs746Err") + " WHERE ErrPlg = 'P1' AND ErrKng = 'PLANG'";
  const std::vector<std::string> planung_allein = QueryRows(planung, {"ErrDat", "ErrJbk"});
  ASSERT_FALSE(planung_allein.empty());

  std::vector<std::string> optimiert = Request("P1", "planer", "JOB-B");
  optimiert.push_back("PLAN_OPTIM");
  std::vector<std::string> alle = Request("00000", "planer", "JOB-C");
  for (int runde = 0; runde < 2; ++runde) {
    SCOPED_TRACE(runde);
    const pid_t a = Start(DORVEXRUN_BINARY, Request("P1", "planer", "JOB-A"), kKey, "a");
    const pid_t b = Start(DORVEXRUN_BINARY, optimiert, kKey, "b");
    const pid_t c = Start(DORVEXRUN_BINARY, alle, kKey, "c");
    for (pid_t p : {a, b, c}) EXPECT_EQ(Collect(p, WaitAtMost(p, 60)).exit_code, 0);
    EXPECT_EQ(Fehlerzeilen(Collect(a, 0).log), std::vector<std::string>{});

    const PlanStand danach = Stand();
    EXPECT_EQ(danach.bdp, allein.bdp);
    EXPECT_EQ(danach.bsm.size(), allein.bsm.size());
    EXPECT_EQ(danach.plg.size(), allein.plg.size());
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
    EXPECT_EQ(Inconsistencies("P2"), std::vector<std::string>{});
    // The error log of plan creation is that of one run.
    EXPECT_EQ(SqlInt("SELECT count(DISTINCT ErrJbk) FROM {S}.Kvs746Err WHERE ErrPlg = 'P1' AND ErrKng = 'PLANG'"), 1);
    EXPECT_EQ(QueryRows(planung, {"ErrDat", "ErrJbk"}), planung_allein);
    EXPECT_LE(SqlInt("SELECT count(DISTINCT ErrJbk) FROM {S}.Kvs746Err WHERE ErrPlg = 'P1' AND ErrKng = 'PLANO'"), 1);
  }
}

DB_SUITE(ConcurrencyTest);

}  // namespace
