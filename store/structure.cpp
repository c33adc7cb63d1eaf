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
    {{"Plg_PKey_Read", PlgKeySql("1", false)}, {"Plg_PKey_Read", PlgKeySql("1", true)}},
    {{"Plg_PKey_Read", PlgKeySql("2", false)}, {"Plg_PKey_Read", PlgKeySql("2", true)}},
    {{"Plg_PKey_Read", PlgKeySql("3", false)}, {"Plg_PKey_Read", PlgKeySql("3", true)}},
};

const Statement kPlgCurNew("Plg_Cur_Open",
    "SELECT PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, {TS:PlgDat}, PlgErf, {TS:PlgPdt}, PlgPlr,"
    " PlgOpt, PlgOpl FROM {S}.Kvs701Plg ORDER BY PlgPlg");
const Statement kPlgCurOld("Plg_Cur_Open",
    "SELECT PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, {TS:PlgDat}, PlgErf, {TS:PlgPdt}, PlgPlr"
    " FROM {S}.Kvs701Plg ORDER BY PlgPlg");

const Statement kPlgPKeyUpd("Plg_PKey_Upd",
    "UPDATE {S}.Kvs701Plg SET PlgTxt = {1}, PlgKal = {2}, PlgHzt = {3}, PlgSta = {4},"
    " PlgDat = {t5}, PlgErf = {6}, PlgPdt = {t7}, PlgPlr = {8}, PlgBeg = {t9},"
    " PlgUsr = {10}, PlgPgm = {11}, PlgFts = {12} WHERE PlgPlg = {0}");

const Statement kPlgHztRead("Plg_Hzt_Read",
    "SELECT PlgHzt FROM {S}.Kvs701Plg WHERE PlgPlg = {0}");

const Statement kEsoPKeyRead("Eso_PKey_Read",
    "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat}, EsoErf, {TS:EsoPdt}, EsoPlr"
    " FROM {S}.Kvs705Eso WHERE EsoEso = {0}");
const Statement kEsoPKeyUpd("Eso_PKey_Upd",
    "UPDATE {S}.Kvs705Eso SET EsoPlg = {1}, EsoTxt = {2}, EsoSta = {3}, EsoDat = {t4},"
    " EsoErf = {5}, EsoPdt = {t6}, EsoPlr = {7} WHERE EsoEso = {0}");

const Statement kPgzPKeyRead("Pgz_PKey_Read",
    "SELECT PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta, {TS:PgzDat}, PgzErf,"
    " {TS:PgzPdt}, PgzPlr FROM {S}.Kvs712Pgz WHERE PgzPlg = {0} AND PgzEso = {1} AND PgzEsa = {2}");
const Statement kPgzPKeyUpd("Pgz_PKey_Upd",
    "UPDATE {S}.Kvs712Pgz SET PgzTxt = {3}, PgzKst = {4}, PgzAzk = {5}, PgzRzk = {6},"
    " PgzSta = {7}, PgzDat = {t8}, PgzErf = {9}, PgzPdt = {t10}, PgzPlr = {11}"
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

int32_t Plg_PKey_Upd(const PlgSatz* rec) {
  Text<19> dat, pdt, beg;
  Conv_TsSatz2Db(rec->PlgDat.c_str(), dat);
  Conv_TsSatz2Db(rec->PlgPdt.c_str(), pdt);
  Conv_TsSatz2Db(rec->PlgBeg.c_str(), beg);
  return Stmt_Execute(kPlgPKeyUpd,
                      {P(rec->PlgPlg), P(rec->PlgTxt), P(rec->PlgKal), P(rec->PlgHzt),
                       P(rec->PlgSta), P(dat), P(rec->PlgErf), P(pdt), P(rec->PlgPlr), P(beg),
                       P(rec->PlgUsr), P(rec->PlgPgm), P(rec->PlgFts)});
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
  Text<19> dat, pdt;
  Conv_TsSatz2Db(rec->EsoDat.c_str(), dat);
  Conv_TsSatz2Db(rec->EsoPdt.c_str(), pdt);
  return Stmt_Execute(kEsoPKeyUpd, {P(rec->EsoEso), P(rec->EsoPlg), P(rec->EsoTxt),
                                    P(rec->EsoSta), P(dat), P(rec->EsoErf), P(pdt),
                                    P(rec->EsoPlr)});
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
  Text<19> dat, pdt;
  Conv_TsSatz2Db(rec->PgzDat.c_str(), dat);
  Conv_TsSatz2Db(rec->PgzPdt.c_str(), pdt);
  return Stmt_Execute(kPgzPKeyUpd, {P(rec->PgzPlg), P(rec->PgzEso), P(rec->PgzEsa),
                                    P(rec->PgzTxt), P(rec->PgzKst), P(rec->PgzAzk),
                                    P(rec->PgzRzk), P(rec->PgzSta), P(dat), P(rec->PgzErf),
                                    P(pdt), P(rec->PgzPlr)});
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
