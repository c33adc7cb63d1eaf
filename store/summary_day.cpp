// The day in memory: while the optimisation scans a day with the caches in
// use, the summary rows of the plan group and day are read once, and the
// under- and over-occupied cursors of the day are answered from them;
// Bsm_PKeyUpd keeps them as written.  No text is compared here: rows of
// equal factor follow their position in the read (the server's key order),
// and which rows share a location or a position, or lie in the scope, the
// server says (DENSE_RANK over the key columns, CASE over the scope's keys).
#include "store/summary_day.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "frame/runcache.h"
#include "frame/statement.h"
#include "store/summary_rows.h"

namespace {

struct TagZeile {
  BsmSatz m;
  int32_t ort = 0, stelle = 0;  // equal for rows of one location (position)
  int32_t im_ort = 0, in_stelle = 0;  // 1: in the scope's location (position)
};

// A day of a big plan group holds some thousand rows; beyond this many the
// cursors read the server.
constexpr std::size_t kTagZeilenMax = 20000;

struct TagModell {
  bool an = false;        // switched on by the optimisation
  bool versucht = false;  // the day below was read (or failed to be)
  bool geladen = false;   // ... and its rows are here
  bool neu = true;        // the column list it was read with
  Text<5> plg, eso, esa;
  Text<10> tag;
  std::vector<TagZeile> zeilen;  // in key order
  std::unordered_map<std::string, uint32_t> position;  // by ZeilenSchluessel
  uint32_t stand = 0;  // the summaries' writes when the rows were current
};

// The key of a row within its plan group and day, as the bytes it holds.
std::string ZeilenSchluessel(const BsmSatz& m) {
  std::string k;
  k.append(m.Eso.view());
  k.push_back('\0');
  k.append(m.Esa.view());
  k.push_back('\0');
  k.append(std::to_string(m.Szv));
  k.push_back('\0');
  k.append(std::to_string(m.Asw));
  return k;
}
TagModell g_Modell;

// The summaries' write counter: rows that missed a write of them are read
// again.
const uint32_t* const g_BsmStand = Tabelle_Zaehler("Kvs725Bsm");

void Modell_Vergessen() {
  const bool an = g_Modell.an;
  g_Modell = TagModell{};
  g_Modell.an = an;
}

// Forgets the day when a summary row was written since it was current.
void Modell_Pruefen() {
  if (g_Modell.versucht && g_Modell.stand != *g_BsmStand) Modell_Vergessen();
}

struct TagLesen {
  TagZeile z;
  bool neu;
};

// Whether the rows of plan group |plg|, day |tag| and the scope are here,
// read now if they are not.
bool Modell_Bereit(const char* plg, const char* eso, const char* esa, const char* tag) {
  if (!g_Modell.an || !RunCache_Aktiv()) return false;
  Modell_Pruefen();
  TagModell& t = g_Modell;
  if (t.versucht && t.plg == plg && t.eso == eso && t.esa == esa && t.tag == tag) return t.geladen;
  Modell_Vergessen();
  t.versucht = true;
  t.stand = *g_BsmStand;
  t.plg.assign(plg);
  t.eso.assign(eso);
  t.esa.assign(esa);
  t.tag.assign(tag);
  Cursor c;
  bool neu = true;
  const Params params = {P(plg), P(tag), P(eso), P(esa)};
  int32_t rc = Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
    neu = n;
    return Cursor_Open(c, Bsm_Lesung(BsmLesung::Tag, n), params);
  });
  if (rc != kRcOk && rc != kRcInfo) {
    Cursor_Close(c);
    return false;
  }
  TagLesen r{{}, neu};
  while (t.zeilen.size() < kTagZeilenMax &&
         (rc = Cursor_Read(c, &r, [](Row& row, TagLesen& x) {
            Bsm_Binden(row, x.z.m, x.neu);
            row.i32(x.z.ort);
            row.i32(x.z.stelle);
            row.i32(x.z.im_ort);
            row.i32(x.z.in_stelle);
          })) == kRcOk) {
    t.position.emplace(ZeilenSchluessel(r.z.m), static_cast<uint32_t>(t.zeilen.size()));
    t.zeilen.push_back(r.z);
    r.z = TagZeile{};
  }
  Cursor_Close(c);
  if (rc != kRcNoRow) {
    t.zeilen.clear();
    t.position.clear();
    return false;
  }
  t.neu = neu;
  t.geladen = true;
  return true;
}

bool GleicheZeile(const BsmSatz& a, const BsmSatz& b) {
  return a.Plg == b.Plg && a.Eso == b.Eso && a.Esa == b.Esa && a.Bdt == b.Bdt && a.Szv == b.Szv &&
         a.Asw == b.Asw;
}

// The position of the row with |m|'s key, or -1.
int32_t Modell_Finden(const BsmSatz& m) {
  Modell_Pruefen();
  if (!g_Modell.geladen || !(m.Plg == g_Modell.plg) || !(m.Bdt == g_Modell.tag)) return -1;
  const auto it = g_Modell.position.find(ZeilenSchluessel(m));
  if (it == g_Modell.position.end() || !GleicheZeile(g_Modell.zeilen[it->second].m, m)) return -1;
  return static_cast<int32_t>(it->second);
}

// Under-occupied rows (factor below 0) of the scope (0 plan group, 1
// location, 2 position), most under-occupied first, from the row at
// position |ab| with factor |ab_fkt| on when |ab| >= 0.
void Tag_Unter(TagCursor& c, int stufe, int32_t ab, int32_t ab_fkt) {
  c = TagCursor{};
  c.an = true;
  const std::vector<TagZeile>& z = g_Modell.zeilen;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const TagZeile& r = z[i];
    if (r.m.Fkt >= 0) continue;
    if ((stufe == 1 && r.im_ort != 1) || (stufe == 2 && r.in_stelle != 1)) continue;
    if (ab >= 0 && (r.m.Fkt < ab_fkt || (r.m.Fkt == ab_fkt && static_cast<int32_t>(i) < ab))) continue;
    c.zeilen.push_back(static_cast<uint32_t>(i));
  }
  std::stable_sort(c.zeilen.begin(), c.zeilen.end(),
                   [&z](uint32_t a, uint32_t b) { return z[a].m.Fkt < z[b].m.Fkt; });
}

// Over-occupied rows (factor above 0) of U's kind, most over-occupied
// first: of U's position ('A'), location ('O') or plan group ('P').
void Tag_Ueber(TagCursor& c, char stufe, const TagZeile& u) {
  c = TagCursor{};
  c.an = true;
  const std::vector<TagZeile>& z = g_Modell.zeilen;
  for (std::size_t i = 0; i < z.size(); ++i) {
    const TagZeile& r = z[i];
    if (r.m.Fkt <= 0 || r.m.Asw != u.m.Asw) continue;
    if (stufe != 'P' && r.ort != u.ort) continue;
    if (stufe == 'A' && r.stelle != u.stelle) continue;
    c.zeilen.push_back(static_cast<uint32_t>(i));
  }
  std::stable_sort(c.zeilen.begin(), c.zeilen.end(),
                   [&z](uint32_t a, uint32_t b) { return z[a].m.Fkt > z[b].m.Fkt; });
}

// An over-occupied cursor: answered from the day, or read from the server.
struct UeberCursor {
  BsmLesung lesung;
  char stufe;  // 'A' position, 'O' location, 'P' plan group
  BsmCursor server{};
  TagCursor tag{};
};
UeberCursor g_EsaUebC{BsmLesung::EsaUebC, 'A'};
UeberCursor g_EsoUebC{BsmLesung::EsoUebC, 'O'};
UeberCursor g_PlgUebC{BsmLesung::PlgUebC, 'P'};

int32_t Ueber_Oeffnen(UeberCursor& c, const BsmSatz* u) {
  c.tag = TagCursor{};
  const int32_t i = Modell_Finden(*u);
  if (i >= 0) {
    Tag_Ueber(c.tag, c.stufe, g_Modell.zeilen[i]);
    return kRcOk;
  }
  return BsmCursor_Open(c.server, c.lesung,
                        {P(u->Plg), P(u->Eso), P(u->Esa), P(u->Bdt), P(u->Asw), P(kBsmFaktorZiel)});
}

int32_t Ueber_Lesen(UeberCursor& c, BsmSatz* rec) {
  if (c.tag.an) return BsmTag_Lesen(c.tag, rec);
  return BsmCursor_Read(c.server, rec);
}

int32_t Ueber_Schliessen(UeberCursor& c) {
  c.tag = TagCursor{};
  return BsmCursor_Close(c.server);
}

}  // namespace

bool BsmTag_Unter(TagCursor& c, int stufe, const char* plg, const char* eso, const char* esa,
                  const char* tag, const BsmSatz* ab) {
  c = TagCursor{};
  if (!Modell_Bereit(plg, eso, esa, tag)) return false;
  const int32_t i = ab ? Modell_Finden(*ab) : -1;
  if (ab != nullptr && i < 0) return false;
  Tag_Unter(c, stufe, i, ab ? ab->Fkt : 0);
  return true;
}

int32_t BsmTag_Lesen(TagCursor& c, BsmSatz* rec) {
  if (c.naechste >= c.zeilen.size()) return kRcNoRow;
  BsmSatz m = g_Modell.zeilen[c.zeilen[c.naechste++]].m;
  if (!g_Modell.neu) {
    m.Ova = rec->Ova;
    m.Ove = rec->Ove;
  }
  *rec = m;
  return kRcOk;
}

uint32_t BsmTag_VorUpdate() {
  Modell_Pruefen();
  return *g_BsmStand;
}

void BsmTag_NachUpdate(const BsmSatz& rec, uint32_t vorher, int32_t rc, bool neu) {
  // The day takes the row in as written when this update was the one write
  // since it was current; else it is read again.  BsmDat there keeps the
  // time read: nothing asks for it.
  if (!g_Modell.geladen || *g_BsmStand != vorher + 1) return;
  g_Modell.stand = *g_BsmStand;
  const int32_t i = Modell_Finden(rec);
  if (i >= 0 && rc == kRcOk && neu && g_Modell.neu) {
    const Text<14> dat = g_Modell.zeilen[i].m.Dat;
    g_Modell.zeilen[i].m = rec;
    g_Modell.zeilen[i].m.Dat = dat;
  } else if (i >= 0 || (rec.Plg == g_Modell.plg && rec.Bdt == g_Modell.tag)) {
    Modell_Vergessen();
  }
}

void Bsm_TagImSpeicher(bool an) {
  g_Modell = TagModell{};
  g_Modell.an = an;
}

int32_t Bsm_EsaUebC_Open(const BsmSatz* unter) { return Ueber_Oeffnen(g_EsaUebC, unter); }
int32_t Bsm_EsaUebC_Read(BsmSatz* rec) { return Ueber_Lesen(g_EsaUebC, rec); }
int32_t Bsm_EsaUebC_Close() { return Ueber_Schliessen(g_EsaUebC); }

int32_t Bsm_EsoUebC_Open(const BsmSatz* unter) { return Ueber_Oeffnen(g_EsoUebC, unter); }
int32_t Bsm_EsoUebC_Read(BsmSatz* rec) { return Ueber_Lesen(g_EsoUebC, rec); }
int32_t Bsm_EsoUebC_Close() { return Ueber_Schliessen(g_EsoUebC); }

int32_t Bsm_PlgUebC_Open(const BsmSatz* unter) { return Ueber_Oeffnen(g_PlgUebC, unter); }
int32_t Bsm_PlgUebC_Read(BsmSatz* rec) { return Ueber_Lesen(g_PlgUebC, rec); }
int32_t Bsm_PlgUebC_Close() { return Ueber_Schliessen(g_PlgUebC); }
