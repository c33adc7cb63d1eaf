// Planning structure: plan groups (Kvs701Plg), locations (Kvs705Eso) and
// group assignments (Kvs712Pgz).  Return codes: 0 done / row read, 100 no
// (further) row or no row touched, otherwise the error number (-1 when no
// handle could be had); cursor reads give -1 when the cursor is not open.
#pragma once

#include <cstdint>

#include "frame/newer_columns.h"
#include "frame/text.h"

struct PlgSatz {
  Text<5> PlgPlg;
  Text<50> PlgTxt;
  Text<3> PlgKal;
  int32_t PlgHzt;
  int32_t PlgSta;
  Text<14> PlgDat;
  Text<50> PlgErf;
  Text<14> PlgPdt;
  Text<50> PlgPlr;
  Text<10> PlgPgm;
  Text<50> PlgUsr;
  Text<14> PlgBeg;
  int32_t PlgFts;
  int32_t PlgQu, PlgAr, PlgRu, PlgMe, PlgAm, PlgRe;  // check switches of one level
  int32_t PlgOpt;
  int32_t PlgOpl;
};

struct EsoSatz {
  Text<5> EsoEso;
  Text<5> EsoPlg;
  Text<50> EsoTxt;
  int32_t EsoSta;
  Text<14> EsoDat;
  Text<50> EsoErf;
  Text<14> EsoPdt;
  Text<50> EsoPlr;
};

struct PgzSatz {
  Text<5> PgzPlg;
  Text<5> PgzEso;
  Text<5> PgzEsa;
  Text<50> PgzTxt;
  Text<10> PgzKst;
  int32_t PgzAzk;
  int32_t PgzRzk;
  int32_t PgzSta;
  Text<14> PgzDat;
  Text<50> PgzErf;
  Text<14> PgzPdt;
  Text<50> PgzPlr;
};

// Whether Kvs701Plg has PlgOpt and PlgOpl; cleared for the run on 207.
extern NewerColumns g_PlgNeueSpalten;

// Reads the plan group PlgPlg; |variant| 1..3 chooses the check switches
// (any other value reads them as 0).  Newer-column fallback on 207.
int32_t Plg_PKey_Read(PlgSatz* rec, int32_t variant);
// Cursor over all plan groups, ascending by key.
int32_t Plg_Cur_Open();
int32_t Plg_Cur_Read(PlgSatz* rec);
int32_t Plg_Cur_Close();
// The marks that one step of a run sets on its plan group row.  The run
// writes no other column of the row (nor of a location or group
// assignment), so what the calling application changes meanwhile stays.
enum class PlgMarke {
  kInArbeit,       // PlgUsr, PlgBeg, PlgFts: a run in progress
  kOptimiert,      // PlgPgm, PlgUsr, PlgFts: the optimisation ended
  kGeplant,        // PlgPgm, PlgUsr, PlgPlr, PlgPdt, PlgFts: plan creation ended
  kProtokolliert,  // PlgPlr, PlgPdt: the stamp of the last plan run
};
// Writes the columns of |marke| from the record to the plan group PlgPlg.
int32_t Plg_PKey_Upd(const PlgSatz* rec, PlgMarke marke);
// Reads PlgHzt of a plan group; |horizon| is written only when found.
int32_t Plg_Hzt_Read(const char* plg, int32_t* horizon);

int32_t Eso_PKey_Read(EsoSatz* rec);
// Stamps the location EsoEso: writes EsoPdt and EsoPlr only.
int32_t Eso_PKey_Upd(const EsoSatz* rec);

int32_t Pgz_PKey_Read(PgzSatz* rec);
// Stamps the group assignment: writes PgzPdt and PgzPlr only.
int32_t Pgz_PKey_Upd(const PgzSatz* rec);
// Group assignments of PgzPlg, ordered by location and position; each with
// its location's number (1, 2, ...: rows the server takes as one location
// share it).
int32_t Pgz_PlgCur_Open(const PgzSatz* rec);
int32_t Pgz_PlgCur_Read(PgzSatz* rec, int32_t* location);
int32_t Pgz_PlgCur_Close();
// Group assignments of PgzPlg and PgzEso.
int32_t Pgz_EsoCur_Open(const PgzSatz* rec);
int32_t Pgz_EsoCur_Read(PgzSatz* rec);
int32_t Pgz_EsoCur_Close();
// The rows of the open cursor of the plan group's, or the location's,
// group assignments (0 when it is closed).
int32_t Pgz_PlgCur_Anzahl();
int32_t Pgz_EsoCur_Anzahl();
