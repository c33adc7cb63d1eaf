// The program as the calling application starts it: a run folder beside
// "velumetra_php/log", an enciphered configuration for the test's schema,
// the key setting in the environment, and the process started in the run
// folder with its exit code, run log and standard output collected.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <csignal>
#include <spawn.h>
#include <cstring>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "frame/cipher.h"
#include "tests/db/db_fixture.h"
#include "util/timeutil.h"

extern char** environ;

inline const char* kKey = "Dx7#kq2";

inline std::string Hex(const char* plain) {
  CipherKey key{};
  key.assign(kKey);
  Text<200> hex{};
  EXPECT_EQ(Cipher_Encipher(key, plain, &hex), 0);
  return hex.c_str();
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  int exit_code = -1;
  std::string log, out, err;
};

class RunTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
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
  // The run with another key than the one the configuration was written with.
  RunResult RunWithKey(std::vector<std::string> args, const char* key) {
    return Spawn(DORVEXRUN_BINARY, std::move(args), key);
  }

  // Starts |program| in the run folder with the key setting of the test and
  // waits for it.
  RunResult Spawn(const char* program, std::vector<std::string> args, const char* key = kKey) {
    return Finish(Start(program, std::move(args), key));
  }

  // Starts |program| without waiting for it; |tag| names its output files.
  pid_t Start(const char* program, std::vector<std::string> args, const char* key = kKey,
              const std::string& tag = "") {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_s;
    // The key and the log folder are the test's.
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "DORVEXRUN_KEY", 13) != 0 && std::strncmp(*e, "DORVEXRUN_LOG_DIR=", 18) != 0) {
        env_s.push_back(*e);
      }
    }
    env_s.push_back(std::string("DORVEXRUN_KEY=") + key);
    for (const std::string& e : extra_env_) env_s.push_back(e);
    std::vector<char*> envp;
    for (std::string& e : env_s) envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    const std::string out = dir_ + "/stdout" + tag + ".txt";
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string err = dir_ + "/stderr" + tag + ".txt";
    if (stderr_to_.empty()) {
      posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    } else {
      posix_spawn_file_actions_addopen(&fa, 2, stderr_to_.c_str(), O_RDWR | O_NOCTTY, 0);
    }
    posix_spawn_file_actions_addchdir_np(&fa, (dir_ + "/run").c_str());
    pid_t pid = 0;
    // SIGINT and SIGTERM as a caller leaves them, whatever the test runner
    // ignores (a runner started in the background ignores SIGINT).
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &stop);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    if (posix_spawn(&pid, argv[0], &fa, &attr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&fa);
    tags_[pid] = tag;
    return pid;
  }

  // Waits for a program started with Start and collects what it left.
  RunResult Finish(pid_t pid) {
    RunResult r;
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
      r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const std::string tag = tags_[pid];
    r.log = ReadFile(dir_ + "/velumetra_php/log/dorvexrun_" + schema_ + ".log");
    r.out = ReadFile(dir_ + "/stdout" + tag + ".txt");
    r.err = ReadFile(dir_ + "/stderr" + tag + ".txt");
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
  // Variables "NAME=value" added to the environment of every program started.
  std::vector<std::string> extra_env_;
  // A terminal that standard error of the programs started goes to instead
  // of their file; empty: the file.
  std::string stderr_to_;
  std::map<pid_t, std::string> tags_;
};

inline bool Has(const std::string& log, const std::string& line) {
  return log.find("  " + line + "\n") != std::string::npos;
}
