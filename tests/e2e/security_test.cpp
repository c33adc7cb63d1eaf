// Hostile names and settings: a schema name or key never changes a
// statement or a path, the password shows nowhere (nor in the run's memory
// or a core file), a key file that others may read or own is refused, and
// the configuration file is only ever read.
#include <filesystem>
#include <set>
#include <string_view>

#include <sys/resource.h>
#include <sys/stat.h>

#include "frame/runlock.h"
#include "frame/schema_setup.h"
#include "tests/e2e/fault_fixture.h"

namespace {

namespace fs = std::filesystem;

// |ini| with every "CommLog", blanks, "=", blanks, "1" written "CommLog=0".
std::string OhneCommLog(std::string ini) {
  constexpr std::string_view kName = "CommLog";
  for (std::size_t k = ini.find(kName); k != std::string::npos; k = ini.find(kName, k + 1)) {
    std::size_t i = ini.find_first_not_of(' ', k + kName.size());
    if (i == std::string::npos || ini[i] != '=') continue;
    i = ini.find_first_not_of(' ', i + 1);
    if (i == std::string::npos || ini[i] != '1') continue;
    ini.replace(k, i + 1 - k, "CommLog=0");
  }
  return ini;
}

// Whether |n| is a run log's name: "dorvexrun_", then nothing or a letter,
// digit, "_" or "-" followed by letters, digits and "_.-", then ".log".
bool LogName(std::string_view n) {
  constexpr std::string_view kVor = "dorvexrun_", kNach = ".log";
  if (n.size() < kVor.size() + kNach.size() || !n.starts_with(kVor) || !n.ends_with(kNach)) return false;
  const std::string_view mid = n.substr(kVor.size(), n.size() - kVor.size() - kNach.size());
  auto zeichen = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  };
  if (mid.empty()) return true;
  if (!zeichen(mid[0])) return false;
  for (const char c : mid) {
    if (!zeichen(c) && c != '.') return false;
  }
  return true;
}

class SecurityTest : public PlanFaultTest {
 protected:
  void SetUp() override {
    PlanFaultTest::SetUp();
    if (HasFatalFailure()) return;
    if (Db_Target(GetParam())->dialect == Dialect::PostgreSql) {
      // psqlODBC writes a file of its own at every disconnect unless its
      // driver entry says CommLog=0 (the Debian package says 1).
      const std::string sysini = dir_ + "/odbcinst";
      fs::create_directories(sysini);
      std::string ini = ReadFile("/etc/odbcinst.ini");
      ini = OhneCommLog(ini);
      std::ofstream(sysini + "/odbcinst.ini") << ini;
      extra_env_.push_back("ODBCSYSINI=" + sysini);
    }
  }
  void TearDown() override {
    if (!victim_.empty()) Session_ExecDirect(("DROP TABLE " + victim_).c_str());
    PlanFaultTest::TearDown();
  }

  // The table an injected statement would drop: unqualified, it is found
  // in the session's default schema, which all tests of a server share, so
  // each test names its own.  Both PostgreSQL targets share the server: the
  // test of the other target waits until this one's session ends.
  void MakeVictim(const std::string& name) {
    if (Db_Target(GetParam())->dialect == Dialect::PostgreSql) {
      SqlInt("SELECT 0 FROM (SELECT pg_advisory_lock(hashtext('dorvex test victim " + name +
             "'))) AS l");
    }
    victim_ = name;
    Session_ExecDirect(("DROP TABLE " + victim_).c_str());
    ASSERT_EQ(Session_ExecDirect(("CREATE TABLE " + victim_ + " (n integer)").c_str()), 0) << g_Diag.Msg;
    ASSERT_EQ(Session_ExecDirect(("INSERT INTO " + victim_ + " (n) VALUES (1)").c_str()), 0) << g_Diag.Msg;
  }
  bool VictimIntact() { return SqlInt("SELECT count(*) FROM " + victim_) == 1; }
  std::string victim_;

  // The folders a run may write into: its log folder and, where schemas are
  // files, the catalog folder.  Everything else that it might reach by a
  // path made of a name: the test folder, the catalog folder's parent,
  // and /tmp for what a driver may leave there.
  std::set<std::string> Watched() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      // The driver manager may add a file of data sources to the folder of
      // the test's driver list.
      const std::string p = e.path().string();
      if (p.find("/velumetra_php/log/") == std::string::npos && p.find("/odbcinst/") == std::string::npos) {
        out.insert(p);
      }
    }
    const std::string file = Session_SqliteSchemaFile("x");
    if (!file.empty()) {
      for (const auto& e : fs::directory_iterator(fs::path(file).parent_path().parent_path())) {
        out.insert(e.path().string());
      }
    }
    return out;
  }

  // The files psqlODBC leaves in /tmp for a program of this name.
  static std::set<std::string> DriverFiles() {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator("/tmp")) {
      const std::string n = e.path().filename().string();
      if (n.rfind("psqlodbc_dorvexrun", 0) == 0) out.insert(n);
    }
    return out;
  }

  // Runs and checks that the run wrote only where it may, and named its
  // log after safe characters.
  RunResult RunContained(std::vector<std::string> args) {
    const std::set<std::string> vorher = Watched();
    const std::set<std::string> treiber_vorher = DriverFiles();
    const pid_t pid = Start(DORVEXRUN_BINARY, std::move(args), kKey, "s");
    RunResult r = Collect(pid, WaitAtMost(pid, 30));
    for (const std::string& f : Watched()) {
      if (vorher.count(f) == 0 && f != dir_ + "/stdouts.txt" && f != dir_ + "/stderrs.txt") {
        ADD_FAILURE() << "written by the run: " << f;
      }
    }
    for (const std::string& n : DriverFiles()) {
      EXPECT_TRUE(treiber_vorher.count(n) || n.find("_root" + std::to_string(pid) + ".log") == std::string::npos)
          << "written by the driver: /tmp/" << n;
    }
    r.log.clear();
    for (const auto& e : fs::directory_iterator(dir_ + "/velumetra_php/log")) {
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(LogName(n)) << n;
      r.log += ReadFile(e.path().string());
    }
    return r;
  }
};

// How often |needle| stands in the memory of process |pid|, read as this
// test may read it; -1 when it may not read it at all (without privilege,
// the memory of a non-dumpable process).
int InMemory(pid_t pid, const std::string& needle) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream maps(proc + "/maps");
  const int mem = open((proc + "/mem").c_str(), O_RDONLY);
  if (mem < 0) return -1;
  int count = 0;
  std::string line, bytes;
  while (std::getline(maps, line)) {
    unsigned long from = 0, to = 0;
    char perms[5] = "";
    if (std::sscanf(line.c_str(), "%lx-%lx %4s", &from, &to, perms) != 3 || perms[0] != 'r') continue;
    // Ranges above 4 GiB are reserved (the sanitizers' shadow memory) and
    // hold no copy of ours; the rest is read in pieces that overlap by the
    // needle.
    if (to - from > (1ul << 32)) continue;
    constexpr unsigned long kStueck = 1ul << 20;
    for (unsigned long at = from; at < to; at += kStueck) {
      const unsigned long len = std::min(to - at, kStueck + needle.size() - 1);
      bytes.assign(len, '\0');
      const ssize_t n = pread(mem, bytes.data(), bytes.size(), static_cast<off_t>(at));
      if (n <= 0) break;
      bytes.resize(static_cast<std::size_t>(n));
      for (std::size_t i = bytes.find(needle); i != std::string::npos && i < kStueck;
           i = bytes.find(needle, i + 1)) {
        ++count;
      }
    }
  }
  close(mem);
  return count;
}

// Kills |pid| with SIGSEGV; whether it left a core dump.
bool DumpsCore(pid_t pid) {
  kill(pid, SIGSEGV);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WCOREDUMP(status);
}

std::string ErrorLines(const std::string& log) {
  std::string out;
  for (std::size_t at = log.find("  -Fehler"); at != std::string::npos; at = log.find("  -Fehler", at + 1)) {
    out += log.substr(at + 2, log.find('\n', at) - at - 1);
  }
  return out;
}

// Schema names that would end the quoted name, add a statement, stand for
// a marker, or lead out of a folder, each at most 20 characters.
DB_TEST(SecurityTest, SchemaNameChangesNoStatementAndNoPath) {
  MakeVictim("v1");
  const std::string eigenes = schema_;
  const char* names[] = {
      "x\";DROP TABLE v1;--",  // PostgreSQL and SQLite quotes
      "x]\";DROP TABLE v1--",  // SQL Server brackets
      "x');DROP TABLE v1;--",
      "{S}{B}.{0}?",
      "../../x",
      "..",
      "a/b\\c d",
  };
  const DbTarget* t = Db_Target(GetParam());
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string error;
    Schema_Drop(name);
    ASSERT_EQ(CreateSchema(name, true, &error), 0) << error;
    schema_ = name;
    FillPlanData();
    WriteConfig(t->dsn, name, t->user, t->password);
    const RunResult r = RunContained(Request("P1"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
    EXPECT_EQ(ErrorLines(r.log), "");
    // Through the session's own rendering of markers only once.
    EXPECT_NE(QueryRows("SELECT count(*) FROM " + Table("Kvs730Bdp")), std::vector<std::string>{"0|"});
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
    schema_ = eigenes;
    EXPECT_TRUE(VictimIntact());
    EXPECT_EQ(Schema_Drop(name), 0);
  }
}

// Plan-group keys of the data and of the command line that try the same.
DB_TEST(SecurityTest, PlanGroupKeyChangesNoStatementAndNoPath) {
  MakeVictim("v2");
  FillPlanData();
  const char* keys[] = {"';--", "\"];--", "{S}", "{B}?", "../..", "a/b\\"};
  // The keys go in as bound values: the test's own statement text would
  // take "{S}" in a literal for its marker.
  for (const char* key : keys) {
    const Statement plg(Statement::AdHoc{}, "test",
                        "INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ({0}, 'x', 'K1', 1)");
    ASSERT_EQ(Stmt_Execute(plg, {P(key)}), 0) << g_Diag.Msg;
    const Statement pgz(Statement::AdHoc{}, "test",
                        "INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ({0}, 'N1', 'A1')");
    ASSERT_EQ(Stmt_Execute(pgz, {P(key)}), 0) << g_Diag.Msg;
  }
  std::vector<std::string> alle = Request("00000");
  alle.push_back("PLAN_OPTIM");
  RunResult r = RunContained(alle);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
  EXPECT_EQ(ErrorLines(r.log), "");
  for (const char* key : keys) {
    SCOPED_TRACE(key);
    const Statement plr(Statement::AdHoc{}, "test", "SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = {0}");
    struct { Text<50> plr; } row{};
    EXPECT_EQ(Stmt_ReadOne(plr, {P(key)}, &row, [](Row& r, decltype(row)& x) { r.text(x.plr); }), 0);
    EXPECT_EQ(row.plr, "planer");
    EXPECT_TRUE(Has(r.log, std::string("-Info: Ende Optimierung Planungsgruppe ") + key + "!")) << r.log;
  }
  EXPECT_TRUE(VictimIntact());

  // On the command line, cut to five characters.
  for (const std::string& arg : {std::string("P1';DROP TABLE v2;--"), std::string("'\";--"), std::string("../..")}) {
    SCOPED_TRACE(arg);
    r = RunContained(Request(arg));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(VictimIntact());
  }
}

// The password of the connection shows in no output, neither after a
// connect nor after a failed one.
DB_TEST(SecurityTest, PasswordShowsNowhere) {
  const DbTarget* t = Db_Target(GetParam());
  const std::string kennwort = "Zq7-Geheim-Wort-4711";
  std::string login = t->user;
  if (Db_Target(GetParam())->dialect == Dialect::PostgreSql) {
    login = schema_ + "_pw";
    Sql("CREATE ROLE \"" + login + "\" LOGIN SUPERUSER PASSWORD '" + kennwort + "'");
  }
  FillPlanData();
  const struct {
    const char* name;
    std::string dsn, user, password;
  } cases[] = {
      {"a working connection", t->dsn, login, kennwort},
      {"a wrong password", t->dsn, login, kennwort + "x"},
      {"a wrong data source", "keine_quelle", login, kennwort},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteConfig(c.dsn, schema_, c.user, c.password);
    std::remove((dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log").c_str());
    const RunResult r = RunContained(Request("P1"));
    EXPECT_EQ(r.exit_code, 0);
    for (const std::string* out : {&r.log, &r.out, &r.err}) {
      EXPECT_EQ(out->find("Geheim-Wort"), std::string::npos) << *out;
    }
  }
  if (Db_Target(GetParam())->dialect == Dialect::PostgreSql) Sql("DROP ROLE \"" + login + "\"");
}

// Once connected, the run holds its password nowhere in its own memory,
// and a crash leaves no core file.  SQLite takes no password, so a copy
// there is the program's own; drivers that log in keep theirs (see
// dorvexrun(1)).
DB_TEST(SecurityTest, PasswordNeitherInMemoryNorInACoreFile) {
  const DbTarget* t = Db_Target(GetParam());
  FillPlanData();
  // Long, so that a freed copy keeps most of its bytes: the allocator
  // overwrites the first ones.
  std::string kennwort = "Zq7-Speicher-Probe";
  for (int i = 10; kennwort.size() < 90; ++i) kennwort += "-" + std::to_string(i);
  kennwort.resize(90);
  const std::string kennzeichen = kennwort.substr(50);
  const std::string hex = Hex(kennwort.c_str());
  const std::string hex_kennzeichen = hex.substr(hex.size() - 60);
  std::string login = t->user;
  if (t->dialect == Dialect::PostgreSql) {
    login = schema_ + "_mem";
    Sql("CREATE ROLE \"" + login + "\" LOGIN SUPERUSER PASSWORD '" + kennwort + "'");
  }
  WriteConfig(t->dsn, schema_, login, kennwort);

  // The run will wait for its plan group, connected.
  ASSERT_EQ(Planlauf_Sperren("P1"), 0);
  // Core files as large as they come, for the processes started here; a
  // dumpable one shows whether this system writes core files at all.
  rlimit vorher{};
  getrlimit(RLIMIT_CORE, &vorher);
  const rlimit kerne{vorher.rlim_max, vorher.rlim_max};
  setrlimit(RLIMIT_CORE, &kerne);
  const pid_t probe = Start("/bin/sleep", {"30"}, kKey, "probe");
  const pid_t lauf = Start(DORVEXRUN_BINARY, Request("P1"), kKey, "mem");
  setrlimit(RLIMIT_CORE, &vorher);
  usleep(100000);
  std::ifstream suid("/proc/sys/fs/suid_dumpable");
  int suid_dumpable = -1;
  suid >> suid_dumpable;
  const bool kerne_sichtbar = DumpsCore(probe) && suid_dumpable == 0;

  const std::string log = dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log";
  ASSERT_TRUE(WaitFor([&] {
    return Has(ReadFile(log), "-Info: Planungsgruppe P1 wird von einem anderen Lauf bearbeitet, warte!");
  }, 30)) << ReadFile(log);
  if (t->dialect == Dialect::Sqlite) {
    EXPECT_LE(InMemory(lauf, kennzeichen), 0);
  }
  // Nor the enciphered value, which the key in the environment opens.
  EXPECT_LE(InMemory(lauf, hex_kennzeichen), 0);
  if (kerne_sichtbar) {
    EXPECT_FALSE(DumpsCore(lauf));
  } else {
    kill(lauf, SIGKILL);
    waitpid(lauf, nullptr, 0);
  }
  Planlauf_Freigeben("P1");
  if (t->dialect == Dialect::PostgreSql) Sql("DROP ROLE \"" + login + "\"");
  if (!kerne_sichtbar) GTEST_SKIP() << "this system writes no core files here";
}

// A key file that group or others may read, or that belongs to another
// account, protects nothing: the run says so and does not use it.
DB_TEST(SecurityTest, KeyFileNotPrivateToTheAccountIsRefused) {
  FillPlanData();
  const std::string key_file = dir_ + "/key";
  std::ofstream(key_file) << kKey << "\n";
  extra_env_.push_back("DORVEXRUN_KEY_FILE=" + key_file);
  const char* lesbar = "the key file may be read by group or others and is not used";
  const char* fremd = "the key file belongs to another account and is not used";
  const uid_t ich = geteuid();
  const uid_t anderer = ich == 65534 ? 65533 : 65534;
  const struct {
    mode_t mode;
    uid_t owner;
    const char* why;  // null: used
  } cases[] = {{0644, ich, lesbar},  {0640, ich, lesbar},     {0604, ich, lesbar},
               {0600, ich, nullptr}, {0400, ich, nullptr},    {0600, anderer, fremd},
               {0400, anderer, fremd}, {0640, anderer, lesbar}};
  for (const auto& c : cases) {
    char trace[32];
    std::snprintf(trace, sizeof trace, "mode %04o owner %u", static_cast<unsigned>(c.mode),
                  static_cast<unsigned>(c.owner));
    SCOPED_TRACE(trace);
    ASSERT_EQ(chmod(key_file.c_str(), c.mode), 0);
    if (chown(key_file.c_str(), c.owner, static_cast<gid_t>(-1)) != 0) {
      ASSERT_NE(c.owner, ich);
      continue;  // giving a file away takes privilege
    }
    std::remove((dir_ + "/velumetra_php/log/dorvexrun_.log").c_str());
    std::remove((dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log").c_str());
    const RunResult r = RunContained(Request("P1"));
    EXPECT_EQ(r.exit_code, 0);
    if (c.why) {
      EXPECT_EQ(r.err, std::string("dorvexrun: ") + c.why + "\n");
      EXPECT_TRUE(Has(r.log, std::string("-Fehler: Main()->Konfig_Lesen(): ") + c.why + "!")) << r.log;
      EXPECT_EQ(r.out.rfind("Connect Error: ", 0), 0u) << r.out;
    } else {
      EXPECT_EQ(r.err, "");
      EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
    }
  }
}

// The program reads its configuration and key files and never writes them:
// same bytes, same modification time, after a run that works and after
// runs that fail.
DB_TEST(SecurityTest, ConfigurationAndKeyFilesAreOnlyRead) {
  FillPlanData();
  const std::string cfg = dir_ + "/run/dorvexrun.cfg";
  const std::string key_file = dir_ + "/key";
  std::ofstream(key_file) << kKey << "\n";
  chmod(key_file.c_str(), 0600);
  extra_env_.push_back("DORVEXRUN_KEY_FILE=" + key_file);
  for (const char* path : {cfg.c_str(), key_file.c_str()}) {
    const timespec alt{1000000000, 0};
    const timespec times[2] = {alt, alt};
    ASSERT_EQ(utimensat(AT_FDCWD, path, times, 0), 0);
  }
  auto stand = [&](const std::string& path) {
    struct stat st {};
    stat(path.c_str(), &st);
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
           std::to_string(st.st_ino) + " " + std::to_string(st.st_mode) + " " + ReadFile(path);
  };
  const std::string cfg_vorher = stand(cfg), key_vorher = stand(key_file);
  std::vector<std::string> kurz = Request("P1");
  kurz.pop_back();
  for (const std::vector<std::string>& args : {Request("P1"), Request("XY"), kurz}) {
    EXPECT_EQ(RunContained(args).exit_code, 0);
    EXPECT_EQ(stand(cfg), cfg_vorher);
    EXPECT_EQ(stand(key_file), key_vorher);
  }
}

DB_SUITE(SecurityTest);

}  // namespace
