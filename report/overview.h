// The terminal overview of `dorvexdb overview`: every occupancy summary
// row of the configured schema (or of one plan group), day by day and slot
// by slot, with target, minimum, maximum, the counts as written and with
// the open proposals, the factor and the classes of the slot day
// (report/slotday.h), then the count of each class.  The planner's language
// (report/sprache.h).
#pragma once

#include <cstdint>
#include <string>

// Writes the overview of plan group |plg| (empty: of every plan group)
// into |out|.  0, or the error number of the read.
int32_t Uebersicht_Lesen(const std::string& plg, std::string* out);
