// Plan details Kvs730Bdp: one row per person, day and slot placed into.
// Return codes: 0 row read / done, 100 no (further) row or no row touched,
// otherwise the error number; cursor reads give -1 when not open.
#pragma once

#include <cstdint>

#include "frame/batch.h"
#include "frame/text.h"

struct PnrSatz;

// Status values of BdpSts and the inactive marker of BdpAkt.
inline constexpr const char* kBdpStsPlan = " ";
inline constexpr const char* kBdpStsDummy = "D";
inline constexpr const char* kBdpStsManuell = "M";
inline constexpr const char* kBdpStsUmgesetzt = "U";
inline constexpr const char* kBdpStsErsetzt = "O";
inline constexpr int32_t kBdpAktInaktiv = 9999;

struct BdpSatz {
  Text<8> Pnr;
  Text<10> Bdt;  // YYYYMMDD
  Text<5> Eso, Esa;
  int32_t Szv, Szb;
  Text<3> Bsz;
  int32_t Jhr, Mon, Woc, Jwc;
  Text<3> Ttp;
  int32_t Tag, Ztv, Ztb;
  Text<10> Kst;
  Text<3> Fc1, Fc2, Fc3;
  Text<5> Oso, Osa;
  int32_t Osv, Osb;
  Text<3> Osz;
  int32_t Osw;
  Text<5> Plg;
  int32_t Asw, Awp;
  Text<1> Sts;
  int32_t Fnr, Sta;
  Text<14> Dat;
  Text<60> Txt;
  Text<50> Erf;
  int32_t Azt;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  int32_t Rnd, Akt, Bnr, Pau, Bzt;
  double Kos;
};

// Inserts the row with all 49 columns; BdpDat is the server's time.
// 0, 2627 when the key exists, or another error.
int32_t Bdp_Insert(const BdpSatz* rec);
// The same, queued inside a unit of work (frame/batch.h): |fertig| gets
// Bdp_Insert's result once the row has been sent, or at once where rows
// are not queued (Bdp_Stapelt false).
void Bdp_Einreihen(const BdpSatz* rec, StapelFertig fertig);
bool Bdp_Stapelt();
// After a queued row failed where its caller had foreseen none: plan rows
// are inserted one by one for the rest of the run.
void Bdp_NichtMehrStapeln();
// Reads the row with the key Plg, Eso, Esa, Pnr, Bdt, Szv, Asw, Akt;
// 100 leaves the record.
int32_t Bdp_PKeyRead(BdpSatz* rec);
// Writes all columns of the row with the record's key; BdpDat := now.
// 100 when no row has the key.
int32_t Bdp_PKeyUpd(const BdpSatz* rec);

// ---- removal of an earlier plan ---------------------------------------------
//
// Full rows of a plan group (of one location, of one position) with BdpBdt
// in von..bis and BdpSts equal to |sts|, in key order; for a location or a
// position also whether the row's partner (BdpOso, BdpOsa) lies outside it,
// as the server compares the keys.
int32_t Bdp_PlgStsEQ_Open(const char* plg, const char* von, const char* bis, const char* sts);
int32_t Bdp_PlgStsEQ_Read(BdpSatz* rec);
int32_t Bdp_PlgStsEQ_Close();
int32_t Bdp_EsoStsEQ_Open(const char* plg, const char* eso, const char* von, const char* bis,
                          const char* sts);
int32_t Bdp_EsoStsEQ_Read(BdpSatz* rec, bool* partner_outside);
int32_t Bdp_EsoStsEQ_Close();
int32_t Bdp_EsaStsEQ_Open(const char* plg, const char* eso, const char* esa, const char* von,
                          const char* bis, const char* sts);
int32_t Bdp_EsaStsEQ_Read(BdpSatz* rec, bool* partner_outside);
int32_t Bdp_EsaStsEQ_Close();
// Deletes every row of the plan group with BdpBdt in von..bis; 100 when none.
int32_t Bdp_PlgDel(const char* plg, const char* von, const char* bis);
// Deletes the rows of plan creation and the dummy rows (BdpSts " " or "D";
// an empty status counts as " ", as it compares on SQL Server) of the plan
// group (location, position) with BdpBdt in von..bis; 100 when none.  At a
// location (position) the rows of plan creation that another unit's
// planning places there stay: those at an additional location of a person
// who has no assignment there on the day.
int32_t Bdp_PlgNoSts_Del(const char* plg, const char* von, const char* bis);
int32_t Bdp_EsoNoSts_Del(const char* plg, const char* eso, const char* von, const char* bis);
int32_t Bdp_EsaNoSts_Del(const char* plg, const char* eso, const char* esa, const char* von,
                         const char* bis);
// Rows of plan creation of the plan group with BdpBdt in von..bis that the
// planning of location |eso| (of its position |esa|; empty or nullptr: the
// whole location) places at other locations: at an additional location of
// a person whom it plans on the day.  Full rows in key order; the delete
// gives 100 when none.
int32_t Bdp_ZusatzortCur_Open(const char* plg, const char* eso, const char* esa, const char* von,
                              const char* bis);
int32_t Bdp_ZusatzortCur_Read(BdpSatz* rec);
int32_t Bdp_ZusatzortCur_Close();
int32_t Bdp_Zusatzort_Del(const char* plg, const char* eso, const char* esa, const char* von,
                          const char* bis);
// Deletes the row with the record's key; 100 when no row has it.
int32_t Bdp_PKeyDel(const BdpSatz* rec);

// Active rows of a person and day, without "O" and "D" rows.
int32_t Bdp_PnrDat_Open(const char* pnr, const char* day);
int32_t Bdp_PnrDat_Read(BdpSatz* rec);
int32_t Bdp_PnrDat_Close();

// Active rows of the person from the day before to the day after Dat
// without message codes and without "D" and "O" rows.
int32_t Bdp_VorNchBsz_Open(const PnrSatz* rec);
int32_t Bdp_VorNchBsz_Read(BdpSatz* rec);
int32_t Bdp_VorNchBsz_Close();

// Both reads above in one cursor: every row of the person from the day
// before to the day after Dat, in the order of Bdp_VorNchBsz, with the
// columns that the placement checks use (BdpBdt, BdpSzv, BdpSzb, BdpOsv,
// BdpOsb, BdpAwp, BdpAsw, BdpAzt; NULL leaves the field) and what the row
// counts for: 1 in Brutto when TagArbZt_Brutto sums it, in VorNch when
// Bdp_VorNchBsz delivers it, in Nummer when the renumbering of Dat numbers
// it (a row of Dat that is not a dummy row).
struct BdpUmfeld {
  BdpSatz Zeile;
  int32_t Brutto, VorNch, Nummer;
};
int32_t Bdp_Umfeld_Open(const PnrSatz* rec);
int32_t Bdp_Umfeld_Read(BdpUmfeld* rec);
int32_t Bdp_Umfeld_Close();

// The rows of the person from the day before |von| to the day after |bis|
// (at most kBdpFensterMax + 1 of them), in the order of Bdp_Umfeld, with
// the columns Bdp_Umfeld reads, the rest of the key (BdpPnr, BdpPlg,
// BdpEso, BdpEsa, BdpAkt; NULL leaves the field) and what the row counts
// for whatever the day, as the server compares: 1 in Aktiv when BdpAkt is
// not the inactive marker, in OhneCode when all three message codes equal
// three blanks, in KeinDummy and NichtErsetzt when the status is not "D"
// and not "O".  Zeitpunkt is BdpBdt with its time of day (YYYY-MM-DD
// HH:MM:SS).
inline constexpr int32_t kBdpFensterMax = 2000;
struct BdpFenster {
  BdpSatz Zeile;
  Text<19> Zeitpunkt;
  int32_t Aktiv, OhneCode, KeinDummy, NichtErsetzt;
};
// |vorgelesen|: answered from the piece read by Bdp_Fenster_EinheitVorlesen
// where it holds the person (the run writes plan rows while it plans a
// person, so only its first read may ask the piece).
int32_t Bdp_Fenster_Open(const char* pnr, const char* von, const char* bis, bool vorgelesen);
int32_t Bdp_Fenster_Read(BdpFenster* rec);
int32_t Bdp_Fenster_Close();
// The windows over von..bis of a piece of the persons of group assignment
// eso/esa (Person_EinheitVorlesen's), read at once and kept until the next
// piece; Bdp_Fenster_EinheitNachziehen as Person_EinheitNachziehen.
void Bdp_Fenster_EinheitVorlesen(const char* eso, const char* esa, const char* von,
                                 const char* bis, const char* pnr);
void Bdp_Fenster_EinheitNachziehen(uint32_t vorher);

// The sum of BdpAzt (NULL counts 0) over the active rows of the person on
// Dat, whatever their status, into TagAzt; 100 when there is no such row,
// leaving TagAzt.
int32_t TagArbZt_Brutto(PnrSatz* rec);

// Days of the person in von..bis on which a row has status |sts|, each
// once, ascending.
int32_t Bdp_ReadKorrTage_Open(const char* pnr, const char* von, const char* bis, const char* sts);
int32_t Bdp_ReadKorrTage_Read(Text<8>* day);
int32_t Bdp_ReadKorrTage_Close();

// The person's rows of a day (Pnr, Bdt given) that are not dummy rows, one
// per call in ascending slot start after the one delivered last (100 at the
// end).  Open and Close forget that slot start; Open's arguments are unused.
int32_t Bdp_PnrBsz_Open(const char* pnr, const char* day);
int32_t Bdp_PnrBsz_Read(BdpSatz* rec);
int32_t Bdp_PnrBsz_Close();
// The same rows in one cursor, by slot start (rows of one slot start in key
// order): the first of each slot start is the row Bdp_PnrBsz_Read gives.
int32_t Bdp_PnrBszCur_Open(const char* pnr, const char* day);
int32_t Bdp_PnrBszCur_Read(BdpSatz* rec);
int32_t Bdp_PnrBszCur_Close();

// ---- hourly-rate follow-up ---------------------------------------------------

struct BssInfo;

// The active rows (BdpAkt not 9999) with a cost (BdpKos > 0) of the info's
// slot and day (Plg, Eso, Esa, Bdt, Von, Asw), of any status; by person.
int32_t Bdp_BszKos_Open(const BssInfo* info);
int32_t Bdp_BszKos_Read(BdpSatz* rec);
int32_t Bdp_BszKos_Close();

// ---- persons of an over-occupied slot -----------------------------------------

struct BsmSatz;

// The plain assignments of the summary row's slot and day (Plg, Eso, Esa,
// Bdt, Szv, Asw): active rows of status " " and BdpSta 0 without message
// codes, by the random rank BdpRnd (then person and BdpAkt, so that every
// server gives the same order).  Open: -1 without a statement, else the
// execution result; Read: 0 row, 100 end, -1 when not open, else the error.
int32_t Bdp_BszPnr_Open(const BsmSatz* slot);
// Between Bdp_BszPnr_Behalten(true) and (false), while the caches are in
// use, the program means to write no plan row (the optimisation): the rows
// of a slot (Bdp_BszPnr_Open), of a person around a day (Bdp_Umfeld_Open)
// and of a person's day (Bdp_PnrDat_Open) are then kept, and
// Bdp_TagVorlesen reads the last two for every person with a plan row in
// an over-occupied slot of plan group |plg| on |day| (those the
// optimisation examines) in one read each.  A plan row written all the
// same voids what was kept.
void Bdp_BszPnr_Behalten(bool an);
void Bdp_TagVorlesen(const char* plg, const char* day);
int32_t Bdp_BszPnr_Read(BdpSatz* rec);
int32_t Bdp_BszPnr_Close();
