// What the report's colours and numbers mean: the classes of the
// occupancy factor and the German meanings of the error numbers.
#pragma once

#include <cstdint>

struct BsmSatz;

// Classes of a summary row by its occupancy factor BsmFkt: -100 and less
// short of the minimum, -99 to -1 below the target, 0 on it, 1 to 100 above
// it, more than 100 above the maximum.  Rows of assignment kinds 3 and 4
// carry no factor (it stays 0) and form a class of their own.
enum class FktKlasse : int32_t { UnterMin, UnterSoll, Soll, UeberSoll, UeberMax, OhneFaktor };
inline constexpr int32_t kFktKlassen = 6;

FktKlasse Fkt_Klasse(const BsmSatz& m);

// Name of the class in the legend, e.g. "unter Minimum".
const char* FktKlasse_Name(FktKlasse k);
// The factor range of the class as the legend states it, e.g. "Fkt ≤ −100".
const char* FktKlasse_Bereich(FktKlasse k);
// CSS class of a grid cell, e.g. "k-untermin".
const char* FktKlasse_Css(FktKlasse k);
// Mark of a cell in the text report, two characters, e.g. "--".
const char* FktKlasse_Zeichen(FktKlasse k);
// Background and text colour of a cell (#rrggbb).
const char* FktKlasse_Farbe(FktKlasse k);
const char* FktKlasse_Schrift(FktKlasse k);

// Meaning of an error-log number as the planner reads it, e.g. 1602
// "verfügbare Personen unter dem Minimum"; "unbekannte Fehlernummer" for a
// number the program does not write.
const char* Fehler_Bedeutung(int32_t nr);
