#include "store/bound_day.h"

#include <string>

#include "frame/statement.h"
#include "store/proposal.h"

namespace {

// {0} plan group, {1} day.
const Statement kSlots("Schranke_Slots_Read",
    "SELECT DENSE_RANK() OVER (ORDER BY BsmEso), DENSE_RANK() OVER (ORDER BY BsmEso, BsmEsa), " +
    Bsm_SelectListe(false) + " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}"
    " ORDER BY BsmEso, BsmEsa, BsmSzv, BsmAsw");

// {2} the open status, {3} the optimisation's creator.  Each side of a
// proposal as the server finds its summary row, in that row's spelling.
std::string Seite(const std::string& m, const char* eso, const char* esa, const char* szv,
                  const char* asw) {
  const std::string x = " AND " + m + ".";
  return " JOIN {S}.Kvs725Bsm " + m + " ON " + m + ".BsmPlg = {0}" + x + "BsmBdt = {d1}" + x +
         "BsmEso = k." + eso + x + "BsmEsa = k." + esa + x + "BsmSzv = k." + szv + x +
         "BsmAsw = k." + asw;
}
const Statement kVorschlaege("Schranke_Vorschlaege_Read",
    "SELECT f.BsmEso, f.BsmEsa, f.BsmSzv, f.BsmAsw, t.BsmEso, t.BsmEsa, t.BsmSzv, t.BsmAsw,"
    " k.BdkPnr FROM {S}.Kvs735Bdk k" +
    Seite("f", "BdkEso", "BdkEsa", "BdkSzv", "BdkAsw") +
    Seite("t", "BdkOso", "BdkOsa", "BdkOsv", "BdkOsw") +
    " WHERE k.BdkPlg = {0} AND k.BdkBdt = {d1} AND k.BdkSta = {2} AND k.BdkErf = {3}"
    " ORDER BY k.BdkKey, k.BdkLfd");

// Every row of |st| into |out|, each starting cleared; 0 or the error.
template <class R, class Bind>
int32_t AlleLesen(const Statement& st, Params p, Bind bind, std::vector<R>* out) {
  out->clear();
  Cursor c;
  int32_t rc = Cursor_Open(c, st, p);
  if (rc != kRcOk && rc != kRcInfo) return rc;
  R r{};
  while ((rc = Cursor_Read(c, &r, bind)) == kRcOk) {
    out->push_back(r);
    r = R{};
  }
  Cursor_Close(c);
  return rc == kRcNoRow ? kRcOk : rc;
}

}  // namespace

int32_t Schranke_SlotsLesen(const char* plg, const char* day, std::vector<SchrankeSlot>* out) {
  return AlleLesen(kSlots, {P(plg), P(day)},
                   [](Row& r, SchrankeSlot& s) {
                     r.i32(s.Ort);
                     r.i32(s.Stelle);
                     Bsm_Lesen(r, s.m, false);
                   },
                   out);
}

int32_t Schranke_VorschlaegeLesen(const char* plg, const char* day,
                                  std::vector<SchrankeVorschlag>* out) {
  return AlleLesen(kVorschlaege, {P(plg), P(day), P(kBdkStaOffen), P(kBdkErfOptimierung)},
                   [](Row& r, SchrankeVorschlag& v) {
                     for (SchrankeSeite* s : {&v.Von, &v.Nach}) {
                       r.text(s->Eso);
                       r.text(s->Esa);
                       r.i32(s->Szv);
                       r.i32(s->Asw);
                     }
                     r.text(v.Pnr);
                   },
                   out);
}
