// Classes, figures and error meanings of the occupancy report.
#include "report/legend.h"

#include "report/sprache.h"
#include "store/summary.h"

namespace {

// Gives the classes of a slot day, the figures of a cell and the error numbers the words, marks
// and colours that the planner sees. The class table is indexed by the value of SlotKlasse, while
// the table of error numbers is searched. Both hold the German source text, and T translates it
// when a function is called. Bsm_Einordnen is the way from a stored summary row to its two
// classes; the SlotKlasse functions and Einordnung_Text then turn those classes into output.
// Nothing here changes shared state, so the functions can be called in any order.
struct KlasseInfo {
  const char* name;
  const char* satz;
  // Written without N_, because it is a selector in the style sheet and an attribute of the cells
  // and has to read the same in every language.
  const char* css;
  const char* zeichen;
  // Bericht_Html puts both colours unchanged into a CSS rule, so they must be valid CSS values.
  const char* farbe;
  // White on the two dark backgrounds (#c62828, #283593), black on the three light ones; a changed
  // background may need the other text colour.
  const char* schrift;
};

// In the order of SlotKlasse.  Light and dark colours alternate so that
// neighbouring classes also differ in brightness.
constexpr KlasseInfo kKlassen[kSlotKlassen] = {
    {N_("unter Minimum"), N_("Weniger Personen, als das Minimum verlangt."), "k-untermin", "--",
     "#c62828", "#ffffff"},
    {N_("unter Soll"), N_("Mindestens das Minimum, aber weniger Personen als das Soll."),
     "k-untersoll", "-", "#ffb74d", "#000000"},
    {N_("auf Soll"), N_("Genau so viele Personen, wie das Soll verlangt, und nicht weniger als "
                        "das Minimum."),
     "k-soll", "=", "#a5d6a7", "#000000"},
    {N_("\u00fcber Soll"), N_("Mehr Personen als das Soll, h\u00f6chstens das Maximum."),
     "k-uebersoll", "+", "#90caf9", "#000000"},
    {N_("\u00fcber Maximum"), N_("Mehr Personen, als das Maximum erlaubt."), "k-uebermax", "++",
     "#283593", "#ffffff"},
};

// The enum value is the index, without a range check, so |k| must lie between 0 and kSlotKlassen -
// 1. A new class needs its row at the same position: with too few rows the array still compiles,
// but the last entries are null pointers.
const KlasseInfo& Info(SlotKlasse k) { return kKlassen[static_cast<int32_t>(k)]; }

// One error number with its German source text. Fehler_Bedeutung compares |nr| with each row in
// turn, so the ascending order helps the reader but is not required.
struct Bedeutung {
  int32_t nr;
  const char* text;
};

// The error numbers that plan creation and optimisation write.
constexpr Bedeutung kBedeutungen[] = {
    {1101, N_("Plangruppe, Ort oder Stelle ohne Gruppenzuordnung")},
    {1111, N_("der Einheit ist im Zeitraum keine Person zugeordnet")},
    {1402, N_("Besch\u00e4ftigungszeitraum der Person f\u00fcr den Tag nicht lesbar")},
    {1411, N_("Person ohne Arbeitstag im Planungszeitraum")},
    {1412, N_("Arbeitszeit des Tages mit gleichem Beginn und Ende")},
    {1415, N_("Bedarfszeiten am Tag, aber keine der Zuordnungsart der Person")},
    {1501, N_("Arbeitszeit deckt die Bedarfszeit nur teilweise ab")},
    {1511, N_("Pr\u00fcfung nicht bestanden: Qualifikation")},
    {1521, N_("Pr\u00fcfung nicht bestanden: Arbeitszeit des Tages")},
    {1531, N_("Pr\u00fcfung nicht bestanden: Ruhezeit")},
    {1541, N_("Pr\u00fcfung nicht bestanden: \u00dcberschneidung mit anderen Eins\u00e4tzen")},
    {1591, N_("nur ein Teil der eingesetzten Personen hat Kosten (Stundensatz)")},
    {1601, N_("niemand verf\u00fcgbar bei positivem Soll")},
    {1602, N_("verf\u00fcgbare Personen unter dem Minimum")},
    {1603, N_("unter dem Soll, mindestens das Minimum")},
    {1604, N_("\u00fcber dem Soll, h\u00f6chstens das Maximum")},
    {1605, N_("\u00fcber dem Maximum")},
};

}  // namespace

// Copies the figures of the row by name and leaves the rule to Slot_Einordnen. The terminal
// overview and the HTML grid both come through here, so that a row gets the same classes in both.
// The stored factor Fkt is not handed over: the classes follow from the counts and the limits
// alone.
SlotEinordnung Bsm_Einordnen(const BsmSatz& m) {
  SlotZahlen z;
  z.Ist = m.Ist;
  z.Htg = m.Htg;
  z.Htv = m.Htv;
  z.Htn = m.Htn;
  z.Ova = m.Ova;
  z.Ove = m.Ove;
  z.Sol = m.Sol;
  z.Min = m.Min;
  z.Max = m.Max;
  z.Asw = m.Asw;
  return Slot_Einordnen(z);
}

// Name and sentence pass through T at each call and so follow the chosen language; the four
// functions after them return the table's entry as it stands.
const char* SlotKlasse_Name(SlotKlasse k) { return T(Info(k).name); }
const char* SlotKlasse_Satz(SlotKlasse k) { return T(Info(k).satz); }
const char* SlotKlasse_Css(SlotKlasse k) { return Info(k).css; }
const char* SlotKlasse_Zeichen(SlotKlasse k) { return Info(k).zeichen; }
const char* SlotKlasse_Farbe(SlotKlasse k) { return Info(k).farbe; }
const char* SlotKlasse_Schrift(SlotKlasse k) { return Info(k).schrift; }

// A day without a plan is no SlotKlasse and has no row in kKlassen, so its texts stand here and
// its CSS class and mark in the header. Code that loops over the classes has to add it separately.
const char* KeinPlan_Name() { return T("kein Plan"); }
const char* KeinPlan_Satz() {
  return T("Ort und Stelle haben an dem Tag keine Besetzungssumme: kein Dienst oder der Tag ist "
           "nicht geplant.");
}

// The class names are translated before they are put in, and the numbered places let a translation
// turn their order round. Only the two classes of |e| are read; a caller may leave its other
// fields unset.
std::string Einordnung_Text(const SlotEinordnung& e) {
  return Satz(T("wie geschrieben {1}, mit Vorschl\u00e4gen {2}"),
              {SlotKlasse_Name(e.geschrieben), SlotKlasse_Name(e.vorgeschlagen)});
}

// Built anew at each call, so that the texts follow the chosen language; abbreviations without T
// are the same in all languages. The sentences state the arithmetic, so they must change together
// with it. By them, Ist 5, Htg 1, Htv 2 and Htn 1 give verf. 5 - 1 - 1 = 3, and with Ove 2 and Ova
// 1 the figure with the proposals is 3 + 2 - 1 = 4.
std::vector<Kennzahl> Kennzahlen() {
  return {
      {T("Ist"), T("Personen, die der Plan an dem Tag in den Dienst einteilt.")},
      {T("verf."), T("Verf\u00fcgbar: Ist ohne die Personen mit ganzt\u00e4giger Meldung (Htg) und "
                     "ohne die kleinere der beiden Zahlen mit halbt\u00e4giger Meldung (Htv, Htn); "
                     "nach ihr richtet sich die Klasse wie geschrieben.")},
      {T("Soll"), T("Personen, die der Dienst an dem Tag braucht, mit den Abweichungen des Tages "
                    "und der Gewichtung des Kalenders.")},
      {"Min", T("Mindestzahl des Tages, in der Zelle die erste Zahl in Klammern hinter dem "
                "Soll.")},
      {"Max", T("H\u00f6chstzahl des Tages, in der Zelle die zweite Zahl in Klammern hinter dem "
                "Soll.")},
      {T("mit Vorschl\u00e4gen"),
       T("Verf. + Ove \u2212 Ova: die Besetzung, wenn alle offenen Umsetzungsvorschl\u00e4ge "
         "angenommen werden; nach ihr richtet sich die Klasse hinter dem Pfeil.")},
      {"Fkt", T("Besetzungsfaktor, nach dem die Optimierung die Dienste ordnet: 0 auf Soll, "
                "negativ darunter (\u2212100 und weniger unter dem Minimum), positiv dar\u00fcber "
                "(mehr als 100 \u00fcber dem Maximum), gerechnet mit der Besetzung mit "
                "Vorschl\u00e4gen; Dienste der Zuordnungsarten 3 und 4 haben keinen (\u2013).")},
      {"Htg", T("Eingeteilte Personen mit einer ganzt\u00e4gigen Meldung (etwa Urlaub oder "
                "Krankheit).")},
      {"Htv", T("Eingeteilte Personen mit einer Meldung f\u00fcr die erste Tagesh\u00e4lfte.")},
      {"Htn", T("Eingeteilte Personen mit einer Meldung f\u00fcr die zweite Tagesh\u00e4lfte.")},
      {"Kor", T("Eingeteilte Personen, deren Einsatz an dem Tag umgesetzt wurde (korrigiert).")},
      {"Ova", T("Offene Umsetzungsvorschl\u00e4ge der Optimierung, die eine Person aus dem Dienst "
                "wegnehmen.")},
      {"Ove", T("Offene Umsetzungsvorschl\u00e4ge, die eine Person in den Dienst bringen.")},
  };
}

// Kept apart from Kennzahlen, because the closing lines of the terminal overview print that list
// alone, while the HTML legend joins both. By these sentences, Bestenfalls 5 and Geschlossen 3
// leave a Lücke of 2.
std::vector<Kennzahl> Schranken_Kennzahlen() {
  return {
      {T("Fehlend"), T("Personen, die den unterbesetzten Diensten bis zum Soll fehlen, gez\u00e4hlt "
                       "vor jedem Vorschlag.")},
      {T("Geschlossen"), T("Davon schlie\u00dfen die offenen Umsetzungsvorschl\u00e4ge.")},
      {T("Bestenfalls"),
       T("Davon k\u00f6nnten einzelne Umsetzungen, wie die Optimierung sie vorschl\u00e4gt (eine "
         "Person aus einem \u00fcberbesetzten in einen unterbesetzten Dienst desselben Tages und "
         "derselben Zuordnungsart innerhalb ihrer Ebene), h\u00f6chstens schlie\u00dfen.")},
      {T("L\u00fccke"), T("Bestenfalls \u2212 Geschlossen: was die Vorschl\u00e4ge gegen\u00fcber "
                          "dem M\u00f6glichen offen lassen.")},
      {T("Passend geschlossen"),
       T("Wie Geschlossen, nur mit den Vorschl\u00e4gen, deren Pr\u00fcfungen der Ebene "
         "(Arbeitszeit und Einsatz) alle bestehen.")},
      {T("Passend bestenfalls"),
       T("Wie Bestenfalls, nur mit den Umsetzungen, deren Pr\u00fcfungen alle bestehen.")},
      {T("Passende L\u00fccke"), T("Passend bestenfalls \u2212 Passend geschlossen.")},
  };
}

// An unlisted number gets a text of its own instead of null, so the result can go into a string
// unchecked. A new error number needs a row in kBedeutungen, or the planner reads it as unknown.
const char* Fehler_Bedeutung(int32_t nr) {
  for (const Bedeutung& b : kBedeutungen) {
    // The first match wins: a second row with the same number would have no effect.
    if (b.nr == nr) return T(b.text);
  }
  return T("unbekannte Fehlernummer");
}

const char* Vorschlag_Befund(int32_t nr) {
  // The working-time fit of the proposed slot sets 1412 when the person's
  // working time of the day does not fit it: another finding than the
  // error-log entry of that number.
  if (nr == 1412) return T("Arbeitszeit des Tages passt nicht zur vorgeschlagenen Stelle");
  // Every other number means the same in both places, e.g. 1531 is the failed check of the rest
  // period here and in the error log.
  return Fehler_Bedeutung(nr);
}
