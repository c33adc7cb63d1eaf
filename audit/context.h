// The audit's view of what it read: lookups by key over the lists of
// AuditDaten and the classification of plan rows, shared by the checks.
// Keys are looked up by their value numbers (AuditDaten), never by their
// texts, so that they match as the server matches them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "audit/data.h"
#include "audit/finding.h"
#include "audit/rules.h"

// Joins key parts into one lookup key: days (YYYYMMDD), then numbers
// (value numbers and the like).
std::string Audit_Key(std::initializer_list<std::string_view> tage,
                      std::initializer_list<int64_t> zahlen = {});

// The limits of the unit a person was planned in.
struct AuditGrenzen {
  int32_t Azk = 0, Rzk = 0;
  bool eindeutig = false;  // the person's units of the day agree on both
};

struct AuditKontext {
  const AuditDaten& d;
  std::string plg, von, bis;
  std::vector<Befund>* befunde;

  std::map<std::string, std::size_t> ptp;           // day -> its entry in d.tage
  std::map<std::string, std::size_t> slot;          // Eso, Esa, Ttp, Von, Asw
  std::map<std::string, std::size_t> einheit;       // Eso, Esa
  std::map<std::string, std::size_t> zeile;         // the row key of the table
  std::vector<int64_t> tag;                         // day number of each row
  std::map<int32_t, std::vector<std::size_t>> person;  // rows of a person, in read order

  AuditKontext(const AuditDaten& daten, std::string p, std::string v, std::string b,
               std::vector<Befund>* out);

  // Whether row |i| is one of the plan group's rows of the period.
  bool ImPlan(std::size_t i) const;
  // The planning day type of a day of the period; nullptr when unknown.
  const AuditTagtyp* Tagtyp(std::string_view tag) const;
  // The slot of the plan group with these value numbers of location,
  // position and day type, or nullptr.
  const AuditSlot* Slot(int32_t eso, int32_t esa, int32_t ttp, int32_t von, int32_t asw) const;
  // The rows of the person with value number |pnr|, in read order.
  const std::vector<std::size_t>& Zeilen(int32_t pnr) const;
  // The units (group assignments of the plan group) to which the person of
  // plan row |z| is assigned on its day so that the row's slot was offered
  // to them: the person's own location and position, or the position at
  // one of the person's additional locations.
  std::vector<const AuditEinheit*> Einheiten(const AuditZeile& z) const;
  AuditGrenzen Grenzen(const AuditZeile& z) const;
  // The time span of row |i| as a neighbour of another assignment (the
  // source slot's times for rows of assignment kind 3).
  AuditSpanne Spanne(std::size_t i) const;
  // The time span of row |i|'s own slot.
  AuditSpanne SlotSpanne(std::size_t i) const;

  void Melden(BefundArt art, const Schluessel& k, std::string text) const;
};

// Classification of plan rows by status and markers.
bool Audit_StatusGueltig(const AuditZeile& z);
bool Audit_Planung(const AuditZeile& z);   // written by plan creation (status " ")
bool Audit_Aktiv(const AuditZeile& z);     // active: not 9999, status neither "O" nor "D"
bool Audit_OhneCode(const AuditZeile& z);  // no daily message code at all
// The row's key fields for a finding.
Schluessel Audit_ZeilenSchluessel(const AuditZeile& z);
// A status or other text for a finding; NULL shows as "NULL".
std::string Audit_Wert(std::string_view v);
// A key text for the key fields of a finding; NULL shows as empty.
std::string_view Audit_Text(std::string_view v);

// The checks, each appending its findings.
void Audit_ZeilenPruefen(const AuditKontext& k);
void Audit_PaarePruefen(const AuditKontext& k);
void Audit_IndikatorenPruefen(const AuditKontext& k);
void Audit_SummenPruefen(const AuditKontext& k);
void Audit_VorschlaegePruefen(const AuditKontext& k);
