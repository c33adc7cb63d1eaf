// What the report's colours, marks and figures mean: the names, defining
// sentences, marks and colours of the classes of a slot day
// (report/slotday.h), the figures of a cell, and the meanings of the error
// numbers.  Every text is in the planner's language (report/sprache.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/slotday.h"

struct BsmSatz;

// The classes of a summary row, as written and with the open proposals.
SlotEinordnung Bsm_Einordnen(const BsmSatz& m);

// Name of the class, e.g. "unter Minimum".
const char* SlotKlasse_Name(SlotKlasse k);
// The sentence that defines the class.
const char* SlotKlasse_Satz(SlotKlasse k);
// CSS class of a cell, e.g. "k-untermin".
const char* SlotKlasse_Css(SlotKlasse k);
// Mark of the class, at most two characters, e.g. "--".
const char* SlotKlasse_Zeichen(SlotKlasse k);
// Background and text colour of a cell (#rrggbb).
const char* SlotKlasse_Farbe(SlotKlasse k);
const char* SlotKlasse_Schrift(SlotKlasse k);

// A location and position on a day without any summary row: its CSS
// class, mark, name and defining sentence.
inline constexpr const char* kKeinPlanCss = "k-keinplan";
inline constexpr const char* kKeinPlanZeichen = "\u00b7";
const char* KeinPlan_Name();
const char* KeinPlan_Satz();

// Both classes in words, e.g. "wie geschrieben unter Minimum, mit
// Vorschlägen auf Soll".
std::string Einordnung_Text(const SlotEinordnung& e);

// A figure of a cell with the sentence that defines it, in the order of
// the legend: Ist, verf., Soll, Min, Max, mit Vorschlägen, Fkt, Htg, Htv,
// Htn, Kor, Ova, Ove.
struct Kennzahl {
  const char* name;
  const char* satz;
};
std::vector<Kennzahl> Kennzahlen();
// The figures of the bound of the proposals (optimise/bound.h), in the
// order of its table's columns: Fehlend, Geschlossen, Bestenfalls, Lücke,
// and the same for the moves whose checks pass.
std::vector<Kennzahl> Schranken_Kennzahlen();

// Meaning of an error-log number as the planner reads it, e.g. 1602
// "verfügbare Personen unter dem Minimum"; "unbekannte Fehlernummer" for a
// number the program does not write.
const char* Fehler_Bedeutung(int32_t nr);
// Meaning of a proposal's finding (BdkFnr): as above, but 1412 there says
// that the person's working time does not fit the proposed slot.
const char* Vorschlag_Befund(int32_t nr);
