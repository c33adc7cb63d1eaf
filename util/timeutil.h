// Date and time helpers without database access: times of day as text and as
// minutes, timestamp differences, rounding, the current time, and the
// converters between server and record timestamp texts.
//
// Times of day are minutes since midnight.  Dates are texts YYYYMMDD,
// record timestamps YYYYMMDDHHMMSS, server timestamps YYYY-MM-DD HH:MM:SS.
// Day arithmetic goes through the base calendar and lives with the calendar
// statements, not here.
#pragma once

#include <cstdint>

#include "frame/text.h"

// Minutes of a time text HHMM: the first two characters as hours, the third
// and fourth as minutes.  Each pair is read as leading digits (a non-digit or
// the end of the text stops it; no digit gives 0).  "0730" gives 450, "2400"
// gives 1440.  A null text gives 0.
int32_t HHMM_Minuten(const char* hhmm);

// Writes |minutes| as "%02d%02d00" (hours, remaining minutes, "00").  There is
// no wrap at midnight: 1440 gives "240000".  Text beyond six characters is cut.
void Minuten_HHMM(int32_t minutes, Text<6>& out);

// Seconds of timestamp |a| minus seconds of timestamp |b| (YYYYMMDDHHMMSS,
// local wall-clock time, no time zone).  A year below 100 means 19yy from 70
// on, else 20yy.  A date's distance from 1 January 1970 counts as a magnitude,
// so dates before 1970 count like dates after it.  A difference beyond the
// 32-bit range is held at its limit.
int32_t Ts_Differenz(const char* a, const char* b);

// |v| rounded half up to |d| decimals: floor(v * 10^d + 0.5) / 10^d.
// -0.125 to two decimals gives -0.12.
double Wert_Runden(double v, int32_t d);

// The current local time as YYYYMMDDHHMMSS.
void Jetzt_Zeitstempel(Text<14>& out);

// A date text YYYYMMDD as the number yyyymmdd (leading digits of the first
// eight characters; none give 0).
int32_t Datum_Zahl(const char* yyyymmdd);

// Whether |text| is exactly eight digits YYYYMMDD naming a day of the
// Gregorian calendar (year 1 or later).
bool Datum_Gueltig(const char* text);

// The day after the date YYYYMMDD (Datum_Gueltig) into |out|; false, and
// |out| as it was, for an invalid date or the day after 9999-12-31.
bool Datum_Folgetag(const char* yyyymmdd, Text<8>* out);

// The number yyyymmdd as an eight-digit date text with leading zeros.
void Zahl_Datum(int32_t yyyymmdd, Text<8>& out);

// Server timestamp "YYYY-MM-DD HH:MM:SS" to record text YYYYMMDDHHMMSS:
// characters 1-4, 6-7, 9-10, 12-13, 15-16, 18-19.  The content is not
// checked; an empty or null source gives an empty field, a shorter source a
// shorter field.
void Conv_TsDb2Satz(const char* db, Text<14>& out);

// Record text YYYYMMDDHHMMSS to server timestamp "YYYY-MM-DD HH:MM:SS".  The
// content is not checked; an empty or null source gives an empty text, a
// shorter source a shorter text.
void Conv_TsSatz2Db(const char* satz, Text<19>& out);
