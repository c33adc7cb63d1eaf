// Database faults during a planning run: the server stops or the run's
// backend is ended half-way, the database is full, the run is killed
// half-way, the server or a backend freezes.  The run logs what failed,
// ends with exit code 0 within its time, and the next run of the request
// leaves the plan an undisturbed run leaves.
#include <algorithm>
#include <chrono>

#include "frame/runlock.h"
#include "frame/session.h"
#include "tests/e2e/fault_fixture.h"

namespace {

// Everything but the time at which each line was written.
bool LogHasError(const std::string& log) { return log.find("  -Fehler: ") != std::string::npos; }

// The lines of the last run in |log|, from its start banner on.
std::string LastRun(const std::string& log) {
  const std::size_t start = log.rfind("  *** Programmstart Dorvexrun ***\n");
  return start == std::string::npos ? log : log.substr(log.rfind('\n', start) + 1);
}

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// A run stopped by the server going away half-way through plan group P1:
// the first two locations are planned, the stamp of N2 waits for a row lock
// of the test when the server stops.
// Waits for run |lauf| whose backend |backend| is frozen, then thaws the
// backend; the run's exit code, and in |seconds| how long the run took.
int WaitThenThaw(pid_t lauf, int64_t backend, int64_t* seconds) {
  const auto start = std::chrono::steady_clock::now();
  const int exit_code = WaitAtMost(lauf, 60);
  *seconds = std::chrono::duration_cast<std::chrono::seconds>(
                 std::chrono::steady_clock::now() - start).count();
  kill(static_cast<pid_t>(backend), SIGCONT);
  return exit_code;
}

// The watch's line for a connection timeout of 3 seconds.
constexpr const char* kWacheNachDrei =
    "-Fehler: Die Datenbank antwortet nicht innerhalb von 3 Sekunden! Programmabbruch.";

DB_TEST(OwnServerTest, ServerStopsInTheMiddleOfARun) {
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand ungestoert = Stand();
  ASSERT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  ASSERT_FALSE(ungestoert.bdp.empty());

  ASSERT_EQ(Session_Begin(), 0);
  Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1"), kKey, "stop");
  ASSERT_TRUE(WaitFor([&] { return WaitsForLock("Kvs705Eso"); }, 30))
      << ReadFile(dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log")
      << testing::PrintToString(QueryRows("SELECT pid, state, wait_event_type, query FROM pg_stat_activity"));
  ASSERT_TRUE(server_.Stop("fast"));

  const RunResult r = Collect(lauf, WaitAtMost(lauf, 60));
  EXPECT_EQ(r.exit_code, 0);
  // The run ends at the first request that meets the closed connection,
  // with the cause, and writes nothing after it.
  const std::string log = LastRun(r.log);
  EXPECT_TRUE(LogHasError(log)) << log;
  EXPECT_NE(log.find("  -Fehler: Die Verbindung zur Datenbank ist verloren! Programmabbruch. sqlState: "),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("terminating connection due to administrator command"), std::string::npos) << log;
  EXPECT_LE(LineCount(log), 10u) << log;
  EXPECT_FALSE(Has(log, "*** Programmende Dorvexrun ***")) << log;

  ASSERT_TRUE(server_.Start());
  ASSERT_TRUE(Connect());
  // Half a plan: the stopped run was still marked as planning P1, and the
  // locations after N2 had nothing yet.
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "planer");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpEso IN ('N3', 'N4')"), 0);
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpEso = 'N1'"), 0);

  const RunResult wieder = Run(Request("P1"));
  EXPECT_EQ(wieder.exit_code, 0);
  const PlanStand danach = Stand();
  ExpectSamePlan(ungestoert, danach);
  EXPECT_EQ(danach.bss, ungestoert.bss);
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
}

// A run that loses its connection or meets a full database half-way through
// plan group P1 ends at that first failure, with one line that names the
// cause (the server's state and the driver's message).  The plan group keeps
// its in-progress mark, so the calling application sees a plan that was not
// completed, and the next run of the request leaves the plan an undisturbed
// run leaves.
//
// The connection is cut by ending the run's backend while it waits for a
// row lock of the test (at the stamp of N2).  The full disk is the server's
// answer to one (disk_full, 53100, with its message), given by a trigger on
// the plan rows from location N3 on: a tablespace on a small file system
// needs a mount, which a CI job may not be allowed, and a file-size limit
// makes the server report "File too large" as an internal error (XX000).
DB_TEST(OwnServerTest, LostConnectionOrFullDiskEndsTheRunAtItsFirstFailure) {
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand ungestoert = Stand();
  ASSERT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  ASSERT_FALSE(ungestoert.bdp.empty());

  const struct {
    const char* fault;
    bool voll;          // the disk is full, else the backend is ended
    std::string line;   // the last line of the run, up to the server's state
    std::string cause;  // what the driver's message says
  } cases[] = {
      {"backend ended", false, "-Fehler: Die Verbindung zur Datenbank ist verloren! Programmabbruch. sqlState: ",
       "FATAL: terminating connection due to administrator command"},
      {"disk full", true, "-Fehler: Die Datenbank hat keinen Platz mehr! Programmabbruch. sqlState: 53100 Msg: ",
       "ERROR: could not extend file \"base/16384/16385\": No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    if (c.voll) {
      Sql("CREATE FUNCTION {S}.platte_voll() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
          " IF NEW.BdpEso >= 'N3' THEN RAISE EXCEPTION USING ERRCODE = 'disk_full',"
          " MESSAGE = 'could not extend file \"base/16384/16385\": No space left on device',"
          " HINT = 'Check free disk space.'; END IF; RETURN NEW; END $$");
      Sql("CREATE TRIGGER platte_voll BEFORE INSERT ON {S}.Kvs730Bdp FOR EACH ROW"
          " EXECUTE FUNCTION {S}.platte_voll()");
    } else {
      ASSERT_EQ(Session_Begin(), 0);
      Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
    }
    const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1"), kKey, c.fault);
    if (!c.voll) {
      ASSERT_TRUE(WaitFor([&] { return WaitsForLock("Kvs705Eso"); }, 30));
      Sql("SELECT pg_stat_clear_snapshot()");
      const int64_t backend = SqlInt("SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                     " AND query LIKE '%Kvs705Eso%' AND query LIKE '%" + schema_ + "%'");
      ASSERT_GT(backend, 0);
      EXPECT_EQ(SqlInt("SELECT CASE WHEN pg_terminate_backend(" + std::to_string(backend) +
                       ") THEN 1 ELSE 0 END"),
                1);
      ASSERT_EQ(Session_Rollback(), 0);
    }
    const RunResult r = Collect(lauf, WaitAtMost(lauf, 60));
    EXPECT_EQ(r.exit_code, 0);
    const std::string log = LastRun(r.log);
    const std::size_t last = log.rfind('\n', log.size() - 2) + 1;
    EXPECT_EQ(log.substr(last + 21, c.line.size()), c.line) << log;  // after the time
    EXPECT_NE(log.find(c.cause, last), std::string::npos) << log;
    EXPECT_LE(LineCount(log), 10u) << log;

    // Half a plan, marked as in progress: N1 planned, N3 and N4 not.
    EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "planer");
    EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpEso IN ('N3', 'N4')"), 0);
    EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpEso = 'N1'"), 0);

    if (c.voll) Sql("DROP TRIGGER platte_voll ON {S}.Kvs730Bdp");
    EXPECT_EQ(Run(Request("P1")).exit_code, 0);
    const PlanStand danach = Stand();
    ExpectSamePlan(ungestoert, danach);
    EXPECT_EQ(danach.bss, ungestoert.bss);
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  }
}

// A server that accepts connections but never answers them (its postmaster
// frozen): the connect gives up after the login timeout.
DB_TEST(OwnServerTest, FrozenServerEndsTheConnectAfterTheLoginTimeout) {
  const pid_t pm = server_.PostmasterPid();
  ASSERT_GT(pm, 0);
  ASSERT_EQ(kill(pm, SIGSTOP), 0);
  setenv("DORVEXRUN_LOGIN_TIMEOUT", "2", 1);
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = RunWithin(Request("P1"), 30);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - start).count();
  kill(pm, SIGCONT);
  unsetenv("DORVEXRUN_LOGIN_TIMEOUT");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_LT(seconds, 20);
  EXPECT_EQ(r.out.rfind("Connect Error: SQLCode: ", 0), 0u) << r.out;
  EXPECT_TRUE(Has(r.log, "-Fehler: Main()->dbConnect() Fehlerhafter Connect mit der DB! RC: -1")) << r.log;
}

// A backend that stops answering in the middle of a statement (SIGSTOP, its
// socket still acknowledged by the host): the run's own watch ends the run
// after the connection timeout, with one log line and exit code 0.
DB_TEST(OwnServerTest, FrozenBackendEndsTheRunAfterTheConnectionTimeout) {
  ASSERT_EQ(Session_Begin(), 0);
  Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
  setenv("DORVEXRUN_CONNECTION_TIMEOUT", "3", 1);
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1"), kKey, "frozen");
  unsetenv("DORVEXRUN_CONNECTION_TIMEOUT");
  ASSERT_TRUE(WaitFor([&] { return WaitsForLock("Kvs705Eso"); }, 30));
  Sql("SELECT pg_stat_clear_snapshot()");
  const int64_t backend = SqlInt("SELECT pid FROM pg_stat_activity WHERE wait_event_type = 'Lock'"
                                 " AND query LIKE '%Kvs705Eso%' AND query LIKE '%" + schema_ + "%'");
  ASSERT_GT(backend, 0);
  ASSERT_EQ(kill(static_cast<pid_t>(backend), SIGSTOP), 0);
  ASSERT_EQ(Session_Rollback(), 0);  // the frozen backend cannot take the lock now

  int64_t seconds = 0;
  const RunResult r = Collect(lauf, WaitThenThaw(lauf, backend, &seconds));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_LT(seconds, 30);
  EXPECT_TRUE(Has(r.log, kWacheNachDrei)) << r.log;
}

// A backend that stops answering while its run waits for another run of
// the plan group: the wait is watched as every request is.
DB_TEST(OwnServerTest, FrozenBackendWhileWaitingForThePlanGroupEndsTheRun) {
  ASSERT_EQ(Planlauf_Sperren("P1"), 0);
  setenv("DORVEXRUN_CONNECTION_TIMEOUT", "3", 1);
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1"), kKey, "lockwait");
  unsetenv("DORVEXRUN_CONNECTION_TIMEOUT");
  const std::string log = dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log";
  ASSERT_TRUE(WaitFor([&] {
    return Has(ReadFile(log), "-Info: Planungsgruppe P1 wird von einem anderen Lauf bearbeitet, warte!");
  }, 30)) << ReadFile(log);
  // The run's backend is the only other one; its last request asks for the lock.
  Sql("SELECT pg_stat_clear_snapshot()");
  const int64_t backend = SqlInt("SELECT max(pid) FROM pg_stat_activity WHERE pid <> pg_backend_pid()"
                                 " AND query LIKE '%advisory_lock(%'");
  ASSERT_GT(backend, 0);
  ASSERT_EQ(kill(static_cast<pid_t>(backend), SIGSTOP), 0);
  Planlauf_Freigeben("P1");  // the frozen backend cannot take the lock now

  int64_t seconds = 0;
  const RunResult r = Collect(lauf, WaitThenThaw(lauf, backend, &seconds));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_LT(seconds, 30);
  EXPECT_TRUE(Has(r.log, kWacheNachDrei)) << r.log;
}

DB_SUITE(OwnServerTest);

// A backend that stops answering (SIGSTOP) is ended by the run's own watch
// (above): the kernel goes on acknowledging its socket, so neither TCP
// keepalive nor a timeout of the server would end the wait, and psqlODBC has
// no client-side timeout.  Every other wait ends on the server first: the
// session's lock timeout ends a statement stuck behind another session's
// lock, its statement timeout (a little below the watch) one that runs too
// long.  These runs have a short lock timeout and a long watch, and the data
// source sets no timeout of its own.
class TimeoutServerTest : public OwnServerTest {
 protected:
  void SetUp() override {
    OwnServerTest::SetUp();
    extra_env_ = {"DORVEXRUN_LOCK_TIMEOUT=1", "DORVEXRUN_CONNECTION_TIMEOUT=60"};
  }
};

// A statement that waits for a row lock the test holds ends with the lock
// timeout, long before the watch: the run logs it with its number, plans
// the rest and leaves the plan of an undisturbed run.
DB_TEST(TimeoutServerTest, LockTimeoutEndsAStatementStuckBehindALock) {
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand ungestoert = Stand();
  ASSERT_FALSE(ungestoert.bdp.empty());

  ASSERT_EQ(Session_Begin(), 0);
  Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = RunWithin(Request("P1"), 90);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::steady_clock::now() - start).count();
  ASSERT_EQ(Session_Rollback(), 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_LT(seconds, 20);  // the watch would end it after 60 s
  EXPECT_NE(r.log.find("  -Fehler: Protokollierung->Eso_PKey_Upd() RC: 1222! ESO: N2 USER: planer"),
            std::string::npos)
      << r.log;
  EXPECT_EQ(r.log.find("antwortet nicht"), std::string::npos) << r.log;
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
  const PlanStand danach = Stand();
  EXPECT_EQ(danach.bdp, ungestoert.bdp);
  EXPECT_EQ(danach.bsm, ungestoert.bsm);
  EXPECT_EQ(danach.err, ungestoert.err);
  EXPECT_EQ(danach.pgz, ungestoert.pgz);
  EXPECT_EQ(danach.plg, ungestoert.plg);
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
}

// A run that waits for another run of its plan group waits as long as that
// one holds the plan group, beyond the lock timeout.
DB_TEST(TimeoutServerTest, WaitForAnotherRunOutlastsTheLockTimeout) {
  ASSERT_EQ(Planlauf_Sperren("P1"), 0);
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1", "planer", "JOB-2"), kKey, "wait");
  const std::string log = dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log";
  ASSERT_TRUE(WaitFor([&] {
    return Has(ReadFile(log), "-Info: Planungsgruppe P1 wird von einem anderen Lauf bearbeitet, warte!");
  }, 30));
  // Three times the lock timeout: the run is still waiting.
  std::this_thread::sleep_for(std::chrono::seconds(3));
  EXPECT_EQ(ReadFile(log).find("Planlauf_Sperren() RC"), std::string::npos) << ReadFile(log);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-2'"), 0);
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgUsr, '') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "");
  Planlauf_Freigeben("P1");
  EXPECT_EQ(Collect(lauf, WaitAtMost(lauf, 30)).exit_code, 0);
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-2'"), 0);
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
}

DB_SUITE(TimeoutServerTest);

// A run killed half-way (the same point as above): the next run of the
// request removes what it wrote and clears its in-progress mark.
DB_TEST(PlanFaultTest, RunKilledHalfWayLeavesNoTrace) {
  if (Db_Target(GetParam())->dialect != Dialect::PostgreSql) {
    GTEST_SKIP() << "needs a row lock that holds a run half-way while the test reads on";
  }
  FillPlanData();
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand ungestoert = Stand();

  ASSERT_EQ(Session_Begin(), 0);
  Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1", "abbruch", "JOB-KILL"), kKey, "kill");
  ASSERT_TRUE(WaitFor([&] { return WaitsForLock("Kvs705Eso"); }, 30));
  ASSERT_EQ(kill(lauf, SIGKILL), 0);
  EXPECT_EQ(WaitAtMost(lauf, 10), -1);
  ASSERT_EQ(Session_Commit(), 0);
  EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "abbruch");
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpErf = 'abbruch'"), 0);

  EXPECT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand danach = Stand();
  ExpectSamePlan(ungestoert, danach);
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
}

// A run stopped by SIGTERM (a service manager) or SIGINT (Ctrl-C) at the
// same point: the statement in flight (the stamp of N2) completes, the run
// ends before its next one with one line that names the signal and what it
// had finished, gives the plan group free and exits with 0; the next run of
// the request leaves the plan of an undisturbed run.
DB_TEST(PlanFaultTest, StoppedRunSaysWhatItFinishedAndTheNextRunRepairsIt) {
  if (Db_Target(GetParam())->dialect != Dialect::PostgreSql) {
    GTEST_SKIP() << "needs a row lock that holds a run half-way while the test reads on";
  }
  FillPlanData();
  ASSERT_EQ(Run(Request("P1")).exit_code, 0);
  const PlanStand ungestoert = Stand();

  const struct {
    int signal;
    const char* name;
  } cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Session_Begin(), 0);
    Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = EsoTxt WHERE EsoEso = 'N2'");
    const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1", "abbruch", "JOB-STOP"), kKey, c.name);
    ASSERT_TRUE(WaitFor([&] { return WaitsForLock("Kvs705Eso"); }, 30));
    ASSERT_EQ(kill(lauf, c.signal), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(Session_Commit(), 0);
    const RunResult r = Collect(lauf, WaitAtMost(lauf, 30));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out + r.err, "");
    const std::string log = LastRun(r.log);
    const std::size_t last = log.rfind('\n', log.size() - 2) + 1;
    EXPECT_EQ(log.substr(last + 21), std::string("-Fehler: Lauf durch Signal ") + c.name +
                                         " angehalten! Programmabbruch. Planungsgruppen fertig: 0 von 1;"
                                         " PLG: P1 in Planung, Einheiten fertig: 2 von 4, zuletzt ESO: N2"
                                         " ESA: A1.\n")
        << log;
    EXPECT_FALSE(Has(log, "*** Programmende Dorvexrun ***")) << log;

    // The plan group is free; its plan is half written and marked as in
    // progress, the stamp in flight written, the next location not begun.
    EXPECT_EQ(Planlauf_Sperren("P1"), 0);
    Planlauf_Freigeben("P1");
    EXPECT_EQ(SqlText("SELECT PlgUsr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "abbruch");
    EXPECT_EQ(SqlText("SELECT EsoPlr FROM {S}.Kvs705Eso WHERE EsoEso = 'N2'"), "abbruch");
    EXPECT_EQ(SqlText("SELECT EsoPlr FROM {S}.Kvs705Eso WHERE EsoEso = 'N3'"), "planer");
    EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpEso IN ('N3', 'N4')"), 0);

    EXPECT_EQ(Run(Request("P1")).exit_code, 0);
    const PlanStand danach = Stand();
    ExpectSamePlan(ungestoert, danach);
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  }
}

// A run that waits for another run of its plan group stops within a second
// of SIGTERM, before it wrote anything.
DB_TEST(PlanFaultTest, StopEndsTheWaitForAnotherRun) {
  FillPlanData();
  ASSERT_EQ(Planlauf_Sperren("P1"), 0);
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1", "wartend", "JOB-WAIT"), kKey, "wait");
  const std::string datei = dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log";
  ASSERT_TRUE(WaitFor([&] {
    return Has(ReadFile(datei), "-Info: Planungsgruppe P1 wird von einem anderen Lauf bearbeitet, warte!");
  }, 30)) << ReadFile(datei);
  ASSERT_EQ(kill(lauf, SIGTERM), 0);
  const RunResult r = Collect(lauf, WaitAtMost(lauf, 10));
  Planlauf_Freigeben("P1");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "-Fehler: Lauf durch Signal SIGTERM angehalten! Programmabbruch. "
                         "Planungsgruppen fertig: 0 von 1; PLG: P1 begonnen, keine Einheit fertig."))
      << r.log;
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgUsr, '') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrJbk = 'JOB-WAIT'"), 0);
}

DB_SUITE(PlanFaultTest);

}  // namespace
