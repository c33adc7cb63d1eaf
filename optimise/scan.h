// Over-occupancy scan by level: for every day of the period the
// under-occupied slots of the scope, most under-occupied first, are paired
// with over-occupied slots of the same day and assignment kind, most
// over-occupied first: in the same position, then (levels "ESO" and "PLG")
// in the same location, then (level "PLG") anywhere in the plan group.
// After every proposal the phase of the day starts again, because the
// proposal changed the factors of both slots.
#pragma once

#include <cstdint>

struct BsmSatz;
struct PrmSatz;

// Scans PrmPlanVon..PrmPlanBis at the level text in PrmAkt ("PLG", "ESO",
// "ESA"); under-occupied rows of the plan group, of one location or of one
// position.  The scan ends at the last day the base calendar holds.
void Plangruppe_Optimieren(const PrmSatz* prm, const char* plg);
void Einsatzort_Optimieren(const PrmSatz* prm, const char* plg, const char* eso);
void PlgEsoEsa_Optimieren(const PrmSatz* prm, const char* plg, const char* eso, const char* esa);

// Searches the over-occupied slots for the under-occupied row: same
// position, same location, whole plan group.  1 when a proposal was written;
// |keiner| (when given) tells whether there was no over-occupied row at all.
int32_t Get_UebBszEsa(BsmSatz unter, bool* keiner = nullptr);
int32_t Get_UebBszEso(BsmSatz unter, bool* keiner = nullptr);
int32_t Get_UebBszPlg(BsmSatz unter, bool* keiner = nullptr);
