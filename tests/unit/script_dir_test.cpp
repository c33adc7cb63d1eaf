#include "frame/script_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A scratch folder that is the working directory while the test runs:
//   root/usr/bin/               the program's folder
//   root/usr/share/dorvexrun/db the installed scripts (when |installed|)
//   db/                         the source tree's scripts (when |source|)
class ScriptDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dorvex-scriptdir.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    char old[4096];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    old_cwd_ = old;
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    MakeDirs("root/usr/bin");
    exe_ = dir_ + "/root/usr/bin/dorvexdb";
  }
  void TearDown() override {
    (void)!chdir(old_cwd_.c_str());
    (void)!system(("rm -rf '" + dir_ + "'").c_str());
  }

  void MakeDirs(const std::string& path) {
    for (std::size_t p = 0; p != std::string::npos;) {
      p = path.find('/', p + 1);
      mkdir(path.substr(0, p).c_str(), 0755);
    }
  }
  void Script(const std::string& folder, const std::string& server) {
    MakeDirs(folder + "/" + server);
    std::ofstream(folder + "/" + server + "/schema.sql") << "-- tables\n";
  }

  std::string dir_, old_cwd_, exe_;
};

struct LookupCase {
  const char* name;
  const char* given;       // --db-dir
  const char* env;         // DORVEXRUN_DB_DIR
  bool installed, source;  // which script folders exist
  const char* installed_server;
  const char* want;        // relative to the scratch folder; "" = none found
};

TEST_F(ScriptDirTest, TakesTheFirstFolderInOrder) {
  const LookupCase cases[] = {
      {"option wins over everything", "/opt/x/db", "/env/db", true, true, "sqlite", "/opt/x/db"},
      {"option is taken as given", "missing", nullptr, true, true, "sqlite", "missing"},
      {"variable wins over the installed scripts", "", "/env/db", true, true, "sqlite", "/env/db"},
      {"empty variable counts as unset", "", "", true, true, "sqlite",
       "root/usr/bin/../share/dorvexrun/db"},
      {"installed scripts beside the bin folder", "", nullptr, true, true, "postgresql",
       "root/usr/bin/../share/dorvexrun/db"},
      {"source tree when nothing is installed", "", nullptr, false, true, "sqlite", "db"},
      {"an installed folder without scripts is passed over", "", nullptr, true, true, "",
       "db"},
      {"nothing found", "", nullptr, false, false, "sqlite", ""},
  };
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.name);
    (void)!system("rm -rf root/usr/share db");
    if (c.installed) {
      MakeDirs("root/usr/share/dorvexrun/db");
      if (*c.installed_server) Script("root/usr/share/dorvexrun/db", c.installed_server);
    }
    if (c.source) Script("db", "sqlserver");
    std::vector<std::string> tried;
    std::string got = Schema_ScriptDir(c.given, c.env, exe_, &tried);
    std::string want = c.want;
    if (want.rfind("root/", 0) == 0) want = dir_ + "/" + want;
    EXPECT_EQ(got, want);
    if (want.empty()) {
      EXPECT_EQ(tried, (std::vector<std::string>{dir_ + "/root/usr/bin/../share/dorvexrun/db", "db"}));
    }
  }
}

TEST_F(ScriptDirTest, UnknownProgramPathLooksInTheWorkingDirectoryOnly) {
  std::vector<std::string> tried;
  EXPECT_EQ(Schema_ScriptDir("", nullptr, "", &tried), "");
  EXPECT_EQ(tried, std::vector<std::string>{"db"});
  Script("db", "sqlite");
  EXPECT_EQ(Schema_ScriptDir("", nullptr, "", nullptr), "db");
}

TEST(ScriptDir, ProgramPathIsTheRunningBinary) {
  std::string exe = Schema_ProgramPath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "unit_tests");
}

}  // namespace
