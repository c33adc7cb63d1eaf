// The optimisation of one plan group: the level from the plan group row,
// the marks on that row, the period, the "PLANO" error log, the level scan
// of the requested scope and, at the end, an error-log entry for every
// summary row of the scope and period that is off its target.
#pragma once

#include <cstdint>

struct ErrSatz;
struct PlgSatz;
struct PrmSatz;

// Reads the row of plan group |plg| into |satz| as the optimisation does,
// with its level (PlgOpl) and the check switches of its level; a return
// code.
int32_t Optimierung_PlgLesen(const char* plg, PlgSatz* satz);

// Optimises plan group |plg| on |prm|, the run request's copy for this plan
// group: its PrmAkt gets the level text, its PrmPlanVon/PrmPlanBis the
// effective period.  An empty |eso| (or |esa|) leaves that level of the
// scope open.  A plan group without a valid level (PlgOpl 1 to 3) is left
// alone.
void Einsatzplan_Optimieren(PrmSatz* prm, const char* plg, const char* eso, const char* esa,
                            ErrSatz* err);

// Writes an error-log entry for every summary row of the scope and period
// of |prm| whose available persons differ from the target.
void BsmError_Work(const PrmSatz* prm, const char* plg, ErrSatz* err);
