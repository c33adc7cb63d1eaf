#include "store/requirement.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/columns.h"
#include "frame/groupkey.h"
#include "frame/pieces.h"
#include "frame/statement.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

// The 17 slot columns; in memory the maximum comes before the minimum.
struct BssSpalten {
  using Satz = BssSatz;
  template <class R, class F>
  static void Jede(R& b, F&& f) {
    f(Spalte{"BssPlg"}, b.Plg);
    f(Spalte{"BssEso"}, b.Eso);
    f(Spalte{"BssEsa"}, b.Esa);
    f(Spalte{"BssTtp"}, b.Ttp);
    f(Spalte{"BssBsz"}, b.Bsz);
    f(Spalte{"BssVon"}, b.Von);
    f(Spalte{"BssBis"}, b.Bis);
    f(Spalte{"BssTxt"}, b.Txt);
    f(Spalte{"BssSol"}, b.Sol);
    f(Spalte{"BssMin"}, b.Min);
    f(Spalte{"BssMax"}, b.Max);
    f(Spalte{"BssMwt"}, b.Mwt);
    f(Spalte{"BssVtg"}, b.Vtg);
    f(Spalte{"BssAtg"}, b.Atg);
    f(Spalte{"BssKgw"}, b.Kgw);
    f(Spalte{"BssKmw"}, b.Kmw);
    f(Spalte{"BssAsw"}, b.Asw);
  }
};

// The columns as every slot read selects them, and their binder.
const std::string kBssSpalten = Spalten_Select(Spalten<BssSpalten>());
void BindBss(Row& r, BssSatz& b) { Spalten_Lesen<BssSpalten>(r, b); }

const Statement kBssPKeyRead("Bss_PKeyRead",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " AND BssVon = {4} AND BssAsw = {5}");

// The slots of the under-occupied summary rows ({2}: the factor they lie
// below) of a plan group's day ({0}, {d1}) in one read: the slot's key
// after its plan group first, then the columns of Bss_PKeyRead.
const Statement kBssTagUnter("Bss_PKeyRead_Tag",
    "SELECT DENSE_RANK() OVER (ORDER BY BssEso, BssEsa, BssTtp, BssVon, BssAsw),"
    " BssEso, BssEsa, BssTtp, BssVon, BssAsw, " + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND EXISTS (SELECT 1 FROM {S}.Kvs725Bsm WHERE BsmPlg = BssPlg"
    " AND BsmEso = BssEso AND BsmEsa = BssEsa AND BsmTtp = BssTtp AND BsmSzv = BssVon"
    " AND BsmAsw = BssAsw AND BsmBdt = {d1} AND BsmFkt < {2})"
    " ORDER BY BssEso, BssEsa, BssTtp, BssVon, BssAsw");

constexpr const char* kBsaSlotTag =
    "BsaPlg = {0} AND BsaEso = {1} AND BsaEsa = {2} AND BsaTtp = {3}"
    " AND BsaVon = {4} AND BsaAsw = {5} AND BsaDtm = {d6}";
constexpr const char* kBsaOrder = " BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm, BsaSol";
const Statement kBsaReadSoll("Bsa_ReadSoll", std::string("SELECT BsaSol FROM {S}.Kvs724Bsa WHERE ") +
                                                 kBsaSlotTag + " ORDER BY" + kBsaOrder);
// The same for every slot of a unit ({0}..{2}) on day {d6}: the slot's day
// type, start and kind first, then whether it has an override (a slot
// without one comes as one row of NULLs), then the single read's column.
const Statement kBsaTag("Bsa_ReadSoll_Tag",
    "SELECT DENSE_RANK() OVER (ORDER BY BssTtp, BssVon, BssAsw), BssTtp, BssVon, BssAsw,"
    " CASE WHEN BsaPlg IS NULL THEN 0 ELSE 1 END, BsaSol FROM {S}.Kvs720Bss"
    " LEFT JOIN {S}.Kvs724Bsa ON " +
        Platzhalter_Ersetzen(kBsaSlotTag, {{"{3}", "BssTtp"}, {"{4}", "BssVon"}, {"{5}", "BssAsw"}}) +
        " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2}"
        " ORDER BY BssTtp, BssVon, BssAsw," + kBsaOrder);

// The slots of the location itself and of the person's additional locations
// valid on the day.  A person number is never empty, so the empty one of the
// occupancy summaries matches no additional location at all.
const Statement kBssBssTtp("Bss_BssTtp",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEsa = {2} AND BssTtp = {3}"
    " AND (BssEso = {1} OR BssEso IN (SELECT PeoEso FROM {S}.Kvs711Peo"
    " WHERE PeoPnr = {4} AND PeoPnr <> '' AND PeoVon <= {d5}"
    " AND (PeoBis >= {d5} OR PeoBis IS NULL)))"
    " ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

// While the caches are in use: the slots of a location alone, kept per
// unit and day type.  A person without an additional location that could
// be valid on the day gets exactly these from the statement above.
const Statement kBssEsoTtp("Bss_EsoTtp",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

// The statement above as two selections that the key and the index of
// Kvs711Peo serve, instead of one condition with OR that reads the slots of
// every location of the plan group: the location's own slots, and those of
// the other locations among the person's additional locations.  Disjoint,
// so nothing is lost or doubled; the order is the same.
const Statement kBssBssTtpUnion("Bss_BssTtp_Union",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " UNION ALL SELECT " + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEsa = {2} AND BssTtp = {3} AND BssEso <> {1}"
    " AND BssEso IN (SELECT PeoEso FROM {S}.Kvs711Peo"
    " WHERE PeoPnr = {4} AND PeoPnr <> '' AND PeoVon <= {d5}"
    " AND (PeoBis >= {d5} OR PeoBis IS NULL))"
    " ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

// The two slot reads above for every day type at once: the day type
// first, then the single read's columns in its order (a day type without
// slots reads itself).  The single read's parameters, {3} unused.
std::string AlleTagtypen(const std::string& einzeln) {
  const std::string innen = Platzhalter_Ersetzen(einzeln.substr(0, einzeln.rfind(" ORDER BY ")),
                                                 {{" AND BssTtp = {3}", ""}});
  return "SELECT DENSE_RANK() OVER (ORDER BY BssTtp), BssTtp, " + kBssSpalten + " FROM (" + innen +
         ") s ORDER BY BssTtp, BssPlg, BssEso, BssEsa, BssVon, BssAsw";
}
const Statement kBssEsoAlle("Bss_EsoTtp_Alle", AlleTagtypen(kBssEsoTtp.text));
const Statement kBssUnionAlle("Bss_BssTtp_Union_Alle", AlleTagtypen(kBssBssTtpUnion.text));

// The validity of a person's additional locations that may be valid on some
// day of von..bis ({d1}..{d2}): as many rows as those locations.
const Statement kPeoBereich("Bss_PersonBereich",
    "SELECT {DT:PeoVon}, {DT:PeoBis} FROM {S}.Kvs711Peo"
    " WHERE PeoPnr = {0} AND PeoPnr <> '' AND PeoVon <= {d2} AND (PeoBis >= {d1} OR PeoBis IS NULL)"
    " ORDER BY PeoPnr, PeoEso, PeoVon");
Cursor g_PeoBereich;

Cursor g_BssBssTtp;

// The location keys of a plan group's slots with the server's rank of
// each; a plan group of more keys than kOrteMax is not ranked.
constexpr int32_t kOrteMax = 20000;
const Statement kBssOrtRang("Bss_OrtRang",
    "SELECT {TOP" + std::to_string(kOrteMax + 1) + "} DENSE_RANK() OVER (ORDER BY BssPlg, BssEso, BssEsa),"
    " BssPlg, BssEso, BssEsa FROM (SELECT DISTINCT BssPlg, BssEso, BssEsa FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0}) s ORDER BY BssPlg, BssEso, BssEsa {LIMIT" + std::to_string(kOrteMax + 1) + "}");
Cursor g_BssOrtRang;

// The ranks by the bytes of plan group, location and position joined by a
// zero byte, for the plan group spelled |plg| (gelesen: read, perhaps empty).
struct OrtRaenge {
  Text<5> plg;
  bool gelesen = false;
  std::unordered_map<std::string, int32_t> rang;
};
RunCache<OrtRaenge> g_OrtRaenge{"Kvs720Bss"};

std::string OrtSchluessel(std::string_view plg, std::string_view eso, std::string_view esa) {
  std::string k(plg);
  k.push_back('\0');
  k.append(eso);
  k.push_back('\0');
  k.append(esa);
  return k;
}

// The slots of a location and a slot by its key; the mean value written
// by Bss_Mwt_Upd voids them, as every write of the slots does.
RunCache<ResultCache> g_BssEsoTtp;
RunCache<ResultCache> g_BssPKey;
RunCache<ResultCache> g_BssTag;  // the slots of the optimisation's day (Bss_TagVorlesen)
// The slots of the person of Bss_PersonBereich with its additional
// locations, read with the first day of each validity of them.
RunCache<ResultCache> g_BssZusatz;

// At most this many additional locations are told apart by their validity;
// a person with more has each day read.
constexpr std::size_t kPeoZeilenMax = 32;

// The person of Bss_PersonBereich: days von..bis, the number of additional
// locations valid in them (-1 unknown), and while their validity is known
// (bekannt) its dates (YYYYMMDD, an empty end open) and, for each set of
// them valid on one day, the first such day asked for.
struct PersonBereich {
  Text<8> pnr, von, bis;
  int32_t anzahl = -1;
  bool bekannt = false;
  std::vector<Text<8>> gvon, gbis;
  std::vector<std::pair<uint32_t, Text<8>>> erster;
};
RunCache<PersonBereich> g_Person{"Kvs711Peo"};

bool ImBereich(const PersonBereich& b, const char* pnr, std::string_view day) {
  return b.pnr == pnr && !(day < b.von.view()) && !(day > b.bis.view());
}

// Whether the slot cursor of |pnr| on |day| gives the location's own slots only.
bool NurEigeneSlots(const char* pnr, const char* day) {
  if (pnr == nullptr || pnr[0] == '\0') return true;
  const PersonBereich& b = g_Person.Holen();
  return b.anzahl == 0 && ImBereich(b, pnr, day);
}

// The day of the person's range on which the same additional locations are
// valid as on |day| and that was asked for first (|neu| when that is
// |day|); nullptr when not known.  Equal dates give the server's cursor
// equal rows, so its result is kept.
const char* ErsterGleicherTag(const char* pnr, const char* day, bool* neu) {
  *neu = false;
  PersonBereich& b = g_Person.Holen();
  const std::string_view d(day);
  if (!b.bekannt || !ImBereich(b, pnr, d)) return nullptr;
  uint32_t gueltig = 0;
  for (std::size_t i = 0; i < b.gvon.size(); ++i) {
    const bool offen = b.gbis[i].empty();
    if (!(d < b.gvon[i].view()) && (offen || !(d > b.gbis[i].view()))) gueltig |= 1u << i;
  }
  for (const auto& e : b.erster) {
    if (e.first == gueltig) return e.second.c_str();
  }
  Text<8> t{};
  t.assign(day);
  b.erster.emplace_back(gueltig, t);
  *neu = true;
  return b.erster.back().second.c_str();
}

// The unit whose slots of every day type were read last (Bss_EsoTtp_Alle).
struct EinheitSlots {
  Text<5> plg, eso, esa;
  bool gelesen = false;
};
RunCache<EinheitSlots> g_EinheitSlots{"Kvs720Bss"};

// Reads |alle| with |params| (the single read's, the day type left empty)
// and keeps each day type's slots in |kept| as the single read |st|'s.
void Tagtypen_Vorlesen(const Statement& alle, const Statement& st, Params params,
                       ResultCache* kept) {
  std::vector<Param> einzeln(params.begin(), params.end());
  Stmt_ReadGrouped<BssSatz>(alle, params, BindBss,
                            [&](std::string_view ttp, ResultImagePtr image) {
                              einzeln[3] = P(ttp);
                              kept->Put(st, Params(einzeln.data(), einzeln.size()),
                                        std::move(image));
                            });
}

}  // namespace

int32_t Bss_PKeyRead(BssSatz* rec) {
  const Param params[] = {P(rec->Plg), P(rec->Eso), P(rec->Esa),
                          P(rec->Ttp), P(rec->Von), P(rec->Asw)};
  // The slots of the optimisation's day first, then those read before.
  ResultCache* tag = RunCache_Ergebnisse(g_BssTag);
  ResultCache* kept = tag != nullptr && tag->Find(kBssPKeyRead, params) != nullptr
                          ? tag
                          : RunCache_Ergebnisse(g_BssPKey);
  return Stmt_ReadOne(kept, kBssPKeyRead, params, rec, BindBss);
}

void Bss_TagVorlesen(const char* plg, const char* day) {
  ResultCache* kept = RunCache_Tagesergebnisse(g_BssTag);
  if (kept == nullptr) return;
  const std::string p(plg);
  // A failed read leaves the slots to their single reads.
  Stmt_ReadGrouped<BssSatz>(
      kBssTagUnter, {P(plg), P(day), P(int32_t{0})}, BindBss,
      [kept, &p](std::string_view slot, ResultImagePtr image) {
        std::string_view teil[5];
        int32_t von = 0, asw = 0;
        if (!Gruppenschluessel_Slot(slot, teil, 5, &von, &asw)) return;
        kept->Put(kBssPKeyRead, {P(p), P(teil[0]), P(teil[1]), P(teil[2]), P(von), P(asw)},
                  std::move(image));
      },
      5);
}

namespace {

// The days of von..bis on which a unit has target overrides: on every other
// day it has none.
const Statement kBsaBereich("Bsa_EinheitBereich",
    "SELECT DISTINCT {DT:BsaDtm} FROM {S}.Kvs724Bsa"
    " WHERE BsaPlg = {0} AND BsaEso = {1} AND BsaEsa = {2} AND BsaDtm >= {d3} AND BsaDtm <= {d4}");
Cursor g_BsaBereich;

// At most this many days are kept; a unit with more is read day by day.
constexpr std::size_t kBsaTageMax = 400;

// The unit of Bsa_EinheitBereich: days von..bis and those of them with an
// override (bekannt false: unknown), each with whether the overrides of
// all the unit's slots on it were read (into g_BsaTag).
struct EinheitBereich {
  Text<5> plg, eso, esa;
  Text<8> von, bis;
  bool bekannt = false;
  std::vector<std::pair<Text<8>, bool>> tage;
};
RunCache<EinheitBereich> g_Einheit{"Kvs724Bsa"};
RunCache<ResultCache> g_BsaTag;

// Reads the overrides of every slot of the unit on |tag| into g_BsaTag.
void Bsa_TagVorlesen(const EinheitBereich& e, const Text<8>& tag) {
  ResultCache* kept = RunCache_Ergebnisse(g_BsaTag);
  Stmt_ReadGrouped<int32_t>(
      kBsaTag, {P(e.plg), P(e.eso), P(e.esa), P(""), P(int32_t{0}), P(int32_t{0}), P(tag)},
      [](Row& r, int32_t& x) { r.i32(x); },
      [kept, &e, &tag](std::string_view slot, ResultImagePtr image) {
        std::string_view teil[3];
        int32_t von = 0, asw = 0;
        if (!Gruppenschluessel_Slot(slot, teil, 3, &von, &asw)) return;
        kept->Put(kBsaReadSoll,
                  {P(e.plg), P(e.eso), P(e.esa), P(teil[0]), P(von), P(asw), P(tag)},
                  std::move(image));
      },
      3, /*leer=*/true);
}

}  // namespace

void Bsa_EinheitBereich(const char* plg, const char* eso, const char* esa, const char* von,
                        const char* bis) {
  if (!RunCache_Aktiv()) return;
  EinheitBereich& e = g_Einheit.Holen();
  e.plg.assign(plg);
  e.eso.assign(eso);
  e.esa.assign(esa);
  e.von.assign(von);
  e.bis.assign(bis);
  e.tage.clear();
  e.bekannt = false;
  g_BsaTag.Holen() = ResultCache();  // the unit before's are of no more use
  // A failed read leaves the days unknown: every day is then read.
  if (Cursor_Open(g_BsaBereich, kBsaBereich, {P(plg), P(eso), P(esa), P(von), P(bis)}) != 0) {
    Cursor_Close(g_BsaBereich);
    return;
  }
  Text<8> tag{};
  int32_t rc;
  while ((rc = Cursor_Read(g_BsaBereich, &tag, [](Row& r, Text<8>& x) { r.text(x); })) == 0 &&
         e.tage.size() < kBsaTageMax) {
    e.tage.emplace_back(tag, false);
    tag.clear();
  }
  Cursor_Close(g_BsaBereich);
  e.bekannt = rc == kRcNoRow;
}

int32_t Bsa_ReadSoll(const BsmSatz* rec, int32_t* sol) {
  ResultCache* kept = nullptr;
  if (RunCache_Aktiv()) {
    EinheitBereich& e = g_Einheit.Holen();
    const std::string_view tag = rec->Bdt.view();
    if (e.bekannt && rec->Plg == e.plg && rec->Eso == e.eso && rec->Esa == e.esa &&
        !(tag < e.von.view()) && !(tag > e.bis.view())) {
      auto it = std::find_if(e.tage.begin(), e.tage.end(),
                             [tag](const auto& t) { return t.first == tag; });
      if (it == e.tage.end()) return kRcNoRow;
      // A day with overrides: those of all the unit's slots at once.
      if (!it->second) Bsa_TagVorlesen(e, it->first);
      it->second = true;
      kept = RunCache_Ergebnisse(g_BsaTag);
    }
  }
  int32_t wert = 0;  // a NULL target delivers 0
  int32_t rc = Stmt_ReadOne(kept, kBsaReadSoll,
                            {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Ttp), P(rec->Szv),
                             P(rec->Asw), P(rec->Bdt)},
                            &wert, [](Row& r, int32_t& x) { r.i32(x); });
  if (rc == 0) *sol = wert;
  return rc;
}

int32_t Bss_BssTtp_Open(const char* plg, const char* eso, const char* esa, const char* ttp,
                        const char* pnr, const char* day) {
  if (!RunCache_Aktiv()) {
    return Cursor_Open(g_BssBssTtp, kBssBssTtp, {P(plg), P(eso), P(esa), P(ttp), P(pnr), P(day)});
  }
  if (NurEigeneSlots(pnr, day)) {
    EinheitSlots& e = g_EinheitSlots.Holen();
    if (!e.gelesen || !(e.plg == plg) || !(e.eso == eso) || !(e.esa == esa)) {
      e.plg.assign(plg);
      e.eso.assign(eso);
      e.esa.assign(esa);
      e.gelesen = true;
      Tagtypen_Vorlesen(kBssEsoAlle, kBssEsoTtp, {P(plg), P(eso), P(esa), P("")},
                        &g_BssEsoTtp.Holen());
    }
    return Cursor_Open<BssSatz>(&g_BssEsoTtp.Holen(), g_BssBssTtp, kBssEsoTtp,
                                {P(plg), P(eso), P(esa), P(ttp)}, BindBss);
  }
  bool neu = false;
  if (const char* erster = ErsterGleicherTag(pnr, day, &neu)) {
    if (neu) {
      Tagtypen_Vorlesen(kBssUnionAlle, kBssBssTtpUnion,
                        {P(plg), P(eso), P(esa), P(""), P(pnr), P(erster)}, &g_BssZusatz.Holen());
    }
    return Cursor_Open<BssSatz>(&g_BssZusatz.Holen(), g_BssBssTtp, kBssBssTtpUnion,
                                {P(plg), P(eso), P(esa), P(ttp), P(pnr), P(erster)}, BindBss);
  }
  return Cursor_Open(g_BssBssTtp, kBssBssTtpUnion,
                     {P(plg), P(eso), P(esa), P(ttp), P(pnr), P(day)});
}

void Bss_PersonBereich(const char* pnr, const char* von, const char* bis, int32_t anzahl) {
  if (!RunCache_Aktiv()) return;
  g_BssZusatz.Leeren();
  PersonBereich& b = g_Person.Holen();
  b = PersonBereich{};
  b.pnr.assign(pnr);
  b.von.assign(von);
  b.bis.assign(bis);
  b.anzahl = anzahl;
  if (anzahl == 0) return;
  // A failed read leaves what the count said: the slot cursor then reads
  // every day of a person with additional locations.
  if (Cursor_Open(g_PeoBereich, kPeoBereich, {P(pnr), P(von), P(bis)}) != 0) {
    Cursor_Close(g_PeoBereich);
    return;
  }
  struct Gueltig { Text<8> von, bis; } g{};
  int32_t rc;
  std::size_t n = 0;
  const auto lesen = [](Row& r, Gueltig& x) {
    r.text(x.von);
    r.text(x.bis);
  };
  while ((rc = Cursor_Read(g_PeoBereich, &g, lesen)) == 0) {
    ++n;
    if (b.gvon.size() < kPeoZeilenMax) {
      b.gvon.push_back(g.von);
      b.gbis.push_back(g.bis);
    }
    g = Gueltig{};
  }
  Cursor_Close(g_PeoBereich);
  if (rc != kRcNoRow) return;
  b.anzahl = static_cast<int32_t>(n);
  b.bekannt = n <= kPeoZeilenMax;
}

int32_t Bss_OrtRang(const Text<5>& plg, const Text<5>& eso, const Text<5>& esa) {
  if (!RunCache_Aktiv()) return -1;
  OrtRaenge& o = g_OrtRaenge.Holen();
  if (!o.gelesen || !(o.plg == plg)) {
    o = OrtRaenge{};
    o.plg = plg;
    o.gelesen = true;
    struct Ort { int32_t rang; Text<5> plg, eso, esa; } x{};
    const auto lesen = [](Row& r, Ort& y) {
      r.i32(y.rang);
      r.text(y.plg);
      r.text(y.eso);
      r.text(y.esa);
    };
    int32_t rc = Cursor_Open(g_BssOrtRang, kBssOrtRang, {P(plg)});
    while (rc == 0 && (rc = Cursor_Read(g_BssOrtRang, &x, lesen)) == 0) {
      o.rang[OrtSchluessel(x.plg.view(), x.eso.view(), x.esa.view())] = x.rang;
      x = Ort{};
    }
    Cursor_Close(g_BssOrtRang);
    // A failed read, or too many keys, ranks none.
    if (rc != kRcNoRow || o.rang.size() > static_cast<std::size_t>(kOrteMax)) o.rang.clear();
  }
  const auto it = o.rang.find(OrtSchluessel(plg.view(), eso.view(), esa.view()));
  return it == o.rang.end() ? -1 : it->second;
}

int32_t Bss_BssTtp_Read(BssSatz* rec) { return Cursor_Read(g_BssBssTtp, rec, BindBss); }

int32_t Bss_BssTtp_Close() { return Cursor_Close(g_BssBssTtp); }

// ---- requirement mean values -------------------------------------------------

namespace {

// The primary key orders the slots completely, so every server reads them
// in one order; it also covers the order, so SQL Server keeps the cursor
// as it was asked for.  A plan group of many locations has some 100,000
// slots: they are read a thousand at a time ({1}.. the key of the slot
// read last).
constexpr int32_t kBssStueck = 1000;
std::string BssPlgStueck(const char* mehr, bool nach) {
  const std::string n = std::to_string(kBssStueck);
  return "SELECT {TOP" + n + "} " + kBssSpalten + mehr + " FROM {S}.Kvs720Bss WHERE BssPlg = {0}" +
         (nach ? " AND " + Stueck_Nach({{"BssEso", "{1}"}, {"BssEsa", "{2}"}, {"BssTtp", "{3}"},
                                        {"BssVon", "{4}"}, {"BssAsw", "{5}"}})
               : std::string()) +
         " ORDER BY BssEso, BssEsa, BssTtp, BssVon, BssAsw {LIMIT" + n + "}";
}
constexpr const char* kMitMwt = ", CASE WHEN BssMwt IS NULL THEN 0 ELSE 1 END";
const Statement kBssPlgCur("Bss_PlgCur_Open", BssPlgStueck("", false));
const Statement kBssPlgCurNach("Bss_PlgCur_Nach", BssPlgStueck("", true));

const Statement kBssMwtUpd("Bss_Mwt_Upd",
    "UPDATE {S}.Kvs720Bss SET BssMwt = {6}"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " AND BssVon = {4} AND BssAsw = {5}");

// The same slots, and whether each has a mean value (not NULL).
const Statement kBssPlgCurMwt("Bss_PlgCurMwt_Open", BssPlgStueck(kMitMwt, false));
const Statement kBssPlgCurMwtNach("Bss_PlgCurMwt_Nach", BssPlgStueck(kMitMwt, true));

Cursor g_BssPlgCur;
Stueckweise g_BssPlgStueck;
Text<5> g_BssPlg{};
BssSatz g_BssLetzter{};  // the slot read last
bool g_BssMitMwt = false;
// Whether the slot read last by Bss_PlgCur_Read has a mean value; -1 unknown.
int32_t g_BssPlgCurMwt = -1;

struct BssMitMwt {
  BssSatz slot;
  int32_t mwt;
};

}  // namespace

int32_t Bss_PlgCur_Open(const char* plg) {
  g_BssPlgCurMwt = -1;
  g_BssMitMwt = RunCache_Aktiv();
  g_BssPlg.assign(plg ? plg : "");
  g_BssPlgStueck.im_stueck = 0;
  return Cursor_Open(g_BssPlgCur, g_BssMitMwt ? kBssPlgCurMwt : kBssPlgCur, {P(plg)});
}

int32_t Bss_PlgCur_Read(BssSatz* rec) {
  g_BssPlgCurMwt = -1;
  const BssSatz& l = g_BssLetzter;
  // A full piece may have slots after it.
  auto weiter = [&](int32_t zeilen) {
    if (zeilen < kBssStueck) return kRcNoRow;
    return Cursor_Open(g_BssPlgCur, g_BssMitMwt ? kBssPlgCurMwtNach : kBssPlgCurNach,
                       {P(g_BssPlg), P(l.Eso), P(l.Esa), P(l.Ttp), P(l.Von), P(l.Asw)});
  };
  return Stueck_Lesen(
      g_BssPlgStueck,
      [&] {
        BssMitMwt x{*rec, -1};
        const int32_t rc = g_BssMitMwt ? Cursor_Read(g_BssPlgCur, &x,
                                                     [](Row& r, BssMitMwt& b) {
                                                       BindBss(r, b.slot);
                                                       r.i32(b.mwt);
                                                     })
                                       : Cursor_Read(g_BssPlgCur, &x.slot, BindBss);
        if (rc == 0) {
          *rec = x.slot;
          g_BssLetzter = x.slot;
          g_BssPlgCurMwt = x.mwt;
        }
        return rc;
      },
      weiter);
}

int32_t Bss_PlgCur_MwtGesetzt() { return g_BssPlgCurMwt; }

int32_t Bss_PlgCur_Close() {
  g_BssPlgCurMwt = -1;
  g_BssPlgStueck.im_stueck = 0;
  return Cursor_Close(g_BssPlgCur);
}

int32_t Bss_Mwt_Upd(const BssSatz* rec) {
  return Stmt_Execute(kBssMwtUpd, {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Ttp),
                                   P(rec->Von), P(rec->Asw), P(rec->Mwt)});
}
