/*
 * Builds the plan data the fault tests run on, waits for the started programs within a time limit,
 * and reads back what they left as sorted rows that can be compared. A test fills the tables,
 * starts a run as a child process, passes the exit code from WaitAtMost to Collect, and then
 * judges the database through Stand and Inconsistencies. Children inherit the environment, so
 * ODBCINI and the audit password have to be set before they start. For tests that stop or freeze a
 * server, OwnPgServer creates one in a temporary folder, and OwnServerTest points session, run
 * configuration and audit at it before it fills in the data.
 */
#include "tests/e2e/fault_fixture.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/schema_setup.h"

namespace {

// PostgreSQL's server programs refuse to run as root, so root hands them to the user postgres; for
// other users the prefix is empty and the command runs as it stands.
std::string AsPg() { return geteuid() == 0 ? "runuser -u postgres -- " : ""; }

// The output of a shell command, without trailing blanks and line breaks.
std::string Output(const std::string& cmd) {
  std::string out;
  // When the shell cannot be started the result is an empty string, which Create treats as "no
  // server programs found".
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// A port that nothing listens on: the kernel picks one for a socket bound
// to port 0.
int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // getsockname reads back the port the kernel chose; when a step fails the result stays 0.
  if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  // The socket must be closed before the server can bind the port itself.
  if (fd >= 0) close(fd);
  return port;
}

}  // namespace

// Each column kept is followed by "|", so the values 1 and NULL give "1|<null>|". The statement
// goes to the driver unchanged: a {S} has to be replaced beforehand, see Table.
std::vector<std::string> QueryRows(const std::string& sql, const std::vector<std::string>& skip) {
  std::vector<std::string> rows;
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, Session_Connection(), &h))) {
    return {"error: no statement handle"};
  }
  if (!SQL_SUCCEEDED(SQLExecDirect(h, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
    // The diagnostics belong to the statement handle, so they are fetched before it is freed.
    Diag_Holen(SQL_HANDLE_STMT, h, &g_Diag);
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return {std::string("error: ") + g_Diag.Msg};
  }
  SQLSMALLINT cols = 0;
  SQLNumResultCols(h, &cols);
  // ODBC counts columns from 1; entry 0 is there only so that the column number can serve as
  // index.
  std::vector<bool> wanted(cols + 1, true);
  for (SQLSMALLINT c = 1; c <= cols; ++c) {
    char name[128] = "";
    SQLSMALLINT len = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(h, c, (SQLCHAR*)name, sizeof name, &len, &type, &size, &digits, &nullable);
    for (const std::string& s : skip) {
      // PostgreSQL folds unquoted names to lower case and reports BdpRnd as bdprnd, hence the
      // comparison without regard to case.
      if (strcasecmp(s.c_str(), name) == 0) wanted[c] = false;
    }
  }
  while (SQL_SUCCEEDED(SQLFetch(h))) {
    std::string row;
    for (SQLSMALLINT c = 1; c <= cols; ++c) {
      if (!wanted[c]) continue;
      char buf[1024] = "";
      SQLLEN ind = 0;
      SQLGetData(h, c, SQL_C_CHAR, buf, sizeof buf, &ind);
      // The indicator keeps NULL apart from an empty text, which would otherwise both give an
      // empty buffer.
      row += ind == SQL_NULL_DATA ? std::string("<null>") : std::string(buf);
      row += '|';
    }
    rows.push_back(row);
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  // Without ORDER BY the server may return rows in any order; sorting makes two results comparable
  // with ==.
  std::sort(rows.begin(), rows.end());
  return rows;
}

int WaitAtMost(pid_t pid, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    const pid_t r = waitpid(pid, &status, WNOHANG);
    // waitpid has collected the child here, so a second wait for the same pid finds no child and
    // gives -1. A child ended by a signal also gives -1.
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends soon; it collects the child, which would
  // otherwise remain as a zombie.
  waitpid(pid, &status, 0);
  return -2;
}

bool Shell(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// ---- OwnPgServer -------------------------------------------------------------

std::string OwnPgServer::Create() {
  // sort -V orders by version number: of 9.6 and 15 it puts 15 last, where a plain text sort would
  // pick 9.6.
  bin_ = Shell("ls -d /usr/lib/postgresql/*/bin >/dev/null 2>&1")
             ? Output("ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n1")
             : "";
  if (bin_.empty()) return "no PostgreSQL server programs in /usr/lib/postgresql";
  char tmpl[] = "/tmp/dorvex-ownpg.XXXXXX";
  if (!mkdtemp(tmpl)) return "mkdtemp failed";
  // From here on Remove has a folder to delete, even when a later step fails.
  dir_ = tmpl;
  // mkdtemp creates the folder with mode 0700; as root, the user postgres could not reach the data
  // folder inside it. The data folder itself stays at 0700, because the server refuses one with
  // wider access.
  chmod(dir_.c_str(), 0755);
  mkdir((dir_ + "/pg").c_str(), 0700);
  password_ = "Kenn-" + std::to_string(getpid()) + "-wort";
  // The temporary stream is closed at the end of the statement, so the password is in the file
  // before initdb reads it.
  std::ofstream(dir_ + "/pwfile") << password_ << "\n";
  if (geteuid() == 0 && !Shell("chown -R postgres '" + dir_ + "/pg' '" + dir_ + "/pwfile'")) {
    return "chown to postgres failed";
  }
  if (!Shell(AsPg() + "'" + bin_ + "/initdb' -N -D '" + dir_ + "/pg' -U " + user_ +
             " --pwfile='" + dir_ + "/pwfile' -A scram-sha-256 -E UTF8 >/dev/null 2>&1")) {
    return "initdb failed";
  }
  std::remove((dir_ + "/pwfile").c_str());
  // The port is kept in port_, so a later Start listens where the data source already points.
  port_ = FreePort();
  if (!Start()) return "the server did not start (see " + dir_ + "/pg/server.log)";
  // Connects to the database postgres, which initdb creates, because dorvex does not exist yet.
  if (!Shell("PGPASSWORD='" + password_ + "' '" + bin_ + "/psql' -h 127.0.0.1 -p " +
             std::to_string(port_) + " -U " + user_ +
             " -d postgres -qc 'CREATE DATABASE dorvex' >/dev/null 2>&1")) {
    return "CREATE DATABASE failed";
  }
  // The test's data sources and this one.
  // A name of its own for each server: the driver manager may keep an
  // earlier data source of the same name in its cache.
  static int servers = 0;
  dsn_ = "dorvex_own_pg_" + std::to_string(getpid()) + "_" + std::to_string(++servers);
  const char* old = std::getenv("ODBCINI");
  std::string ini = old ? ReadFile(old) : "";
  // The extra settings come last so that they fall into this server's section of the file.
  ini += "\n[" + dsn_ + "]\nDriver = PostgreSQL ANSI\nServername = 127.0.0.1\nPort = " +
         std::to_string(port_) + "\nDatabase = dorvex\n" + extra_settings_;
  std::ofstream(dir_ + "/odbc.ini") << ini;
  had_odbcini_ = old != nullptr;
  // Copied before setenv below, which may invalidate the pointer that getenv gave.
  if (old) old_odbcini_ = old;
  setenv("ODBCINI", (dir_ + "/odbc.ini").c_str(), 1);
  return "";
}

bool OwnPgServer::Start() {
  // With -w pg_ctl returns once the server accepts connections, or fails after 30 seconds. The
  // Unix socket goes into the data folder, so no system folder has to be writable, and fsync is
  // off because the data lives no longer than the test.
  return Shell(AsPg() + "'" + bin_ + "/pg_ctl' -D '" + dir_ + "/pg' -w -t 30 -l '" + dir_ +
               "/pg/server.log' -o '-c listen_addresses=127.0.0.1 -p " + std::to_string(port_) +
               " -k " + dir_ + "/pg -c fsync=off' start >/dev/null 2>&1");
}

bool OwnPgServer::Stop(const char* mode) {
  return Shell(AsPg() + "'" + bin_ + "/pg_ctl' -D '" + dir_ + "/pg' -m " + mode +
               " -w -t 30 stop >/dev/null 2>&1");
}

pid_t OwnPgServer::PostmasterPid() const {
  std::ifstream in(dir_ + "/pg/postmaster.pid");
  // The first line of postmaster.pid is the process number. Without the file nothing is read and
  // the 0 stands.
  long pid = 0;
  in >> pid;
  return static_cast<pid_t>(pid);
}

void OwnPgServer::Remove() {
  if (dir_.empty()) return;
  if (had_odbcini_) {
    setenv("ODBCINI", old_odbcini_.c_str(), 1);
  } else {
    unsetenv("ODBCINI");
  }
  const pid_t pm = PostmasterPid();
  // A postmaster still frozen by a test could not act on the stop request, so it is thawed first.
  // The check for pm > 0 matters: kill with 0 would signal the test's own process group.
  if (pm > 0) kill(pm, SIGCONT);
  // The data is deleted next, so an orderly shutdown would be wasted time.
  Stop("immediate");
  Shell("rm -rf '" + dir_ + "'");
  dir_.clear();
}

// ---- PlanFaultTest -----------------------------------------------------------

void PlanFaultTest::FillPlanData() {
  for (const char* plg : {"P1", "P2"}) {
    Sql(std::string("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgQu1, PlgAr1,"
                    " PlgRu1, PlgMe1, PlgAm1, PlgRe1) VALUES ('") + plg +
        "', 'Gruppe', 'K1', 1, 0, 0, 0, 0, 0, 0)");
  }
  // Copies days from the base calendar, which must therefore be filled first; otherwise no row is
  // inserted. The range is wider than the three planned days.
  Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) SELECT 'K1', BakDtm, 'KT',"
      " 'WT', 100 FROM {B}.Kvs133Bak WHERE BakDtm >= '2034-03-01' AND BakDtm <= '2034-03-12'");
  Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb,"
      " AzvPsm) VALUES ('M1', 480, '2020-01-01', NULL, 480, 960, 480, 960, 'B1')");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('B1', 720, 750)");
  // The fault tests rely on P1 having several locations: a run held at N2 has planned N1 and has
  // nothing yet for N3 and N4.
  const struct { const char *plg, *eso; } units[] = {
      {"P1", "N1"}, {"P1", "N2"}, {"P1", "N3"}, {"P1", "N4"}, {"P2", "S1"}, {"P2", "S2"}};
  for (const auto& u : units) Unit(u.plg, u.eso);
}

void PlanFaultTest::Unit(const std::string& plg, const std::string& eso) {
  Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt) VALUES ('" + eso + "', '" + plg +
      "', 'Ort')");
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES ('" + plg +
      "', '" + eso + "', 'A1', 10, 11)");
  const struct { const char* bsz; int von, bis, asw; } slots[] = {
      {"F", 360, 840, 1}, {"S", 840, 1080, 1}, {"N", 480, 720, 2}, {"M", 720, 960, 2}};
  for (const auto& s : slots) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
        " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES ('" + plg +
        "', '" + eso + "', 'A1', 'WT', '" + s.bsz + "', " + std::to_string(s.von) + ", " +
        std::to_string(s.bis) + ", 'Slot', 1, 1, 2, 0, 0, 0, 0, 0, " + std::to_string(s.asw) + ")");
  }
  // X1 kind 1 on all three days, X2 kind 1 on the first two, X3 kind 2 on the last two.
  const struct { const char* pnr; int awp; std::vector<const char*> days; } persons[] = {
      {"X1", 1, {"2034-03-06", "2034-03-07", "2034-03-08"}},
      {"X2", 1, {"2034-03-06", "2034-03-07"}},
      {"X3", 2, {"2034-03-07", "2034-03-08"}}};
  for (const auto& p : persons) {
    // The location is part of the person's number, as in N1X1, so persons of different locations
    // never share one.
    const std::string pnr = eso + p.pnr;
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst)"
        " VALUES ('" + pnr + "', '2034-01-01', NULL, '" + eso + "', 'A1', 1, " +
        std::to_string(p.awp) + ", NULL)");
    for (const char* day : p.days) {
      Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('" + pnr +
          "', '" + day + "', 'M1', 'KST1', 'AG')");
    }
  }
}

std::vector<std::string> PlanFaultTest::Request(const std::string& plg, const std::string& user,
                                                const std::string& job) {
  // The arguments are positional, and a caller may append options such as PLAN_OPTIM. "00000" as
  // |plg| requests all plan groups.
  return {"dorvexrun.cfg", user, kVon, kBis, "NEU", "20261218120000", job, plg, "00000", "00000"};
}

RunResult PlanFaultTest::Collect(pid_t pid, int exit_code) {
  RunResult r;
  r.exit_code = exit_code;
  // Only standard output and error have a file per tag. The log is shared by the runs on one
  // schema, so it can also hold lines of earlier or parallel runs. Collect only reads, so it may
  // be called again for the same pid.
  const std::string tag = tags_[pid];
  r.log = ReadFile(dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log");
  r.out = ReadFile(dir_ + "/stdout" + tag + ".txt");
  r.err = ReadFile(dir_ + "/stderr" + tag + ".txt");
  return r;
}

RunResult PlanFaultTest::RunWithin(std::vector<std::string> args, int seconds,
                                   const std::string& tag) {
  const pid_t pid = Start(DORVEXRUN_BINARY, std::move(args), kKey, tag);
  return Collect(pid, WaitAtMost(pid, seconds));
}

std::string PlanFaultTest::Table(const char* name) {
  return Schema_Substitute(std::string("{S}.") + name, schema_.c_str());
}

PlanStand PlanFaultTest::Stand() {
  PlanStand s;
  s.bdp = QueryRows("SELECT * FROM " + Table("Kvs730Bdp"), {"BdpRnd", "BdpDat"});
  s.bsm = QueryRows("SELECT * FROM " + Table("Kvs725Bsm"), {"BsmDat"});
  s.bdk = QueryRows("SELECT * FROM " + Table("Kvs735Bdk"), {"BdkKey", "BdkDat", "BdkRnd"});
  // ErrJbk stays in the rows, so two stands agree only if their error logs come from runs with the
  // same job.
  s.err = QueryRows("SELECT * FROM " + Table("Kvs746Err"), {"ErrDat"});
  s.bss = QueryRows("SELECT * FROM " + Table("Kvs720Bss"));
  s.plg = QueryRows("SELECT * FROM " + Table("Kvs701Plg"), {"PlgPdt", "PlgBeg"});
  s.eso = QueryRows("SELECT * FROM " + Table("Kvs705Eso"), {"EsoPdt"});
  s.pgz = QueryRows("SELECT * FROM " + Table("Kvs712Pgz"), {"PgzPdt"});
  return s;
}

void PlanFaultTest::SetUp() {
  RunTest::SetUp();
  // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be checked
  // for here.
  if (HasFatalFailure()) return;
  const DbTarget* t = Db_Target(GetParam());
  UseDataSource(t->dsn, t->user, t->password);
}

void PlanFaultTest::UseDataSource(const std::string& dsn, const std::string& user,
                                  const std::string& password) {
  audit_dsn_ = dsn;
  audit_user_ = user;
  // The audit is given the name of this variable, which keeps the password off its command line.
  setenv("DORVEX_FAULT_AUDIT_PW", password.c_str(), 1);
}

std::string PlanFaultTest::Audit(const std::string& plg) {
  const pid_t pid = Start(DORVEXAUDIT_BINARY,
                          {"--dsn", audit_dsn_, "--user", audit_user_, "--password-env",
                           "DORVEX_FAULT_AUDIT_PW", "--schema", schema_, "--plg", plg, "--from", kVon,
                           "--to", kBis},
                          kKey, "audit");
  // After 60 seconds the audit is killed, and the text then ends in "exit code -2", so it cannot
  // pass for a clean audit.
  const RunResult r = Collect(pid, WaitAtMost(pid, 60));
  // Standard error only on failure: a sanitizer build reports there too.
  return r.out + (r.exit_code == 0 ? "" : r.err + "exit code " + std::to_string(r.exit_code) + "\n");
}

std::vector<std::string> PlanFaultTest::Inconsistencies(const std::string& plg) {
  std::vector<std::string> found;
  const std::string audit = Audit(plg);
  // The whole text is compared, so a single additional line already counts as a finding.
  if (audit != "audit: clean\n") found.push_back("dorvexaudit: " + audit);
  const std::string p = "'" + plg + "'";
  // These queries return rows only where something is wrong. Error-log numbers 1, 2, 4 give count
  // 3 but maximum 4, and 1, 2, 2 give count 3 but two distinct numbers; both are reported. For the
  // mark, NULL and an empty text both mean not in progress.
  const struct { const char* what; std::string sql; } checks[] = {
      {"error-log rows of more than one run",
       "SELECT count(DISTINCT ErrJbk) FROM " + Table("Kvs746Err") + " WHERE ErrPlg = " + p +
           " HAVING count(DISTINCT ErrJbk) > 1"},
      {"error-log numbers not 1..n once each",
       "SELECT ErrKng, count(*), count(DISTINCT ErrLfn), max(ErrLfn) FROM " + Table("Kvs746Err") +
           " WHERE ErrPlg = " + p +
           " GROUP BY ErrKng HAVING count(*) <> count(DISTINCT ErrLfn) OR count(*) <> max(ErrLfn)"},
      {"plan group still marked as in progress",
       "SELECT PlgUsr FROM " + Table("Kvs701Plg") + " WHERE PlgPlg = " + p +
           " AND COALESCE(PlgUsr, '') <> ''"},
  };
  for (const auto& c : checks) {
    // A query that fails gives an "error: ..." row and so becomes a finding too.
    for (const std::string& row : QueryRows(c.sql)) found.push_back(std::string(c.what) + ": " + row);
  }
  return found;
}

bool PlanFaultTest::WaitsForLock(const std::string& table) {
  // Within a transaction the activity view keeps its first picture.
  Sql("SELECT pg_stat_clear_snapshot()");
  // LIKE respects case, so |table| must be spelled as in the run's statement. This query contains
  // both names itself but is not waiting for a lock, so it does not count itself.
  return SqlInt("SELECT count(*) FROM pg_stat_activity WHERE wait_event_type = 'Lock' AND"
                " query LIKE '%" + table + "%' AND query LIKE '%" + schema_ + "%'") > 0;
}

// ---- OwnServerTest -----------------------------------------------------------

void OwnServerTest::SetUp() {
  if (Db_Target(GetParam())->dialect != Dialect::PostgreSql) {
    GTEST_SKIP() << "stops and freezes a PostgreSQL server";
  }
  // Must precede Create, which writes the settings into odbc.ini.
  server_.AddSettings(DataSourceSettings());
  const std::string error = server_.Create();
  ASSERT_EQ(error, "");
  PlanFaultTest::SetUp();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Connect());
  std::string why;
  // The base calendar has to be there before FillPlanData, which takes its days from it.
  ASSERT_EQ(Basis_Create(Db_ScriptDir(), "20340101", "20341231", &why), 0) << why;
  ASSERT_EQ(CreateSchema(schema_, true, &why), 0) << why;
  WriteConfig(server_.dsn(), schema_, server_.user(), server_.password());
  // PlanFaultTest::SetUp chose the shared target for the audit; this replaces it with the test's
  // own server and so has to come later.
  UseDataSource(server_.dsn(), server_.user(), server_.password());
  FillPlanData();
}

bool OwnServerTest::Connect() {
  // Also needed after a restart of the server, which ends the session's old connection.
  return dbConnect(server_.user().c_str(), server_.password().c_str(), server_.dsn().c_str()) == 0;
}

void ExpectSamePlan(const PlanStand& a, const PlanStand& b) {
  // |a| is the expected side. Unlike PlanStand's ==, this leaves out bdk and bss; tests that need
  // bss unchanged compare it themselves.
  EXPECT_EQ(b.bdp, a.bdp);
  EXPECT_EQ(b.bsm, a.bsm);
  EXPECT_EQ(b.err, a.err);
  EXPECT_EQ(b.plg, a.plg);
  EXPECT_EQ(b.eso, a.eso);
  EXPECT_EQ(b.pgz, a.pgz);
}
