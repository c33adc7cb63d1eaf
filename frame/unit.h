// Units of work.  The statements between Einheit_Beginnen and the matching
// Einheit_Beenden run in one transaction and commit together, so that the
// calling application never sees half of a unit and the server writes its
// log once per unit instead of once per statement.  A unit that writes
// many rows commits after every kEinheitSchreibenMax writes and goes on.
//
// A statement that fails inside a unit fails alone, as it would on its own:
// the unit goes on with what it wrote so far.  Where the server rolled the
// whole transaction back all the same (a deadlock victim on SQL Server, a
// PostgreSQL data source without psqlODBC's savepoint per statement), the
// unit's writes since the transaction began run again in a new one; only
// when one of them fails now does the run end, with one log line as for a
// lost connection, and a re-run repairs the plan.
//
// DORVEXRUN_COMMIT=statement (or a driver that forgets its prepared
// statements at a commit) gives back one commit per statement.  Units nest:
// only the outermost one commits.
#pragma once

#include <cstdint>

#include "frame/statement.h"

inline constexpr uint32_t kEinheitSchreibenMax = 1000;

void Einheit_Beginnen();
void Einheit_Beenden();
// Whether a transaction of a unit is open.
bool Einheit_Offen();

// For the statement layer: before a statement runs (a unit that wrote
// kEinheitSchreibenMax rows commits here), after a write ran without error
// (kept, to be run again), and after a statement failed inside a unit (it
// asks the server whether the unit's transaction still stands).
void Einheit_VorAnweisung();
void Einheit_Geschrieben(const Statement& st, Params params);
void Einheit_NachFehler();
// Whether the unit is writing its writes again after such a failure (rows
// queued meanwhile wait, so that they follow them as before).
bool Einheit_Wiederholt();

// Around a statement that failed before in this run, where the server has
// taken a unit's transaction back as a whole on a failure: a savepoint
// (Dialect_Sicherungspunkt), so that a statement that fails again (a
// missing table) costs no repetition of the unit's writes.  Vor gives
// whether one was set; Nach releases it, or goes back to it on |failed|.
bool Einheit_SicherungVor(bool failed_before);
void Einheit_SicherungNach(bool gesetzt, bool failed);

// A unit for the lifetime of the guard.
class EinheitGuard {
 public:
  EinheitGuard() { Einheit_Beginnen(); }
  ~EinheitGuard() { Einheit_Beenden(); }
  EinheitGuard(const EinheitGuard&) = delete;
  EinheitGuard& operator=(const EinheitGuard&) = delete;
};
