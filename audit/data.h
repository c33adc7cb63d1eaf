// What the plan audit reads: the stored plan of one plan group and period
// and the data it must agree with, each table through a read-only statement
// of its own, into plain lists in key order.
//
// The audit compares no key text itself: the server's collation decides
// which texts are one value (SQL Server's usual ones take "P1", "p1" and
// "P1 " as one).  Every key field comes with its value number, the rank the
// server gives its spelling among all spellings of that kind of key in the
// data read (equal numbers: one value as the server compares; 0: NULL), and
// the statuses and markers that decide a check come as the server's
// comparison with them.  The texts stay for the findings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/text.h"

// A text column read as NULL holds this value (no stored text has it).
inline constexpr const char* kAuditNull = "\x01";

// The status of a plan row as the server compares BdpSts with the values
// the plan rows store; Ungueltig for any other value and for NULL.
enum class AuditStatus : int32_t {
  Ungueltig = 0,
  Planung = 1,    // " " written by plan creation
  Dummy = 2,      // "D"
  Manuell = 3,    // "M"
  Umgesetzt = 4,  // "U"
  Ersetzt = 5,    // "O"
};

// The plan group row: calendar and the check switches of level 1.
struct AuditPlangruppe {
  Text<5> Plg;
  Text<3> Kal;
  int32_t Qu = 0, Ar = 0, Ru = 0, Me = 0, Am = 0, Re = 0;
  struct { int32_t Plg = 0; } wert;
};

// The planning day type of one day of the period: the day-type calendar's,
// replaced by the plan calendar's where the plan group has one.
struct AuditTagtyp {
  Text<8> Dtm;
  Text<3> Ptp;
  struct { int32_t Ptp = 0; } wert;
};

// A requirement slot of the plan group.
struct AuditSlot {
  Text<5> Eso, Esa;
  Text<3> Ttp, Bsz;
  int32_t Von = 0, Bis = 0, Asw = 0;
  struct { int32_t Eso = 0, Esa = 0, Ttp = 0, Bsz = 0; } wert;
};

// A group assignment of the plan group with its limits.
struct AuditEinheit {
  Text<5> Eso, Esa;
  int32_t Azk = 0, Rzk = 0;
  struct { int32_t Eso = 0, Esa = 0; } wert;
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
  AuditStatus status = AuditStatus::Ungueltig;
  bool code1 = true, code2 = true, code3 = true;  // Fc1..Fc3 hold a message code
  bool quelle = false;  // the source location is neither NULL nor empty
  struct { int32_t Pnr = 0, Eso = 0, Esa = 0, Bsz = 0, Ttp = 0, Oso = 0, Osa = 0, Plg = 0; } wert;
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
  struct { int32_t Eso = 0, Esa = 0, Ttp = 0; } wert;
};

// The counts of one slot and day over its plan rows, counted by the server
// (so that its comparison of texts applies as it does to the planner).
struct AuditZaehlung {
  Text<5> Eso, Esa;
  Text<8> Bdt;
  int32_t Szv = 0, Asw = 0;
  int32_t Ist = 0, Htg = 0, Htv = 0, Htn = 0, Kor = 0;
  double Kos = 0, Ko2 = 0;
  struct { int32_t Eso = 0, Esa = 0; } wert;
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
  bool optimierung = false;  // written by the optimisation (creator OPTIMIERUNG)
  struct { int32_t Pnr = 0, Eso = 0, Esa = 0, Oso = 0, Osa = 0, Plg = 0; } wert;
};

// A person's assignment to a location and position (end empty: open).
struct AuditZuordnung {
  Text<8> Pnr, Gvo, Gbi;
  Text<5> Eso, Esa;
  int32_t Awp = 0;
  struct { int32_t Pnr = 0, Eso = 0, Esa = 0; } wert;
};

// An additional location of a person (end empty: open).
struct AuditOrt {
  Text<8> Pnr;
  Text<5> Eso;
  Text<8> Von, Bis;
  struct { int32_t Pnr = 0, Eso = 0; } wert;
};

// A qualification held by a person (end empty: open).
struct AuditQualifikation {
  Text<8> Pnr;
  Text<5> Qfk;
  Text<8> Von, Bis;
  struct { int32_t Pnr = 0, Qfk = 0; } wert;
};

// A qualification that a position requires.
struct AuditAnforderung {
  Text<5> Esa, Qfk;
  struct { int32_t Esa = 0, Qfk = 0; } wert;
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

// Whether two value numbers name one value: NULL equals nothing.
inline bool Audit_Gleich(int32_t a, int32_t b) { return a != 0 && a == b; }

// Reads everything for plan group |plg| and the days |von| to |bis|
// (YYYYMMDD, a valid period).  0 when all reads succeeded; 100 when the plan
// group does not exist; otherwise the error number of the first failed read,
// whose name goes to |fehler|.
int32_t Audit_Lesen(const char* plg, const char* von, const char* bis, AuditDaten* d,
                    std::string* fehler);
