// Follow-up of plan creation: the mean occupancy of every requirement slot
// over its recent days, and the check of the hourly rates on a slot and day.
#pragma once

#include <cstdint>

struct BssInfo;
struct ErrSatz;

// The entry of a costed person on a slot and day where only some of the
// counted persons carry a cost.
inline constexpr int32_t kErrStundensatz = 1591;

// Stores in BssMwt of every slot of plan group |plg| the mean effective
// occupancy of its summary rows from BssAtg + 1 days before |runDay|
// (YYYYMMDD) up to |runDay|.  A slot without such rows keeps its value.
// Always 1.
int32_t BssMwt_Ermitteln(const char* plg, const char* runDay);

// When only some of the counted persons of the slot and day in |info|
// carry a cost, writes entry kErrStundensatz for each costed person, by person
// number; 1 when there was nothing to examine, else 0.
int32_t checkStundensaetze(const BssInfo* info, ErrSatz* err);
