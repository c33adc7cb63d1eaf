#include "frame/watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/runlog.h"

namespace {

uint32_t g_seconds = 0;
// The line the alarm writes, made when the watch is armed: the handler may
// not format (nor allocate).
char g_line[256];
std::size_t g_line_len = 0;
char g_path[sizeof LogPfad.s];

void Abgelaufen(int) {
  const int fd = ::open(g_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd >= 0) {
    if (::write(fd, g_line, g_line_len) < 0) {
      // The line is lost; the run ends all the same.
    }
    ::close(fd);
  }
  ::_exit(0);
}

}  // namespace

void Wache_Einstellen(uint32_t seconds) {
  g_seconds = seconds;
  struct sigaction sa {};
  sa.sa_handler = seconds ? Abgelaufen : SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
}

Anfrage_Wache::Anfrage_Wache() {
  if (g_seconds == 0) return;
  // The time the alarm would go off stands in the line.
  const std::time_t then = std::time(nullptr) + g_seconds;
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&then, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  const int n = std::snprintf(
      g_line, sizeof g_line,
      "%s  -Fehler: Die Datenbank antwortet nicht innerhalb von %lu Sekunden! Programmabbruch.\n",
      stamp, static_cast<unsigned long>(g_seconds));
  g_line_len = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::snprintf(g_path, sizeof g_path, "%s", LogPfad.c_str());
  ::alarm(g_seconds);
}

Anfrage_Wache::~Anfrage_Wache() {
  if (g_seconds != 0) ::alarm(0);
}
