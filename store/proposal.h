// Correction proposals Kvs735Bdk: re-assignment proposals of the
// optimisation.  Return codes: 0 done / row read, 100 no row touched,
// otherwise the error number (-1 when no handle could be had).
#pragma once

#include <cstdint>
#include <string>

#include "frame/text.h"

class Row;
struct BdpSatz;
struct BsmSatz;

// Status of an open optimisation proposal and the creator of its rows.
inline constexpr int32_t kBdkStaOffen = 9;
inline constexpr const char* kBdkErfOptimierung = "OPTIMIERUNG";

struct BdkSatz {
  Text<32> Key;
  int32_t Lfd;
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
  Text<5> Plg;
  int32_t Asw;
  Text<1> Sts;
  int32_t Fnr, Sta;
  Text<14> Dat;
  Text<60> Txt;
  Text<50> Erf;
  int32_t Azt;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  int32_t Akt, Rnd, Osw;
  Text<8> Zvo, Zbi;  // YYYYMMDD, stored as text
};

// The select list of a whole proposal row and its reader, for readers with
// statements of their own.
std::string Bdk_SelectListe();
void Bdk_Lesen(Row& r, BdkSatz& b);

// Inserts the row with all 48 columns; BdkDat is the server's time.
int32_t Bdk_Insert(const BdkSatz* rec);
// Counts the open proposals (BdkSta 9) of the plan row's person away from
// its slot (Pnr, Eso, Esa, Bdt, Szv) into |count|, which starts at 0.
int32_t Bdk_isPnrVerplant(const BdpSatz* row, int32_t* count);
// Open optimisation proposals of the summary row's slot and day: away from
// it (creator "OPTIMIERUNG") and into it (any creator).  Each output is
// written only when its count was read.
int32_t Bdk_SlotCounts_Read(const BsmSatz* rec, int32_t* away, int32_t* into);
// While the optimisation scans |day| (YYYYMMDD) with the caches in use: one
// count tells whether the day holds any open proposal.  When it holds none,
// the two counts above are answered from the proposals that Bdk_Insert
// wrote on the day since, without a read; a failed count or insert, or an
// insert of another day, leaves the day to the reads.  Bdk_TagBeenden ends
// it.  Proposals that another run writes meanwhile are not seen: runs of
// one plan group are serialised, and plan groups that share locations
// should not be optimised side by side.
void Bdk_TagBeginnen(const char* day);
void Bdk_TagBeenden();

// Deletes the proposals of a plan group with BdkBdt in von..bis; the
// location and position variants take a proposal whose from side or to
// side lies there.  100 when none.
int32_t Bdk_PlgDel(const char* plg, const char* von, const char* bis);
int32_t Bdk_EsoDel(const char* plg, const char* eso, const char* von, const char* bis);
int32_t Bdk_EsaDel(const char* plg, const char* eso, const char* esa, const char* von,
                   const char* bis);
