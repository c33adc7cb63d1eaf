// Base calendar, day-type calendar and plan calendar.
#include "store/calendar.h"

#include "frame/statement.h"
#include "frame/runcache.h"

namespace {

// The plan group's day-type row of a base calendar day: one row only when the
// plan group, the base day and the day-type day all exist.
const Statement kKalenderTagRead("Read_KalenderTag",
    "SELECT PlgKal, Ka2Ttp, Ka2Ptp, Ka2Gwt, BakJhr, BakMon, BakWch, BakWtg"
    " FROM {S}.Kvs701Plg, {B}.Kvs133Bak, {S}.Kvs133Ka2"
    " WHERE PlgPlg = {0} AND BakDtm = {d1} AND Ka2Num = PlgKal AND Ka2Dtm = BakDtm");

const Statement kPkaTagRead("Pka_Tag_Read",
    "SELECT PkaTtp, PkaGwt FROM {S}.Kvs701Plg, {S}.Kvs755Pka"
    " WHERE PkaPlg = PlgPlg AND PkaNum = PlgKal AND PlgPlg = {0} AND PkaDtm = {d1}");

const Statement kBakWtgRead("Bak_Wtg_Read",
    "SELECT BakWtg FROM {B}.Kvs133Bak WHERE BakDtm = {d0}");

const Statement kBakTagRead("Bak_Tag_Read",
    "SELECT {DT:BakDtm}, BakJhr, BakMon, BakTag, BakWch, BakWtg, BakJtg"
    " FROM {B}.Kvs133Bak WHERE BakDtm = {d0+1}");

const Statement kBakMaxDtmRead("Bak_MaxDtm_Read",
    "SELECT {DT:max(BakDtm)} FROM {B}.Kvs133Bak");

// A run changes none of the calendars; the plan group row, which names the
// calendar, only through Plg_PKey_Upd, which empties the caches.
RunCache<ResultCache> g_KalenderTag;
RunCache<ResultCache> g_PkaTag;
RunCache<ResultCache> g_BakTag;

}  // namespace

int32_t Kalender_Wochenjahr(int32_t jahr, int32_t monat, int32_t woche) {
  if (monat == 12 && woche == 1) return jahr + 1;
  if (monat == 1 && woche > 51) return jahr - 1;
  return jahr;
}

int32_t Read_KalenderTag(const char* plg, KalSatz* rec) {
  KalSatz day = *rec;
  int32_t rc = Stmt_ReadOne(RunCache_Ergebnisse(g_KalenderTag), kKalenderTagRead,
                            {P(plg), P(day.KalDat)}, &day,
                            [](Row& r, KalSatz& k) {
                              r.skip();  // PlgKal: only joins the calendars
                              r.text(k.KalTtp);
                              r.text(k.KalPtp);
                              r.i32(k.KalGwt);
                              r.i32(k.KalJhr);
                              r.i32(k.KalMon);
                              r.i32(k.KalWch);
                              r.i32(k.KalWtg);
                            });
  if (rc != 0) return rc;
  day.KalJwc = Kalender_Wochenjahr(day.KalJhr, day.KalMon, day.KalWch);
  rc = Pka_Tag_Read(plg, day.KalDat.c_str(), &day.KalPtp, &day.KalGwt);
  if (rc != 0 && rc != kRcNoRow) return rc;
  *rec = day;
  return 0;
}

int32_t Pka_Tag_Read(const char* plg, const char* date, Text<3>* ptp, int32_t* gwt) {
  struct Pka { Text<3> ttp; int32_t gwt; } pka{*ptp, *gwt};
  int32_t rc = Stmt_ReadOne(RunCache_Ergebnisse(g_PkaTag), kPkaTagRead, {P(plg), P(date)}, &pka,
                            [](Row& r, Pka& x) {
    r.text(x.ttp);
    r.i32(x.gwt);
  });
  if (rc == 0) {
    *ptp = pka.ttp;
    *gwt = pka.gwt;
  }
  return rc;
}

int32_t Bak_Wtg_Read(const char* date, int32_t* weekday) {
  struct Wtg { int32_t v; } w{*weekday};
  int32_t rc = Stmt_ReadOne(kBakWtgRead, {P(date)}, &w, [](Row& r, Wtg& x) { r.i32(x.v); });
  if (rc == 0) *weekday = w.v;
  return rc;
}

int32_t Bak_Tag_Read(const char* date, int32_t n, BakSatz* day) {
  return Stmt_ReadOne(RunCache_Ergebnisse(g_BakTag), kBakTagRead, {P(date), P(n)}, day,
                      [](Row& r, BakSatz& b) {
    r.text(b.BakDtm);
    r.i32(b.BakJhr);
    r.i32(b.BakMon);
    r.i32(b.BakTag);
    r.i32(b.BakWch);
    r.i32(b.BakWtg);
    r.i32(b.BakJtg);
  });
}

int32_t Bak_MaxDtm_Read(Text<8>* date) {
  struct Max { Text<8> d; } last{};  // NULL of an empty table: empty text
  int32_t rc = Stmt_ReadOne(kBakMaxDtmRead, {}, &last, [](Row& r, Max& x) { r.text(x.d); });
  if (rc == 0) *date = last.d;
  return rc;
}

int32_t Kalender_Rechnen(const char* start, int32_t n, Text<8>* result) {
  // |result| may be the start's own field: keep the start before writing.
  Text<8> von{};
  von.assign(start);
  BakSatz day{};
  int32_t rc = Bak_Tag_Read(von.c_str(), n, &day);
  *result = rc == 0 ? day.BakDtm : von;
  return rc;
}
