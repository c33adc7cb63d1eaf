#include "frame/stop.h"

#include <signal.h>

namespace {

volatile sig_atomic_t g_signal = 0;  // the signal that asked for the stop; 0: none
bool g_behandelt = false;
void (*g_beenden)(int) = nullptr;

void Notieren(int signal) { g_signal = signal; }

}  // namespace

void Halt_Einrichten(void (*beenden)(int signal)) {
  g_beenden = beenden;
  struct sigaction sa {};
  sa.sa_handler = Notieren;
  // The call a signal interrupts (a read from the server) is carried on:
  // the statement completes, and the run ends before the next one.
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGTERM, &sa, nullptr);
  struct sigaction alt {};
  if (sigaction(SIGINT, nullptr, &alt) == 0 && alt.sa_handler != SIG_IGN) {
    sigaction(SIGINT, &sa, nullptr);
  }
  // The signal mask survives exec: a caller that blocked them would make
  // the run deaf to its stop.
  sigset_t beide;
  sigemptyset(&beide);
  sigaddset(&beide, SIGTERM);
  sigaddset(&beide, SIGINT);
  sigprocmask(SIG_UNBLOCK, &beide, nullptr);
}

void Halt_Pruefen() {
  const int signal = g_signal;
  if (signal == 0 || g_behandelt || g_beenden == nullptr) return;
  // The handler makes requests of its own (the run lock's release), which
  // ask again.
  g_behandelt = true;
  g_beenden(signal);
}
