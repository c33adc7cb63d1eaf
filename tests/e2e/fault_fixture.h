// Planning runs under faults: a plan data set of two plan groups, the plan
// a run leaves as comparable rows, the consistency of a plan group's plan,
// runs that must end within a time, and a PostgreSQL server of the test's
// own that the test may stop, freeze and start again.
#pragma once

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

#include "tests/e2e/run_fixture.h"

// Rows of |sql| as texts, one per row ("|" between the columns, "<null>"
// for NULL), the columns named in |skip| left out, sorted.  Runs on the
// session's connection; a failing query gives one row "error: ...".
std::vector<std::string> QueryRows(const std::string& sql, const std::vector<std::string>& skip = {});

// What planning leaves in the tables, without the values that differ from
// run to run: the random rank of the plan rows and every write time.
struct PlanStand {
  std::vector<std::string> bdp, bsm, bdk, err, bss, plg, eso, pgz;
  bool operator==(const PlanStand&) const = default;
};

// Expects the plan rows, summaries, error log and the stamped plan group,
// locations and group assignments of |b| to be those of |a|, each table
// reported on its own.
void ExpectSamePlan(const PlanStand& a, const PlanStand& b);

// Waits for |pid| at most |seconds|; kills it when it is still running then.
// Gives the exit code, -1 for a process that did not exit by itself, or -2
// when it had to be killed.
int WaitAtMost(pid_t pid, int seconds);

// Polls |done| every 50 ms for at most |seconds|; whether it came true.
template <class F>
bool WaitFor(F done, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

// Runs a shell command; whether it exited with 0.
bool Shell(const std::string& cmd);

// A PostgreSQL server of one test, on a free loopback port, with its data in
// a folder of its own: stopping or freezing it disturbs no other test.  Its
// data source is added to a copy of the test's odbc.ini, which ODBCINI then
// names for the test and the programs it starts.
class OwnPgServer {
 public:
  ~OwnPgServer() { Remove(); }

  // Creates and starts the server and its database; empty on success, else
  // what failed.
  std::string Create();
  // Settings added to the data source (lines "Key = value"); before Create.
  void AddSettings(const std::string& lines) { extra_settings_ += lines; }
  // Starts the created server again.
  bool Start();
  // |mode| as pg_ctl takes it: fast (ends the sessions), immediate.
  bool Stop(const char* mode = "fast");
  // The server's main process, 0 while none runs.
  pid_t PostmasterPid() const;

  const std::string& dsn() const { return dsn_; }
  const std::string& user() const { return user_; }
  const std::string& password() const { return password_; }

 private:
  // Stops the server, removes its folder and gives ODBCINI back.
  void Remove();

  std::string bin_, dir_, dsn_, password_, extra_settings_, old_odbcini_;
  bool had_odbcini_ = false;
  std::string user_ = "dorvex";
  int port_ = 0;
};

// Two plan groups on calendar K1, day type "WT" from Monday 2034-03-06 to
// Wednesday 2034-03-08: P1 with the locations N1 to N4, P2 with S1 and S2,
// each location one unit A1 with four slots and three persons.
class PlanFaultTest : public RunTest {
 protected:
  static constexpr const char* kVon = "20340306";
  static constexpr const char* kBis = "20340308";

  // The plan groups, calendar, working times and units above.
  void FillPlanData();
  // Location |eso| of |plg| with unit A1, its four slots and three persons.
  void Unit(const std::string& plg, const std::string& eso);
  // The request of the tests: plan group |plg| over the three days.
  std::vector<std::string> Request(const std::string& plg, const std::string& user = "planer",
                                   const std::string& job = "JOB-1");
  // What a program started with Start left, once it ended with |exit_code|.
  RunResult Collect(pid_t pid, int exit_code);
  // A run that has to end within |seconds| (exit code -2 when it was killed).
  RunResult RunWithin(std::vector<std::string> args, int seconds, const std::string& tag = "w");
  // The table |name| of the test's schema, as a statement names it.
  std::string Table(const char* name);
  // The plan the runs left.
  PlanStand Stand();

  // The data source the test's runs use, for the plan audit.
  void SetUp() override;
  void UseDataSource(const std::string& dsn, const std::string& user, const std::string& password);

  // The findings of dorvexaudit over the plan of |plg| in the test period,
  // one a line; "audit: clean" and nothing else when there are none.
  std::string Audit(const std::string& plg);
  // What is wrong with the plan of |plg|; empty when the plan audits clean
  // and its error log and marks are those one run leaves.
  std::vector<std::string> Inconsistencies(const std::string& plg);
  // Whether a backend of this test's schema waits for a lock in a statement
  // on |table|.
  bool WaitsForLock(const std::string& table);

  std::string audit_dsn_, audit_user_;
};

// The same on a server of the test's own (PostgreSQL only): the schema, the
// base calendar of the test period and the configuration of the run are
// there.  The test's connection is the session's.
class OwnServerTest : public PlanFaultTest {
 protected:
  void SetUp() override;
  // Lines "Key = value" added to the server's data source.
  virtual std::string DataSourceSettings() const { return ""; }
  // Connects the session to the test's server; whether it did.
  bool Connect();

  OwnPgServer server_;
};
