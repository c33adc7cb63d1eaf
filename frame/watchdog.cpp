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
bool g_armed = false;  // an outermost watch holds the alarm
// The line the alarm writes, made when the watch is armed: the handler may
// not format (nor allocate).  It is made again only when the second it names
// changes, as a run arms the watch for every execute, fetch and column read.
char g_line[256];
std::size_t g_line_len = 0;
std::time_t g_line_for = 0;
char g_path[sizeof LogPfad.s];

// Makes the alarm's line for an alarm that goes off at |then|.
void Zeile_Machen(std::time_t then) {
  std::tm local{};
  char stamp[32] = "";
  if (localtime_r(&then, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  const int n = std::snprintf(
      g_line, sizeof g_line,
      "%s  -Fehler: Die Datenbank antwortet nicht innerhalb von %lu Sekunden! Programmabbruch.\n",
      stamp, static_cast<unsigned long>(g_seconds));
  g_line_len = n > 0 ? static_cast<std::size_t>(n) : 0;
  std::snprintf(g_path, sizeof g_path, "%s", LogPfad.c_str());
  g_line_for = then;
}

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
  g_line_for = 0;
  struct sigaction sa {};
  sa.sa_handler = seconds ? Abgelaufen : SIG_DFL;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
}

Anfrage_Wache::Anfrage_Wache() {
  if (g_seconds == 0 || g_armed) return;
  armed_ = g_armed = true;
  // The time the alarm would go off stands in the line.
  const std::time_t then = std::time(nullptr) + g_seconds;
  if (then != g_line_for) Zeile_Machen(then);
  ::alarm(g_seconds);
}

Anfrage_Wache::~Anfrage_Wache() {
  if (!armed_) return;
  ::alarm(0);
  g_armed = false;
}
