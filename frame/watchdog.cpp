#include "frame/watchdog.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>

#include "frame/runlog.h"
#include "frame/stop.h"

namespace {

constexpr int64_t kNs = 1000000000;

uint32_t g_seconds = 0;
bool g_outer = false;  // an outermost watch lives
// The request being watched and its start; read by the alarm's handler.
std::atomic<bool> g_active{false};
std::atomic<int64_t> g_since{0};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the alarm's handler reads it");
// When the pending alarm goes off (monotonic); 0 when none is pending.
std::atomic<int64_t> g_fires{0};
// The line the alarm writes, made when the alarm is set: the handler may
// not format (nor allocate).
char g_line[256];
std::size_t g_line_len = 0;

int64_t Jetzt() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * kNs + t.tv_nsec;
}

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
}

void Abgelaufen(int) {
  const int saved = errno;
  if (g_active.load(std::memory_order_acquire) &&
      Jetzt() - g_since.load(std::memory_order_relaxed) >= int64_t{g_seconds} * kNs) {
    Log_Anhaengen(g_line, g_line_len);
    ::_exit(0);
  }
  // No request was running (the program worked without the database for
  // the whole time): the next request sets the alarm again.
  g_fires.store(0, std::memory_order_relaxed);
  errno = saved;
}

}  // namespace

void Wache_Einstellen(uint32_t seconds) {
  ::alarm(0);
  g_fires.store(0);
  g_active.store(false);
  g_seconds = seconds;
  struct sigaction sa {};
  sa.sa_handler = seconds ? Abgelaufen : SIG_DFL;
  // An alarm that goes off between requests has the calls it interrupts
  // (reads, writes, file locks, waits for a child) carried on.
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGALRM, &sa, nullptr);
  // The signal mask survives exec: a caller that blocked the alarm would
  // switch the watch off.
  sigset_t alarm_only;
  sigemptyset(&alarm_only);
  sigaddset(&alarm_only, SIGALRM);
  sigprocmask(SIG_UNBLOCK, &alarm_only, nullptr);
}

void Wache_Ruhen() {
  if (g_seconds == 0) return;
  ::alarm(0);
  g_fires.store(0);
}

Anfrage_Wache::Anfrage_Wache(bool anfrage) {
  if (!anfrage || g_outer) return;
  Halt_Pruefen();
  armed_ = g_outer = true;
  if (g_seconds == 0) return;
  const int64_t now = Jetzt();
  g_since.store(now, std::memory_order_relaxed);
  g_active.store(true, std::memory_order_release);
  // Arming is frequent (every execute, fetch, row read and close), a
  // system call is not: the alarm is moved on at most once a second and
  // left pending after the request.  It goes off between the connection
  // timeout and one second more after the start of the request.
  if (g_fires.load(std::memory_order_relaxed) < now + int64_t{g_seconds} * kNs) {
    Zeile_Machen(std::time(nullptr) + g_seconds + 1);
    g_fires.store(now + int64_t{g_seconds + 1} * kNs, std::memory_order_relaxed);
    ::alarm(g_seconds + 1);
  }
}

Anfrage_Wache::~Anfrage_Wache() {
  if (!armed_) return;
  g_active.store(false, std::memory_order_release);
  g_outer = false;
}
