// The run driver: command line, run request, plan groups of the run.
// It is the top of the program, above plan/ and optimise/; the rest of
// frame/ is its bottom, below store/.
#pragma once

#include <cstdint>

struct PrmSatz;
struct PlgSatz;

// Runs the whole job; the result is the process exit code, always 0.
int Main(int argc, char** argv);

// Clears |prm| and fills it from the command line and the local clock.
void Fill_PrmSatz(int argc, char** argv, PrmSatz* prm);

// 1 when the requested period is admissible, 0 when not.
int32_t Planzeitraum_OK(const PrmSatz* prm);

// Fills PlgListe and PlgAnzahl: the named plan group or all of them.
void Plangruppen_Ermitteln(const PrmSatz* prm);

// Runs the optimisation of one plan group on a copy of the run request.
void Optimierung_Starten(const PrmSatz* prm, const PlgSatz* plg);
