// Counts over the plan detail rows Kvs730Bdp of one slot and day, for the
// occupancy summaries.  The slot and day are the key fields of a BssInfo;
// its counted rows are those whose status is neither "O" nor "D".  Return
// codes: 0 row read, 100 no row, otherwise the error number; a read that
// does not return 0 leaves the record as it was.
#pragma once

#include <cstdint>

#include "frame/text.h"

// Counts of one slot on one day.  The caller sets the key fields and clears
// the counts; the counted rows are the slot's plan rows of the day whose
// status is neither "O" nor "D".
struct BssInfo {
  Text<8> Bdt;
  Text<5> Plg, Eso, Esa;
  Text<3> Ttp;
  int32_t Asw, Von, Bis;
  int32_t ANZAZTEQ, ANZAZTOL, Ist;
  int32_t ANZHTG, ANZHTV, ANZHTN;
  int32_t ANZKOR, ANZSST;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  double SUMKOS, SUMKO2;
};


// ANZKOR, ANZAZTEQ, ANZAZTOL, ANZHTG, ANZHTV, ANZHTN, ANZSST, SUMKOS, SUMKO2
// and Ist := ANZAZTEQ + ANZAZTOL; 100 when the slot has no plan row on the
// day at all.
int32_t Bdp_BszZahlen_Read(BssInfo* info);
// Sums of the placement check indicators of the counted rows into Id1..Id8
// (0 without rows).
int32_t Bdp_BszIndikatoren_Read(BssInfo* info);
// Both in one read: what the two reads give, 0, or the error (the record
// then as it was).
int32_t Bdp_BszAlles_Read(BssInfo* info);
// Between Bdp_Unveraenderlich(true) and (false) the program means to write
// no plan row (the optimisation): while the caches are in use each slot and
// day is then counted once.  Any plan row written voids what was counted.
void Bdp_Unveraenderlich(bool fest);

// While the caches are in use and no plan row is written: the unit whose
// slots of the days von..bis (YYYYMMDD) are counted next.  One read grouped
// by day and slot counts them all; a null plan group forgets the unit.
void Bdp_EinheitBereich(const char* plg, const char* eso, const char* esa, const char* von,
                        const char* bis);
// While the caches are in use: what Bdp_BszAlles_Read gives for the slot
// and day of |info| (0), taken from a grouped read: the unit's of
// Bdp_EinheitBereich, or between Bdp_Unveraenderlich(true) and (false) one
// of the plan group's day (all its locations; kept for the last day asked
// for).  False when no grouped read answers for the slot: rows whose slot
// end is not the slot's, a unit or day too big to keep, a failed read, or
// caches not in use; the slot is then read on its own.
bool Bdp_BszGruppiert(BssInfo* info);
