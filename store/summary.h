// Occupancy summaries Kvs725Bsm: one row per requirement slot and day.
// Return codes: 0 done / row read, 100 no (further) row or no row touched,
// otherwise the error number (-1 when no handle could be had); cursor
// reads give -1 when the cursor is not open.
//
// Every statement that lists all columns runs with the newer columns
// BsmOva and BsmOve while g_BsmNeueSpalten is set; a 207 clears it and the
// same call runs the older list.  With the older list reads leave Ova and
// Ove as the caller had them and writes leave the two columns alone.
#pragma once

#include <cstdint>
#include <string>

#include "frame/batch.h"
#include "frame/newer_columns.h"
#include "frame/text.h"

class Row;

struct BsmSatz {
  Text<10> Bdt;  // YYYYMMDD
  Text<5> Eso, Esa;
  int32_t Szv, Szb;
  Text<3> Bsz;
  int32_t Jhr, Mon, Woc, Jwc, Tag;
  Text<3> Ttp;
  int32_t Sol, Min, Max, Ist;
  Text<5> Plg;
  int32_t Htg, Htv, Htn, Kng, Fkt, Asw, Sta;
  Text<14> Dat;
  Text<50> Erf;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  int32_t Kor;
  double Kos, Ko2;
  int32_t Ova, Ove;
};

// Whether Kvs725Bsm has BsmOva and BsmOve.
extern NewerColumns g_BsmNeueSpalten;

// The select list of a whole summary row, with or without the newer
// columns, and its reader, for readers with statements of their own.
std::string Bsm_SelectListe(bool neu);
void Bsm_Lesen(Row& r, BsmSatz& m, bool neu);

// Inserts the row (BsmDat := now).
int32_t Bsm_Insert(const BsmSatz* rec);
// The same, queued inside a unit of work (frame/batch.h): |fertig| gets
// Bsm_Insert's result once the row has been sent.
void Bsm_Einreihen(const BsmSatz* rec, StapelFertig fertig);
// Reads the row with the key Plg, Eso, Esa, Bdt, Szv, Asw; 100 leaves |rec|.
int32_t Bsm_PKeyRead(BsmSatz* rec);
// Rewrites the row with the record's key (BsmDat := now); 100 when missing.
int32_t Bsm_PKeyUpd(const BsmSatz* rec);
// The same, queued inside a unit of work (frame/batch.h): |fertig| gets
// Bsm_PKeyUpd's result once the row has been sent.  For a row the caller
// read: the kept rows take it in as written at once; should it fail all
// the same, they are read again and the key updates go one by one for
// the rest of the run.
void Bsm_PKeyUpdEinreihen(const BsmSatz* rec, StapelFertig fertig);
// While the caches are in use: the rows of plan group |plg| on |day| read at
// once for Bsm_PKeyRead, until a write of the summaries other than the key
// update of one of them (whose row is then read again); nullptr forgets them.
void Bsm_TagSchluessel(const char* plg, const char* day);
// Deletes the rows of a plan group (location, position) with BsmBdt in
// von..bis; 100 when none.
int32_t Bsm_PlgDel(const char* plg, const char* von, const char* bis);
int32_t Bsm_EsoDel(const char* plg, const char* eso, const char* von, const char* bis);
int32_t Bsm_EsaDel(const char* plg, const char* eso, const char* esa, const char* von,
                   const char* bis);

// Over the rows of |rec|'s slot key and day type with BsmBdt from rec->Bdt to
// |bis|: the number of non-NULL targets into |count| and the sums of BsmSol,
// BsmIst, BsmHtg, BsmHtv, BsmHtn into Sol, Ist, Htg, Htv, Htn (fields kept
// over no rows).
int32_t Bsm_SumVonBis_Read(BsmSatz* rec, const char* bis, int32_t* count);

// The number of the plan group's rows with BsmBdt up to |bis|.
int32_t Bsm_PlgBis_Count(const char* plg, const char* bis, int32_t* count);

// Summary rows of a period, by day, location, position and slot start.
int32_t Bsm_PlgVonBis_Open(const char* plg, const char* von, const char* bis);
int32_t Bsm_PlgVonBis_Read(BsmSatz* rec);
int32_t Bsm_PlgVonBis_Close();
int32_t Bsm_EsoVonBis_Open(const char* plg, const char* eso, const char* von, const char* bis);
int32_t Bsm_EsoVonBis_Read(BsmSatz* rec);
int32_t Bsm_EsoVonBis_Close();
int32_t Bsm_EsaVonBis_Open(const char* plg, const char* eso, const char* esa, const char* von,
                           const char* bis);
int32_t Bsm_EsaVonBis_Read(BsmSatz* rec);
int32_t Bsm_EsaVonBis_Close();

// While switched on (by the optimisation's scans) and the caches are in
// use: the under- and over-occupied cursors of a day read the plan group's
// rows of the day once and answer from them, in the same order, each at the
// cost of the rows it gives; the key update keeps them as written, any
// other write reads them again.  A day of more rows than memory is to hold
// (200,000) is read from the server.
void Bsm_TagImSpeicher(bool an);

// Under-occupied rows (BsmFkt < 0) of one day, most under-occupied first.
int32_t Bsm_PlgUntC_Open(const char* plg, const char* day);
int32_t Bsm_PlgUntC_Read(BsmSatz* rec);
int32_t Bsm_PlgUntC_Close();
int32_t Bsm_EsoUntC_Open(const char* plg, const char* eso, const char* day);
int32_t Bsm_EsoUntC_Read(BsmSatz* rec);
int32_t Bsm_EsoUntC_Close();
int32_t Bsm_EsaUntC_Open(const char* plg, const char* eso, const char* esa, const char* day);
int32_t Bsm_EsaUntC_Read(BsmSatz* rec);
int32_t Bsm_EsaUntC_Close();

// The same rows from the row |ab| on (it included, when it still is one),
// in the same order: the rows before it are left out.
int32_t Bsm_PlgUntC_OpenAb(const char* plg, const char* day, const BsmSatz* ab);
int32_t Bsm_EsoUntC_OpenAb(const char* plg, const char* eso, const char* day, const BsmSatz* ab);
int32_t Bsm_EsaUntC_OpenAb(const char* plg, const char* eso, const char* esa, const char* day,
                          const BsmSatz* ab);

// Over-occupied rows (BsmFkt > 0) of the under-occupied row's day and
// assignment kind, most over-occupied first: same position, same
// location, whole plan group.
int32_t Bsm_EsaUebC_Open(const BsmSatz* unter);
int32_t Bsm_EsaUebC_Read(BsmSatz* rec);
int32_t Bsm_EsaUebC_Close();
int32_t Bsm_EsoUebC_Open(const BsmSatz* unter);
int32_t Bsm_EsoUebC_Read(BsmSatz* rec);
int32_t Bsm_EsoUebC_Close();
int32_t Bsm_PlgUebC_Open(const BsmSatz* unter);
int32_t Bsm_PlgUebC_Read(BsmSatz* rec);
int32_t Bsm_PlgUebC_Close();
