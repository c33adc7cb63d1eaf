// The planner's occupancy report: what one run wrote for a plan group and
// period, read back from the database.
//
// Bericht_Lesen fills a BerichtDaten with read-only statements: the plan
// group row, the occupancy summary rows of the period, the error-log rows
// of plan creation and optimisation ("PLANG", "PLANO"), the open
// re-assignment proposals (BdkSta 9) and the texts of the locations and
// positions that occur; then the bound of the optimisation's proposals
// (optimise/bound.h), whose failure the report only notes.  Which rows share a location (and position) the
// server says by the DENSE_RANK columns it reads with them.  Bericht_Html and Bericht_Text render the same
// content (see report/render.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/text.h"
#include "optimise/bound.h"
#include "store/errlog.h"
#include "store/proposal.h"
#include "store/structure.h"
#include "store/summary.h"

// The texts of one location and position of the plan group.
struct BerichtEinheit {
  Text<5> Eso, Esa;         // as the first summary row of the unit spells them
  Text<50> EsoTxt, PgzTxt;  // empty when the row is missing
  int32_t Rang = 0;         // BerichtRang::Einheit of its rows
};

// What the server says of a summary row's keys: its rank among the
// locations and positions and among the slot codes of the rows read
// (DENSE_RANK), equal for rows whose keys the server takes as one value
// (SQL Server's usual collations take "E1", "e1" and "E1 " as one).
struct BerichtRang {
  int32_t Einheit = 0;  // location and position
  int32_t Bsz = 0;      // slot code
};

// The text of a location of the proposals (their from side).
struct BerichtOrt {
  Text<5> Eso;     // as its first proposal spells it
  Text<50> EsoTxt;  // empty when the row is missing
  int32_t Rang = 0;  // the server's rank of the location among the proposals'
};

struct BerichtDaten {
  Text<20> Schema;
  Text<8> Von, Bis;           // the period, YYYYMMDD
  Text<14> Erstellt;          // time the report was made, YYYYMMDDHHMMSS
  PlgSatz Plg;                // the plan group row (texts and last stamps)
  std::vector<BsmSatz> Bsm;   // by location, position, day, slot start, kind
  std::vector<BerichtRang> BsmRang;  // the ranks of each row of Bsm
  std::vector<ErrSatz> Err;  // by kind, time, running number
  std::vector<BdkSatz> Bdk;   // by day, location (from side), proposal key, sequence number
  std::vector<int32_t> BdkOrt;  // the rank of each proposal's location (BerichtOrt::Rang)
  std::vector<BerichtOrt> Orte;  // every location of Bdk, by rank
  std::vector<BerichtEinheit> Einheiten;  // every location/position of Bsm, in order
  Schranke Grenze;            // the bound of the proposals for the period
  int32_t GrenzeRc = 0;       // 0 when Grenze was found, else the error of its read
  std::string GrenzeFehler;   // the name of that read
};

// Reads the report of plan group |plg| for the days von..bis (YYYYMMDD)
// from the configured schema of the open connection.  Returns 0, 100 when
// the plan group does not exist, or the error number of the first read that
// failed; |what| then names that read.  A failed read of the bound leaves
// its error in GrenzeRc and returns 0.
int32_t Bericht_Lesen(const char* plg, const char* von, const char* bis, BerichtDaten* out,
                      std::string* what);

// The texts of the location and position of rank |rang|; nullptr when
// unknown.
const BerichtEinheit* Bericht_Einheit(const BerichtDaten& d, int32_t rang);
// The text of the proposals' location of rank |rang|; nullptr when unknown.
const BerichtOrt* Bericht_Ort(const BerichtDaten& d, int32_t rang);
