#include "frame/unit.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "frame/batch.h"
#include "frame/rc.h"
#include "frame/runlog.h"
#include "frame/session.h"
#include "frame/statement.h"

namespace {

int g_tiefe = 0;          // nesting of Einheit_Beginnen
bool g_offen = false;     // the outermost unit's transaction is open
uint32_t g_schreiben = 0; // writes since the transaction began
bool g_pruefen = false;   // a question of Einheit_NachFehler is running
int64_t g_kennung = 0;    // what names the transaction once it has written; 0 not yet
bool g_ungeschuetzt = false;  // a failure took a unit's transaction with it on this connection
uint32_t g_verbindung = 0;    // the connection that flag is of

// A write of the open transaction, kept to be run again: the statement and
// its parameters.
struct Schreiben {
  Schreiben(const Statement& s, Params p) : st(&s), params(p) {}
  const Statement* st;
  ParamKopie params;
};
std::vector<std::unique_ptr<Schreiben>> g_geschrieben;

bool Gruppiert() {
  const char* v = std::getenv("DORVEXRUN_COMMIT");
  if (v != nullptr && std::strcmp(v, "statement") == 0) return false;
  return Session_CommitBehaeltAnweisungen();
}

void Oeffnen() {
  g_schreiben = 0;
  g_kennung = 0;
  g_geschrieben.clear();
  const int32_t rc = Session_EinheitBeginnen();
  g_offen = rc == kRcOk;
  if (!g_offen) Log_Printf("-Fehler: Einheit_Beginnen()->Session_EinheitBeginnen() RC: %ld!", (long)rc);
}

void Schliessen() {
  Stapel_Abschicken();  // the unit's queued rows commit with it
  g_offen = false;
  g_geschrieben.clear();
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

void Einheit_Geschrieben(const Statement& st, Params params) {
  if (!g_offen) return;
  g_schreiben += st.stapel_zeilen == 0 ? 1 : st.stapel_zeilen;
  // Where a failed statement never takes the transaction with it, no
  // write is ever run again: none is kept.
  if (Dialect_TransaktionKennung(Session_Dialect()) == nullptr) return;
  g_geschrieben.push_back(std::make_unique<Schreiben>(st, params));
  if (g_schreiben == 1 && !g_pruefen) {
    g_pruefen = true;
    const DiagSatz vorher = g_Diag;
    Session_TransaktionKennung(&g_kennung);
    g_Diag = vorher;
    g_pruefen = false;
  }
}

void Einheit_NachFehler() {
  if (!g_offen || g_pruefen) return;
  g_pruefen = true;
  const DiagSatz fehler = g_Diag;  // the failed statement's, for its caller and the log
  int64_t kennung = 0;
  int32_t rc = Session_TransaktionKennung(&kennung);
  const bool verloren = rc != kRcNoRow && (rc != kRcOk || kennung != g_kennung);
  if (verloren) {
    g_ungeschuetzt = true;
    g_verbindung = Session_Generation();
    // The server took the transaction back as a whole: the unit's writes
    // since the transaction began run again in a new one, so that only the
    // failed statement is lost, as it would be on its own.
    std::vector<std::unique_ptr<Schreiben>> nochmal = std::move(g_geschrieben);
    Session_EinheitRollback();
    Oeffnen();
    for (const auto& w : nochmal) {
      if (!g_offen) break;
      rc = Stmt_Execute(*w->st, w->params.params());
      if (!Rc_OkOrNoRow(rc) && rc != kRcInfo) {
        // What the unit wrote cannot be had back: the run ends.
        Session_EinheitRollback();
        g_offen = false;
        DiagSatz weg = g_Diag;
        weg.Native = kRcUnitLost;
        Session_Abbrechen(weg);
        break;
      }
    }
    // The new transaction, once it has written again, is the one to watch.
    if (g_offen && g_schreiben > 0) Session_TransaktionKennung(&g_kennung);
  }
  g_pruefen = false;
  g_Diag = fehler;
}

bool Einheit_Wiederholt() { return g_pruefen; }

bool Einheit_SicherungVor(bool failed_before) {
  if (!g_offen || g_pruefen || !failed_before || !g_ungeschuetzt ||
      g_verbindung != Session_Generation()) {
    return false;
  }
  const SicherungspunktSql sp = Dialect_Sicherungspunkt(Session_Dialect());
  return sp.setzen != nullptr && Session_ExecDirect(sp.setzen) == kRcOk;
}

void Einheit_SicherungNach(bool gesetzt, bool failed) {
  if (!gesetzt) return;
  const SicherungspunktSql sp = Dialect_Sicherungspunkt(Session_Dialect());
  const DiagSatz fehler = g_Diag;
  Session_ExecDirect(failed ? sp.zurueck : sp.freigeben);
  if (failed) Session_ExecDirect(sp.freigeben);
  g_Diag = fehler;
}
