#include "store/summary.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/columns.h"
#include "frame/statement.h"
#include "frame/runcache.h"

NewerColumns g_BsmNeueSpalten;

namespace {

// ---- the 39 columns ---------------------------------------------------------
//
// The last two are the newer columns, which an older schema lacks.  Day,
// location, position and slot start make the row what it is; the key
// update sets every other column, the key columns BsmPlg and BsmAsw to the
// values the condition matches.

struct BsmSpalten {
  using Satz = BsmSatz;
  template <class R, class F>
  static void Jede(R& m, F&& f) {
    f(Spalte{"BsmBdt", Spalte::kDatum, true}, m.Bdt);
    f(Spalte{"BsmEso", Spalte::kWert, true}, m.Eso);
    f(Spalte{"BsmEsa", Spalte::kWert, true}, m.Esa);
    f(Spalte{"BsmBsz"}, m.Bsz);
    f(Spalte{"BsmSzv", Spalte::kWert, true}, m.Szv);
    f(Spalte{"BsmSzb"}, m.Szb);
    f(Spalte{"BsmJhr"}, m.Jhr);
    f(Spalte{"BsmMon"}, m.Mon);
    f(Spalte{"BsmWoc"}, m.Woc);
    f(Spalte{"BsmJwc"}, m.Jwc);
    f(Spalte{"BsmTag"}, m.Tag);
    f(Spalte{"BsmTtp"}, m.Ttp);
    f(Spalte{"BsmSol"}, m.Sol);
    f(Spalte{"BsmMin"}, m.Min);
    f(Spalte{"BsmMax"}, m.Max);
    f(Spalte{"BsmIst"}, m.Ist);
    f(Spalte{"BsmPlg"}, m.Plg);
    f(Spalte{"BsmHtg"}, m.Htg);
    f(Spalte{"BsmHtv"}, m.Htv);
    f(Spalte{"BsmHtn"}, m.Htn);
    f(Spalte{"BsmKng"}, m.Kng);
    f(Spalte{"BsmFkt"}, m.Fkt);
    f(Spalte{"BsmAsw"}, m.Asw);
    f(Spalte{"BsmSta"}, m.Sta);
    f(Spalte{"BsmDat", Spalte::kZeitpunkt}, m.Dat);
    f(Spalte{"BsmErf"}, m.Erf);
    f(Spalte{"BsmId1"}, m.Id1);
    f(Spalte{"BsmId2"}, m.Id2);
    f(Spalte{"BsmId3"}, m.Id3);
    f(Spalte{"BsmId4"}, m.Id4);
    f(Spalte{"BsmId5"}, m.Id5);
    f(Spalte{"BsmId6"}, m.Id6);
    f(Spalte{"BsmId7"}, m.Id7);
    f(Spalte{"BsmId8"}, m.Id8);
    f(Spalte{"BsmKor"}, m.Kor);
    f(Spalte{"BsmKos"}, m.Kos);
    f(Spalte{"BsmKo2"}, m.Ko2);
    f(Spalte{"BsmOva", Spalte::kWert, false, true}, m.Ova);
    f(Spalte{"BsmOve", Spalte::kWert, false, true}, m.Ove);
  }
};

const std::vector<Spalte>& kBsm = Spalten<BsmSpalten>();

// The select list of every full-row read, with (true) or without the newer
// columns.
std::string SelectListe(bool neu) { return Spalten_Select(kBsm, neu); }

std::string Select(bool neu) { return "SELECT " + SelectListe(neu) + " FROM {S}.Kvs725Bsm"; }

// The row's key, in the row's own parameters.
const std::string kKeyWhere =
    Spalten_Where(kBsm, {"BsmPlg", "BsmEso", "BsmEsa", "BsmBdt", "BsmSzv", "BsmAsw"});

// Binds the columns of SelectListe(neu).
void BindBsm(Row& r, BsmSatz& m, bool neu) { Spalten_Lesen<BsmSpalten>(r, m, neu); }

using BindNeu = SpaltenBinder<BsmSpalten>;
using BindAlt = SpaltenBinderAelter<BsmSpalten>;

// Calls |run| with the row's values as its parameters (the newer columns'
// too, which the older texts leave unused).
template <class Run>
int32_t MitZeile(const BsmSatz& m, Run run) {
  return run(SpaltenWerte::Von<BsmSpalten>(m).params());
}

// ---- statements -------------------------------------------------------------
//
// Statements with all columns come in pairs: [0] the older list, [1] the
// newer one.

struct Paar {
  Statement alt, neu;
  const Statement& fuer(bool n) const { return n ? neu : alt; }
};

const Paar kInsert{{"Bsm_Insert", Spalten_Insert("Kvs725Bsm", kBsm, false)},
                   {"Bsm_Insert", Spalten_Insert("Kvs725Bsm", kBsm, true)}};

const Paar kPKeyRead{{"Bsm_PKeyRead", Select(false) + kKeyWhere},
                     {"Bsm_PKeyRead", Select(true) + kKeyWhere}};

const Paar kPKeyUpd{{"Bsm_PKeyUpd", "UPDATE {S}.Kvs725Bsm SET " + Spalten_Set(kBsm, false) + kKeyWhere},
                    {"Bsm_PKeyUpd", "UPDATE {S}.Kvs725Bsm SET " + Spalten_Set(kBsm, true) + kKeyWhere}};

const Statement kPlgDel("Bsm_PlgDel",
    "DELETE FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt >= {d1} AND BsmBdt <= {d2}");
const Statement kEsoDel("Bsm_EsoDel",
    "DELETE FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmEso = {1}"
    " AND BsmBdt >= {d2} AND BsmBdt <= {d3}");
const Statement kEsaDel("Bsm_EsaDel",
    "DELETE FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2}"
    " AND BsmBdt >= {d3} AND BsmBdt <= {d4}");

// {0}..{2} plan group, location, position, {3}/{4} first and last day,
// {5} slot start, {6} assignment kind, {7} day type.
const Statement kSumVonBis("Bsm_SumVonBis_Read",
    "SELECT COUNT(BsmSol), SUM(COALESCE(BsmSol, 0)), SUM(COALESCE(BsmIst, 0)),"
    " SUM(COALESCE(BsmHtg, 0)), SUM(COALESCE(BsmHtv, 0)), SUM(COALESCE(BsmHtn, 0))"
    " FROM {S}.Kvs725Bsm"
    " WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2} AND BsmBdt >= {d3} AND BsmBdt <= {d4}"
    " AND BsmSzv = {5} AND BsmAsw = {6} AND BsmTtp = {7}");

// Whether a plan group has summary rows up to a day at all.
const Statement kPlgBisCount("Bsm_PlgBis_Count",
    "SELECT count(*) FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt <= {d1}");

// The cursors.  Each has statements of its own: an open cursor holds its
// statement's handle, and cursors of different kinds are open together.
// Rows of equal factor follow the key, so that every server gives the same
// order.
constexpr const char* kPeriodeOrder = " ORDER BY BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmAsw";
constexpr const char* kUnterOrder =
    " ORDER BY BsmFkt, BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
constexpr const char* kUeberOrder =
    " ORDER BY BsmFkt DESC, BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";

Paar CursorPaar(const char* name, const std::string& rest) {
  return Paar{{name, Select(false) + rest}, {name, Select(true) + rest}};
}

const Paar kPlgVonBis = CursorPaar("Bsm_PlgVonBis",
    std::string(" WHERE BsmPlg = {0} AND BsmBdt >= {d1} AND BsmBdt <= {d2}") + kPeriodeOrder);
const Paar kEsoVonBis = CursorPaar("Bsm_EsoVonBis",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmBdt >= {d2} AND BsmBdt <= {d3}") +
        kPeriodeOrder);
const Paar kEsaVonBis = CursorPaar("Bsm_EsaVonBis",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2}"
                " AND BsmBdt >= {d3} AND BsmBdt <= {d4}") +
        kPeriodeOrder);

// The last parameter is the factor 0 that the rows lie below or above.
const Paar kPlgUntC = CursorPaar("Bsm_PlgUntC",
    std::string(" WHERE BsmPlg = {0} AND BsmBdt = {d1} AND BsmFkt < {2}") + kUnterOrder);
const Paar kEsoUntC = CursorPaar("Bsm_EsoUntC",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmBdt = {d2} AND BsmFkt < {3}") +
        kUnterOrder);
const Paar kEsaUntC = CursorPaar("Bsm_EsaUntC",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2} AND BsmBdt = {d3}"
                " AND BsmFkt < {4}") +
        kUnterOrder);

// While the caches are in use the under-occupied rows are read a few at a
// time: the first ones, and those from a given row on (that row included),
// in the same order.  The row's factor and the key columns that the
// selection leaves open follow the parameters of the plain cursor.
constexpr int32_t kStueck = 4;
// A piece from a row on gives that row again: it must hold another as well.
static_assert(kStueck >= 2);
std::string Ab(int fkt, std::initializer_list<const char*> spalten) {
  // From the innermost column out: (A > a OR (A = a AND (...))).
  const std::vector<const char*> s(spalten);
  const int erster = fkt + 1;
  std::string rest;
  for (int i = static_cast<int>(s.size()) - 1; i >= 0; --i) {
    const std::string k = "{" + std::to_string(erster + i) + "}";
    if (rest.empty()) {
      rest = std::string(s[i]) + " >= " + k;
    } else {
      rest = std::string(s[i]) + " > " + k + " OR (" + s[i] + " = " + k + " AND (" + rest + "))";
    }
  }
  const std::string f = "{" + std::to_string(fkt) + "}";
  return " AND BsmFkt >= " + f + " AND (BsmFkt > " + f + " OR (BsmFkt = " + f + " AND (" + rest +
         ")))";
}
Paar StueckPaar(const char* name, const std::string& rest) {
  const std::string n = std::to_string(kStueck);
  auto text = [&](bool neu) {
    return "SELECT {TOP" + n + "} " + SelectListe(neu) + " FROM {S}.Kvs725Bsm" + rest + " {LIMIT" +
           n + "}";
  };
  return Paar{{name, text(false)}, {name, text(true)}};
}
const std::string kPlgUnter = " WHERE BsmPlg = {0} AND BsmBdt = {d1} AND BsmFkt < {2}";
const std::string kEsoUnter =
    " WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmBdt = {d2} AND BsmFkt < {3}";
const std::string kEsaUnter =
    " WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2} AND BsmBdt = {d3} AND BsmFkt < {4}";
const Paar kPlgUntCErst = StueckPaar("Bsm_PlgUntC", kPlgUnter + kUnterOrder);
const Paar kEsoUntCErst = StueckPaar("Bsm_EsoUntC", kEsoUnter + kUnterOrder);
const Paar kEsaUntCErst = StueckPaar("Bsm_EsaUntC", kEsaUnter + kUnterOrder);
const Paar kPlgUntCAb = StueckPaar("Bsm_PlgUntC",
    kPlgUnter + Ab(3, {"BsmEso", "BsmEsa", "BsmSzv", "BsmAsw"}) + kUnterOrder);
const Paar kEsoUntCAb = StueckPaar("Bsm_EsoUntC",
    kEsoUnter + Ab(4, {"BsmEsa", "BsmSzv", "BsmAsw"}) + kUnterOrder);
const Paar kEsaUntCAb = StueckPaar("Bsm_EsaUntC",
    kEsaUnter + Ab(5, {"BsmSzv", "BsmAsw"}) + kUnterOrder);

// {0} plan group, {1} location, {2} position, {3} day, {4} assignment kind.
const Paar kEsaUebC = CursorPaar("Bsm_EsaUebC",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2} AND BsmBdt = {d3}"
                " AND BsmAsw = {4} AND BsmFkt > {5}") +
        kUeberOrder);
const Paar kEsoUebC = CursorPaar("Bsm_EsoUebC",
    std::string(" WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmAsw = {4} AND BsmBdt = {d3}"
                " AND BsmFkt > {5}") +
        kUeberOrder);
const Paar kPlgUebC = CursorPaar("Bsm_PlgUebC",
    std::string(" WHERE BsmPlg = {0} AND BsmAsw = {4} AND BsmBdt = {d3} AND BsmFkt > {5}") +
        kUeberOrder);

// ---- the day in memory -------------------------------------------------------
//
// While the optimisation scans a day with the caches in use, the summary
// rows of the plan group and day are read once, and the under- and
// over-occupied cursors of the day are answered from them; Bsm_PKeyUpd
// keeps them as written.  No text is compared here: rows of equal factor
// follow their position in the read (the server's key order), and which
// rows share a location or a position, or lie in the scope, the server
// says (DENSE_RANK over the key columns, CASE over the scope's keys).

// {0} plan group, {1} day, {2} location and {3} position of the scope.
Paar TagPaar() {
  auto text = [](bool neu) {
    return "SELECT " + SelectListe(neu) +
           ", DENSE_RANK() OVER (ORDER BY BsmEso), DENSE_RANK() OVER (ORDER BY BsmEso, BsmEsa),"
           " CASE WHEN BsmEso = {2} THEN 1 ELSE 0 END,"
           " CASE WHEN BsmEso = {2} AND BsmEsa = {3} THEN 1 ELSE 0 END"
           " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}"
           " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
  };
  return Paar{{"Bsm_Tag", text(false)}, {"Bsm_Tag", text(true)}};
}
const Paar kTag = TagPaar();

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
  const Param params[] = {P(plg), P(tag), P(eso), P(esa)};
  int32_t rc = Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
    neu = n;
    return Cursor_Open(c, kTag.fuer(n), params);
  });
  if (rc != kRcOk && rc != kRcInfo) {
    Cursor_Close(c);
    return false;
  }
  TagLesen r{{}, neu};
  while (t.zeilen.size() < kTagZeilenMax &&
         (rc = Cursor_Read(c, &r, [](Row& row, TagLesen& x) {
            BindBsm(row, x.z.m, x.neu);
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

// A cursor answered from the day: the positions of its rows, in order.
struct TagCursor {
  bool an = false;
  std::vector<uint32_t> zeilen;
  std::size_t naechste = 0;
};

// One cursor kind: its slot and its pair of statements (and the pairs that
// read it a piece at a time), or the rows of the day in memory.
struct BsmCursor {
  const Paar& st;
  Cursor slot;
  const Paar* erst = nullptr;
  const Paar* ab = nullptr;
  TagCursor tag{};
};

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

// The next row of the day: the row as it is now, read as the cursor's
// column list would leave the caller's record.
int32_t Tag_Lesen(TagCursor& c, BsmSatz* rec) {
  if (c.naechste >= c.zeilen.size()) return kRcNoRow;
  BsmSatz m = g_Modell.zeilen[c.zeilen[c.naechste++]].m;
  if (!g_Modell.neu) {
    m.Ova = rec->Ova;
    m.Ove = rec->Ove;
  }
  *rec = m;
  return kRcOk;
}

BsmCursor g_PlgVonBis{kPlgVonBis, {}};
BsmCursor g_EsoVonBis{kEsoVonBis, {}};
BsmCursor g_EsaVonBis{kEsaVonBis, {}};
BsmCursor g_PlgUntC{kPlgUntC, {}, &kPlgUntCErst, &kPlgUntCAb};
BsmCursor g_EsoUntC{kEsoUntC, {}, &kEsoUntCErst, &kEsoUntCAb};
BsmCursor g_EsaUntC{kEsaUntC, {}, &kEsaUntCErst, &kEsaUntCAb};
BsmCursor g_EsaUebC{kEsaUebC, {}};
BsmCursor g_EsoUebC{kEsoUebC, {}};
BsmCursor g_PlgUebC{kPlgUebC, {}};

int32_t Oeffnen(BsmCursor& c, Params params) {
  return Stmt_NewerFallback(g_BsmNeueSpalten,
                            [&](bool neu) { return Cursor_Open(c.slot, c.st.fuer(neu), params); });
}

int32_t OeffnenMit(BsmCursor& c, const Paar& paar, Params params) {
  return Stmt_NewerFallback(g_BsmNeueSpalten,
                            [&](bool neu) { return Cursor_Open(c.slot, paar.fuer(neu), params); });
}

// Binds the list the cursor was opened with, whatever the flag says now.
int32_t Lesen(BsmCursor& c, BsmSatz* rec) {
  if (c.tag.an) return Tag_Lesen(c.tag, rec);
  const Statement* st = c.slot.st;
  if (st == &c.st.neu || (c.erst && st == &c.erst->neu) || (c.ab && st == &c.ab->neu)) {
    return Cursor_Read(c.slot, rec, BindNeu{});
  }
  return Cursor_Read(c.slot, rec, BindAlt{});
}

int32_t Schliessen(BsmCursor& c) {
  c.tag = TagCursor{};
  return Cursor_Close(c.slot);
}

// An under-occupied cursor read a piece at a time (while the caches are in
// use): its selection, the rows of the current piece read so far, and the
// row delivered last, from which the next piece starts.
struct Stueckweise {
  Stueckweise(BsmCursor& cursor, int ebene) : c(cursor), stufe(ebene) {}
  BsmCursor& c;
  int stufe;  // 0 plan group, 1 location, 2 position
  bool an = false;
  Text<5> plg, eso, esa;
  Text<8> tag;
  int32_t im_stueck = 0;
  bool ueberspringen = false;  // the piece begins with the row delivered last
  BsmSatz letzte{};
};
Stueckweise g_PlgUnter{g_PlgUntC, 0};
Stueckweise g_EsoUnter{g_EsoUntC, 1};
Stueckweise g_EsaUnter{g_EsaUntC, 2};

constexpr int32_t kFaktorUnter = 0;  // the rows lie below the factor of a slot at its target

// Opens the first piece, or the piece from the row |ab| on.
int32_t Stueck_Oeffnen(Stueckweise& u, const BsmSatz* ab) {
  u.im_stueck = 0;
  const Text<5>& plg = u.plg;
  const Text<5>& eso = u.eso;
  const Text<5>& esa = u.esa;
  const Text<8>& tag = u.tag;
  const int32_t z = kFaktorUnter;
  if (ab == nullptr) {
    switch (u.stufe) {
      case 0: return OeffnenMit(u.c, *u.c.erst, {P(plg), P(tag), P(z)});
      case 1: return OeffnenMit(u.c, *u.c.erst, {P(plg), P(eso), P(tag), P(z)});
      default: return OeffnenMit(u.c, *u.c.erst, {P(plg), P(eso), P(esa), P(tag), P(z)});
    }
  }
  switch (u.stufe) {
    case 0:
      return OeffnenMit(u.c, *u.c.ab, {P(plg), P(tag), P(z), P(ab->Fkt), P(ab->Eso), P(ab->Esa),
                                       P(ab->Szv), P(ab->Asw)});
    case 1:
      return OeffnenMit(u.c, *u.c.ab, {P(plg), P(eso), P(tag), P(z), P(ab->Fkt), P(ab->Esa),
                                       P(ab->Szv), P(ab->Asw)});
    default:
      return OeffnenMit(u.c, *u.c.ab, {P(plg), P(eso), P(esa), P(tag), P(z), P(ab->Fkt),
                                       P(ab->Szv), P(ab->Asw)});
  }
}

int32_t Stueckweise_Oeffnen(Stueckweise& u, const char* plg, const char* eso, const char* esa,
                            const char* tag, const BsmSatz* ab) {
  u.c.tag = TagCursor{};
  if (Modell_Bereit(plg, eso ? eso : "", esa ? esa : "", tag)) {
    const int32_t i = ab ? Modell_Finden(*ab) : -1;
    if (ab == nullptr || i >= 0) {
      u.an = true;
      Tag_Unter(u.c.tag, u.stufe, i, ab ? ab->Fkt : 0);
      return kRcOk;
    }
  }
  u.an = true;
  u.plg.assign(plg);
  u.eso.assign(eso ? eso : "");
  u.esa.assign(esa ? esa : "");
  u.tag.assign(tag);
  u.ueberspringen = false;
  return Stueck_Oeffnen(u, ab);
}

bool GleicherSchluessel(const BsmSatz& a, const BsmSatz& b) {
  return a.Plg == b.Plg && a.Eso == b.Eso && a.Esa == b.Esa && a.Bdt == b.Bdt && a.Szv == b.Szv &&
         a.Asw == b.Asw && a.Fkt == b.Fkt;
}

// The next row; after a full piece the next one, from the last row on.
// Between two reads the scan writes no summary row, so the pieces give
// the rows of the one cursor they stand for.
int32_t Stueckweise_Lesen(Stueckweise& u, BsmSatz* rec) {
  if (!u.an || u.c.tag.an) return Lesen(u.c, rec);
  for (;;) {
    BsmSatz zeile = *rec;
    int32_t rc = Lesen(u.c, &zeile);
    if (rc == kRcOk) {
      ++u.im_stueck;
      const bool doppelt = u.ueberspringen && GleicherSchluessel(zeile, u.letzte);
      u.ueberspringen = false;
      if (doppelt) continue;
      u.letzte = zeile;
      *rec = zeile;
      return kRcOk;
    }
    if (rc != kRcNoRow || u.im_stueck < kStueck) return rc;
    const BsmSatz ab = u.letzte;
    rc = Stueck_Oeffnen(u, &ab);
    if (rc != kRcOk && rc != kRcInfo) return rc;
    u.ueberspringen = true;
  }
}

int32_t Stueckweise_Schliessen(Stueckweise& u) {
  u.an = false;
  return Schliessen(u.c);
}

constexpr int32_t kFaktorZiel = 0;  // the factor of a slot at its target

int32_t UebC_Oeffnen(BsmCursor& c, char stufe, const BsmSatz* u) {
  c.tag = TagCursor{};
  const int32_t i = Modell_Finden(*u);
  if (i >= 0) {
    Tag_Ueber(c.tag, stufe, g_Modell.zeilen[i]);
    return kRcOk;
  }
  return Oeffnen(c, {P(u->Plg), P(u->Eso), P(u->Esa), P(u->Bdt), P(u->Asw), P(kFaktorZiel)});
}

}  // namespace

int32_t Bsm_Insert(const BsmSatz* rec) {
  return MitZeile(*rec, [](Params p) {
    return Stmt_NewerFallback(g_BsmNeueSpalten,
                              [&](bool neu) { return Stmt_Execute(kInsert.fuer(neu), p); });
  });
}

int32_t Bsm_PKeyRead(BsmSatz* rec) {
  const BsmSatz key = *rec;  // the parameters must not follow the row read
  return MitZeile(key, [rec](Params p) {
    return Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool neu) {
      return neu ? Stmt_ReadOne(kPKeyRead.neu, p, rec, BindNeu{})
                 : Stmt_ReadOne(kPKeyRead.alt, p, rec, BindAlt{});
    });
  });
}

int32_t Bsm_PKeyUpd(const BsmSatz* rec) {
  bool neu = true;
  Modell_Pruefen();
  const uint32_t vorher = *g_BsmStand;
  const int32_t rc = MitZeile(*rec, [&neu](Params p) {
    return Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool n) {
      neu = n;
      return Stmt_Execute(kPKeyUpd.fuer(n), p);
    });
  });
  // The day in memory takes the row in as written when this update was the
  // one write since it was current; else it is read again.  BsmDat there
  // keeps the time read: nothing asks for it.
  if (g_Modell.geladen && *g_BsmStand == vorher + 1) {
    g_Modell.stand = *g_BsmStand;
    const int32_t i = Modell_Finden(*rec);
    if (i >= 0 && rc == kRcOk && neu && g_Modell.neu) {
      const Text<14> dat = g_Modell.zeilen[i].m.Dat;
      g_Modell.zeilen[i].m = *rec;
      g_Modell.zeilen[i].m.Dat = dat;
    } else if (i >= 0 || (rec->Plg == g_Modell.plg && rec->Bdt == g_Modell.tag)) {
      Modell_Vergessen();
    }
  }
  return rc;
}

void Bsm_TagImSpeicher(bool an) {
  g_Modell = TagModell{};
  g_Modell.an = an;
}

int32_t Bsm_PlgDel(const char* plg, const char* von, const char* bis) {
  return Stmt_Execute(kPlgDel, {P(plg), P(von), P(bis)});
}

int32_t Bsm_EsoDel(const char* plg, const char* eso, const char* von, const char* bis) {
  return Stmt_Execute(kEsoDel, {P(plg), P(eso), P(von), P(bis)});
}

int32_t Bsm_EsaDel(const char* plg, const char* eso, const char* esa, const char* von,
                   const char* bis) {
  return Stmt_Execute(kEsaDel, {P(plg), P(eso), P(esa), P(von), P(bis)});
}

int32_t Bsm_SumVonBis_Read(BsmSatz* rec, const char* bis, int32_t* count) {
  // Over no rows the sums are NULL and keep the fields; the count is 0.
  struct Summen {
    int32_t n;
    BsmSatz m;
  } s{0, *rec};
  int32_t rc = Stmt_ReadOne(kSumVonBis,
                            {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Bdt), P(bis),
                             P(rec->Szv), P(rec->Asw), P(rec->Ttp)},
                            &s, [](Row& r, Summen& x) {
                              r.i32(x.n);
                              r.i32(x.m.Sol);
                              r.i32(x.m.Ist);
                              r.i32(x.m.Htg);
                              r.i32(x.m.Htv);
                              r.i32(x.m.Htn);
                            });
  if (rc == 0) {
    *count = s.n;
    *rec = s.m;
  }
  return rc;
}

int32_t Bsm_PlgBis_Count(const char* plg, const char* bis, int32_t* count) {
  int32_t n = 0;
  int32_t rc = Stmt_ReadOne(kPlgBisCount, {P(plg), P(bis)}, &n, [](Row& r, int32_t& x) { r.i32(x); });
  if (rc == 0) *count = n;
  return rc;
}

int32_t Bsm_PlgVonBis_Open(const char* plg, const char* von, const char* bis) {
  return Oeffnen(g_PlgVonBis, {P(plg), P(von), P(bis)});
}
int32_t Bsm_PlgVonBis_Read(BsmSatz* rec) { return Lesen(g_PlgVonBis, rec); }
int32_t Bsm_PlgVonBis_Close() { return Schliessen(g_PlgVonBis); }

int32_t Bsm_EsoVonBis_Open(const char* plg, const char* eso, const char* von, const char* bis) {
  return Oeffnen(g_EsoVonBis, {P(plg), P(eso), P(von), P(bis)});
}
int32_t Bsm_EsoVonBis_Read(BsmSatz* rec) { return Lesen(g_EsoVonBis, rec); }
int32_t Bsm_EsoVonBis_Close() { return Schliessen(g_EsoVonBis); }

int32_t Bsm_EsaVonBis_Open(const char* plg, const char* eso, const char* esa, const char* von,
                           const char* bis) {
  return Oeffnen(g_EsaVonBis, {P(plg), P(eso), P(esa), P(von), P(bis)});
}
int32_t Bsm_EsaVonBis_Read(BsmSatz* rec) { return Lesen(g_EsaVonBis, rec); }
int32_t Bsm_EsaVonBis_Close() { return Schliessen(g_EsaVonBis); }

int32_t Bsm_PlgUntC_Open(const char* plg, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_PlgUnter, plg, nullptr, nullptr, day, nullptr);
  return Oeffnen(g_PlgUntC, {P(plg), P(day), P(kFaktorZiel)});
}
int32_t Bsm_PlgUntC_OpenAb(const char* plg, const char* day, const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_PlgUnter, plg, nullptr, nullptr, day, ab);
}
int32_t Bsm_PlgUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_PlgUnter, rec); }
int32_t Bsm_PlgUntC_Close() { return Stueckweise_Schliessen(g_PlgUnter); }

int32_t Bsm_EsoUntC_Open(const char* plg, const char* eso, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_EsoUnter, plg, eso, nullptr, day, nullptr);
  return Oeffnen(g_EsoUntC, {P(plg), P(eso), P(day), P(kFaktorZiel)});
}
int32_t Bsm_EsoUntC_OpenAb(const char* plg, const char* eso, const char* day, const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_EsoUnter, plg, eso, nullptr, day, ab);
}
int32_t Bsm_EsoUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_EsoUnter, rec); }
int32_t Bsm_EsoUntC_Close() { return Stueckweise_Schliessen(g_EsoUnter); }

int32_t Bsm_EsaUntC_Open(const char* plg, const char* eso, const char* esa, const char* day) {
  if (RunCache_Aktiv()) return Stueckweise_Oeffnen(g_EsaUnter, plg, eso, esa, day, nullptr);
  return Oeffnen(g_EsaUntC, {P(plg), P(eso), P(esa), P(day), P(kFaktorZiel)});
}
int32_t Bsm_EsaUntC_OpenAb(const char* plg, const char* eso, const char* esa, const char* day,
                          const BsmSatz* ab) {
  return Stueckweise_Oeffnen(g_EsaUnter, plg, eso, esa, day, ab);
}
int32_t Bsm_EsaUntC_Read(BsmSatz* rec) { return Stueckweise_Lesen(g_EsaUnter, rec); }
int32_t Bsm_EsaUntC_Close() { return Stueckweise_Schliessen(g_EsaUnter); }

int32_t Bsm_EsaUebC_Open(const BsmSatz* unter) { return UebC_Oeffnen(g_EsaUebC, 'A', unter); }
int32_t Bsm_EsaUebC_Read(BsmSatz* rec) { return Lesen(g_EsaUebC, rec); }
int32_t Bsm_EsaUebC_Close() { return Schliessen(g_EsaUebC); }

int32_t Bsm_EsoUebC_Open(const BsmSatz* unter) { return UebC_Oeffnen(g_EsoUebC, 'O', unter); }
int32_t Bsm_EsoUebC_Read(BsmSatz* rec) { return Lesen(g_EsoUebC, rec); }
int32_t Bsm_EsoUebC_Close() { return Schliessen(g_EsoUebC); }

int32_t Bsm_PlgUebC_Open(const BsmSatz* unter) { return UebC_Oeffnen(g_PlgUebC, 'P', unter); }
int32_t Bsm_PlgUebC_Read(BsmSatz* rec) { return Lesen(g_PlgUebC, rec); }
int32_t Bsm_PlgUebC_Close() { return Schliessen(g_PlgUebC); }

std::string Bsm_SelectListe(bool neu) { return Spalten_Select(Spalten<BsmSpalten>(), neu); }
void Bsm_Lesen(Row& r, BsmSatz& m, bool neu) { BindBsm(r, m, neu); }
