// Findings of the plan audit: one per inconsistency, with its kind, the key
// fields of the row it concerns and a short description, printed one per
// line, and the closing summary line with the count per kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The kinds of inconsistency, in the order of the summary line.
enum class BefundArt : int {
  ZeileStatus,       // "row-status": a plan row's status is none of " ", D, M, U, O
  ZeileSlot,         // "row-slot": an active plan row without its slot
  ZeilePerson,       // "row-person": a plan-creation row without the person's assignment
  ZeileDoppelt,      // "row-double": two active rows of a person for one slot and day
  ZeileNummer,       // "row-number": a person's rows of a day not numbered 1..n
  Paar,              // "pair-partner": a re-assignment pair incomplete or not pointing back
  PruefQualifikation,  // "check-qualification": Id1 disagrees with the qualifications
  PruefArbeitszeit,  // "check-worktime": Id2 disagrees with the daily maximum
  PruefRuhezeit,     // "check-rest": Id3 disagrees with the minimum rest
  PruefMehrfach,     // "check-overlap": Id4 disagrees with the overlaps
  SummeSlot,         // "sum-slot": a summary row without its slot
  SummeFehlt,        // "sum-missing": a slot and day without its summary row
  SummeZahlen,       // "sum-count": counts differ from the plan rows
  SummeFaktor,       // "sum-factor": the factor does not follow from the counts
  SummeVorschlaege,  // "sum-proposals": Ova/Ove differ from the open proposals
  VorschlagSlot,     // "prop-slot": the to side of an open proposal is no slot
  VorschlagZeile,    // "prop-row": the from side of an open proposal is no active plan row
  VorschlagPerson,   // "prop-person": the person of an open proposal is not assigned
  VorschlagDoppelt,  // "prop-double": two open proposals of a person away from one slot
  kAnzahl
};

// The kind as it is printed, e.g. "sum-count".
const char* Befund_Name(BefundArt art);

struct Befund {
  BefundArt art;
  std::string schluessel;  // "PLG=G1 ESO=E1 ..."
  std::string text;        // what disagrees
};

// Builds the key fields of a finding, each as LABEL=value.
class Schluessel {
 public:
  Schluessel& operator()(const char* label, std::string_view wert);
  Schluessel& operator()(const char* label, int64_t wert);
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// "<kind> <key fields> | <text>"
std::string Befund_Zeile(const Befund& b);
// "audit: clean", or "audit: <n> findings (kind=count ...)" with the kinds
// that occur, in the order of BefundArt.
std::string Befund_Summe(const std::vector<Befund>& befunde);
