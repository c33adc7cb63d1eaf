#include "frame/run.h"

#include <unistd.h>

#include <cstdlib>

#include <csignal>

#include "frame/batch.h"
#include "frame/progress.h"
#include "frame/rc.h"
#include "frame/runlock.h"
#include "frame/runlog.h"
#include "frame/session.h"

#include "store/errlog.h"
#include "store/structure.h"

PrmSatz g_Prm;
ErrSatz g_Err;
PlgSatz* PlgListe = nullptr;
int32_t PlgAnzahl = 0;

namespace {
uint32_t g_zufall = 0;
uint32_t g_eigen = 0;
uint64_t g_gezogen = 0;  // draws of the run's generator

constexpr uint32_t kFaktor = 214013u;
constexpr uint32_t kSchritt = 2531011u;

int32_t Ziehen(uint32_t& state) {
  state = state * kFaktor + kSchritt;
  return static_cast<int32_t>((state >> 16) & 0x7fff);
}
}  // namespace

void Zufall_Starten(uint32_t seed) {
  g_zufall = seed;
  // Processes live side by side under different ids; the odd factor keeps
  // different ids apart.
  Zufall_EigenStarten(seed ^ (static_cast<uint32_t>(getpid()) * 2654435761u));
}

int32_t Zufall_Ziehen() {
  ++g_gezogen;
  return Ziehen(g_zufall);
}

uint64_t Zufall_Gezogen() { return g_gezogen; }

void Zufall_Ueberspringen(uint64_t n) {
  g_gezogen += n;
  // n steps of state * a + c as one: a^n and c * (a^(n-1) + ... + 1), both
  // built by squaring (modulo 2^32, as the generator's arithmetic).
  uint32_t mal = 1, plus = 0, a = kFaktor, c = kSchritt;
  for (; n > 0; n >>= 1) {
    if (n & 1) {
      mal *= a;
      plus = plus * a + c;
    }
    c *= a + 1;
    a *= a;
  }
  g_zufall = g_zufall * mal + plus;
}

void Zufall_EigenStarten(uint32_t seed) { g_eigen = seed; }

int32_t Zufall_EigenZiehen() { return Ziehen(g_eigen); }

void Programm_Beenden() { std::exit(0); }

void Speicher_Erschoepft() {
  // Called by operator new when no memory is left: the line is written
  // with a fixed text (formatting could need memory itself), then the run
  // ends as every memory failure does.
  Log_Write("-Fehler bei der Speicherallokierung! Programmende.");
  Programm_Beenden();
}

void Datenbank_Abbruch(const DiagSatz& diag) {
  Stapel_Verwerfen();  // the open unit is lost with the connection
  // The driver's message may run over several lines (psqlODBC's does): the
  // log line stays one line, each run of blanks and line breaks one blank.
  char msg[sizeof diag.Msg];
  std::size_t n = 0;
  for (const char* c = diag.Msg; *c != '\0' && n + 1 < sizeof msg; ++c) {
    const bool blank = static_cast<unsigned char>(*c) <= 0x20 || *c == 0x7f;
    if (blank && (n == 0 || msg[n - 1] == ' ')) continue;
    msg[n++] = blank ? ' ' : *c;
  }
  while (n > 0 && msg[n - 1] == ' ') --n;
  msg[n] = '\0';
  const char* ursache = "Die Verbindung zur Datenbank ist verloren!";
  if (diag.Native == kRcOutOfSpace) ursache = "Die Datenbank hat keinen Platz mehr!";
  if (diag.Native == kRcUnitLost) {
    ursache = "Der Server hat die Transaktion der laufenden Einheit zurueckgerollt!";
  }
  Stand_ZeileBeenden();
  Log_Printf("-Fehler: %s Programmabbruch. sqlState: %s Msg: %s", ursache, diag.SqlState, msg);
  Programm_Beenden();
}

void Lauf_Angehalten(int signal) {
  Stapel_Verwerfen();  // the open unit is rolled back as the run ends
  Stand_ZeileBeenden();
  Log_Printf("-Fehler: Lauf durch Signal %s angehalten! Programmabbruch. %s",
             signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "?", Stand_Text().c_str());
  if (!Stand().Plg.empty()) Planlauf_Freigeben(Stand().Plg.c_str());
  Programm_Beenden();
}
