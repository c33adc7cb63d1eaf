// The run request and the run-wide state that the run driver owns.
#pragma once

#include <cstdint>

#include "frame/text.h"

struct PlgSatz;
struct ErrSatz;
struct DiagSatz;

// The planning request of one run, filled once from the command line; the
// effective period is rewritten for every plan group.
struct PrmSatz {
  Text<5> PrmPlg;       // plan group; empty = all plan groups
  Text<5> PrmEso;       // location; empty = the whole plan group
  Text<5> PrmEsa;       // position; empty = the whole location
  Text<8> PrmVon;       // requested start YYYYMMDD, "00000000" = today
  Text<8> PrmBis;       // requested end YYYYMMDD, "00000000" = by the horizon
  Text<3> PrmAkt;       // action code ("NEU", "AEN", ...)
  Text<50> PrmErf;      // requesting user
  Text<8> PrmPlanVon;   // effective start of the plan group being processed
  Text<8> PrmPlanBis;   // effective end of the plan group being processed
  Text<14> PrmDat;      // run timestamp YYYYMMDDHHMMSS
  Text<14> PrmJbd;      // job timestamp of the calling application
  Text<32> PrmJbk;      // job key of the calling application
  int32_t PrmOpt;       // 0 none, 1 "PLAN_OPTIM", 2 "AUTO_OPTIM", 3 "FLOW_OPTIM"
};

// PrmOpt of "FLOW_OPTIM": every plan group optimised by the flow's moves.
inline constexpr int32_t kPrmOptFluss = 3;

// The run request of the run (filled by Fill_PrmSatz in Main).
extern PrmSatz g_Prm;

// The run's error-log record, reinitialised per plan group and phase.
extern ErrSatz g_Err;

// The plan groups of the run, in processing order.
extern PlgSatz* PlgListe;
extern int32_t PlgAnzahl;

// The run's pseudo-random generator: state := state * 214013 + 2531011
// (mod 2^32); each draw gives bits 16 to 30 of the new state (0..32767).
void Zufall_Starten(uint32_t seed);
int32_t Zufall_Ziehen();
// A second generator of the same kind, for draws that must differ between
// runs started in the same second: Zufall_Starten seeds it from its seed
// and the process id, Zufall_EigenStarten with |seed| itself.
void Zufall_EigenStarten(uint32_t seed);
int32_t Zufall_EigenZiehen();

// Ends the program at once with exit code 0 (exhausted memory).
[[noreturn]] void Programm_Beenden();

// The new-handler of the run: exhausted memory anywhere (a statement text,
// a parameter buffer) logs one line and ends the program with exit code 0.
[[noreturn]] void Speicher_Erschoepft();

// The run's handler of a failure that leaves it no way on (a lost
// connection, no space left; see Session_BeiAbbruch): one log line with
// the cause, the server's state and the driver's message, then the
// program ends with exit code 0.  What the run wrote stays as it is, the
// in-progress mark of its plan group included.
[[noreturn]] void Datenbank_Abbruch(const DiagSatz& diag);

// The run's end on a stop asked for by |signal| (SIGTERM, SIGINT; see
// Halt_Einrichten): one log line with the signal and what the run had
// finished (Stand_Text), the run lock of the plan group in progress
// released, exit code 0.  The plan stays as it is, as after any
// interruption: the plan group keeps its in-progress mark, and the next run
// of the request removes what this one wrote.
[[noreturn]] void Lauf_Angehalten(int signal);
