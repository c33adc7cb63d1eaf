// The program as the calling application starts it: configuration file,
// command line, run log, exit code, on each test server.
#include <filesystem>

#include "tests/e2e/run_fixture.h"

namespace {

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

// Values enciphered with another key decipher to random bytes: the run says
// so on standard error and in the log of an empty schema, whatever the
// schema deciphered to.
DB_TEST(RunTest, WrongKeyIsReportedInTheLogOfAnEmptySchema) {
  const DbTarget* t = Db_Target(GetParam());
  WriteConfig(t->dsn, schema_, t->user, t->password);
  const std::string cfg = dir_ + "/run/dorvexrun.cfg";
  const std::string other = dir_ + "/run/other.cfg";
  // The same file read with other keys.
  std::rename(cfg.c_str(), other.c_str());
  std::vector<std::string> args = Args("00000");
  args[0] = other;
  const std::string folder = dir_ + "/velumetra_php/log";
  for (const char* key : {"Anderer", "Dx7#kq3", "k", "Schluessel-lang", "0000000"}) {
    SCOPED_TRACE(key);
    for (const auto& e : std::filesystem::directory_iterator(folder)) std::filesystem::remove(e.path());
    const RunResult r = RunWithKey(args, key);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "dorvexrun: wrong key or damaged configuration\n");
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"dorvexrun_.log"});
    const std::string log = ReadFile(folder + "/dorvexrun_.log");
    EXPECT_TRUE(Has(log, "*** Programmstart Dorvexrun ***")) << log;
    EXPECT_TRUE(Has(log, "-Fehler: Main()->Konfig_Lesen(): wrong key or damaged configuration!")) << log;
  }
}

// Under cron or a service manager the run starts where no log folder is:
// its lines are lost, and standard error says so in one line.  The log
// folder setting puts the log where the deployment wants it.
DB_TEST(RunTest, LogFolderMissingOrSet) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P1', 'x', '001', 1)");
  namespace fs = std::filesystem;
  fs::remove_all(dir_ + "/velumetra_php");
  const std::string name = "dorvexrun_" + schema_ + ".log";
  RunResult r = Run(Args("P1"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "dorvexrun: cannot write the run log " + dir_ + "/run/../velumetra_php/log/" + name +
                       ": No such file or directory; its lines are lost (DORVEXRUN_LOG_DIR names "
                       "the log folder)\n");
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg"), "planer");  // the run went on

  const std::string folder = dir_ + "/var-log";
  fs::create_directory(folder);
  extra_env_ = {"DORVEXRUN_LOG_DIR=" + folder};
  r = Run(Args("P1"));
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  const std::string log = ReadFile(folder + "/" + name);
  EXPECT_TRUE(Has(log, "*** Programmstart Dorvexrun ***")) << log;
  EXPECT_TRUE(Has(log, "*** Programmende Dorvexrun ***")) << log;
  EXPECT_FALSE(fs::exists(dir_ + "/velumetra_php"));
}

DB_SUITE(RunTest);

}  // namespace
