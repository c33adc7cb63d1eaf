#include "store/bound_day.h"

#include <string>

#include "frame/statement.h"
#include "store/proposal.h"

namespace {

// {0} plan group, {1} day; {2} the scope's kind (0 plan group, 1 location,
// 2 position), {3} its location, {4} its position.
const Statement kSlots("Schranke_Slots_Read",
    "SELECT DENSE_RANK() OVER (ORDER BY BsmEso), DENSE_RANK() OVER (ORDER BY BsmEso, BsmEsa),"
    " CASE WHEN {2} = 0 OR (BsmEso = {3} AND ({2} = 1 OR BsmEsa = {4})) THEN 1 ELSE 0 END, " +
    Bsm_SelectListe(false) + " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}"
    " ORDER BY BsmEso, BsmEsa, BsmSzv, BsmAsw");

// {2} the open status, {3} the optimisation's creator.  Each side of a
// proposal as the server finds its summary row of the day: location and
// position in that row's spelling (NULL without one), each looked up by its
// key on its own, so that a proposal costs its key lookups whatever the
// server guesses of the tables' sizes.
std::string Seite(const char* spalte, const char* eso, const char* esa, const char* szv,
                  const char* asw) {
  return std::string("(SELECT m.") + spalte + " FROM {S}.Kvs725Bsm m WHERE m.BsmPlg = {0}" +
         " AND m.BsmBdt = {d1} AND m.BsmEso = k." + eso + " AND m.BsmEsa = k." + esa +
         " AND m.BsmSzv = k." + szv + " AND m.BsmAsw = k." + asw + ")";
}
std::string Von(const char* spalte) { return Seite(spalte, "BdkEso", "BdkEsa", "BdkSzv", "BdkAsw"); }
std::string Nach(const char* spalte) { return Seite(spalte, "BdkOso", "BdkOsa", "BdkOsv", "BdkOsw"); }
const Statement kVorschlaege("Schranke_Vorschlaege_Read",
    "SELECT " + Von("BsmEso") + ", " + Von("BsmEsa") + ", k.BdkSzv, k.BdkAsw, " +
    Nach("BsmEso") + ", " + Nach("BsmEsa") + ", k.BdkOsv, k.BdkOsw, k.BdkPnr"
    " FROM {S}.Kvs735Bdk k"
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
  return Schranke_SlotsImUmfang(plg, day, Umfang::kPlangruppe, "", "", out);
}

int32_t Schranke_SlotsImUmfang(const char* plg, const char* day, Umfang umfang, const char* eso,
                               const char* esa, std::vector<SchrankeSlot>* out) {
  const int32_t art = static_cast<int32_t>(umfang);
  return AlleLesen(kSlots, {P(plg), P(day), P(art), P(eso), P(esa)},
                   [](Row& r, SchrankeSlot& s) {
                     int32_t im = 0;
                     r.i32(s.Ort);
                     r.i32(s.Stelle);
                     r.i32(im);
                     s.ImUmfang = im == 1;
                     Bsm_Lesen(r, s.m, false);
                   },
                   out);
}

int32_t Schranke_VorschlaegeLesen(const char* plg, const char* day,
                                  std::vector<SchrankeVorschlag>* out) {
  return AlleLesen(kVorschlaege, {P(plg), P(day), P(kBdkStaOffen), P(kBdkErfOptimierung)},
                   [](Row& r, SchrankeVorschlag& v) {
                     for (SchrankeSeite* s : {&v.Von, &v.Nach}) {
                       // A side without its summary row stays unnamed.
                       s->Eso.assign(kSchrankeOhneZeile);
                       s->Esa.assign(kSchrankeOhneZeile);
                       r.text(s->Eso);
                       r.text(s->Esa);
                       r.i32(s->Szv);
                       r.i32(s->Asw);
                     }
                     r.text(v.Pnr);
                   },
                   out);
}
