// What the plan audit reads: the stored plan of one plan group and period
// and the data it must agree with, each table through a read-only statement
// of its own, into plain lists in key order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/text.h"

// A text column read as NULL holds this value (no stored text has it).
inline constexpr const char* kAuditNull = "\x01";

// The plan group row: calendar and the check switches of level 1.
struct AuditPlangruppe {
  Text<3> Kal;
  int32_t Qu = 0, Ar = 0, Ru = 0, Me = 0, Am = 0, Re = 0;
};

// The planning day type of one day of the period: the day-type calendar's,
// replaced by the plan calendar's where the plan group has one.
struct AuditTagtyp {
  Text<8> Dtm;
  Text<3> Ptp;
};

// A requirement slot of the plan group.
struct AuditSlot {
  Text<5> Eso, Esa;
  Text<3> Ttp, Bsz;
  int32_t Von = 0, Bis = 0, Asw = 0;
};

// A group assignment of the plan group with its limits.
struct AuditEinheit {
  Text<5> Eso, Esa;
  int32_t Azk = 0, Rzk = 0;
};

// A plan detail row, with the columns the audit uses.  NULL texts hold
// kAuditNull; NULL numbers 0.
struct AuditZeile {
  Text<8> Pnr, Bdt;
  Text<5> Eso, Esa;
  Text<3> Bsz;
  int32_t Szv = 0, Szb = 0;
  Text<3> Ttp;
  int32_t Ztv = 0, Ztb = 0;
  Text<3> Fc1, Fc2, Fc3;
  Text<5> Oso, Osa;
  int32_t Osv = 0, Osb = 0;
  Text<5> Plg;
  int32_t Asw = 0;
  Text<1> Sts;
  int32_t Azt = 0;
  int32_t Id[8] = {};
  int32_t Akt = 0, Bnr = 0, Awp = 0, Osw = 0;
};

// A stored summary row.
struct AuditSumme {
  Text<8> Bdt;
  Text<5> Eso, Esa;
  Text<3> Bsz, Ttp;
  int32_t Szv = 0, Szb = 0, Sol = 0, Min = 0, Max = 0, Ist = 0, Htg = 0, Htv = 0, Htn = 0;
  int32_t Fkt = 0, Asw = 0, Kor = 0;
  double Kos = 0, Ko2 = 0;
  int32_t Ova = 0, Ove = 0;
};

// The counts of one slot and day over its plan rows, counted by the server
// (so that its comparison of texts applies as it does to the planner).
struct AuditZaehlung {
  Text<5> Eso, Esa;
  Text<8> Bdt;
  int32_t Szv = 0, Asw = 0;
  int32_t Ist = 0, Htg = 0, Htv = 0, Htn = 0, Kor = 0;
  double Kos = 0, Ko2 = 0;
};

// An open correction proposal (status 9).
struct AuditVorschlag {
  Text<32> Key;
  int32_t Lfd = 0;
  Text<8> Pnr, Bdt;
  Text<5> Eso, Esa;
  int32_t Szv = 0, Asw = 0;
  Text<5> Oso, Osa;
  int32_t Osv = 0, Osw = 0;
  Text<5> Plg;
  Text<50> Erf;
};

// A person's assignment to a location and position (end empty: open).
struct AuditZuordnung {
  Text<8> Pnr, Gvo, Gbi;
  Text<5> Eso, Esa;
  int32_t Awp = 0;
};

// An additional location of a person (end empty: open).
struct AuditOrt {
  Text<8> Pnr;
  Text<5> Eso;
  Text<8> Von, Bis;
};

// A qualification held by a person (end empty: open).
struct AuditQualifikation {
  Text<8> Pnr;
  Text<5> Qfk;
  Text<8> Von, Bis;
};

// A qualification that a position requires.
struct AuditAnforderung {
  Text<5> Esa, Qfk;
};

struct AuditDaten {
  AuditPlangruppe plg;
  std::vector<AuditTagtyp> tage;        // days of the period with a planning day type
  std::vector<AuditSlot> slots;         // slots of the plan group
  std::vector<AuditEinheit> einheiten;  // group assignments of the plan group
  // Every plan row, of any plan group, of the persons who have rows of the
  // plan group in the period, from the day before to the day after it.
  std::vector<AuditZeile> zeilen;
  std::vector<AuditSumme> summen;       // summary rows of the plan group and period
  bool summen_vorschlaege = true;       // the table has Ova and Ove
  std::vector<AuditZaehlung> zaehlungen;  // slot-day counts of the plan group and period
  std::vector<AuditVorschlag> vorschlaege;  // open proposals of the period, any plan group
  // Of the persons of the plan rows and proposals, valid in the period
  // extended by a day on either side:
  std::vector<AuditZuordnung> zuordnungen;
  std::vector<AuditOrt> orte;
  std::vector<AuditQualifikation> qualifikationen;
  std::vector<AuditAnforderung> anforderungen;  // all
};

// Reads everything for plan group |plg| and the days |von| to |bis|
// (YYYYMMDD, a valid period).  0 when all reads succeeded; 100 when the plan
// group does not exist; otherwise the error number of the first failed read,
// whose name goes to |fehler|.
int32_t Audit_Lesen(const char* plg, const char* von, const char* bis, AuditDaten* d,
                    std::string* fehler);
