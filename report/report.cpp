// Reading the occupancy report: read-only statements over the summary,
// error-log and proposal tables of the configured schema.
#include "report/report.h"

#include <algorithm>

#include "frame/statement.h"

namespace {

// Whole summary rows, then the ranks of the row's location and position
// and of its slot code (BerichtRang).
std::string BsmText(bool neu) {
  return "SELECT " + Bsm_SelectListe(neu) +
         ", DENSE_RANK() OVER (ORDER BY BsmEso, BsmEsa), DENSE_RANK() OVER (ORDER BY BsmBsz)"
         " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt BETWEEN {d1} AND {d2}"
         " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
}
const Statement kBerichtBsmNeu("Bericht_Bsm_Open", BsmText(true));
const Statement kBerichtBsmAlt("Bericht_Bsm_Open", BsmText(false));

// The entries of plan creation and optimisation for the period, with the
// entries without a day (stored as 1900-01-01, or NULL): a run removes
// those of its plan group and kind before it writes its own.
const Statement kBerichtErr("Bericht_Err_Open",
    "SELECT " + Err_SelectListe() + " FROM {S}.Kvs746Err"
    " WHERE ErrPlg = {0} AND ErrKng IN ({1}, {2})"
    " AND (ErrBdt BETWEEN {d3} AND {d4} OR ErrBdt IS NULL OR ErrBdt = {d5})"
    " ORDER BY ErrKng, ErrDat, ErrLfn");

// Open re-assignment proposals of the period, with the rank of their
// location (from side).
const Statement kBerichtBdk("Bericht_Bdk_Open",
    "SELECT " + Bdk_SelectListe() + ", DENSE_RANK() OVER (ORDER BY BdkEso) FROM {S}.Kvs735Bdk"
    " WHERE BdkPlg = {0} AND BdkSta = {1} AND BdkBdt BETWEEN {d2} AND {d3}"
    " ORDER BY BdkBdt, BdkEso, BdkKey, BdkLfd");

// The report's own cursor: it runs on a connection of its own and never
// shares it with planning.
Cursor g_BerichtCur;

// A summary row with its ranks.
struct BsmZeile {
  BsmSatz m;
  BerichtRang rang;
};

struct BsmBinder {
  bool newer;
  void operator()(Row& r, BsmZeile& z) const {
    Bsm_Lesen(r, z.m, newer);
    r.i32(z.rang.Einheit);
    r.i32(z.rang.Bsz);
  }
};

// A proposal with the rank of its location.
struct BdkZeile {
  BdkSatz b;
  int32_t ort;
};

void BdkBinder(Row& r, BdkZeile& z) {
  Bdk_Lesen(r, z.b);
  r.i32(z.ort);
}

// Reads every row of the open cursor into |rows|, each into a cleared
// record (a NULL column reads as empty or 0), and closes it.
template <class R, class Bind>
int32_t AlleLesen(std::vector<R>* rows, Bind bind) {
  int32_t rc;
  for (;;) {
    R rec{};
    rc = Cursor_Read(g_BerichtCur, &rec, bind);
    if (rc != kRcOk) break;
    rows->push_back(rec);
  }
  Cursor_Close(g_BerichtCur);
  return rc == kRcNoRow ? kRcOk : rc;
}

int32_t BsmLesen(const char* plg, const char* von, const char* bis, BerichtDaten* d) {
  bool newer = true;
  int32_t rc = Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
    newer = n;
    return Cursor_Open(g_BerichtCur, n ? kBerichtBsmNeu : kBerichtBsmAlt,
                       {P(plg), P(von), P(bis)});
  });
  if (rc != kRcOk && rc != kRcInfo) return rc;
  std::vector<BsmZeile> rows;
  rc = AlleLesen(&rows, BsmBinder{newer});
  for (const BsmZeile& z : rows) {
    d->Bsm.push_back(z.m);
    d->BsmRang.push_back(z.rang);
  }
  return rc;
}

// The texts of every location and position that the summary rows name, in
// their order (the rows come sorted by location and position, and the
// server's rank says where the next one begins).
int32_t EinheitenLesen(BerichtDaten* d) {
  for (std::size_t i = 0; i < d->Bsm.size(); ++i) {
    const BsmSatz& m = d->Bsm[i];
    const int32_t rang = d->BsmRang[i].Einheit;
    if (!d->Einheiten.empty() && d->Einheiten.back().Rang == rang) continue;
    BerichtEinheit e{};
    e.Eso = m.Eso;
    e.Esa = m.Esa;
    e.Rang = rang;
    EsoSatz eso{};
    eso.EsoEso = m.Eso;
    int32_t rc = Eso_PKey_Read(&eso);
    if (rc == kRcOk) e.EsoTxt = eso.EsoTxt;
    else if (rc != kRcNoRow) return rc;
    PgzSatz pgz{};
    pgz.PgzPlg = d->Plg.PlgPlg;
    pgz.PgzEso = m.Eso;
    pgz.PgzEsa = m.Esa;
    rc = Pgz_PKey_Read(&pgz);
    if (rc == kRcOk) e.PgzTxt = pgz.PgzTxt;
    else if (rc != kRcNoRow) return rc;
    d->Einheiten.push_back(e);
  }
  return kRcOk;
}

// The texts of the proposals' locations, one read per rank.
int32_t OrteLesen(BerichtDaten* d) {
  for (std::size_t i = 0; i < d->Bdk.size(); ++i) {
    if (Bericht_Ort(*d, d->BdkOrt[i]) != nullptr) continue;
    BerichtOrt o{};
    o.Eso = d->Bdk[i].Eso;
    o.Rang = d->BdkOrt[i];
    EsoSatz eso{};
    eso.EsoEso = o.Eso;
    const int32_t rc = Eso_PKey_Read(&eso);
    if (rc == kRcOk) o.EsoTxt = eso.EsoTxt;
    else if (rc != kRcNoRow) return rc;
    d->Orte.push_back(o);
  }
  std::sort(d->Orte.begin(), d->Orte.end(),
            [](const BerichtOrt& a, const BerichtOrt& b) { return a.Rang < b.Rang; });
  return kRcOk;
}

}  // namespace

int32_t Bericht_Lesen(const char* plg, const char* von, const char* bis, BerichtDaten* d,
                      std::string* what) {
  d->Von = von;
  d->Bis = bis;
  d->Plg = PlgSatz{};
  d->Plg.PlgPlg = plg;
  d->Bsm.clear();
  d->BsmRang.clear();
  d->Err.clear();
  d->Bdk.clear();
  d->BdkOrt.clear();
  d->Orte.clear();
  d->Einheiten.clear();

  *what = "Plg_PKey_Read";
  int32_t rc = Plg_PKey_Read(&d->Plg, 0);
  if (rc != kRcOk) return rc;

  *what = "Bericht_Bsm";
  rc = BsmLesen(plg, von, bis, d);
  if (rc != kRcOk) return rc;

  *what = "Bericht_Err";
  rc = Cursor_Open(g_BerichtCur, kBerichtErr, {P(plg), P("PLANG"), P("PLANO"), P(von), P(bis), P("")});
  if (rc != kRcOk && rc != kRcInfo) return rc;
  rc = AlleLesen(&d->Err, Err_Lesen);
  if (rc != kRcOk) return rc;

  *what = "Bericht_Bdk";
  rc = Cursor_Open(g_BerichtCur, kBerichtBdk, {P(plg), P(kBdkStaOffen), P(von), P(bis)});
  if (rc != kRcOk && rc != kRcInfo) return rc;
  std::vector<BdkZeile> bdk;
  rc = AlleLesen(&bdk, BdkBinder);
  if (rc != kRcOk) return rc;
  for (const BdkZeile& z : bdk) {
    d->Bdk.push_back(z.b);
    d->BdkOrt.push_back(z.ort);
  }

  *what = "Eso_PKey_Read/Pgz_PKey_Read";
  rc = EinheitenLesen(d);
  if (rc == kRcOk) rc = OrteLesen(d);
  if (rc != kRcOk) return rc;
  what->clear();
  d->GrenzeFehler.clear();
  d->GrenzeRc = Schranke_Ermitteln(plg, von, bis, &d->Grenze, &d->GrenzeFehler);
  return kRcOk;
}

const BerichtOrt* Bericht_Ort(const BerichtDaten& d, int32_t rang) {
  for (const BerichtOrt& o : d.Orte) {
    if (o.Rang == rang) return &o;
  }
  return nullptr;
}

const BerichtEinheit* Bericht_Einheit(const BerichtDaten& d, int32_t rang) {
  for (const BerichtEinheit& e : d.Einheiten) {
    if (e.Rang == rang) return &e;
  }
  return nullptr;
}
