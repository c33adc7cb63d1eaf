#include "frame/runlog.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/run.h"
#include "frame/watchdog.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in <tmp>/work beside <tmp>/velumetra_php/log, the layout the
// program meets in production, and restores the working directory after.
class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dorvex_runlog_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    logDir_ = root_ / "velumetra_php" / "log";
    fs::create_directories(logDir_);
    fs::create_directories(root_ / "work");
    oldCwd_ = fs::current_path();
    fs::current_path(root_ / "work");
    Log_Init("TEST");
  }

  void TearDown() override {
    fs::current_path(oldCwd_);
    fs::remove_all(root_);
  }

  static std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  // Every regular file below the temporary root, relative to it.
  std::set<std::string> AllFiles() const {
    std::set<std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.is_regular_file()) files.insert(fs::relative(e.path(), root_).string());
    }
    return files;
  }

  // Creates |p| with |size| bytes that start with |marker|.
  static void MakeFile(const fs::path& p, const std::string& marker, std::uintmax_t size) {
    { std::ofstream(p, std::ios::binary) << marker; }
    fs::resize_file(p, size);
  }

  fs::path logFile() const { return logDir_ / "dorvexrun_TEST.log"; }
  fs::path bakFile() const { return logDir_ / "dorvexrun_TEST.bak"; }

  fs::path root_;
  fs::path logDir_;
  fs::path oldCwd_;
};

// The message part of a single log line (after the time and two blanks).
std::string MessageOf(const std::string& line) {
  constexpr std::string_view kMuster = "dddd-dd-dd dd:dd:dd  ";
  bool passt = line.size() > kMuster.size() && line.back() == '\n' &&
               line.find('\n') == line.size() - 1;
  for (std::size_t i = 0; passt && i < kMuster.size(); ++i) {
    const char c = line[i];
    passt = kMuster[i] == 'd' ? c >= '0' && c <= '9' : c == kMuster[i];
  }
  if (!passt) return "<malformed: " + line + ">";
  return line.substr(kMuster.size(), line.size() - kMuster.size() - 1);
}

}  // namespace

struct PathCase {
  const char* schema;
  const char* folder;  // the log folder setting; nullptr: unset
  const char* log;
  const char* bak;
};

TEST(RunLogPath, FormsNamesFromSchemaWithoutLeavingTheFolder) {
  const std::string lang = "/x" + std::string(300, 'y');
  const PathCase cases[] = {
      {"KVS", nullptr, "../velumetra_php/log/dorvexrun_KVS.log", "../velumetra_php/log/dorvexrun_KVS.bak"},
      {"", nullptr, "../velumetra_php/log/dorvexrun_.log", "../velumetra_php/log/dorvexrun_.bak"},
      {nullptr, nullptr, "../velumetra_php/log/dorvexrun_.log", "../velumetra_php/log/dorvexrun_.bak"},
      {"../x", nullptr, "../velumetra_php/log/dorvexrun__._x.log", "../velumetra_php/log/dorvexrun__._x.bak"},
      {"a/b", nullptr, "../velumetra_php/log/dorvexrun_a_b.log", "../velumetra_php/log/dorvexrun_a_b.bak"},
      {"a\\b", nullptr, "../velumetra_php/log/dorvexrun_a_b.log", "../velumetra_php/log/dorvexrun_a_b.bak"},
      {".hidden", nullptr, "../velumetra_php/log/dorvexrun__hidden.log", "../velumetra_php/log/dorvexrun__hidden.bak"},
      {"a.b", nullptr, "../velumetra_php/log/dorvexrun_a.b.log", "../velumetra_php/log/dorvexrun_a.b.bak"},
      // A schema deciphered with a wrong key: control and other bytes.
      {"x\x01\x1b[y", nullptr, "../velumetra_php/log/dorvexrun_x___y.log", "../velumetra_php/log/dorvexrun_x___y.bak"},
      {"a b;c*", nullptr, "../velumetra_php/log/dorvexrun_a_b_c_.log", "../velumetra_php/log/dorvexrun_a_b_c_.bak"},
      {"\xc3\xa4-1", nullptr, "../velumetra_php/log/dorvexrun___-1.log", "../velumetra_php/log/dorvexrun___-1.bak"},
      // The folder setting: the schema's file in it; empty is unset.
      {"KVS", "/var/log/dorvexrun", "/var/log/dorvexrun/dorvexrun_KVS.log", "/var/log/dorvexrun/dorvexrun_KVS.bak"},
      {"KVS", "/var/log/dorvexrun//", "/var/log/dorvexrun/dorvexrun_KVS.log", "/var/log/dorvexrun/dorvexrun_KVS.bak"},
      {"../x", "log", "log/dorvexrun__._x.log", "log/dorvexrun__._x.bak"},
      {"KVS", "/", "/dorvexrun_KVS.log", "/dorvexrun_KVS.bak"},
      {"KVS", "", "../velumetra_php/log/dorvexrun_KVS.log", "../velumetra_php/log/dorvexrun_KVS.bak"},
      // Too long for the name's field: no log rather than a cut name.
      {"KVS", lang.c_str(), "", ""},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(std::string(c.schema ? c.schema : "(null)") + " in " + (c.folder ? c.folder : "(unset)"));
    Log_Init(c.schema, c.folder);
    EXPECT_EQ(LogPfad.view(), c.log);
    EXPECT_EQ(LogPfadBak.view(), c.bak);
  }
}

TEST_F(RunLogTest, WritesTimestampTwoBlanksAndMessage) {
  Log_Write("*** Programmstart Dorvexrun ***");
  EXPECT_EQ(MessageOf(ReadAll(logFile())), "*** Programmstart Dorvexrun ***");

  Log_Write("-Info: zweite Zeile");
  const std::string all = ReadAll(logFile());
  const size_t firstEnd = all.find('\n') + 1;
  EXPECT_EQ(MessageOf(all.substr(0, firstEnd)), "*** Programmstart Dorvexrun ***");
  EXPECT_EQ(MessageOf(all.substr(firstEnd)), "-Info: zweite Zeile");
}

// A failure that repeats (the same operation, the same code) keeps its
// first lines; the rest is one line with the count, written before the next
// line of another sort.  Other codes and other lines stay one line each.
TEST_F(RunLogTest, RepeatedFailureKeepsItsFirstLinesAndACount) {
  Log_Write("*** Programmstart Dorvexrun ***");
  for (int i = 0; i < 200000; ++i) {
    Log_Printf("-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: %d", i);
    if (i % 2 == 0) Log_Printf("-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X%d", i);
    if (i == 7) Log_Write("-Fehler: AddBesetzung->Bdp_Insert() RC: 2627! PNR: X7");
  }
  Log_Write("-Info: Ende Optimierung Planungsgruppe P1!");
  Log_Write("-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: neu");
  Log_Write("*** Programmende Dorvexrun ***");

  std::vector<std::string> messages;
  std::istringstream lines(ReadAll(logFile()));
  for (std::string line; std::getline(lines, line);) messages.push_back(MessageOf(line + "\n"));
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "*** Programmstart Dorvexrun ***",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: 0",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X0",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: 1",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: 2",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X2",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: 3",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: 4",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X4",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X6",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: 2627! PNR: X7",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! PNR: X8",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! 199995 weitere gleiche "
                          "Fehler nicht einzeln protokolliert.",
                          "-Fehler: AddBesetzung->Bdp_Insert() RC: -1! 99995 weitere gleiche Fehler "
                          "nicht einzeln protokolliert.",
                          "-Info: Ende Optimierung Planungsgruppe P1!",
                          "-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: -1! PLG: P1 DAT: neu",
                          "*** Programmende Dorvexrun ***",
                      }));
}

TEST_F(RunLogTest, MessagesAreNeverUsedAsFormats) {
  Log_Write("-Fehler: %s RC: %ld! %n 100%");
  Log_Printf("-Fehler: Besetzung_Ermitteln->Bss_BssTtp_Open() RC: %ld! PLG: %s PNR: %s",
             207L, "P%s1", "%ld%n");
  std::istringstream lines(ReadAll(logFile()));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(MessageOf(line + "\n"), "-Fehler: %s RC: %ld! %n 100%");
  std::getline(lines, line);
  EXPECT_EQ(MessageOf(line + "\n"),
            "-Fehler: Besetzung_Ermitteln->Bss_BssTtp_Open() RC: 207! PLG: P%s1 PNR: %ld%n");
}

TEST_F(RunLogTest, PrintfCutsOverlongTextSafely) {
  const std::string longText(10000, 'x');
  Log_Printf("-Info: %s", longText.c_str());
  const std::string msg = MessageOf(ReadAll(logFile()));
  EXPECT_EQ(msg.size(), 4095u);
  EXPECT_EQ(msg.substr(0, 7), "-Info: ");
}

TEST_F(RunLogTest, FileOfExactlyThresholdIsAppendedTo) {
  MakeFile(logFile(), "OLD", kLogRotateBytes);
  Log_Write("-Info: angehaengt");
  EXPECT_FALSE(fs::exists(bakFile()));
  const std::string all = ReadAll(logFile());
  EXPECT_EQ(all.substr(0, 3), "OLD");
  EXPECT_GT(all.size(), static_cast<size_t>(kLogRotateBytes));
  EXPECT_EQ(MessageOf(all.substr(kLogRotateBytes)), "-Info: angehaengt");
}

TEST_F(RunLogTest, OneByteMoreRotatesAndReplacesTheBackup) {
  MakeFile(bakFile(), "PREVIOUS BACKUP", 100);
  MakeFile(logFile(), "OLD", kLogRotateBytes + 1);
  Log_Write("-Info: erste Zeile");

  const std::string bak = ReadAll(bakFile());
  EXPECT_EQ(bak.size(), static_cast<size_t>(kLogRotateBytes + 1));
  EXPECT_EQ(bak.substr(0, 3), "OLD");
  EXPECT_EQ(MessageOf(ReadAll(logFile())), "-Info: erste Zeile");

  // The fresh file is small again: the next line is simply appended.
  Log_Write("-Info: zweite Zeile");
  EXPECT_EQ(ReadAll(bakFile()).size(), static_cast<size_t>(kLogRotateBytes + 1));
  const std::string fresh = ReadAll(logFile());
  EXPECT_EQ(std::count(fresh.begin(), fresh.end(), '\n'), 2);
}

TEST_F(RunLogTest, RotationWithoutBackupStartsFreshFile) {
  MakeFile(logFile(), "OLD", kLogRotateBytes + 10);
  FILE* f = Log_Open();
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_EQ(fs::file_size(logFile()), 0u);
  EXPECT_EQ(fs::file_size(bakFile()), static_cast<std::uintmax_t>(kLogRotateBytes + 10));
}

TEST_F(RunLogTest, EmptySchemaWritesIntoSameFolder) {
  Log_Init("");
  Log_Write("-Info: ohne Schema");
  EXPECT_EQ(MessageOf(ReadAll(logDir_ / "dorvexrun_.log")), "-Info: ohne Schema");
}

// A line that cannot be written is lost, the run goes on, and the first
// loss says on standard error where the log was to be and why it is not.
TEST_F(RunLogTest, LostLinesAreReportedOnceOnStandardError) {
  const std::string cwd = fs::current_path().string();
  const struct {
    const char* what;
    std::string folder;  // the log folder setting
    std::string report;  // the one line on standard error
  } cases[] = {
      {"missing folder", "",
       "dorvexrun: cannot write the run log " + cwd + "/../velumetra_php/log/dorvexrun_TEST.log: "
       "No such file or directory; its lines are lost (DORVEXRUN_LOG_DIR names the log folder)\n"},
      {"missing folder named by the setting", (root_ / "nirgends").string(),
       "dorvexrun: cannot write the run log " + (root_ / "nirgends").string() + "/dorvexrun_TEST.log: "
       "No such file or directory; its lines are lost (DORVEXRUN_LOG_DIR names the log folder)\n"},
      {"name too long", "/" + std::string(1100, 'x'),
       "dorvexrun: cannot write the run log /" + std::string(1100, 'x') + "/dorvexrun_TEST.log: "
       "File name too long; its lines are lost (DORVEXRUN_LOG_DIR names the log folder)\n"},
  };
  fs::remove_all(logDir_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Log_Init("TEST", c.folder.c_str());
    testing::internal::CaptureStderr();
    EXPECT_EQ(Log_Open(), nullptr);
    Log_Write("-Info: verloren");
    Log_Printf("-Fehler: %s", "verloren");
    Log_Write("*** Programmende Dorvexrun ***");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.report);
    EXPECT_TRUE(AllFiles().empty());
  }
  EXPECT_FALSE(fs::exists(logDir_));
}

// The folder setting moves the log, rotation and backup included.
TEST_F(RunLogTest, FolderSettingMovesTheLog) {
  const fs::path elsewhere = root_ / "var" / "log";
  fs::create_directories(elsewhere);
  Log_Init("TEST", elsewhere.c_str());
  testing::internal::CaptureStderr();
  Log_Write("-Info: erste Zeile");
  fs::resize_file(elsewhere / "dorvexrun_TEST.log", kLogRotateBytes + 1);
  Log_Write("-Info: nach dem Wechsel");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(MessageOf(ReadAll(elsewhere / "dorvexrun_TEST.log")), "-Info: nach dem Wechsel");
  EXPECT_EQ(AllFiles(), (std::set<std::string>{"var/log/dorvexrun_TEST.bak", "var/log/dorvexrun_TEST.log"}));
}

TEST_F(RunLogTest, LineBeforeInitIsDropped) {
  LogPfad.clear();
  LogPfadBak.clear();
  EXPECT_EQ(Log_Open(), nullptr);
  Log_Write("-Info: zu frueh");
  EXPECT_TRUE(AllFiles().empty());
}

TEST_F(RunLogTest, HostileSchemaStaysInLogFolder) {
  const struct {
    const char* schema;
    const char* file;
  } cases[] = {
      {"../x", "velumetra_php/log/dorvexrun__._x.log"},
      {"a/b", "velumetra_php/log/dorvexrun_a_b.log"},
      {"../../../../tmp/evil", "velumetra_php/log/dorvexrun__._.._.._.._tmp_evil.log"},
      {"..", "velumetra_php/log/dorvexrun__..log"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schema);
    fs::remove_all(logDir_);
    fs::create_directories(logDir_);
    Log_Init(c.schema);
    Log_Write("-Info: x");
    EXPECT_EQ(AllFiles(), std::set<std::string>{c.file});
  }
}

// Exhausted memory anywhere ends the run with one log line and exit code 0.
TEST_F(RunLogTest, ExhaustedMemoryLogsOneLineAndExitsWithZero) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer's operator new ends the process on exhausted memory
  // itself and never calls the new-handler.
  GTEST_SKIP() << "the new-handler is not called under AddressSanitizer";
#endif
  EXPECT_EXIT(
      {
        std::set_new_handler(Speicher_Erschoepft);
        // More than any machine can give: operator new calls the handler.
        std::vector<char> huge(std::numeric_limits<std::ptrdiff_t>::max() / 2);
        huge[0] = 1;
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(MessageOf(ReadAll(logFile())), "-Fehler bei der Speicherallokierung! Programmende.");
}

// Runs that write at the same time rotate once: the old log survives as
// the backup and every line of every run is in the new log, whole.
TEST_F(RunLogTest, ParallelWritersRotateOnceAndLoseNothing) {
  MakeFile(logFile(), "OLDLOG", kLogRotateBytes + 1);
  constexpr int kWriters = 12;
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Log_Printf("-Info: Schreiber %d", i);
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) waitpid(pid, nullptr, 0);

  EXPECT_EQ(ReadAll(bakFile()).substr(0, 6), "OLDLOG");
  EXPECT_EQ(fs::file_size(bakFile()), static_cast<std::uintmax_t>(kLogRotateBytes + 1));
  std::istringstream lines(ReadAll(logFile()));
  std::set<std::string> seen;
  for (std::string line; std::getline(lines, line);) seen.insert(MessageOf(line + "\n"));
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kWriters));
  for (int i = 0; i < kWriters; ++i) EXPECT_EQ(seen.count("-Info: Schreiber " + std::to_string(i)), 1u);
}

// A line that does not fit (a full disk) is not written at all, so the
// next line starts on a line of its own: a line of the run and the line the
// watch writes when it ends the run.
TEST_F(RunLogTest, LineThatDoesNotFitLeavesNoTornLine) {
  const struct {
    const char* name;
    void (*write)();
  } writers[] = {
      {"a line of the run", [] { Log_Write(("-Info: " + std::string(200, 'x')).c_str()); }},
      {"the watch's line",
       [] {
         Wache_Einstellen(1);
         Anfrage_Wache wache;
         ::pause();
       }},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.name);
    fs::remove(logFile());
    Log_Write("-Info: erste Zeile");
    const std::uintmax_t size = fs::file_size(logFile());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit lim{static_cast<rlim_t>(size + 20), static_cast<rlim_t>(size + 20)};
      setrlimit(RLIMIT_FSIZE, &lim);
      w.write();
      _exit(0);
    }
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(fs::file_size(logFile()), size);
    Log_Write("-Info: dritte Zeile");
    const std::string all = ReadAll(logFile());
    EXPECT_EQ(MessageOf(all.substr(all.find('\n') + 1)), "-Info: dritte Zeile");
  }
}

// The log holds person numbers: it and its backup are for the owner and
// the group (the calling application) alone, whatever the umask allows.
TEST_F(RunLogTest, LogAndBackupAreCreatedForOwnerAndGroup) {
  const struct {
    mode_t umask;
    mode_t mode;
  } cases[] = {{0, 0640}, {022, 0640}, {002, 0640}, {077, 0600}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.umask);
    fs::remove(logFile());
    fs::remove(bakFile());
    const mode_t old = ::umask(c.umask);
    Log_Write("-Info: erste Zeile");
    fs::resize_file(logFile(), kLogRotateBytes + 1);
    Log_Write("-Info: nach dem Wechsel");
    ::umask(old);
    for (const fs::path& p : {logFile(), bakFile()}) {
      struct stat st {};
      ASSERT_EQ(::stat(p.c_str(), &st), 0) << p;
      EXPECT_EQ(st.st_mode & 07777, c.mode) << p;
    }
  }
}

// A log name that is a symbolic link is not followed: the line is dropped
// and the link's target stays as it was.
TEST_F(RunLogTest, SymbolicLinkAsLogIsNotFollowed) {
  const fs::path target = root_ / "elsewhere.txt";
  { std::ofstream(target) << "unchanged\n"; }
  fs::create_symlink(target, logFile());
  Log_Write("-Info: umgeleitet?");
  EXPECT_EQ(ReadAll(target), "unchanged\n");
}
