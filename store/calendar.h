// Calendars: the base calendar KvsBasis.Kvs133Bak, the day-type calendar
// Kvs133Ka2 and the plan calendar Kvs755Pka.  Return codes as everywhere:
// 0 row read, 100 no row, otherwise the error number.
#pragma once

#include <cstdint>

#include "frame/text.h"

struct KalSatz {
  Text<8> KalDat;
  int32_t KalJhr;
  int32_t KalMon;
  int32_t KalWch;
  int32_t KalWtg;
  int32_t KalJwc;
  Text<3> KalTtp;
  Text<3> KalPtp;
  int32_t KalGwt;
};

// A day of the base calendar as Bak_Tag_Read delivers it.
struct BakSatz {
  Text<8> BakDtm;
  int32_t BakJhr, BakMon, BakTag, BakWch, BakWtg, BakJtg;
};

// The year a calendar week belongs to: week 1 in December counts to the
// next year, weeks 52 and 53 in January to the year before.
int32_t Kalender_Wochenjahr(int32_t jahr, int32_t monat, int32_t woche);

// Fills |rec| (KalDat given) for plan group |plg|; unchanged unless 0.
int32_t Read_KalenderTag(const char* plg, KalSatz* rec);
// Plan calendar override of a plan group and day; both outputs are
// written only when a row exists.
int32_t Pka_Tag_Read(const char* plg, const char* date, Text<3>* ptp, int32_t* gwt);
// Weekday number of a date; written only on success.
int32_t Bak_Wtg_Read(const char* date, int32_t* weekday);
// The base calendar day |n| days after |date|.
int32_t Bak_Tag_Read(const char* date, int32_t n, BakSatz* day);
// The latest day of the base calendar (empty text for an empty table).
int32_t Bak_MaxDtm_Read(Text<8>* date);

// Day arithmetic, always through the base calendar: |result| := the day |n|
// days after |start| and 0.  When the calendar lacks that day |result| :=
// |start| and 100; on a database error |result| := |start| and the error.
// |result| may be |start|'s own field.
int32_t Kalender_Rechnen(const char* start, int32_t n, Text<8>* result);
