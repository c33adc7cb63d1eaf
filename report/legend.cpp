// Factor classes and error meanings of the occupancy report.
#include "report/legend.h"

#include "store/assignment.h"
#include "store/summary.h"

namespace {

struct KlasseInfo {
  const char* name;
  const char* bereich;
  const char* css;
  const char* zeichen;
  const char* farbe;
  const char* schrift;
};

// In the order of FktKlasse.  Light and dark colours alternate so that
// neighbouring classes also differ in brightness.
constexpr KlasseInfo kKlassen[kFktKlassen] = {
    {"unter Minimum", "Fkt \u2264 \u2212100", "k-untermin", "--", "#c62828", "#ffffff"},
    {"unter Soll", "Fkt \u221299 bis \u22121", "k-untersoll", "-", "#ffb74d", "#000000"},
    {"auf Soll", "Fkt 0", "k-soll", "=", "#a5d6a7", "#000000"},
    {"\u00fcber Soll", "Fkt 1 bis 100", "k-uebersoll", "+", "#90caf9", "#000000"},
    {"\u00fcber Maximum", "Fkt > 100", "k-uebermax", "++", "#283593", "#ffffff"},
    {"ohne Faktor", "Zuordnungsart 3 oder 4", "k-ohne", "o", "#e0e0e0", "#000000"},
};

const KlasseInfo& Info(FktKlasse k) { return kKlassen[static_cast<int32_t>(k)]; }

struct Bedeutung {
  int32_t nr;
  const char* text;
};

// The error numbers that plan creation and optimisation write.
constexpr Bedeutung kBedeutungen[] = {
    {1101, "Plangruppe, Ort oder Stelle ohne Gruppenzuordnung"},
    {1111, "der Einheit ist im Zeitraum keine Person zugeordnet"},
    {1402, "Besch\u00e4ftigungszeitraum der Person f\u00fcr den Tag nicht lesbar"},
    {1411, "Person ohne Arbeitstag im Planungszeitraum"},
    {1412, "Arbeitszeit des Tages mit gleichem Beginn und Ende"},
    {1415, "Bedarfszeiten am Tag, aber keine der Zuordnungsart der Person"},
    {1501, "Arbeitszeit deckt die Bedarfszeit nur teilweise ab"},
    {1511, "Pr\u00fcfung nicht bestanden: Qualifikation"},
    {1521, "Pr\u00fcfung nicht bestanden: Arbeitszeit des Tages"},
    {1531, "Pr\u00fcfung nicht bestanden: Ruhezeit"},
    {1541, "Pr\u00fcfung nicht bestanden: \u00dcberschneidung mit anderen Eins\u00e4tzen"},
    {1591, "nur ein Teil der eingesetzten Personen hat Kosten (Stundensatz)"},
    {1601, "niemand verf\u00fcgbar bei positivem Soll"},
    {1602, "verf\u00fcgbare Personen unter dem Minimum"},
    {1603, "unter dem Soll, mindestens das Minimum"},
    {1604, "\u00fcber dem Soll, h\u00f6chstens das Maximum"},
    {1605, "\u00fcber dem Maximum"},
};

}  // namespace

FktKlasse Fkt_Klasse(const BsmSatz& m) {
  if (Art_OhnePlanung(m.Asw)) return FktKlasse::OhneFaktor;
  if (m.Fkt <= -100) return FktKlasse::UnterMin;
  if (m.Fkt < 0) return FktKlasse::UnterSoll;
  if (m.Fkt == 0) return FktKlasse::Soll;
  if (m.Fkt <= 100) return FktKlasse::UeberSoll;
  return FktKlasse::UeberMax;
}

const char* FktKlasse_Name(FktKlasse k) { return Info(k).name; }
const char* FktKlasse_Bereich(FktKlasse k) { return Info(k).bereich; }
const char* FktKlasse_Css(FktKlasse k) { return Info(k).css; }
const char* FktKlasse_Zeichen(FktKlasse k) { return Info(k).zeichen; }
const char* FktKlasse_Farbe(FktKlasse k) { return Info(k).farbe; }
const char* FktKlasse_Schrift(FktKlasse k) { return Info(k).schrift; }

const char* Fehler_Bedeutung(int32_t nr) {
  for (const Bedeutung& b : kBedeutungen) {
    if (b.nr == nr) return b.text;
  }
  return "unbekannte Fehlernummer";
}
