// Undoing re-assignments when the plan of a location or of a position is
// rebuilt.  A re-assignment is a pair of plan rows of one person, day and
// plan group: the replaced row (status "O", BdpAkt 9999) and the replacing
// row (status "U", or "M" for a manual correction).  Each row names its
// partner's slot in its source columns.  A pair is internal when both rows
// lie in the scope being rebuilt, external when the partner lies outside.
//
// Each operation takes the row as the removal read it and the run's action
// code, and returns 1 when the pair was handled or kept, 0 after a failure
// (logged).  In mode "NEU" a manual correction and its replaced row stay.
#pragma once

#include <cstdint>

struct BdpSatz;

// A replaced row whose partner lies outside: both rows go, and the summary
// row of the partner's slot is recounted without the person.
int32_t KorrekturO_ExtBsz(const BdpSatz* row, const char* mode);
// A replaced row whose partner lies inside: both rows go.
int32_t KorrekturO_IntBsz(const BdpSatz* row, const char* mode);
// A replacing row whose partner lies outside: the replacing row goes, the
// replaced row becomes an ordinary row again and its slot's summary row is
// recounted with the person.
int32_t KorrekturUM_ExtBsz(const BdpSatz* row, const char* mode);
// A replacing row whose partner lies inside: both rows go.
int32_t KorrekturUM_IntBsz(const BdpSatz* row, const char* mode);

// The key of the row's partner in a cleared record: person, day and plan
// group of the row, the slot of its source columns, and the activity value
// |akt| (the partner's slot start for a replaced row, 9999 for a replacing
// row).
void Korrektur_PartnerKey(const BdpSatz* row, int32_t akt, BdpSatz* key);
