#include "frame/unit.h"

#include <cstdlib>
#include <cstring>

#include "frame/rc.h"
#include "frame/runlog.h"
#include "frame/session.h"

namespace {

int g_tiefe = 0;          // nesting of Einheit_Beginnen
bool g_offen = false;     // the outermost unit's transaction is open
uint32_t g_schreiben = 0; // writes since the transaction began
bool g_pruefen = false;   // a question of Einheit_NachFehler is running

bool Gruppiert() {
  const char* v = std::getenv("DORVEXRUN_COMMIT");
  if (v != nullptr && std::strcmp(v, "statement") == 0) return false;
  return Session_CommitBehaeltAnweisungen();
}

void Oeffnen() {
  g_schreiben = 0;
  const int32_t rc = Session_EinheitBeginnen();
  g_offen = rc == kRcOk;
  if (!g_offen) Log_Printf("-Fehler: Einheit_Beginnen()->Session_EinheitBeginnen() RC: %ld!", (long)rc);
}

void Schliessen() {
  g_offen = false;
  const int32_t rc = Session_EinheitCommit();
  if (rc != kRcOk) Log_Printf("-Fehler: Einheit_Beenden()->Session_EinheitCommit() RC: %ld!", (long)rc);
}

}  // namespace

void Einheit_Beginnen() {
  if (g_tiefe++ == 0 && Gruppiert()) Oeffnen();
}

void Einheit_Beenden() {
  if (g_tiefe == 0) return;
  if (--g_tiefe == 0 && g_offen) Schliessen();
}

bool Einheit_Offen() { return g_offen; }

void Einheit_VorAnweisung() {
  if (!g_offen || g_schreiben < kEinheitSchreibenMax) return;
  Schliessen();
  Oeffnen();
}

void Einheit_Geschrieben() {
  if (g_offen) ++g_schreiben;
}

void Einheit_NachFehler() {
  if (!g_offen || g_pruefen) return;
  g_pruefen = true;
  const DiagSatz fehler = g_Diag;  // the failed statement's, for the log line
  bool steht = true;
  const int32_t rc = Session_TransaktionSteht(&steht);
  g_pruefen = false;
  if (rc != kRcOk || steht) {
    g_Diag = fehler;
    return;
  }
  // What the unit wrote is gone; without a handler (the tools, the tests)
  // the session goes on outside a transaction.
  Session_EinheitRollback();
  g_offen = false;
  DiagSatz verloren = fehler;
  verloren.Native = kRcUnitLost;
  Session_Abbrechen(verloren);
  g_Diag = fehler;
}
