// The program as the calling application starts it: configuration file,
// command line, run log, exit code, on each test server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/cipher.h"
#include "tests/db/db_fixture.h"
#include "util/timeutil.h"

extern char** environ;

namespace {

const char* kKey = "Dx7#kq2";

std::string Hex(const char* plain) {
  CipherKey key{};
  key.assign(kKey);
  Text<200> hex{};
  EXPECT_EQ(Cipher_Encipher(key, plain, &hex), 0);
  return hex.c_str();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  int exit_code = -1;
  std::string log, out;
};

class RunTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    char tmpl[] = "/tmp/dorvex-e2e.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    mkdir((dir_ + "/run").c_str(), 0755);
    mkdir((dir_ + "/velumetra_php").c_str(), 0755);
    mkdir((dir_ + "/velumetra_php/log").c_str(), 0755);
    const DbTarget* t = Db_Target(GetParam());
    WriteConfig(t->dsn, schema_, t->user, t->password);
    Text<14> now{};
    Jetzt_Zeitstempel(now);
    today_.assign(now.c_str(), 8);
  }
  void TearDown() override {
    std::string cmd = "rm -rf '" + dir_ + "'";
    if (!dir_.empty()) (void)!system(cmd.c_str());
    DbTest::TearDown();
  }

  void WriteConfig(const std::string& dsn, const std::string& schema, const std::string& user,
                   const std::string& password) {
    std::ofstream cfg(dir_ + "/run/dorvexrun.cfg");
    // The run drops the last character of the schema value.
    cfg << ";DORVEXRUN;\n1;DATABASE;" << Hex(dsn.c_str()) << "\n"
        << ";DORVEXRUN;\n2;SCHEMA;" << Hex((schema + " ").c_str()) << "\n"
        << ";DORVEXRUN;\n3;LOGIN;" << Hex(user.c_str()) << "\n"
        << ";DORVEXRUN;\n4;PASS;" << Hex(password.c_str()) << "\n";
  }

  RunResult Run(std::vector<std::string> args) { return Spawn(DORVEXRUN_BINARY, std::move(args)); }

  // Starts |program| in the run folder with the key setting of the test.
  RunResult Spawn(const char* program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_s;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "DORVEXRUN_KEY", 13) != 0) env_s.push_back(*e);
    }
    env_s.push_back(std::string("DORVEXRUN_KEY=") + kKey);
    std::vector<char*> envp;
    for (std::string& e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    std::string out = dir_ + "/stdout.txt";
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, (dir_ + "/run").c_str());
    pid_t pid = 0;
    RunResult r;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data()) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    r.log = ReadFile(dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log");
    r.out = ReadFile(out);
    return r;
  }

  // A complete command line for plan group |plg| from today, open end.
  std::vector<std::string> Args(const std::string& plg, const std::string& von = "00000000",
                                const std::string& bis = "00000000") {
    return {"dorvexrun.cfg", "planer nord", von, bis, "NEU", "20261218120000", "JOB-1", plg,
            "00000", "00000"};
  }

  std::string dir_;
  std::string today_;
};

bool Has(const std::string& log, const std::string& line) {
  return log.find("  " + line + "\n") != std::string::npos;
}

DB_TEST(RunTest, ShortCommandLineIsAnsweredAfterTheConnect) {
  std::vector<std::string> args = Args("00000");
  args.pop_back();  // nine arguments after the program
  RunResult r = Run(args);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "*** Programmstart Dorvexrun ***")) << r.log;
  EXPECT_TRUE(Has(r.log, "-Fehler: Main() Mindestanzahl Parameter(10) unterschritten! Anzahl: 10 ")) << r.log;
  EXPECT_FALSE(Has(r.log, "*** Programmende Dorvexrun ***"));
}

DB_TEST(RunTest, InadmissiblePeriodTouchesNoPlanGroup) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P1', 'x', '001', 1)");
  RunResult r = Run(Args("00000", "20200101", "00000000"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "-Fehler: Main()->Planzeitraum_OK(): Planbeginn/-Ende unzulaessig!")) << r.log;
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***"));
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgPlr, '') FROM {S}.Kvs701Plg"), "");
}

DB_TEST(RunTest, MissingNamedPlanGroup) {
  RunResult r = Run(Args("XY"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "-Fehler: Plangruppen_Ermitteln->Plg_PKey_Read() RC: 100! PLG: XY")) << r.log;
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***"));
}

DB_TEST(RunTest, PlansAPlanGroupAndMarksIt) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P1', 'x', '001', 1)");
  RunResult r = Run(Args("P1"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
  // The user is the first word of argument 2; the plan group is finished.
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg"), "planer");
  EXPECT_EQ(SqlText("SELECT COALESCE(PlgUsr, '') FROM {S}.Kvs701Plg"), "");
  // No group assignment: one error-log row 1101 with the job data.
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrFnr = 1101 AND ErrJbk = 'JOB-1'"), 1);
}

DB_TEST(RunTest, ReadsAConfigurationWrittenByDorvexcfg) {
  const DbTarget* t = Db_Target(GetParam());
  const std::string cfg = dir_ + "/run/dorvexcfg.cfg";
  for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
           {"DATABASE", t->dsn}, {"SCHEMA", schema_}, {"LOGIN", t->user}, {"PASS", t->password}}) {
    ASSERT_EQ(Spawn(DORVEXCFG_BINARY, {"set", cfg, key, value}).exit_code, 0) << key;
  }
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P1', 'x', '001', 1)");
  std::vector<std::string> args = Args("P1");
  args[0] = cfg;
  RunResult r = Run(args);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log << r.out;
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg"), "planer");
}

DB_TEST(RunTest, BadConnectionSettings) {
  WriteConfig("no_such_dsn", schema_, "x", "y");
  RunResult r = Run(Args("00000"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("Connect Error: SQLCode: ", 0), 0u) << r.out;
  EXPECT_TRUE(Has(r.log, "-Fehler: Main()->dbConnect() Fehlerhafter Connect mit der DB! RC: -1")) << r.log;
  EXPECT_FALSE(Has(r.log, "*** Programmende Dorvexrun ***"));

  // A missing configuration file: every value empty, the connect fails.
  r = Run({"/nonexistent/dorvexrun.cfg", "u", "00000000", "00000000", "NEU", "1", "2", "00000", "00000", "00000"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out.rfind("Connect Error: ", 0), 0u) << r.out;
}

DB_SUITE(RunTest);

}  // namespace
