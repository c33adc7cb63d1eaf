// The set-up tools as a careless operator calls them: a file that is no
// plain file, or a far too large one, is refused at once with a message and
// exit code 1; the schema of the base calendar, which every schema uses, is
// removed only by the command that names it.
#include <filesystem>
#include <regex>

#include "frame/config.h"
#include "frame/schema_setup.h"
#include "tests/e2e/fault_fixture.h"

namespace {

namespace fs = std::filesystem;

class ToolInputTest : public PlanFaultTest {
 protected:
  // |program| with |args| under a cap of its address space, so that a tool
  // that reads without bounds fails rather than fill the machine (not
  // under AddressSanitizer, which reserves more than any cap); it has to
  // end within 20 s.
  RunResult Tool(const char* program, std::vector<std::string> args) {
#if defined(__SANITIZE_ADDRESS__)
    const char* cap = "";
#else
    const char* cap = "ulimit -v 2097152; ";
#endif
    args.insert(args.begin(), {"-c", std::string(cap) + "exec \"$@\"", "sh", program});
    const pid_t pid = Start("/bin/sh", std::move(args), kKey, "tool");
    return Collect(pid, WaitAtMost(pid, 20));
  }

  // dorvexdb on the data source |dsn| with the test's login.
  RunResult Db(const std::string& dsn, std::vector<std::string> args) {
    const DbTarget* t = Db_Target(GetParam());
    args.insert(args.begin(), {"--dsn", dsn, "--user", t->user, "--password-env",
                               "DORVEX_FAULT_AUDIT_PW", "--db-dir", Db_ScriptDir()});
    return Tool(DORVEXDB_BINARY, std::move(args));
  }

  // A data source of the test's own, |dsn|, with nothing in it: SQLite
  // with a catalog folder of the test, PostgreSQL with a database of the
  // test on the test's server.  The programs started find it through a
  // copy of odbc.ini.
  void OwnDataSource(const std::string& dsn) {
    const DbTarget* t = Db_Target(GetParam());
    const char* ini = std::getenv("ODBCINI");
    ASSERT_NE(ini, nullptr);
    old_odbcini_ = ini;
    std::string eintrag = "\n[" + dsn + "]\n";
    if (t->dialect == Dialect::Sqlite) {
      fs::create_directories(dir_ + "/catalog");
      eintrag += "Driver = SQLite3\nDatabase = " + dir_ + "/catalog/catalog.sqlite\n";
    } else {
      own_database_ = "dorvex_own_" + std::to_string(getpid());
      Sql("DROP DATABASE IF EXISTS " + own_database_);
      Sql("CREATE DATABASE " + own_database_);
      // The settings of the test's entry, another database.
      const std::string all = ReadFile(ini);
      const std::string kopf = "[" + t->dsn + "]";
      const std::size_t at = all.find(kopf);
      ASSERT_NE(at, std::string::npos);
      const std::size_t von = at + kopf.size();
      const std::string server = all.substr(von, all.find("\n[", von) - von);
      eintrag += std::regex_replace(server, std::regex("\nDatabase *=[^\n]*"), "") +
                 "\nDatabase = " + own_database_ + "\n";
    }
    std::ofstream(dir_ + "/odbc.ini") << ReadFile(ini) << eintrag;
    setenv("ODBCINI", (dir_ + "/odbc.ini").c_str(), 1);
  }
  void TearDown() override {
    if (!old_odbcini_.empty()) setenv("ODBCINI", old_odbcini_.c_str(), 1);
    if (!own_database_.empty()) Sql("DROP DATABASE IF EXISTS " + own_database_);
    PlanFaultTest::TearDown();
  }
  std::string old_odbcini_, own_database_;
};

DB_TEST(ToolInputTest, FilesThatAreNoPlainFilesOrTooLargeAreRefused) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string gross_cfg = dir_ + "/gross.cfg", gross_sql = dir_ + "/gross.sql";
  for (const auto& [datei, groesse] : {std::pair{gross_cfg, kMaxKonfigBytes + 1},
                                       std::pair{gross_sql, kMaxSkriptBytes + 1}}) {
    std::ofstream(datei).close();
    fs::resize_file(datei, static_cast<std::uintmax_t>(groesse));
  }
  const std::string keine = ": is no regular file";
  const std::string ordner = ": is a folder, not a file";
  const std::string dsn = Db_Target(GetParam())->dsn;
  const struct {
    const char* program;
    std::vector<std::string> args;
    std::string why;  // on standard error
  } cases[] = {
      {DORVEXCFG_BINARY, {"set", fifo, "DATABASE", "x"}, fifo + keine},
      {DORVEXCFG_BINARY, {"show", fifo}, fifo + keine},
      {DORVEXCFG_BINARY, {"get", fifo, "LOGIN"}, fifo + keine},
      {DORVEXCFG_BINARY, {"set", "/dev/zero", "DATABASE", "x"}, "/dev/zero" + keine},
      {DORVEXCFG_BINARY, {"show", "/dev/zero"}, "/dev/zero" + keine},
      {DORVEXCFG_BINARY, {"set", dir_, "DATABASE", "x"}, dir_ + ordner},
      {DORVEXCFG_BINARY, {"show", gross_cfg}, gross_cfg + ": is larger than 1048576 bytes"},
      {DORVEXDB_BINARY, {"sql", schema_, "/dev/zero"}, "/dev/zero" + keine},
      {DORVEXDB_BINARY, {"sql", schema_, fifo}, fifo + keine},
      {DORVEXDB_BINARY, {"sql", schema_, dir_}, dir_ + ordner},
      {DORVEXDB_BINARY, {"sql", schema_, gross_sql}, gross_sql + ": is larger than 16777216 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fs::path(c.program).filename().string() + " " + c.args[0] + " " + c.args[1]);
    const RunResult r = c.program == std::string(DORVEXDB_BINARY) ? Db(dsn, c.args)
                                                                   : Tool(c.program, c.args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_NE(r.err.find("cannot read " + c.why), std::string::npos) << r.err;
  }
  // The FIFO was never opened for writing.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

// On a data source of the test's own, with a base calendar of its own.
DB_TEST(ToolInputTest, TheBaseCalendarIsRemovedOnlyWhenNamed) {
  const std::string dsn = "dorvex_own_" + std::to_string(getpid());
  OwnDataSource(dsn);
  if (HasFatalFailure()) return;
  const std::string lies = dir_ + "/lies.sql";
  std::ofstream(lies) << "SELECT count(*) FROM {B}.Kvs133Bak;\n";
  auto kalender_da = [&] { return Db(dsn, {"sql", "t1", lies}).exit_code == 0; };
  EXPECT_EQ(Db(dsn, {"basis", "20340101", "20340131"}).exit_code, 0);
  EXPECT_EQ(Db(dsn, {"schema", "t1"}).exit_code, 0);
  ASSERT_TRUE(kalender_da());

  // Other spellings name other schemas on these servers (SQL Server takes
  // them as the same): the calendar survives each.
  for (const char* name : {"KvsBasis", "kvsbasis", "KVSBASIS"}) {
    SCOPED_TRACE(name);
    const RunResult r = Db(dsn, {"drop", name});
    if (std::string(name) == kBasisSchema) {
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_NE(r.err.find("holds the base calendar"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(kalender_da());
  }
  EXPECT_EQ(Db(dsn, {"drop", "t1"}).exit_code, 0);
  EXPECT_TRUE(kalender_da());
  EXPECT_EQ(Db(dsn, {"drop-base-calendar"}).exit_code, 0);
  EXPECT_FALSE(kalender_da());
}

// dorvexdb says what it did and what it refused: a second schema that its
// tables exist, the drop of a missing schema that there is none, a wrong
// command by its name; each in one line.
DB_TEST(ToolInputTest, SchemaAndDropSayWhatTheyDid) {
  const std::string dsn = "dorvex_own_" + std::to_string(getpid());
  OwnDataSource(dsn);
  if (HasFatalFailure()) return;
  // The tables of a configured schema: those of schema.sql in the definition.
  std::size_t n = 0;
  std::ifstream def(std::string(DORVEX_SOURCE_DIR) + "/db/tables.def");
  for (std::string line; std::getline(def, line) && line.rfind("script basis.sql", 0) != 0;) {
    n += line.rfind("table ", 0) == 0;
  }
  const std::string tables = std::to_string(n) + " tables";
  const struct {
    std::vector<std::string> args;
    int exit_code;
    std::string out, err;  // err: the beginning of the one line
  } cases[] = {
      {{"schema", "t1"}, 0, "dorvexdb schema: schema t1 created with " + tables + "\n", ""},
      {{"schema", "t1"}, 0, "dorvexdb schema: the " + tables + " of schema t1 exist already; nothing created\n", ""},
      {{"drop", "t2"}, 1, "", "dorvexdb drop: schema t2 does not exist; nothing dropped\n"},
      {{"drop", "t1"}, 0, "", ""},
      {{"drop", "t1"}, 1, "", "dorvexdb drop: schema t1 does not exist; nothing dropped\n"},
      {{"drop-base-calendar"}, 1, "", "dorvexdb drop-base-calendar: schema KvsBasis does not exist; nothing dropped\n"},
      {{"scheme", "t1"}, 2, "", "dorvexdb: unknown command 'scheme'; see dorvexdb --help\n"},
      {{"schema"}, 2, "", "dorvexdb schema: wrong number of arguments; usage: dorvexdb [options] schema NAME\n"},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += " " + a;
    SCOPED_TRACE("dorvexdb" + joined);
    const RunResult r = Db(dsn, c.args);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
  EXPECT_EQ(QueryRows("SELECT 1").size(), 1u);  // the test's own session still stands
}

DB_SUITE(ToolInputTest);

}  // namespace
