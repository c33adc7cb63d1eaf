// The day in memory: while the optimisation scans a day with the caches in
// use, the summary rows of the plan group and day are read once, and the
// under- and over-occupied cursors of the day are answered from them;
// Bsm_PKeyUpd keeps them as written.  No text is compared here: rows of
// equal factor follow their position in the read (the server's key order),
// and which rows share a location or a position, or lie in the scope, the
// server says (DENSE_RANK over the key columns, CASE over the scope's keys).
#include "store/summary_day.h"

#include <deque>
#include <limits>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "frame/packed.h"
#include "frame/pieces.h"
#include "frame/runcache.h"
#include "frame/statement.h"
#include "store/summary_rows.h"

namespace {

// A row of the day: the row itself packed (some 100 bytes in place of
// 536), its factor and kind at hand for the orders.
struct TagZeile {
  uint32_t wo = 0;  // in TagModell::gepackt
  int32_t fkt = 0, asw = 0;
  int32_t ort = 0, stelle = 0;  // equal for rows of one location (position)
  int32_t im_ort = 0, in_stelle = 0;  // 1: in the scope's location (position)
};

// A day of a plan group of 2,000 locations holds some 50,000 rows, each
// some 250 bytes here with its orders; beyond this many the cursors read
// the server.
constexpr std::size_t kTagZeilenMax = 200000;
std::size_t g_ZeilenMax = kTagZeilenMax;

// The orders of the cursors, kept as the factors change, so that a cursor
// costs the rows it gives, not the day's: an entry is a row's factor (the
// under-occupied ones ascending, the over-occupied ones descending) over
// its position, which follows the key.
using Ordnung = std::set<uint64_t>;
uint64_t Eintrag_Unter(int32_t fkt, uint32_t i) {
  const int64_t f = static_cast<int64_t>(fkt) - std::numeric_limits<int32_t>::min();
  return static_cast<uint64_t>(f) << 32 | i;
}
uint64_t Eintrag_Ueber(int32_t fkt, uint32_t i) {
  const int64_t f = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) - fkt;
  return static_cast<uint64_t>(f) << 32 | i;
}
using Gruppe = std::pair<int32_t, int32_t>;  // location or position, assignment kind

struct TagModell {
  bool an = false;        // switched on by the optimisation
  bool versucht = false;  // the day below was read (or failed to be)
  bool geladen = false;   // ... and its rows are here
  bool neu = true;        // the column list it was read with
  Text<5> plg, eso, esa;
  Text<10> tag;
  // In key order; a deque, which grows without moving what it holds.
  std::deque<TagZeile> zeilen;
  Packspeicher<BsmSatz> gepackt;
  std::unordered_map<std::string, uint32_t> position;  // by ZeilenSchluessel
  uint32_t stand = 0;  // the summaries' writes when the rows were current
  Ordnung unter[kUmfaenge];  // under-occupied rows of the plan group, the scope's location, position
  std::map<int32_t, Ordnung> ueber_plg;  // over-occupied rows by assignment kind
  std::map<Gruppe, Ordnung> ueber_ort, ueber_stelle;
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

BsmSatz Satz(const TagZeile& z) { return g_Modell.gepackt.Entpacken(z.wo); }

// Keeps |m| as the row |z|.
void Setzen(TagZeile& z, const BsmSatz& m) {
  z.wo = g_Modell.gepackt.Packen(m);
  z.fkt = m.Fkt;
  z.asw = m.Asw;
}

// The under-occupied rows of a scope.
Ordnung& Unter(Umfang u) { return g_Modell.unter[static_cast<int>(u)]; }
const Ordnung kKeine;

// Puts row |i| into the orders its factor gives (|rein|), or takes it out.
void Einordnen(uint32_t i, bool rein) {
  const TagZeile& r = g_Modell.zeilen[i];
  auto setzen = [&](Ordnung& o, uint64_t e) {
    if (rein) {
      o.insert(e);
    } else {
      o.erase(e);
    }
  };
  if (r.fkt < 0) {
    const uint64_t e = Eintrag_Unter(r.fkt, i);
    setzen(Unter(Umfang::kPlangruppe), e);
    if (r.im_ort == 1) setzen(Unter(Umfang::kOrt), e);
    if (r.in_stelle == 1) setzen(Unter(Umfang::kStelle), e);
  } else if (r.fkt > 0) {
    const uint64_t e = Eintrag_Ueber(r.fkt, i);
    setzen(g_Modell.ueber_plg[r.asw], e);
    setzen(g_Modell.ueber_ort[{r.ort, r.asw}], e);
    setzen(g_Modell.ueber_stelle[{r.stelle, r.asw}], e);
  }
}

// The cursors walking an order of the day: before the day changes they
// take the rows still to come as a list.
std::vector<TagCursor*> g_Gehend;

void Cursor_Gehen(TagCursor& c, const Ordnung& o, uint64_t ab) {
  c = TagCursor{};
  c.an = true;
  c.ordnung = &o;
  c.weiter = o.lower_bound(ab);
  for (TagCursor* g : g_Gehend) {
    if (g == &c) return;
  }
  g_Gehend.push_back(&c);
}

void Cursor_Festhalten() {
  for (TagCursor* c : g_Gehend) {
    if (c->ordnung == nullptr) continue;
    for (auto it = c->weiter; it != c->ordnung->end(); ++it) {
      c->rest.push_back(static_cast<uint32_t>(*it));
    }
    c->ordnung = nullptr;
  }
  g_Gehend.clear();
}

// The summaries' write counter: rows that missed a write of them are read
// again.
const uint32_t* const g_BsmStand = Tabelle_Zaehler("Kvs725Bsm");

void Modell_Vergessen() {
  // A cursor still open on the rows forgotten ends.
  for (TagCursor* c : g_Gehend) *c = TagCursor{};
  g_Gehend.clear();
  const bool an = g_Modell.an;
  g_Modell = TagModell{};
  g_Modell.an = an;
}

// Forgets the day when a summary row was written since it was current.
void Modell_Pruefen() {
  if (g_Modell.versucht && g_Modell.stand != *g_BsmStand) Modell_Vergessen();
}

struct TagLesen {
  BsmSatz m;
  bool neu;
};

// A position of the day: its rows, the rank of its location, and whether
// it lies in the scope's location and position.
struct TagGruppe {
  int32_t zeilen = 0, ort = 0, im_ort = 0, in_stelle = 0;
};

// The day's positions in the key's order and their rows in all; false when
// the read failed or the day holds more rows than memory is to.
bool Gruppen_Lesen(const char* plg, const char* eso, const char* esa, const char* tag,
                   std::vector<TagGruppe>* gruppen, std::size_t* zeilen) {
  Cursor c;
  int32_t rc = Cursor_Open(c, Bsm_Lesung(BsmLesung::TagGruppen, true),
                           {P(plg), P(tag), P(eso), P(esa)});
  *zeilen = 0;
  TagGruppe g;
  while ((rc == kRcOk || rc == kRcInfo) &&
         (rc = Cursor_Read(c, &g, [](Row& r, TagGruppe& x) {
            r.i32(x.zeilen);
            r.i32(x.ort);
            r.i32(x.im_ort);
            r.i32(x.in_stelle);
          })) == kRcOk) {
    gruppen->push_back(g);
    *zeilen += static_cast<std::size_t>(g.zeilen);
  }
  Cursor_Close(c);
  return rc == kRcNoRow && *zeilen <= g_ZeilenMax;
}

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
  std::vector<TagGruppe> gruppen;
  std::size_t zeilen = 0;
  if (!Gruppen_Lesen(plg, eso, esa, tag, &gruppen, &zeilen)) return false;
  Cursor c;
  bool neu = true;
  int32_t rc = Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
    neu = n;
    return Cursor_Open(c, Bsm_Lesung(BsmLesung::Tag, n), {P(plg), P(tag)});
  });
  if (rc != kRcOk && rc != kRcInfo) {
    Cursor_Close(c);
    return false;
  }
  TagLesen r{{}, neu};
  auto lesen = [&] {
    return Cursor_Read(c, &r, [](Row& row, TagLesen& x) { Bsm_Lesen(row, x.m, x.neu); });
  };
  // The day comes a piece at a time, each after the row read last.
  BsmSatz l{};  // the row read last
  auto weiter = [&](int32_t im_stueck) {
    if (im_stueck < Bsm_Tagstueck()) return kRcNoRow;
    return Cursor_Open(c, Bsm_Lesung(BsmLesung::TagNach, neu),
                       {P(plg), P(tag), P(l.Eso), P(l.Esa), P(l.Szv), P(l.Asw)});
  };
  // The rows of a position come one after another, as many as it has.
  std::size_t g = 0;
  int32_t in_gruppe = 0;
  Stueckweise stueck;
  while ((rc = Stueck_Lesen(stueck, lesen, weiter)) == kRcOk) {
    while (g < gruppen.size() && in_gruppe == gruppen[g].zeilen) {
      ++g;
      in_gruppe = 0;
    }
    if (g == gruppen.size()) break;  // more rows than the positions hold
    ++in_gruppe;
    const TagGruppe& p = gruppen[g];
    t.position.emplace(ZeilenSchluessel(r.m), static_cast<uint32_t>(t.zeilen.size()));
    TagZeile z{0, 0, 0, p.ort, static_cast<int32_t>(g + 1), p.im_ort, p.in_stelle};
    Setzen(z, r.m);
    t.zeilen.push_back(z);
    l = r.m;
    r.m = BsmSatz{};
  }
  Cursor_Close(c);
  if (rc != kRcNoRow || t.zeilen.size() != zeilen) {
    t.zeilen.clear();
    t.position.clear();
    return false;
  }
  for (uint32_t i = 0; i < t.zeilen.size(); ++i) Einordnen(i, true);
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
  if (it == g_Modell.position.end() || !GleicheZeile(Satz(g_Modell.zeilen[it->second]), m)) return -1;
  return static_cast<int32_t>(it->second);
}

// Under-occupied rows (factor below 0) of the scope, most under-occupied
// first, from the row at position |ab| with factor |ab_fkt| on when
// |ab| >= 0.
void Tag_Unter(TagCursor& c, Umfang stufe, int32_t ab, int32_t ab_fkt) {
  Cursor_Gehen(c, Unter(stufe),
               ab >= 0 ? Eintrag_Unter(ab_fkt, static_cast<uint32_t>(ab)) : 0);
}

// Over-occupied rows (factor above 0) of U's kind, most over-occupied
// first: of U's position, location or plan group.
void Tag_Ueber(TagCursor& c, Umfang stufe, const TagZeile& u) {
  const Ordnung* o = &kKeine;
  if (stufe == Umfang::kPlangruppe) {
    const auto it = g_Modell.ueber_plg.find(u.asw);
    if (it != g_Modell.ueber_plg.end()) o = &it->second;
  } else {
    const bool ort = stufe == Umfang::kOrt;
    const auto& gruppen = ort ? g_Modell.ueber_ort : g_Modell.ueber_stelle;
    const auto it = gruppen.find({ort ? u.ort : u.stelle, u.asw});
    if (it != gruppen.end()) o = &it->second;
  }
  Cursor_Gehen(c, *o, 0);
}

// An over-occupied cursor: answered from the day, or read from the server.
struct UeberCursor {
  BsmLesung lesung;
  Umfang stufe;
  BsmCursor server{};
  TagCursor tag{};
};
UeberCursor g_EsaUebC{BsmLesung::EsaUebC, Umfang::kStelle};
UeberCursor g_EsoUebC{BsmLesung::EsoUebC, Umfang::kOrt};
UeberCursor g_PlgUebC{BsmLesung::PlgUebC, Umfang::kPlangruppe};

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

bool BsmTag_Unter(TagCursor& c, Umfang stufe, const char* plg, const char* eso, const char* esa,
                  const char* tag, const BsmSatz* ab) {
  c = TagCursor{};
  if (!Modell_Bereit(plg, eso, esa, tag)) return false;
  const int32_t i = ab ? Modell_Finden(*ab) : -1;
  if (ab != nullptr && i < 0) return false;
  Tag_Unter(c, stufe, i, ab ? ab->Fkt : 0);
  return true;
}

int32_t BsmTag_Lesen(TagCursor& c, BsmSatz* rec) {
  uint32_t i = 0;
  if (c.ordnung != nullptr) {
    if (c.weiter == c.ordnung->end()) return kRcNoRow;
    i = static_cast<uint32_t>(*c.weiter++);
  } else {
    if (c.naechste >= c.rest.size()) return kRcNoRow;
    i = c.rest[c.naechste++];
    if (i >= g_Modell.zeilen.size()) return kRcNoRow;  // the day was read again meanwhile
  }
  BsmSatz m = Satz(g_Modell.zeilen[i]);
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
    Cursor_Festhalten();
    const uint32_t k = static_cast<uint32_t>(i);
    Einordnen(k, false);
    BsmSatz m = rec;
    m.Dat = Satz(g_Modell.zeilen[k]).Dat;
    Setzen(g_Modell.zeilen[k], m);
    Einordnen(k, true);
  } else if (i >= 0 || (rec.Plg == g_Modell.plg && rec.Bdt == g_Modell.tag)) {
    Modell_Vergessen();
  }
}

void Bsm_TagImSpeicher(bool an) {
  Modell_Vergessen();
  g_Modell.an = an;
}

void BsmTag_Grenze(std::size_t zeilen) {
  g_ZeilenMax = zeilen == 0 ? kTagZeilenMax : zeilen;
  Modell_Vergessen();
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
