#include "frame/runlog.h"

#include "frame/filename.h"
#include "frame/logrepeat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

Text<255> LogPfad{};
Text<255> LogPfadBak{};

namespace {

// The log's name as Log_Init formed it, also when LogPfad cannot hold it:
// the report of a lost line names it.
std::string g_versucht;

// Whether the loss of a line of the log named by Log_Init was reported on
// standard error already.
bool g_gemeldet = false;

// Reports the first line that could not be written, with |err| as the
// reason; a relative name is given with the working directory before it.
void Verlust_Melden(int err) {
  if (g_gemeldet || err == 0) return;
  g_gemeldet = true;
  std::string wo = g_versucht;
  if (!wo.empty() && wo[0] != '/') {
    char cwd[4096];
    if (::getcwd(cwd, sizeof cwd)) wo = std::string(cwd) + "/" + wo;
  }
  std::fprintf(stderr,
               "dorvexrun: cannot write the run log %s: %s; its lines are lost (%s names the "
               "log folder)\n",
               wo.c_str(), std::strerror(err), kLogOrdnerVariable);
  std::fflush(stderr);
}

}  // namespace

void Log_Init(const char* schema, const char* folder) {
  std::string dir = folder && *folder ? folder : kLogOrdnerStandard;
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string base = dir + (dir == "/" ? "" : "/") + "dorvexrun_" +
                           Dateiname_Sicher(schema ? schema : "");
  g_versucht = base + ".log";
  g_gemeldet = false;
  LogPfad.assign(base + ".log");
  LogPfadBak.assign(base + ".bak");
  if (LogPfadBak.view() != base + ".bak") {
    LogPfad.clear();
    LogPfadBak.clear();
  }
}

namespace {

// Log and backup hold person numbers: readable by the owner and the group
// (the calling application reads the log through it), by nobody else.
constexpr mode_t kLogMode = 0640;

// Whether this process holds the folder's lock: the watch's alarm may go
// off while it does, and as the run ends with the alarm's line, that line
// needs no lock of its own (and must not wait for this one).
volatile sig_atomic_t g_folder_locked = 0;

// The folder of the log: runs of the program serialise their rotation and
// their appends with an advisory lock on it, so that no rotation loses the
// file another run has just written and no two lines mix.  The lock adds
// no file of its own.  Allocates nothing: the alarm's handler takes it.
class FolderLock {
 public:
  FolderLock() {
    if (g_folder_locked) return;
    char folder[sizeof LogPfad.s];
    std::memcpy(folder, LogPfad.s, sizeof folder);
    folder[sizeof folder - 1] = '\0';
    char* slash = std::strrchr(folder, '/');
    if (slash) {
      *slash = '\0';
    } else {
      std::strcpy(folder, ".");
    }
    fd_ = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ >= 0) {
      ::flock(fd_, LOCK_EX);
      g_folder_locked = 1;
    }
  }
  ~FolderLock() {
    if (fd_ < 0) return;
    g_folder_locked = 0;
    ::close(fd_);  // closing releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

// Opens the log for appending, rotating it first when it has grown past
// the threshold.  Gives the descriptor or -1.  A log name that is a symbolic
// link is not followed: nobody can point the run's writes elsewhere.
int OpenRotated() {
  if (LogPfad.empty()) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = ::open(LogPfad.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLogMode);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > kLogRotateBytes) {
    ::close(fd);
    // Results are not examined: a failed rename simply leaves the old file
    // in place and the line is appended to it.
    ::unlink(LogPfadBak.c_str());
    ::rename(LogPfad.c_str(), LogPfadBak.c_str());
    fd = ::open(LogPfad.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLogMode);
  }
  return fd;
}

}  // namespace

FILE* Log_Open() {
  FolderLock lock;
  const int fd = OpenRotated();
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "a");
  if (!f) ::close(fd);
  return f;
}

int Log_Anhaengen(const char* line, std::size_t len) {
  // Before Log_Init no log is named, and the line is dropped by design.
  if (LogPfad.empty() && g_versucht.empty()) return 0;
  FolderLock lock;
  const int fd = OpenRotated();
  if (fd < 0) return errno != 0 ? errno : EIO;
  // One append of the whole line.  A short write (a full disk) is taken
  // back, so that no torn line remains for the next line to be glued onto.
  const off_t before = ::lseek(fd, 0, SEEK_END);
  const ssize_t n = ::write(fd, line, len);
  int err = 0;
  if (n < 0) {
    err = errno != 0 ? errno : EIO;
  } else if (static_cast<std::size_t>(n) != len) {
    err = ENOSPC;  // a short write sets no errno; a full disk or a size limit is the cause
    if (before >= 0 && ::ftruncate(fd, before) != 0) {
      // Nothing more can be done for this line.
    }
  }
  ::close(fd);
  return err;
}

namespace {
uint64_t g_Meldungen = 0;
void (*g_VorZeile)() = nullptr;
}  // namespace

uint64_t Log_Meldungen() { return g_Meldungen; }

void Log_VorZeile(void (*vorher)()) { g_VorZeile = vorher; }

void Log_Write(const char* message) {
  if (g_VorZeile != nullptr) g_VorZeile();
  ++g_Meldungen;
  // A failure repeated past its first lines is only counted; the counts go
  // before the next line of another sort.
  std::vector<std::string> davor;
  if (!Log_Wiederholung(LogPfad.c_str(), message ? message : "", &davor)) return;
  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) {
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  }
  std::string line;
  davor.push_back(message ? message : "");
  for (const std::string& m : davor) {
    line += stamp;
    line += "  ";
    line += m;
    line += '\n';
  }
  Verlust_Melden(Log_Anhaengen(line.data(), line.size()));
}

void Log_Printf(const char* fmt, ...) {
  char text[4096];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  Log_Write(text);
}
