// Plan creation for one plan group: marks, effective period, error log,
// the scope walk unit by unit.
#pragma once

#include <cstdint>

struct PlgSatz;
struct PrmSatz;
struct PgzSatz;

void Einsatzplan_Erstellen(PlgSatz* plg, const char* eso, const char* esa);
// Sets PrmPlanVon and PrmPlanBis for a plan group; kRcFailed when the
// period is inadmissible: its end not found in the base calendar, or
// before its start.
int32_t Planzeitraum_Vorbereiten(const char* plg, PrmSatz* prm);
void Plangruppe_Planen(const char* plg);
void Einsatzort_Planen(const char* plg, const char* eso);
void PlgEsoEsa_Planen(const char* plg, const char* eso, const char* esa);
// Plans one unit (group assignment).
void Pgz_Planen(const PgzSatz* pgz);
