// Renumbering of a person's plan rows of one day.
#pragma once

#include <cstdint>

struct BdpSatz;

// Numbers the person's rows of the day that are not dummy rows 1, 2, ...
// in ascending slot start (inactive and replaced rows included); location and
// position are not used.  Failed updates and a failed read are logged.
void BdpBnr_Upd(const char* pnr, const char* day, const char* eso, const char* esa);

// While the caches are in use (frame/runcache.h), what plan creation learns
// of the rows of the person and day it places, so that the renumbering
// reads and writes nothing where nothing would change: BdpBnr_TagBeginnen
// before the day's placements, BdpBnr_Vorgefunden with the number of rows
// to number that the placement checks found before the first row was
// written, BdpBnr_Nummer for the number a row about to be written will end
// with (1, as Fill_BdpSatz gives it, where that is not sure), and
// BdpBnr_Platziert for every row written.  When no row was found and the
// rows were written in ascending slot start, each with the number it was
// given, or the first of each slot start in the renumbering's order
// carries the number of its slot start among the day's, they are numbered
// already.
void BdpBnr_TagBeginnen(const char* pnr, const char* day);
void BdpBnr_Vorgefunden(const char* pnr, const char* day, int32_t rows);
int32_t BdpBnr_Nummer(const char* pnr, const char* day, int32_t szv);
void BdpBnr_Platziert(const BdpSatz& row);
