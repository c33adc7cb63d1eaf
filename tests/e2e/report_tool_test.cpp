// dorvexreport started as a process against the report fixture: the file it
// writes, the text on standard output, the language that the environment
// chooses (for dorvexdb's overview too), and exit code 2 with the reason
// and no file when the report cannot be made.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/session.h"
#include "tests/db/fixture_report.h"

namespace {

struct Lauf {
  int code;
  std::string out, err;
};

bool Existiert(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

class ReportToolTest : public ReportDbTest {
 protected:
  void SetUp() override {
    ReportDbTest::SetUp();
    if (HasFatalFailure()) return;
    char tmpl[] = "/tmp/dorvex-report-tool.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const DbTarget* t = Db_Target(GetParam());
    setenv("DORVEX_REPORT_TEST_PW", t->password.c_str(), 1);
    // The planner's texts in the language of the code, whatever the
    // environment of the test run asks for.
    unsetenv("LANGUAGE");
    setenv("LC_ALL", "C", 1);
    Fixture();
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    ReportDbTest::TearDown();
  }

  std::vector<std::string> Args() {
    const DbTarget* t = Db_Target(GetParam());
    return {"--dsn",  t->dsn, "--user", t->user,     "--password-env", "DORVEX_REPORT_TEST_PW",
            "--schema", schema_, "--plg", "G1",      "--from",         "20270301",
            "--to",   "20270303"};
  }

  // |args| with the value of each option of the pairs in |set| replaced, or
  // the pair added when |args| lacks the option.
  static std::vector<std::string> Mit(std::vector<std::string> args,
                                      const std::vector<std::string>& set) {
    for (std::size_t s = 0; s + 1 < set.size(); s += 2) {
      bool done = false;
      for (std::size_t i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == set[s]) args[i + 1] = set[s + 1], done = true;
      }
      if (!done) args.insert(args.end(), {set[s], set[s + 1]});
    }
    return args;
  }

  Lauf Start(std::vector<std::string> args) {
    args.insert(args.begin(), DORVEXREPORT_BINARY);
    Lauf l;
    l.code = Prozess(args, dir_ + "/stdout", dir_ + "/stderr");
    l.out = Datei_Lesen(dir_ + "/stdout");
    l.err = Datei_Lesen(dir_ + "/stderr");
    return l;
  }

  std::string dir_;
};

DB_TEST(ReportToolTest, WritesTheHtmlFileAndExitsZero) {
  const std::string file = dir_ + "/bericht.html";
  // The password from a file this time.
  {
    std::ofstream pw(dir_ + "/pw");
    pw << Db_Target(GetParam())->password << "\n";
  }
  std::vector<std::string> args = Args();
  args[4] = "--password-file";
  args[5] = dir_ + "/pw";
  args.insert(args.end(), {"--out", file});
  const Lauf ok = Start(args);
  ASSERT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(ok.out, "");
  EXPECT_EQ(ok.err, "");
  const std::string html = Datei_Lesen(file);
  EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
  EXPECT_NE(html.find("<h1>Besetzungsbericht Plangruppe G1 \u2013 Gr\u00fcn &amp; &lt;Nord&gt;"
                      "</h1>"),
            std::string::npos);
  EXPECT_NE(html.find("<td class=\"z k-untermin\" data-tag=\"20270301\" data-von=\"360\""
                      " data-art=\"1\" title=\"wie geschrieben unter Minimum, mit Vorschl\u00e4gen "
                      "unter Minimum\">"),
            std::string::npos);
  EXPECT_NE(html.find("Schema " + schema_), std::string::npos);
  EXPECT_FALSE(Existiert(file + ".tmp"));
}

DB_TEST(ReportToolTest, WritesTextToStandardOutput) {
  std::vector<std::string> args = Args();
  args.push_back("--text");
  const Lauf l = Start(args);
  ASSERT_EQ(l.code, 0) << l.err;
  EXPECT_EQ(l.out.rfind("Besetzungsbericht Plangruppe G1 \u2013 Gr\u00fcn & <Nord>\n", 0), 0u);
  EXPECT_NE(l.out.find("| Mo 01.03.2027 | WT  | --\u2192-- Ist 2"), std::string::npos);
  EXPECT_NE(l.out.find("\n1602 verf\u00fcgbare Personen unter dem Minimum: 2 Eintr\u00e4ge\n"),
            std::string::npos);
  EXPECT_EQ(l.err, "");
}

// LANGUAGE, LC_ALL, LC_MESSAGES or LANG choose the language of the
// report and of the overview from the catalogs; the data stay as they are.
DB_TEST(ReportToolTest, EnglishFromTheEnvironment) {
  setenv("LC_ALL", "C.UTF-8", 1);
  setenv("LANGUAGE", "en", 1);
  std::vector<std::string> args = Args();
  const Lauf html = Start(args);
  args.push_back("--text");
  const Lauf text = Start(args);
  const DbTarget* t = Db_Target(GetParam());
  std::vector<std::string> db = {DORVEXDB_BINARY, "--dsn", t->dsn, "--user", t->user,
                                 "--password-env", "DORVEX_REPORT_TEST_PW", "overview", schema_,
                                 "G1"};
  const int overview = Prozess(db, dir_ + "/overview", dir_ + "/overview.err");
  const std::string uebersicht = Datei_Lesen(dir_ + "/overview");
  unsetenv("LANGUAGE");
  setenv("LC_ALL", "C", 1);
  ASSERT_EQ(html.code, 0) << html.err;
  EXPECT_NE(html.out.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.out.find("<h1>Occupancy report plan group G1 \u2013 Gr\u00fcn &amp; &lt;Nord&gt;"
                          "</h1>"),
            std::string::npos);
  EXPECT_NE(html.out.find("title=\"as written below minimum, with proposals below minimum\">"),
            std::string::npos);
  EXPECT_NE(html.out.find("<dt>avail.</dt><dd>Available: "), std::string::npos);
  EXPECT_EQ(html.out.find("Besetzung"), std::string::npos) << "a German text left";
  ASSERT_EQ(text.code, 0) << text.err;
  EXPECT_NE(text.out.find("| Mon 01.03.2027 | WT   | --\u2192-- Act 2 \u00b7 avail. 1"),
            std::string::npos);
  EXPECT_NE(text.out.find("\n1602 available persons below the minimum: 2 entries\n"),
            std::string::npos);
  ASSERT_EQ(overview, 0) << Datei_Lesen(dir_ + "/overview.err");
  EXPECT_EQ(uebersicht.rfind("Plan group G1\nDay ", 0), 0u) << uebersicht;
  EXPECT_NE(uebersicht.find("as written below minimum, with proposals below minimum\n"),
            std::string::npos);
  // Every summary row of the plan group, the one outside the report's
  // period too.
  EXPECT_NE(uebersicht.find("\n8 slot days: as written 1 below minimum, 3 below target, 2 at "
                            "target, 1 above target, 1 above maximum; with proposals 1 below "
                            "minimum, 3 below target, 3 at target, 0 above target, 1 above "
                            "maximum\n"),
            std::string::npos);
}

DB_TEST(ReportToolTest, HelpExitsZero) {
  const Lauf l = Start({"--help"});
  EXPECT_EQ(l.code, 0);
  EXPECT_EQ(l.out.rfind("usage: dorvexreport --dsn DSN", 0), 0u);
}

struct FailCase {
  std::vector<std::string> set;
  std::string err;
  bool usage;
};

DB_TEST(ReportToolTest, ExitsTwoWithTheReasonAndWritesNoFile) {
  const std::string file = dir_ + "/bericht.html";
  const std::string other = schema_ + "x";
  const FailCase cases[] = {
      {{"--plg", "G9"}, "dorvexreport: plan group G9 does not exist in schema " + schema_ + "\n",
       false},
      {{"--from", "20270231"}, "dorvexreport: '20270231' is not a day YYYYMMDD\n", true},
      {{"--password", "geheim"}, "dorvexreport: the password is not taken from the command line",
       true},
      {{}, "", true},
      {{"--password-env", "DORVEX_REPORT_TEST_UNSET"},
       "dorvexreport: the environment variable DORVEX_REPORT_TEST_UNSET is not set\n", false},
      {{"--dsn", "dorvex_no_such_dsn"}, "dorvexreport: cannot connect to data source "
                                        "dorvex_no_such_dsn\n", false},
      {{"--schema", other}, "dorvexreport: schema " + other, false},
      {{"--out", dir_ + "/no/such/folder.html"}, "dorvexreport: cannot create " + dir_ +
                                                     "/no/such/folder.html.tmp\n", false},
  };
  unsetenv("DORVEX_REPORT_TEST_UNSET");
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.set.empty() ? "no arguments" : c.set[0]);
    std::vector<std::string> args = c.set.empty() ? std::vector<std::string>{}
                                                  : Mit(Mit(Args(), {"--out", file}), c.set);
    const Lauf l = Start(args);
    EXPECT_EQ(l.code, 2);
    EXPECT_EQ(l.err.rfind(c.err, 0), 0u) << l.err;
    EXPECT_EQ(l.err.find("usage: dorvexreport") != std::string::npos, c.usage) << l.err;
    EXPECT_FALSE(Existiert(file));
    EXPECT_FALSE(Existiert(file + ".tmp"));
  }
  // A report of a schema that does not exist leaves no empty schema file.
  const std::string sqlite_file = Session_SqliteSchemaFile(other.c_str());
  if (!sqlite_file.empty()) {
    EXPECT_FALSE(Existiert(sqlite_file)) << sqlite_file;
  }
}

DB_SUITE(ReportToolTest);

}  // namespace
