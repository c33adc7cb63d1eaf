// Plan groups, locations and group assignments.
#include "store/structure.h"

#include <string>

#include "frame/statement.h"
#include "frame/runcache.h"
#include "util/timeutil.h"

NewerColumns g_PlgNeueSpalten;

namespace {

// The key read of a plan group: the fixed columns, the check switches of one
// level (none for an unknown level) and, in the newer layout, PlgOpt/PlgOpl.
std::string PlgKeySql(const char* level, bool newer) {
  std::string sql =
      "SELECT PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, {TS:PlgDat}, PlgErf, {TS:PlgPdt}, PlgPlr,"
      " {TS:PlgBeg}, PlgUsr, PlgPgm, PlgFts";
  if (level) {
    for (const char* sw : {"PlgQu", "PlgAr", "PlgRu", "PlgMe", "PlgAm", "PlgRe"}) {
      sql += ", ";
      sql += sw;
      sql += level;
    }
  }
  if (newer) sql += ", PlgOpt, PlgOpl";
  sql += " FROM {S}.Kvs701Plg WHERE PlgPlg = {0}";
  return sql;
}

// [level][newer]; level 0 reads no switches.
const Statement kPlgPKeyRead[4][2] = {
    {{"Plg_PKey_Read", PlgKeySql(nullptr, false)}, {"Plg_PKey_Read", PlgKeySql(nullptr, true)}},
    {{"Plg_PKey_Read_1", PlgKeySql("1", false)}, {"Plg_PKey_Read_1", PlgKeySql("1", true)}},
    {{"Plg_PKey_Read_2", PlgKeySql("2", false)}, {"Plg_PKey_Read_2", PlgKeySql("2", true)}},
    {{"Plg_PKey_Read_3", PlgKeySql("3", false)}, {"Plg_PKey_Read_3", PlgKeySql("3", true)}},
};

const Statement kPlgCurNew("Plg_Cur_Open",
    "SELECT PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, {TS:PlgDat}, PlgErf, {TS:PlgPdt}, PlgPlr,"
    " PlgOpt, PlgOpl FROM {S}.Kvs701Plg ORDER BY PlgPlg");
const Statement kPlgCurOld("Plg_Cur_Open",
    "SELECT PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, {TS:PlgDat}, PlgErf, {TS:PlgPdt}, PlgPlr"
    " FROM {S}.Kvs701Plg ORDER BY PlgPlg");

// The marks of one step of a run, [PlgMarke]; the parameters are the same
// for all: {0} key, {1} PlgPgm, {2} PlgUsr, {t3} PlgBeg, {4} PlgPlr,
// {t5} PlgPdt, {6} PlgFts.
const Statement kPlgPKeyUpd[] = {
    {"Plg_PKey_Upd_InArbeit",
     "UPDATE {S}.Kvs701Plg SET PlgUsr = {2}, PlgBeg = {t3}, PlgFts = {6} WHERE PlgPlg = {0}"},
    {"Plg_PKey_Upd_Optimiert",
     "UPDATE {S}.Kvs701Plg SET PlgPgm = {1}, PlgUsr = {2}, PlgFts = {6} WHERE PlgPlg = {0}"},
    {"Plg_PKey_Upd_Geplant",
     "UPDATE {S}.Kvs701Plg SET PlgPgm = {1}, PlgUsr = {2}, PlgPlr = {4}, PlgPdt = {t5},"
     " PlgFts = {6} WHERE PlgPlg = {0}"},
    {"Plg_PKey_Upd_Protokolliert",
     "UPDATE {S}.Kvs701Plg SET PlgPlr = {4}, PlgPdt = {t5} WHERE PlgPlg = {0}"},
};
static_assert(sizeof kPlgPKeyUpd / sizeof kPlgPKeyUpd[0] ==
              static_cast<int>(PlgMarke::kProtokolliert) + 1);

const Statement kPlgHztRead("Plg_Hzt_Read",
    "SELECT PlgHzt FROM {S}.Kvs701Plg WHERE PlgPlg = {0}");

const Statement kEsoPKeyRead("Eso_PKey_Read",
    "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat}, EsoErf, {TS:EsoPdt}, EsoPlr"
    " FROM {S}.Kvs705Eso WHERE EsoEso = {0}");
const Statement kEsoPKeyUpd("Eso_PKey_Upd",
    "UPDATE {S}.Kvs705Eso SET EsoPdt = {t1}, EsoPlr = {2} WHERE EsoEso = {0}");

const Statement kPgzPKeyRead("Pgz_PKey_Read",
    "SELECT PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta, {TS:PgzDat}, PgzErf,"
    " {TS:PgzPdt}, PgzPlr FROM {S}.Kvs712Pgz WHERE PgzPlg = {0} AND PgzEso = {1} AND PgzEsa = {2}");
const Statement kPgzPKeyUpd("Pgz_PKey_Upd",
    "UPDATE {S}.Kvs712Pgz SET PgzPdt = {t3}, PgzPlr = {4}"
    " WHERE PgzPlg = {0} AND PgzEso = {1} AND PgzEsa = {2}");
// Last the location's rank: the server says which rows share a location.
const Statement kPgzPlgCur("Pgz_PlgCur_Open",
    "SELECT PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta,"
    " DENSE_RANK() OVER (ORDER BY PgzEso) FROM {S}.Kvs712Pgz"
    " WHERE PgzPlg = {0} ORDER BY PgzPlg, PgzEso, PgzEsa");
const Statement kPgzEsoCur("Pgz_EsoCur_Open",
    "SELECT PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta FROM {S}.Kvs712Pgz"
    " WHERE PgzPlg = {0} AND PgzEso = {1} ORDER BY PgzPlg, PgzEso, PgzEsa");

// The plan group rows, read for every placement for their check switches,
// and the group assignments, read for every person the optimisation
// examines; the run's writes of them void what is kept (as they void the
// calendars of the plan group, whose reads name the plan group table).
RunCache<ResultCache> g_PlgKey;
RunCache<ResultCache> g_PgzKey;

Cursor g_PlgCur;
Cursor g_PgzPlgCur;
Cursor g_PgzEsoCur;

// The columns that the key read and the cursor share, in statement order.
void BindPlgKopf(Row& r, PlgSatz& p) {
  r.text(p.PlgPlg);
  r.text(p.PlgTxt);
  r.text(p.PlgKal);
  r.i32(p.PlgHzt);
  r.i32(p.PlgSta);
  r.ts(p.PlgDat);
  r.text(p.PlgErf);
  r.ts(p.PlgPdt);
  r.text(p.PlgPlr);
}

void BindPlgNeu(Row& r, PlgSatz& p) {
  r.i32(p.PlgOpt);
  r.i32(p.PlgOpl);
}

// Columns of the plan group key read, in statement order.
struct PlgKeyBinder {
  bool switches;
  bool newer;
  void operator()(Row& r, PlgSatz& p) const {
    BindPlgKopf(r, p);
    r.ts(p.PlgBeg);
    r.text(p.PlgUsr);
    r.text(p.PlgPgm);
    r.i32(p.PlgFts);
    if (switches) {
      r.i32(p.PlgQu);
      r.i32(p.PlgAr);
      r.i32(p.PlgRu);
      r.i32(p.PlgMe);
      r.i32(p.PlgAm);
      r.i32(p.PlgRe);
    }
    if (newer) BindPlgNeu(r, p);
  }
};

// Columns of the two group assignment cursors.
void BindPgzCur(Row& r, PgzSatz& g) {
  r.text(g.PgzPlg);
  r.text(g.PgzEso);
  r.text(g.PgzEsa);
  r.text(g.PgzTxt);
  r.text(g.PgzKst);
  r.i32(g.PgzAzk);
  r.i32(g.PgzRzk);
  r.i32(g.PgzSta);
}

}  // namespace

int32_t Plg_PKey_Read(PlgSatz* rec, int32_t variant) {
  const int level = variant >= 1 && variant <= 3 ? variant : 0;
  const Text<5> key = rec->PlgPlg;
  return Stmt_NewerFallback(g_PlgNeueSpalten, [&](bool newer) {
    return Stmt_ReadOne(RunCache_Ergebnisse(g_PlgKey), kPlgPKeyRead[level][newer ? 1 : 0],
                        {P(key)}, rec, PlgKeyBinder{level != 0, newer});
  });
}

int32_t Plg_Cur_Open() {
  return Stmt_NewerFallback(g_PlgNeueSpalten, [&](bool newer) {
    return Cursor_Open(g_PlgCur, newer ? kPlgCurNew : kPlgCurOld, {});
  });
}

int32_t Plg_Cur_Read(PlgSatz* rec) {
  const bool newer = g_PlgNeueSpalten.available();
  return Cursor_Read(g_PlgCur, rec, [newer](Row& r, PlgSatz& p) {
    BindPlgKopf(r, p);
    if (newer) BindPlgNeu(r, p);
  });
}

int32_t Plg_Cur_Close() { return Cursor_Close(g_PlgCur); }

int32_t Plg_PKey_Upd(const PlgSatz* rec, PlgMarke marke) {
  Text<19> pdt, beg;
  Conv_TsSatz2Db(rec->PlgPdt.c_str(), pdt);
  Conv_TsSatz2Db(rec->PlgBeg.c_str(), beg);
  return Stmt_Execute(kPlgPKeyUpd[static_cast<int>(marke)],
                      {P(rec->PlgPlg), P(rec->PlgPgm), P(rec->PlgUsr), P(beg), P(rec->PlgPlr),
                       P(pdt), P(rec->PlgFts)});
}

int32_t Plg_Hzt_Read(const char* plg, int32_t* horizon) {
  struct Hzt { int32_t v; } h{*horizon};
  int32_t rc = Stmt_ReadOne(kPlgHztRead, {P(plg)}, &h, [](Row& r, Hzt& x) { r.i32(x.v); },
                            /*consult_diag=*/false);
  if (rc == 0) *horizon = h.v;
  return rc;
}

int32_t Eso_PKey_Read(EsoSatz* rec) {
  const Text<5> key = rec->EsoEso;
  return Stmt_ReadOne(kEsoPKeyRead, {P(key)}, rec,
                      [](Row& r, EsoSatz& e) {
                        r.text(e.EsoEso);
                        r.text(e.EsoPlg);
                        r.text(e.EsoTxt);
                        r.i32(e.EsoSta);
                        r.ts(e.EsoDat);
                        r.text(e.EsoErf);
                        r.ts(e.EsoPdt);
                        r.text(e.EsoPlr);
                      },
                      /*consult_diag=*/false);
}

int32_t Eso_PKey_Upd(const EsoSatz* rec) {
  Text<19> pdt;
  Conv_TsSatz2Db(rec->EsoPdt.c_str(), pdt);
  return Stmt_Execute(kEsoPKeyUpd, {P(rec->EsoEso), P(pdt), P(rec->EsoPlr)});
}

int32_t Pgz_PKey_Read(PgzSatz* rec) {
  const Text<5> plg = rec->PgzPlg, eso = rec->PgzEso, esa = rec->PgzEsa;
  return Stmt_ReadOne(RunCache_Ergebnisse(g_PgzKey), kPgzPKeyRead, {P(plg), P(eso), P(esa)}, rec,
                      [](Row& r, PgzSatz& g) {
                        BindPgzCur(r, g);
                        r.ts(g.PgzDat);
                        r.text(g.PgzErf);
                        r.ts(g.PgzPdt);
                        r.text(g.PgzPlr);
                      },
                      /*consult_diag=*/false);
}

int32_t Pgz_PKey_Upd(const PgzSatz* rec) {
  Text<19> pdt;
  Conv_TsSatz2Db(rec->PgzPdt.c_str(), pdt);
  return Stmt_Execute(kPgzPKeyUpd,
                      {P(rec->PgzPlg), P(rec->PgzEso), P(rec->PgzEsa), P(pdt), P(rec->PgzPlr)});
}

int32_t Pgz_PlgCur_Open(const PgzSatz* rec) {
  return Cursor_Open(g_PgzPlgCur, kPgzPlgCur, {P(rec->PgzPlg)});
}

int32_t Pgz_PlgCur_Read(PgzSatz* rec, int32_t* location) {
  struct MitOrt { PgzSatz g; int32_t ort; } m{*rec, 0};
  const int32_t rc = Cursor_Read(g_PgzPlgCur, &m, [](Row& r, MitOrt& x) {
    BindPgzCur(r, x.g);
    r.i32(x.ort);
  });
  if (rc != 0) return rc;
  *rec = m.g;
  *location = m.ort;
  return 0;
}

int32_t Pgz_PlgCur_Close() { return Cursor_Close(g_PgzPlgCur); }

int32_t Pgz_EsoCur_Open(const PgzSatz* rec) {
  return Cursor_Open(g_PgzEsoCur, kPgzEsoCur, {P(rec->PgzPlg), P(rec->PgzEso)});
}

int32_t Pgz_EsoCur_Read(PgzSatz* rec) { return Cursor_Read(g_PgzEsoCur, rec, BindPgzCur); }

int32_t Pgz_EsoCur_Close() { return Cursor_Close(g_PgzEsoCur); }

int32_t Pgz_PlgCur_Anzahl() { return static_cast<int32_t>(Cursor_Zeilen(g_PgzPlgCur)); }

int32_t Pgz_EsoCur_Anzahl() { return static_cast<int32_t>(Cursor_Zeilen(g_PgzEsoCur)); }
