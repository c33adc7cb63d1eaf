// How good the proposals are: for a plan group, a period and the
// optimisation's level, per day the most shortage units that single moves
// could close, beside what the open proposals of the optimisation close.
// A move takes a person's plan row from an over-occupied slot (while it
// stays above its target) to an under-occupied slot of the same day (while
// it stays below), where the optimisation itself would propose it: the same
// assignment kind, the level's scope, a plain row of a person who is planned
// (kind not 3), a row once away from its slot.  Over- and under-occupied are
// counted before any proposal.  The optimisation's checks never stop a
// proposal; the figures "fitting" count only the moves whose working-time fit
// and placement checks of the optimisation's level all pass.  It writes
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/scope.h"
#include "frame/text.h"

struct SchrankeZahlen {
  int64_t kurz = 0;           // persons below target in the under-occupied slots
  int64_t vorgeschlagen = 0;  // ... closed by the open proposals
  int64_t best = 0;           // ... closable at best by the moves
  int64_t passend = 0;        // ... closed by the open proposals whose checks pass
  int64_t passend_best = 0;   // ... closable at best by the moves whose checks pass

  // What the moves could close beyond the proposals, of all and of the
  // fitting ones.
  int64_t luecke() const { return best - vorgeschlagen; }
  int64_t passend_luecke() const { return passend_best - passend; }
};

struct SchrankeTag {
  Text<8> Tag;  // YYYYMMDD
  SchrankeZahlen z;
};

struct Schranke {
  bool optimiert = false;  // the plan group has a level (PlgOpl)
  Umfang ebene = Umfang::kPlangruppe;
  std::vector<SchrankeTag> tage;  // the days of the period the base calendar holds
  SchrankeZahlen summe;
};

// The bound for plan group |plg| over |von|..|bis| (YYYYMMDD).  0 when it
// was found (for a plan group without a level with no day); 100 when the
// plan group does not exist; otherwise the error of the read that failed,
// with its name in |fehler|.
int32_t Schranke_Ermitteln(const char* plg, const char* von, const char* bis, Schranke* out,
                           std::string* fehler);

// While |out| is given, each day loop of the optimisation adds to it the
// bound of its day once the day's proposals are written, on the day's rows
// that the optimisation holds (for the benchmark); nullptr ends it.  The
// first read that fails leaves its error in |out|'s rc and |fehler|.
struct SchrankeLauf {
  Schranke schranke;
  int32_t rc = 0;
  std::string fehler;
  double sekunden = 0;  // spent on the bound
  uint64_t anweisungen = 0, rundreisen = 0;  // its executions and round trips
};
void Schranke_ImLauf(SchrankeLauf* out);
// The day loops' call after day |tag| (YYYYMMDD) of plan group |plg| at
// level |ebene|; nothing while no SchrankeLauf is given.
void Schranke_LaufTag(const char* plg, const char* tag, Umfang ebene);

// "short=.. proposed=.. best=.. gap=.. fitting=.. fitting_best=.. fitting_gap=..".
std::string Schranke_Zahlen(const SchrankeZahlen& z);
