// Occupancy summaries: one summary row per slot and day of a unit, counted
// over the plan detail rows, with the target of the day and the signed
// occupancy factor; and the recount of single rows in place.  An int32_t
// result is a return code (0 done, frame/rc.h); a bool says whether the
// step succeeded.
#pragma once

#include <cstdint>

#include "frame/text.h"
#include "store/plancount.h"

struct BsmSatz;
struct BssSatz;
struct KalSatz;
struct PgzSatz;
struct PnrSatz;

// Writes the summary rows of the unit for every day of the plan period.
void BesetzSum_Ermitteln(const PgzSatz* unit);
// Fills |out| completely for slot, calendar day and counts.
void BsmSatz_Init(BsmSatz* out, const BssSatz* slot, const KalSatz* day, const BssInfo* info);
// The persons a summary row counts for its factor: Ist less the messages,
// with the open proposals into the slot (Ove) and away from it (Ova).
int64_t Bsm_Besetzung(const BsmSatz& m);
// Sets Fkt from the record's other fields.
void Faktor_Ermitteln(BsmSatz* rec);
// The slot and day of a summary row, with cleared counts, as Fill_BssInfo
// takes them.
BssInfo BssInfo_Slot(const BsmSatz& m);
// The recount of a stored summary row in place: its counts and sums (Ist,
// Htg, Htv, Htn, Kor, Kos, Ko2), and the indicator sums Id1..Id8 only with
// |indikatoren|, from its plan rows; the result of the count (a failed one
// leaves them 0).
int32_t BsmSatz_Zaehlen(BsmSatz* rec, bool indikatoren);
// Ova, Ove and the factor of a recounted row, unless its assignment kind
// has no factor.
void BsmSatz_Faktor(BsmSatz* rec);
// Recounts a stored summary row (the indicator sums stay) and writes it
// back, queued inside a unit of work; false when the write failed at once
// (a queued one logs its failure when it is sent).  |geschrieben|, when
// given, gets the row as it was written (also when the write failed).
bool Update_BsmSatz(BsmSatz rec, BsmSatz* geschrieben = nullptr);
// Ova and Ove from the open proposals; false when the count failed.
bool checkOptimierungsVorschlaege(BsmSatz* rec);
// The two counts of open optimisation proposals of the row's slot and day.
int32_t Count_OptVorschlaege(const BsmSatz* rec, int32_t* away, int32_t* into);
// Counts of the slot and day in |info|; a return code.
int32_t Fill_BssInfo(BssInfo* info);
// The requirement record of a summary row's slot, as Fill_PnrBss prepares
// it (a failed read logged); the read's return code.
int32_t Fill_Bss(BssSatz* slot, const BsmSatz& row);
// Prepares person and slot from a summary row for the optimisation; false
// when the person's working time of the day could not be had.
bool Fill_PnrBss(PnrSatz* person, BssSatz* slot, BsmSatz row);
// Its part for the person (Pnr given), which the slot does not change: the
// person on the row's day and plan group; as Fill_PnrBss.
bool Fill_Pnr(PnrSatz* person, const BsmSatz& row);
// Completes the person (Pnr, Dat, Plg given) from its assignment of the day
// and the unit's limits; a return code.
int32_t Komplett_PnrSatz(PnrSatz* person);
