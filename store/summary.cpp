#include "store/summary.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "frame/columns.h"
#include "frame/groupkey.h"
#include "frame/pieces.h"
#include "frame/runcache.h"
#include "frame/statement.h"
#include "store/summary_day.h"
#include "store/summary_rows.h"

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
constexpr const char* kUnterOrder =
    " ORDER BY BsmFkt, BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
constexpr const char* kUeberOrder =
    " ORDER BY BsmFkt DESC, BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";

Paar CursorPaar(const char* name, const std::string& rest) {
  return Paar{{name, Select(false) + rest}, {name, Select(true) + rest}};
}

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
const Paar kPlgUntCErst = StueckPaar("Bsm_PlgUntC_Erst", kPlgUnter + kUnterOrder);
const Paar kEsoUntCErst = StueckPaar("Bsm_EsoUntC_Erst", kEsoUnter + kUnterOrder);
const Paar kEsaUntCErst = StueckPaar("Bsm_EsaUntC_Erst", kEsaUnter + kUnterOrder);
const Paar kPlgUntCAb = StueckPaar("Bsm_PlgUntC_Ab",
    kPlgUnter + Ab(3, {"BsmEso", "BsmEsa", "BsmSzv", "BsmAsw"}) + kUnterOrder);
const Paar kEsoUntCAb = StueckPaar("Bsm_EsoUntC_Ab",
    kEsoUnter + Ab(4, {"BsmEsa", "BsmSzv", "BsmAsw"}) + kUnterOrder);
const Paar kEsaUntCAb = StueckPaar("Bsm_EsaUntC_Ab",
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
// says (a read of the day's positions with their rows, DENSE_RANK over the
// location, CASE over the scope's keys).

// {0} plan group, {1} day.  A day of a plan group of many locations holds
// 50,000 rows and more: they come 2,000 at a time in the key's order, the
// pieces after the first after the row read last ({2}..{5} its key).
constexpr int32_t kTagStueck = 2000;
Paar TagPaar(const char* name, bool nach) {
  const std::string n = std::to_string(kTagStueck);
  auto text = [&](bool neu) {
    return "SELECT {TOP" + n + "} " + SelectListe(neu) +
           " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}" +
           (nach ? " AND " + Stueck_Nach({{"BsmEso", "{2}"}, {"BsmEsa", "{3}"}, {"BsmSzv", "{4}"},
                                          {"BsmAsw", "{5}"}})
                 : std::string()) +
           " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw {LIMIT" + n + "}";
  };
  return Paar{{name, text(false)}, {name, text(true)}};
}
// The positions of the day in the key's order, with their rows, the rank of
// their location, and whether they lie in the scope's location ({2}) and
// position ({3}).
Paar TagGruppenPaar() {
  const char* text =
      "SELECT COUNT(*), DENSE_RANK() OVER (ORDER BY BsmEso),"
      " CASE WHEN BsmEso = {2} THEN 1 ELSE 0 END,"
      " CASE WHEN BsmEso = {2} AND BsmEsa = {3} THEN 1 ELSE 0 END"
      " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}"
      " GROUP BY BsmEso, BsmEsa ORDER BY BsmEso, BsmEsa";
  return Paar{{"Bsm_TagGruppen", text}, {"Bsm_TagGruppen", text}};
}
const Paar kTag = TagPaar("Bsm_Tag", false);
const Paar kTagNach = TagPaar("Bsm_Tag_Nach", true);
const Paar kTagGruppen = TagGruppenPaar();

// Opens |c| with the pair's statement of the column list in force.
int32_t Oeffnen(BsmCursor& c, const Paar& paar, Params params) {
  return Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool neu) {
    c.neu = neu;
    return Cursor_Open(c.slot, paar.fuer(neu), params);
  });
}

const Paar& PaarVon(BsmLesung welche) {
  switch (welche) {
    case BsmLesung::Tag: return kTag;
    case BsmLesung::TagNach: return kTagNach;
    case BsmLesung::TagGruppen: return kTagGruppen;
    case BsmLesung::PlgUntC: return kPlgUntC;
    case BsmLesung::EsoUntC: return kEsoUntC;
    case BsmLesung::EsaUntC: return kEsaUntC;
    case BsmLesung::PlgUntCErst: return kPlgUntCErst;
    case BsmLesung::EsoUntCErst: return kEsoUntCErst;
    case BsmLesung::EsaUntCErst: return kEsaUntCErst;
    case BsmLesung::PlgUntCAb: return kPlgUntCAb;
    case BsmLesung::EsoUntCAb: return kEsoUntCAb;
    case BsmLesung::EsaUntCAb: return kEsaUntCAb;
    case BsmLesung::EsaUebC: return kEsaUebC;
    case BsmLesung::EsoUebC: return kEsoUebC;
    case BsmLesung::PlgUebC: return kPlgUebC;
  }
  return kTag;
}

}  // namespace

const Statement& Bsm_Lesung(BsmLesung welche, bool neu) { return PaarVon(welche).fuer(neu); }


int32_t Bsm_Stueckzeilen() { return kStueck; }
int32_t Bsm_Tagstueck() { return kTagStueck; }

int32_t BsmCursor_Open(BsmCursor& c, BsmLesung welche, Params params) {
  return Oeffnen(c, PaarVon(welche), params);
}

int32_t BsmCursor_Read(BsmCursor& c, BsmSatz* rec) {
  if (c.neu) return Cursor_Read(c.slot, rec, BindNeu{});
  return Cursor_Read(c.slot, rec, BindAlt{});
}

int32_t BsmCursor_Close(BsmCursor& c) { return Cursor_Close(c.slot); }

// The insert of one row, the newer columns given up after a 207.
int32_t Einfuegen(Params p) {
  return Stmt_NewerFallback(g_BsmNeueSpalten,
                            [&](bool neu) { return Stmt_Execute(kInsert.fuer(neu), p); });
}

int32_t Bsm_Insert(const BsmSatz* rec) { return MitZeile(*rec, Einfuegen); }

void Bsm_Einreihen(const BsmSatz* rec, StapelFertig fertig) {
  // Both lists take the same parameters: a batch that meets a 207 goes
  // one by one, and the first row gives the newer columns up.
  Stapel_Einreihen(kInsert.fuer(g_BsmNeueSpalten.available()),
                   SpaltenWerte::Von<BsmSpalten>(*rec).params(), Einfuegen, std::move(fertig));
}

namespace {

// The rows of a plan group's day by key, read at once ({0} plan group, {d1}
// day): the key after plan group and day first, then Bsm_PKeyRead's
// columns.  At most kSchluesselTagMax rows are kept.  Slot first: no index
// offers that order, so SQLite takes the day's index rather than the key,
// whose order of location and position costs a scan of the plan group's
// rows.
constexpr int32_t kSchluesselTagMax = 4000;
Paar SchluesselTagPaar() {
  const std::string n = std::to_string(kSchluesselTagMax + 1);
  auto text = [&](bool neu) {
    return "SELECT {TOP" + n + "} DENSE_RANK() OVER (ORDER BY BsmSzv, BsmAsw, BsmEso, BsmEsa),"
           " BsmEso, BsmEsa, BsmSzv, BsmAsw, " + SelectListe(neu) +
           " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt = {d1}"
           " ORDER BY BsmSzv, BsmAsw, BsmEso, BsmEsa {LIMIT" + n + "}";
  };
  return Paar{{"Bsm_PKeyRead_Tag", text(false)}, {"Bsm_PKeyRead_Tag", text(true)}};
}
const Paar kSchluesselTag = SchluesselTagPaar();

// The rows of Bsm_TagSchluessel: each row's result by its key's texts as the
// server spelled them (a request spelled otherwise reads its row), read
// with the newer columns or without.
struct SchluesselTag {
  bool an = false, neu = false;
  Text<5> plg;
  Text<8> tag;
  std::unordered_map<std::string, ResultImagePtr> zeilen;
};
RunCache<SchluesselTag> g_SchluesselTag{"Kvs725Bsm"};

std::string SchluesselText(std::string_view eso, std::string_view esa, int32_t szv,
                           int32_t asw) {
  std::string s(eso);
  s.append(1, '\0').append(esa).append(1, '\0');
  return s.append(std::to_string(szv)).append(1, '\0').append(std::to_string(asw));
}

// The kept row of |rec|'s key, or nullptr.
SchluesselTag* MitSchluesselTag(const BsmSatz& rec) {
  SchluesselTag& t = g_SchluesselTag.Holen();
  return t.an && rec.Plg == t.plg && rec.Bdt == t.tag ? &t : nullptr;
}

}  // namespace

void Bsm_TagSchluessel(const char* plg, const char* day) {
  if (!RunCache_Aktiv()) return;
  g_SchluesselTag.Holen() = SchluesselTag{};
  if (plg == nullptr) return;
  SchluesselTag t;
  t.neu = g_BsmNeueSpalten.available();
  std::string letzter;
  std::size_t zeilen = 0;
  const bool neu = t.neu;
  const int32_t rc = Stmt_ReadGrouped<BsmSatz>(
      kSchluesselTag.fuer(neu), {P(plg), P(day)},
      [neu](Row& r, BsmSatz& m) { BindBsm(r, m, neu); },
      [&](std::string_view key, ResultImagePtr image) {
        std::string_view teil[4];
        int32_t szv = 0, asw = 0;
        if (!Gruppenschluessel_Slot(key, teil, 4, &szv, &asw)) return;
        zeilen += image->rows.size();
        letzter = SchluesselText(teil[0], teil[1], szv, asw);
        t.zeilen[letzter] = std::move(image);
      },
      4);
  // A failed read leaves every row to its single read; of a day cut short
  // the last key may lack rows.
  if (rc != 0) return;
  if (zeilen > static_cast<std::size_t>(kSchluesselTagMax)) t.zeilen.erase(letzter);
  t.an = true;
  t.plg.assign(plg);
  t.tag.assign(day);
  g_SchluesselTag.Holen() = std::move(t);
}

int32_t Bsm_PKeyRead(BsmSatz* rec) {
  const BsmSatz key = *rec;  // the parameters must not follow the row read
  if (SchluesselTag* t = RunCache_Aktiv() ? MitSchluesselTag(key) : nullptr) {
    const auto it = t->zeilen.find(SchluesselText(key.Eso.view(), key.Esa.view(), key.Szv, key.Asw));
    if (it != t->zeilen.end() && t->neu == g_BsmNeueSpalten.available()) {
      // The kept row answers through the single read's own replay.
      ResultCache einer(1);
      const bool neu = t->neu;
      ResultImagePtr image = it->second;
      return MitZeile(key, [&](Params p) {
        einer.Put(kPKeyRead.fuer(neu), p, image);
        return neu ? Stmt_ReadOne(&einer, kPKeyRead.neu, p, rec, BindNeu{})
                   : Stmt_ReadOne(&einer, kPKeyRead.alt, p, rec, BindAlt{});
      });
    }
  }
  return MitZeile(key, [rec](Params p) {
    return Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool neu) {
      return neu ? Stmt_ReadOne(kPKeyRead.neu, p, rec, BindNeu{})
                 : Stmt_ReadOne(kPKeyRead.alt, p, rec, BindAlt{});
    });
  });
}

namespace {

// What the kept rows take in of a key update: the writes before it.
struct UpdateStand {
  uint32_t tag;
  uint64_t schluessel;
};
UpdateStand UpdateVor() { return {BsmTag_VorUpdate(), g_SchluesselTag.TabellenStand()}; }

// After the key update of |rec| with answer |rc| (with the newer columns
// or not): the day in memory takes the row in as written, and the kept
// rows of Bsm_TagSchluessel stay when this update was the one write since
// and hit one of them by its spelling (the one row the server takes for
// that key); that row is read again.
void UpdateNach(const BsmSatz& rec, const UpdateStand& vorher, int32_t rc, bool neu) {
  BsmTag_NachUpdate(rec, vorher.tag, rc, neu);
  SchluesselTag& t = g_SchluesselTag.inhalt;
  if (t.an && rec.Plg == t.plg && rec.Bdt == t.tag &&
      t.zeilen.erase(SchluesselText(rec.Eso.view(), rec.Esa.view(), rec.Szv, rec.Asw)) == 1) {
    g_SchluesselTag.Nachziehen(vorher.schluessel);
  }
}

// The key update of one row, the newer columns given up after a 207.
int32_t Aktualisieren(Params p) {
  return Stmt_NewerFallback(g_BsmNeueSpalten,
                            [&](bool neu) { return Stmt_Execute(kPKeyUpd.fuer(neu), p); });
}

}  // namespace

int32_t Bsm_PKeyUpd(const BsmSatz* rec) {
  const UpdateStand vorher = UpdateVor();
  const int32_t rc = MitZeile(*rec, Aktualisieren);
  // The flag tells the list the update ran with last.
  UpdateNach(*rec, vorher, rc, g_BsmNeueSpalten.available());
  return rc;
}

void Bsm_PKeyUpdEinreihen(const BsmSatz* rec, StapelFertig fertig) {
  const bool neu = g_BsmNeueSpalten.available();
  const Statement& st = kPKeyUpd.fuer(neu);
  const SpaltenWerte werte = SpaltenWerte::Von<BsmSpalten>(*rec);
  if (!Stapel_Nimmt(st, werte.params())) {
    fertig(Bsm_PKeyUpd(rec));
    return;
  }
  const UpdateStand vorher = UpdateVor();
  Stapel_Einreihen(st, werte.params(), Aktualisieren, [fertig = std::move(fertig)](int32_t rc) {
    if (rc != kRcOk) {
      // The kept rows took the update in as done: they are read again, and
      // the key updates go one by one from now on.
      ++*kPKeyUpd.neu.writes;
      Stapel_NichtMehr(kPKeyUpd.alt);
      Stapel_NichtMehr(kPKeyUpd.neu);
    }
    fertig(rc);
  });
  // Its key is a row's that the server gave (the recounts read their rows
  // first): the kept rows take the update in as done, as they would its
  // answer 0.
  UpdateNach(*rec, vorher, kRcOk, neu);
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

std::string Bsm_SelectListe(bool neu) { return Spalten_Select(Spalten<BsmSpalten>(), neu); }
void Bsm_Lesen(Row& r, BsmSatz& m, bool neu) { BindBsm(r, m, neu); }
