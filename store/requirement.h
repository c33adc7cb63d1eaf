// Requirements: slots Kvs720Bss, target overrides Kvs724Bsa, and the
// additional locations Kvs711Peo read inside the slot cursor.  Return
// codes: 0 row read, 100 no (further) row, otherwise the error number;
// cursor reads give -1 when the cursor is not open.
#pragma once

#include <cstdint>

#include "frame/text.h"

struct BsmSatz;

struct BssSatz {
  Text<5> Plg, Eso, Esa;
  Text<3> Ttp;
  int32_t Von, Bis;
  Text<3> Bsz;
  Text<50> Txt;
  int32_t Sol, Max, Min;  // maximum before minimum, unlike the columns
  double Mwt;
  int32_t Vtg, Atg, Kgw, Kmw, Asw;
};

// Reads the slot with the key Plg, Eso, Esa, Ttp, Von, Asw.
int32_t Bss_PKeyRead(BssSatz* rec);
// While the caches are in use: the slots of the under-occupied summary rows
// of plan group |plg| on |day|, read at once for Bss_PKeyRead.
void Bss_TagVorlesen(const char* plg, const char* day);
// Target override of the summary row's slot and day; |sol| untouched on 100.
int32_t Bsa_ReadSoll(const BsmSatz* rec, int32_t* sol);
// While the caches are in use: the unit whose summary rows of the days
// von..bis (YYYYMMDD) come next.  One read finds the days on which it has
// target overrides; for the other days Bsa_ReadSoll gives 100 at once.
void Bsa_EinheitBereich(const char* plg, const char* eso, const char* esa, const char* von,
                        const char* bis);

// Slots of a day type that a person may fill on a day: those of the
// location and of the person's additional locations valid on the day.
// While the caches are in use the slots of every day type are read at
// once, of a unit the first time it asks, of a person with additional
// locations the first time it asks with each set of them.
int32_t Bss_BssTtp_Open(const char* plg, const char* eso, const char* esa, const char* ttp,
                        const char* pnr, const char* day);
int32_t Bss_BssTtp_Read(BssSatz* rec);
int32_t Bss_BssTtp_Close();
// While the caches are in use: the server's rank of the location key
// plg/eso/esa among the slot keys of plan group |plg| (DENSE_RANK by the
// three columns, the order of plan rows of one day and slot start), found
// by its bytes; -1 when that is not known.
int32_t Bss_OrtRang(const Text<5>& plg, const Text<5>& eso, const Text<5>& esa);
// While the caches are in use (frame/runcache.h): the person whose days
// von..bis (YYYYMMDD) the next cursors ask for, with the number of its
// additional locations valid on any of those days (Person_Zahlen_Read), or
// -1 to have it read.  When none is, the cursor gives the location's own
// slots from the cache.
void Bss_PersonBereich(const char* pnr, const char* von, const char* bis, int32_t anzahl);

// ---- requirement mean values -------------------------------------------------

// Every slot of a plan group, by location, position, day type, slot start
// and assignment kind.
int32_t Bss_PlgCur_Open(const char* plg);
int32_t Bss_PlgCur_Read(BssSatz* rec);
int32_t Bss_PlgCur_Close();
// While the caches are in use: whether the slot read last has a mean value
// (1) or none (0); -1 when not known.
int32_t Bss_PlgCur_MwtGesetzt();
// Writes Mwt (six decimal places) on the slot with the record's key
// Plg, Eso, Esa, Ttp, Von, Asw; 100 when no slot has it.
int32_t Bss_Mwt_Upd(const BssSatz* rec);
