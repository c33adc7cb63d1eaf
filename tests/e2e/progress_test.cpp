// What a good run says about itself: one line per plan group in the run log
// with the rows it wrote and its time, and, while standard error is a
// terminal, a progress line there; nothing on standard output.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <regex>

#include "tests/e2e/fault_fixture.h"

namespace {

class ProgressTest : public PlanFaultTest {
 protected:
  // The line the run writes after plan group |plg|, up to its time, with
  // the rows that the tables hold for it.
  std::string InfoLine(const std::string& plg) {
    auto n = [&](const std::string& table) {  // Kvs730Bdp: the plan group in BdpPlg
      return std::to_string(SqlInt("SELECT count(*) FROM {S}." + table + " WHERE " +
                                   table.substr(6) + "Plg = '" + plg + "'"));
    };
    return "-Info: Ende Planungsgruppe " + plg + ": " + n("Kvs730Bdp") + " Planzeilen, " +
           n("Kvs725Bsm") + " Besetzungssummen, " + n("Kvs746Err") +
           " Fehlerprotokolleintraege, " + n("Kvs735Bdk") +
           " Umbesetzungsvorschlaege geschrieben, Dauer ";
  }
};

DB_TEST(ProgressTest, EachPlanGroupLogsWhatItWroteAndATerminalSeesTheProgress) {
  FillPlanData();
  Sql("UPDATE {S}.Kvs701Plg SET PlgOpl = 1 WHERE PlgPlg = 'P1'");  // P1 is optimised
  std::vector<std::string> request = Request("00000");
  request.push_back("PLAN_OPTIM");
  const RunResult r = Run(request);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  ASSERT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp"), 0);
  for (const char* plg : {"P1", "P2"}) {
    SCOPED_TRACE(plg);
    const std::regex line("  " + InfoLine(plg) + "[0-9]+,[0-9] s!\n");
    EXPECT_TRUE(std::regex_search(r.log, line)) << InfoLine(plg) << "\n" << r.log;
  }

  // The same run again with standard error on a terminal.
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  stderr_to_ = ptsname(master);
  const int slave = open(stderr_to_.c_str(), O_RDWR | O_NOCTTY);  // keeps the terminal open
  const pid_t lauf = Start(DORVEXRUN_BINARY, request, kKey, "terminal");
  std::string screen;
  char buf[4096];
  for (bool laeuft = true; laeuft;) {
    laeuft = waitpid(lauf, nullptr, WNOHANG) == 0;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, laeuft ? 50 : 0) > 0) {
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      screen.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(slave);
  close(master);
  EXPECT_EQ(ReadFile(dir_ + "/stdoutterminal.txt"), "");
  for (const char* text : {"\rdorvexrun: plan group P1 (1 of 2): starting\033[K",
                           "\rdorvexrun: plan group P1 (1 of 2): 1 of 4 units, ",
                           "\rdorvexrun: plan group P1 (1 of 2): 4 of 4 units, ",
                           "\rdorvexrun: plan group P1 (1 of 2): optimising day 20340306, ",
                           "\rdorvexrun: plan group P2 (2 of 2): 2 of 2 units, "}) {
    EXPECT_NE(screen.find(text), std::string::npos) << text << "\n" << screen;
  }
  const std::string p2 = "dorvexrun: plan group P2 (2 of 2): " +
                         std::to_string(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPlg = 'P2'")) +
                         " plan rows, ";
  EXPECT_NE(screen.find("\r" + p2), std::string::npos) << screen;
  EXPECT_NE(screen.find(" s\033[K\r\n", screen.find(p2)), std::string::npos) << screen;
}

DB_SUITE(ProgressTest);

// The flow mode writes as many proposals as the greedy one here (no order
// closes more), logs them alike, and leaves a plan that audits clean.
DB_TEST(ProgressTest, TheFlowModeProposesAsMuchAndLeavesAConsistentPlan) {
  FillPlanData();
  Sql("UPDATE {S}.Kvs701Plg SET PlgOpl = 1 WHERE PlgPlg = 'P1'");
  std::vector<std::string> request = Request("P1");
  request.push_back("PLAN_OPTIM");
  ASSERT_EQ(Run(request).exit_code, 0);
  const int64_t gierig = SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk");
  ASSERT_GT(gierig, 0);

  request.back() = "FLOW_OPTIM";
  const RunResult r = Run(request);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk"), gierig);
  EXPECT_TRUE(std::regex_search(r.log, std::regex("  " + InfoLine("P1") + "[0-9]+,[0-9] s!\n")))
      << r.log;
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
}

}  // namespace
