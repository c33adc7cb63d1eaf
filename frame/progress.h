// What the run has done so far: the plan group in progress, its units and
// the rows the run inserted.  It gives the line after each plan group in
// the run log, the progress line while standard error is a terminal, and
// what the line of a stopped run says it had finished.  Nothing of it goes
// to standard output.
#pragma once

#include <cstdint>
#include <string>

#include "frame/text.h"

struct LaufStand {
  int32_t PlgFertig = 0;      // plan groups finished
  int32_t PlgAnzahl = 0;      // plan groups of the run
  Text<5> Plg{};              // the plan group in progress; empty between plan groups
  bool Optimierung = false;   // in its optimisation, else in its plan creation
  int32_t Einheiten = 0;      // units of its plan creation finished
  int32_t EinheitenAlle = 0;  // units of its scope
  Text<5> Eso{}, Esa{};       // the last unit finished
  Text<8> Tag{};              // the day its optimisation scans
};

// The state as the calls below left it.
const LaufStand& Stand();

// The run's |plangruppen| plan groups are known; from here on a terminal
// on standard error shows the progress.
void Stand_Lauf(int32_t plangruppen);

// Plan group |plg| begins: its time and the rows written from here on.
void Stand_Plangruppe(const char* plg);

// Plan creation: the scope has |alle| units.
void Stand_Einheiten(int32_t alle);

// Plan creation finished the unit |eso|, |esa|.
void Stand_Einheit(const char* eso, const char* esa);

// The optimisation of the plan group scans day |tag| (YYYYMMDD).
void Stand_Optimierung(const char* tag);

// The plan group is finished: one "-Info: " line with the rows it wrote
// (plan rows, summaries, error-log entries, proposals) and its time, and
// the same as the last progress line of the plan group on a terminal.
void Stand_PlangruppeFertig();

// Ends the progress line on a terminal, so that what follows (the shell's
// prompt after a run that ends early) starts below it.
void Stand_ZeileBeenden();

// What the run had finished, for the line of a stopped run: the plan
// groups, and of the one in progress its phase and its last unit or day.
std::string Stand_Text();
