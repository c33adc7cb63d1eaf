// --help, -h and --version of every program; those of dorvexrun answered
// before anything of a run happens, and only when they are the one argument.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

// A run folder beside an empty "velumetra_php/log", as the calling
// application provides it, and the program started in it.
class UsageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dorvex-usage.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    mkdir((dir_ + "/run").c_str(), 0755);
    mkdir((dir_ + "/velumetra_php").c_str(), 0755);
    mkdir((dir_ + "/velumetra_php/log").c_str(), 0755);
  }
  void TearDown() override { (void)!system(("rm -rf '" + dir_ + "'").c_str()); }

  // Exit code and standard output (and error) of |program| with |args|.
  int Run(std::vector<std::string> args, std::string* out, std::string* err = nullptr,
          const char* program = DORVEXRUN_BINARY) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string out_file = dir_ + "/stdout.txt";
    const std::string err_file = dir_ + "/stderr.txt";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&fa, (dir_ + "/run").c_str());
    pid_t pid = 0;
    int code = -1;
    if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ) == 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&fa);
    *out = ReadAll(out_file);
    if (err) *err = ReadAll(err_file);
    return code;
  }

  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // The files in the log folder.
  std::vector<std::string> LogFiles() {
    std::vector<std::string> names;
    if (DIR* d = opendir((dir_ + "/velumetra_php/log").c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
      }
      closedir(d);
    }
    return names;
  }

  std::string dir_;
};

struct UsageCase {
  std::vector<std::string> args;
  const char* output_begins;  // nullptr: a run starts
};

TEST_F(UsageTest, HelpAndVersionAloneStartNoRun) {
  const UsageCase cases[] = {
      {{"--help"}, "usage: dorvexrun CONFIG USER FROM TO ACTION JOBTIME JOBKEY PLANGROUP LOCATION "
                   "POSITION [MODE]\n"},
      {{"--version"}, "dorvexrun " DORVEXRUN_VERSION "\n"},
      // Anything else is a run: it logs its start and fails to connect
      // without a configuration.
      {{"--help", "x"}, nullptr},
      {{"--version", "--help"}, nullptr},
      {{"-h"}, "usage: dorvexrun CONFIG USER FROM TO ACTION JOBTIME JOBKEY PLANGROUP LOCATION "
               "POSITION [MODE]\n"},
      {{"--HELP"}, nullptr},
      {{}, nullptr},
  };
  for (const UsageCase& c : cases) {
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE("dorvexrun " + joined);
    (void)!system(("rm -f '" + dir_ + "'/velumetra_php/log/*").c_str());
    std::string out;
    EXPECT_EQ(Run(c.args, &out), 0);
    if (c.output_begins) {
      EXPECT_EQ(out.rfind(c.output_begins, 0), 0u) << out;
      EXPECT_TRUE(LogFiles().empty());
    } else {
      EXPECT_EQ(out.rfind("Connect Error: ", 0), 0u) << out;
      EXPECT_EQ(LogFiles(), std::vector<std::string>{"dorvexrun_.log"});
    }
  }
}

// Every program answers --help and -h with its usage and --version with its
// version, on standard output, with exit code 0.
TEST_F(UsageTest, EveryProgramAnswersHelpAndVersion) {
  const struct {
    const char* name;
    const char* binary;
    const char* usage_begins;
  } programs[] = {
      {"dorvexrun", DORVEXRUN_BINARY, "usage: dorvexrun "},
      {"dorvexcfg", DORVEXCFG_BINARY, "Usage:\n  dorvexcfg "},
      {"dorvexdb", DORVEXDB_BINARY, "usage: dorvexdb "},
      {"dorvexreport", DORVEXREPORT_BINARY, "usage: dorvexreport "},
      {"dorvexaudit", DORVEXAUDIT_BINARY, "usage: dorvexaudit "},
  };
  for (const auto& p : programs) {
    for (const char* arg : {"--help", "-h", "--version"}) {
      SCOPED_TRACE(std::string(p.name) + " " + arg);
      std::string out, err;
      EXPECT_EQ(Run({arg}, &out, &err, p.binary), 0);
      const std::string version = std::string(p.name) + " " DORVEXRUN_VERSION "\n";
      if (std::string(arg) == "--version") {
        EXPECT_EQ(out, version);
      } else {
        EXPECT_EQ(out.rfind(p.usage_begins, 0), 0u) << out;
        EXPECT_NE(out.find("--version"), std::string::npos) << out;
      }
      EXPECT_EQ(err, "");
    }
  }
}

TEST_F(UsageTest, HelpNamesEveryArgumentAndTheManualPage) {
  std::string out;
  ASSERT_EQ(Run({"--help"}, &out), 0);
  for (const char* word : {"CONFIG", "USER", "FROM", "TO", "ACTION", "JOBTIME", "JOBKEY",
                           "PLANGROUP", "LOCATION", "POSITION", "MODE", "PLAN_OPTIM",
                           "AUTO_OPTIM", "00000000", "00000", "DORVEXRUN_KEY_FILE",
                           "DORVEXRUN_KEY", "velumetra_php/log/dorvexrun_", "dorvexrun(1)"}) {
    EXPECT_NE(out.find(word), std::string::npos) << word;
  }
}

}  // namespace
