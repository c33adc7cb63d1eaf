// Paging through under-occupied rows: while the caches are in use and the
// day is not in memory, the under-occupied cursors read the server a piece
// of a few rows at a time, the first piece and then each from the row
// delivered last on, so that a scan that starts again from a row reads
// only from there.
#include <cstdint>

#include "frame/runcache.h"
#include "store/summary.h"
#include "store/summary_day.h"
#include "store/summary_rows.h"

namespace {

// An under-occupied cursor: its plain, first-piece and from-a-row reads;
// while it is read a piece at a time its selection, the rows of the
// current piece read so far, and the row delivered last, from which the
// next piece starts.  Or the rows of the day in memory.
struct Stueckweise {
  Umfang stufe;
  BsmLesung ganz, erst, ab;
  BsmCursor server{};
  TagCursor speicher{};
  bool an = false;
  Text<5> plg{}, eso{}, esa{};
  Text<8> tag{};
  int32_t im_stueck = 0;
  bool ueberspringen = false;  // the piece begins with the row delivered last
  BsmSatz letzte{};
};
Stueckweise g_PlgUnter{Umfang::kPlangruppe, BsmLesung::PlgUntC, BsmLesung::PlgUntCErst, BsmLesung::PlgUntCAb};
Stueckweise g_EsoUnter{Umfang::kOrt, BsmLesung::EsoUntC, BsmLesung::EsoUntCErst, BsmLesung::EsoUntCAb};
Stueckweise g_EsaUnter{Umfang::kStelle, BsmLesung::EsaUntC, BsmLesung::EsaUntCErst, BsmLesung::EsaUntCAb};

// Opens the first piece, or the piece from the row |ab| on.  The row's
// factor and the key columns that the selection leaves open follow the
// parameters of the plain cursor.
int32_t Stueck_Oeffnen(Stueckweise& u, const BsmSatz* ab) {
  u.im_stueck = 0;
  const Text<5>& plg = u.plg;
  const Text<5>& eso = u.eso;
  const Text<5>& esa = u.esa;
  const Text<8>& tag = u.tag;
  const int32_t z = kBsmFaktorZiel;
  if (ab == nullptr) {
    switch (u.stufe) {
      case Umfang::kPlangruppe: return BsmCursor_Open(u.server, u.erst, {P(plg), P(tag), P(z)});
      case Umfang::kOrt: return BsmCursor_Open(u.server, u.erst, {P(plg), P(eso), P(tag), P(z)});
      case Umfang::kStelle: break;
    }
    return BsmCursor_Open(u.server, u.erst, {P(plg), P(eso), P(esa), P(tag), P(z)});
  }
  switch (u.stufe) {
    case Umfang::kPlangruppe:
      return BsmCursor_Open(u.server, u.ab, {P(plg), P(tag), P(z), P(ab->Fkt), P(ab->Eso),
                                             P(ab->Esa), P(ab->Szv), P(ab->Asw)});
    case Umfang::kOrt:
      return BsmCursor_Open(u.server, u.ab, {P(plg), P(eso), P(tag), P(z), P(ab->Fkt),
                                             P(ab->Esa), P(ab->Szv), P(ab->Asw)});
    case Umfang::kStelle:
      break;
  }
  return BsmCursor_Open(u.server, u.ab, {P(plg), P(eso), P(esa), P(tag), P(z), P(ab->Fkt),
                                         P(ab->Szv), P(ab->Asw)});
}

int32_t Stueckweise_Oeffnen(Stueckweise& u, const char* plg, const char* eso, const char* esa,
                            const char* tag, const BsmSatz* ab) {
  u.an = true;
  if (BsmTag_Unter(u.speicher, u.stufe, plg, eso ? eso : "", esa ? esa : "", tag, ab)) return kRcOk;
  u.plg.assign(plg);
  u.eso.assign(eso ? eso : "");
  u.esa.assign(esa ? esa : "");
  u.tag.assign(tag);
  u.ueberspringen = false;
  return Stueck_Oeffnen(u, ab);
}

// The plain cursor, as it runs without the caches.
int32_t Ganz_Oeffnen(Stueckweise& u, Params params) {
  u.speicher = TagCursor{};
  return BsmCursor_Open(u.server, u.ganz, params);
}

int32_t Lesen(Stueckweise& u, BsmSatz* rec) {
  if (u.speicher.an) return BsmTag_Lesen(u.speicher, rec);
  return BsmCursor_Read(u.server, rec);
}

bool GleicherSchluessel(const BsmSatz& a, const BsmSatz& b) {
  return a.Plg == b.Plg && a.Eso == b.Eso && a.Esa == b.Esa && a.Bdt == b.Bdt && a.Szv == b.Szv &&
         a.Asw == b.Asw && a.Fkt == b.Fkt;
}

// The next row; after a full piece the next one, from the last row on.
// Between two reads the scan writes no summary row, so the pieces give
// the rows of the one cursor they stand for.
int32_t Stueckweise_Lesen(Stueckweise& u, BsmSatz* rec) {
  if (!u.an || u.speicher.an) return Lesen(u, rec);
  for (;;) {
    BsmSatz zeile = *rec;
    int32_t rc = Lesen(u, &zeile);
    if (rc == kRcOk) {
      ++u.im_stueck;
      const bool doppelt = u.ueberspringen && GleicherSchluessel(zeile, u.letzte);
      u.ueberspringen = false;
      if (doppelt) continue;
      u.letzte = zeile;
      *rec = zeile;
      return kRcOk;
    }
    if (rc != kRcNoRow || u.im_stueck < Bsm_Stueckzeilen()) return rc;
    const BsmSatz ab = u.letzte;
    rc = Stueck_Oeffnen(u, &ab);
    if (rc != kRcOk && rc != kRcInfo) return rc;
    u.ueberspringen = true;
  }
}

int32_t Stueckweise_Schliessen(Stueckweise& u) {
  u.an = false;
  u.speicher = TagCursor{};
  return BsmCursor_Close(u.server);
}

}  // namespace

int32_t Bsm_PlgUntC_Open(const char* plg, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_PlgUnter, plg, nullptr, nullptr, day, nullptr);
  return Ganz_Oeffnen(g_PlgUnter, {P(plg), P(day), P(kBsmFaktorZiel)});
}
int32_t Bsm_PlgUntC_OpenAb(const char* plg, const char* day, const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_PlgUnter, plg, nullptr, nullptr, day, ab);
}
int32_t Bsm_PlgUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_PlgUnter, rec); }
int32_t Bsm_PlgUntC_Close() { return Stueckweise_Schliessen(g_PlgUnter); }

int32_t Bsm_EsoUntC_Open(const char* plg, const char* eso, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_EsoUnter, plg, eso, nullptr, day, nullptr);
  return Ganz_Oeffnen(g_EsoUnter, {P(plg), P(eso), P(day), P(kBsmFaktorZiel)});
}
int32_t Bsm_EsoUntC_OpenAb(const char* plg, const char* eso, const char* day, const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_EsoUnter, plg, eso, nullptr, day, ab);
}
int32_t Bsm_EsoUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_EsoUnter, rec); }
int32_t Bsm_EsoUntC_Close() { return Stueckweise_Schliessen(g_EsoUnter); }

int32_t Bsm_EsaUntC_Open(const char* plg, const char* eso, const char* esa, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_EsaUnter, plg, eso, esa, day, nullptr);
  return Ganz_Oeffnen(g_EsaUnter, {P(plg), P(eso), P(esa), P(day), P(kBsmFaktorZiel)});
}
int32_t Bsm_EsaUntC_OpenAb(const char* plg, const char* eso, const char* esa, const char* day,
                          const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_EsaUnter, plg, eso, esa, day, ab);
}
int32_t Bsm_EsaUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_EsaUnter, rec); }
int32_t Bsm_EsaUntC_Close() { return Stueckweise_Schliessen(g_EsaUnter); }
