#include "store/plancount.h"

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frame/statement.h"
#include "store/plandetail.h"
#include "frame/runcache.h"

namespace {

// Parameters of the reads of one slot: {0} plan group, {1} location,
// {2} position, {3} day, {4} slot start, {5} assignment kind, {6} slot end,
// {7} and {8} the statuses never counted, {9} and {10} the correction
// statuses, {11} "no message code", {12} the cost above which a row carries
// one.
const std::string kBszKey =
    " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt = {d3}"
    " AND BdpSzv = {4} AND BdpAsw = {5}";

// The number of the slot's rows that satisfy |cond|.
std::string Anzahl(const std::string& cond) {
  return "SUM(CASE WHEN " + cond + " THEN 1 ELSE 0 END)";
}

// The markers of a count over a slot's rows: the slot's start and end (or
// the row's own columns), the statuses never counted, the correction
// statuses, "no message code" and the cost above which a row carries one.
// Every read of the counts is written with these, so that the read of one
// slot, the read of both in one and the grouped reads count alike.
struct Marken {
  std::string szv, szb, ersetzt, dummy, umgesetzt, manuell, code, kosten;
};
const Marken kEinSlot{"{4}", "{6}", "{7}", "{8}", "{9}", "{10}", "{11}", "{12}"};

std::string Gezaehlt(const Marken& m) {
  return "BdpSts <> " + m.ersetzt + " AND BdpSts <> " + m.dummy;
}

// The counts and cost sums of the first read.  Costs enter as 0 when NULL,
// so that no sum has a NULL to leave out.
std::string ZahlenSpalten(const Marken& m) {
  const std::string gezaehlt = Gezaehlt(m);
  const std::string kein = m.code;
  return Anzahl("BdpSts = " + m.umgesetzt + " OR BdpSts = " + m.manuell) +
      ", " + Anzahl(gezaehlt + " AND BdpZtv = " + m.szv + " AND BdpZtb = " + m.szb) +
      ", " + Anzahl(gezaehlt + " AND (BdpZtv <> " + m.szv + " OR BdpZtb <> " + m.szb + ")") +
      ", " + Anzahl(gezaehlt + " AND BdpFc1 <> " + kein) +
      ", " + Anzahl(gezaehlt + " AND BdpFc2 <> " + kein) +
      ", " + Anzahl(gezaehlt + " AND BdpFc3 <> " + kein) +
      ", " + Anzahl(gezaehlt + " AND BdpKos > " + m.kosten) +
      ", SUM(CASE WHEN " + gezaehlt + " AND BdpFc1 = " + kein + " AND BdpFc2 = " + kein +
      " AND BdpFc3 = " + kein + " THEN COALESCE(BdpKos, 0) ELSE 0 END)"
      ", SUM(CASE WHEN BdpSts <> " + m.dummy + " AND BdpSts <> " + m.manuell +
      " THEN COALESCE(BdpKos, 0) ELSE 0 END)";
}

// The indicator sums of the second read, 0 over no row.
std::string IndikatorSpalten(const Marken& m) {
  std::string s;
  for (int n = 1; n <= 8; ++n) {
    if (n > 1) s += ", ";
    s += "COALESCE(SUM(CASE WHEN " + Gezaehlt(m) + " THEN COALESCE(BdpId" + std::to_string(n) +
         ", 0) ELSE 0 END), 0)";
  }
  return s;
}

// The columns of both reads in one, over all of the slot's rows of the day:
// their number first (0: the first read finds no row), then the columns of
// the first read and the indicator sums of the second.
std::string AllesSpalten(const Marken& m) {
  return "count(*), " + ZahlenSpalten(m) + ", " + IndikatorSpalten(m);
}

// One group, the slot's rows of the day, or no row when there are none.
const Statement kBdpBszZahlen("Bdp_BszZahlen_Read",
    "SELECT " + ZahlenSpalten(kEinSlot) + " FROM {S}.Kvs730Bdp" + kBszKey +
    " GROUP BY BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw");

const Statement kBdpBszIndikatoren("Bdp_BszIndikatoren_Read",
    "SELECT " + IndikatorSpalten(kEinSlot) + " FROM {S}.Kvs730Bdp" + kBszKey);

const Statement kBdpBszAlles("Bdp_BszAlles_Read",
    "SELECT " + AllesSpalten(kEinSlot) + " FROM {S}.Kvs730Bdp" + kBszKey);

// What the read of both in one gives, in its column order.
struct Zahlen {
  int32_t zeilen = 0;
  int32_t kor = 0, azteq = 0, aztol = 0, htg = 0, htv = 0, htn = 0, sst = 0;
  double kos = 0, ko2 = 0;
  int32_t id[8] = {};
};

void BindZahlen(Row& r, Zahlen& z) {
  r.i32(z.zeilen);
  r.i32(z.kor);
  r.i32(z.azteq);
  r.i32(z.aztol);
  r.i32(z.htg);
  r.i32(z.htv);
  r.i32(z.htn);
  r.i32(z.sst);
  r.f64(z.kos);
  r.f64(z.ko2);
  for (int32_t& v : z.id) r.i32(v);
}

// Into |info| as Fill_BssInfo takes them: the counts only when the slot has
// rows, the indicator sums always.
void Uebernehmen(const Zahlen& z, BssInfo* info) {
  if (z.zeilen > 0) {
    info->ANZKOR = z.kor;
    info->ANZAZTEQ = z.azteq;
    info->ANZAZTOL = z.aztol;
    info->ANZHTG = z.htg;
    info->ANZHTV = z.htv;
    info->ANZHTN = z.htn;
    info->ANZSST = z.sst;
    info->SUMKOS = z.kos;
    info->SUMKO2 = z.ko2;
    info->Ist = z.azteq + z.aztol;
  }
  info->Id1 = z.id[0];
  info->Id2 = z.id[1];
  info->Id3 = z.id[2];
  info->Id4 = z.id[3];
  info->Id5 = z.id[4];
  info->Id6 = z.id[5];
  info->Id7 = z.id[6];
  info->Id8 = z.id[7];
}

constexpr const char* kKeinCode = "   ";
constexpr double kOhneKosten = 0.0;

// Calls |run| with the parameters of the slot and day.
template <class Run>
int32_t MitSlot(const BssInfo& i, Run run) {
  return run(Params{P(i.Plg), P(i.Eso), P(i.Esa), P(i.Bdt), P(i.Von), P(i.Asw), P(i.Bis),
                    P(kBdpStsErsetzt), P(kBdpStsDummy), P(kBdpStsUmgesetzt), P(kBdpStsManuell),
                    P(kKeinCode), P(kOhneKosten)});
}

}  // namespace

int32_t Bdp_BszZahlen_Read(BssInfo* info) {
  const BssInfo key = *info;
  int32_t rc = MitSlot(key, [info](Params p) {
    return Stmt_ReadOne(kBdpBszZahlen, p, info, [](Row& r, BssInfo& x) {
      r.i32(x.ANZKOR);
      r.i32(x.ANZAZTEQ);
      r.i32(x.ANZAZTOL);
      r.i32(x.ANZHTG);
      r.i32(x.ANZHTV);
      r.i32(x.ANZHTN);
      r.i32(x.ANZSST);
      r.f64(x.SUMKOS);
      r.f64(x.SUMKO2);
    });
  });
  if (rc == 0) info->Ist = info->ANZAZTEQ + info->ANZAZTOL;
  return rc;
}

int32_t Bdp_BszIndikatoren_Read(BssInfo* info) {
  const BssInfo key = *info;
  return MitSlot(key, [info](Params p) {
    return Stmt_ReadOne(kBdpBszIndikatoren, p, info, [](Row& r, BssInfo& x) {
      r.i32(x.Id1);
      r.i32(x.Id2);
      r.i32(x.Id3);
      r.i32(x.Id4);
      r.i32(x.Id5);
      r.i32(x.Id6);
      r.i32(x.Id7);
      r.i32(x.Id8);
    });
  });
}

namespace {

// Whether the program means to write no plan row for a while (the
// optimisation), and the counts read meanwhile.  It is a hint of when
// keeping counts is worth it: a plan row written all the same voids them.
bool g_Fest = false;
RunCache<ResultCache> g_FestZahlen;

// Forgets the day of the optimisation's grouped read (see below).
void PlgTag_Vergessen();

}  // namespace

void Bdp_Unveraenderlich(bool fest) {
  g_Fest = fest;
  PlgTag_Vergessen();
}

int32_t Bdp_BszAlles_Read(BssInfo* info) {
  ResultCache* kept = g_Fest ? RunCache_Ergebnisse(g_FestZahlen) : nullptr;
  Zahlen z;
  const BssInfo key = *info;
  int32_t rc = MitSlot(key, [&z, kept](Params p) {
    return Stmt_ReadOne(kept, kBdpBszAlles, p, &z, BindZahlen);
  });
  if (rc != 0) return rc;
  Uebernehmen(z, info);
  return 0;
}

// ---- grouped reads ------------------------------------------------------------
//
// While the caches are in use, the counts of many slots come from one read
// grouped by slot and day, computed with the same conditions as the read of
// one slot.  The one value that depends on the slot rather than on its rows
// is the comparison of the working time with the slot's end (ANZAZTEQ and
// ANZAZTOL): the grouped read compares with each row's own slot end BdpSzb
// and gives the smallest and largest BdpSzb and how many rows have one; a
// group answers for a slot only when every row ends where the slot ends.
// Any plan row written since a grouped read makes it void.  The cost sums
// are the server's SUM over the same rows, but not always added in the
// same order as by the read of one slot (PostgreSQL may scan otherwise), so
// they can differ in the last bit; they are written rounded to six decimal
// places (Param_Gerundet), where such a difference does not show.

namespace {

// The markers of a grouped read: the row's own slot start and end, and the
// statuses and values of the conditions as parameters |k| to |k| + 5, bound
// by GruppiertParams.
Marken Gruppiert(int k) {
  auto m = [k](int i) { return "{" + std::to_string(k + i) + "}"; };
  return Marken{"BdpSzv", "BdpSzb", m(0), m(1), m(2), m(3), m(4), m(5)};
}

// One group: the counts and the slot ends of its rows.
struct Gruppe {
  Zahlen z;
  int32_t szb_min = 0, szb_max = 0, szb_n = 0;
};

void BindGruppe(Row& r, Gruppe& g) {
  BindZahlen(r, g.z);
  r.i32(g.szb_min);
  r.i32(g.szb_max);
  r.i32(g.szb_n);
}

const std::string kSzbSpalten = ", MIN(BdpSzb), MAX(BdpSzb), count(BdpSzb)";

// Whether |g| gives what the read of the slot ending at |bis| gives.
bool Passt(const Gruppe& g, int32_t bis) {
  return g.szb_n == g.z.zeilen && g.szb_min == bis && g.szb_max == bis;
}

// Serves |info| from |g| (nullptr: the slot has no row); false when the
// slot must be read on its own.
bool Bedienen(const Gruppe* g, BssInfo* info) {
  if (g == nullptr) {
    Uebernehmen(Zahlen{}, info);
    return true;
  }
  if (!Passt(*g, info->Bis)) return false;
  Uebernehmen(g->z, info);
  return true;
}

// ---- the unit over the period (plan creation) ----

// Per day and slot of a unit in von..bis: {0} plan group, {1} location,
// {2} position, {d3} and {d4} the first and last day, {5} on Gruppiert's.
const Statement kBdpEinheit("Bdp_EinheitBereich",
    "SELECT {DT:BdpBdt}, BdpSzv, BdpAsw, " + AllesSpalten(Gruppiert(5)) + kSzbSpalten +
    " FROM {S}.Kvs730Bdp"
    " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt >= {d3} AND BdpBdt <= {d4}"
    " GROUP BY BdpBdt, BdpSzv, BdpAsw");
Cursor g_BdpEinheit;

// At most this many are kept; a unit with more is counted slot by slot.
constexpr std::size_t kSlotTageMax = 4000;

struct SlotTag {
  std::string tag;
  int32_t szv, asw;
  bool operator<(const SlotTag& o) const {
    return std::tie(tag, szv, asw) < std::tie(o.tag, o.szv, o.asw);
  }
};

// The unit of Bdp_EinheitBereich (bekannt false: nothing known).
struct EinheitBereich {
  Text<5> plg, eso, esa;
  Text<8> von, bis;
  bool bekannt = false;
  std::map<SlotTag, Gruppe> gruppen;
};
RunCache<EinheitBereich> g_Einheit{"Kvs730Bdp"};

// A row of kBdpEinheit.
struct EinheitZeile {
  Text<8> tag;
  int32_t szv = 0, asw = 0;
  Gruppe g;
};

// ---- the plan group on one day (the optimisation) ----

// Per location, position and slot of a plan group on one day: {0} plan
// group, {d1} the day, {2} on Gruppiert's.  Grouped by the assignment kind
// first: no index offers that order, so SQLite takes the day's index rather
// than the slot index, whose order of location and position costs a scan of
// the plan group's rows.
const Statement kBdpPlgTag("Bdp_PlgTagZahlen",
    "SELECT BdpEso, BdpEsa, BdpSzv, BdpAsw, " + AllesSpalten(Gruppiert(2)) + kSzbSpalten +
    " FROM {S}.Kvs730Bdp WHERE BdpPlg = {0} AND BdpBdt = {d1}"
    " GROUP BY BdpAsw, BdpEso, BdpEsa, BdpSzv");
Cursor g_BdpPlgTag;

// At most this many slots of a day are kept; a day with more is counted
// slot by slot.
constexpr std::size_t kTagSlotsMax = 12000;

struct OrtSlot {
  std::string eso, esa;
  int32_t szv, asw;
  bool operator<(const OrtSlot& o) const {
    return std::tie(eso, esa, szv, asw) < std::tie(o.eso, o.esa, o.szv, o.asw);
  }
};

// The day read last (geladen), with its groups when it was read whole
// (bekannt).  The server groups the rows as it compares their keys, so a
// slot whose key finds a group by its bytes has exactly the rows the
// server would count for it; any other slot reads itself, since its rows
// may be grouped under another spelling.
struct PlgTag {
  Text<5> plg;
  Text<8> tag;
  bool geladen = false;
  bool bekannt = false;
  std::map<OrtSlot, Gruppe> gruppen;
};
RunCache<PlgTag> g_PlgTag{"Kvs730Bdp"};

void PlgTag_Vergessen() { g_PlgTag.Leeren(); }

struct PlgTagZeile {
  Text<5> eso, esa;
  int32_t szv = 0, asw = 0;
  Gruppe g;
};

void PlgTag_Laden(PlgTag& t, const BssInfo& info) {
  t = PlgTag{};
  t.plg = info.Plg;
  t.tag = info.Bdt;
  t.geladen = true;
  // A failed read leaves the day unknown: its slots are read one by one.
  if (Cursor_Open(g_BdpPlgTag, kBdpPlgTag,
                  {P(info.Plg), P(info.Bdt), P(kBdpStsErsetzt), P(kBdpStsDummy),
                   P(kBdpStsUmgesetzt), P(kBdpStsManuell), P(kKeinCode), P(kOhneKosten)}) != 0) {
    Cursor_Close(g_BdpPlgTag);
    return;
  }
  PlgTagZeile z{};
  int32_t rc = kRcFailed;
  while (t.gruppen.size() < kTagSlotsMax &&
         (rc = Cursor_Read(g_BdpPlgTag, &z, [](Row& r, PlgTagZeile& x) {
            r.text(x.eso);
            r.text(x.esa);
            r.i32(x.szv);
            r.i32(x.asw);
            BindGruppe(r, x.g);
          })) == 0) {
    OrtSlot k{std::string(z.eso.view()), std::string(z.esa.view()), z.szv, z.asw};
    t.gruppen.emplace(std::move(k), z.g);
    z = PlgTagZeile{};
  }
  Cursor_Close(g_BdpPlgTag);
  t.bekannt = t.gruppen.size() < kTagSlotsMax && rc == kRcNoRow;
  if (!t.bekannt) t.gruppen.clear();
}

bool AusPlgTag(BssInfo* info) {
  PlgTag& t = g_PlgTag.Holen();
  if (!t.geladen || !(t.plg == info->Plg) || !(t.tag == info->Bdt)) {
    PlgTag_Laden(t, *info);
  }
  if (!t.bekannt) return false;
  OrtSlot k{std::string(info->Eso.view()), std::string(info->Esa.view()), info->Von, info->Asw};
  auto it = t.gruppen.find(k);
  if (it == t.gruppen.end()) return false;
  return Bedienen(&it->second, info);
}

bool AusEinheit(BssInfo* info) {
  const EinheitBereich& e = g_Einheit.Holen();
  const std::string_view tag = info->Bdt.view();
  if (!e.bekannt || !(info->Plg == e.plg) ||
      !(info->Eso == e.eso) || !(info->Esa == e.esa) || tag < e.von.view() ||
      tag > e.bis.view()) {
    return false;
  }
  auto it = e.gruppen.find(SlotTag{std::string(tag), info->Von, info->Asw});
  return Bedienen(it == e.gruppen.end() ? nullptr : &it->second, info);
}

}  // namespace

void Bdp_EinheitBereich(const char* plg, const char* eso, const char* esa, const char* von,
                        const char* bis) {
  if (!RunCache_Aktiv()) return;
  EinheitBereich& e = g_Einheit.Holen();
  e = EinheitBereich{};
  if (plg == nullptr) return;
  e.plg.assign(plg);
  e.eso.assign(eso);
  e.esa.assign(esa);
  e.von.assign(von);
  e.bis.assign(bis);
  // A failed read leaves nothing known: every slot is then counted.
  if (Cursor_Open(g_BdpEinheit, kBdpEinheit,
                  {P(plg), P(eso), P(esa), P(von), P(bis), P(kBdpStsErsetzt), P(kBdpStsDummy),
                   P(kBdpStsUmgesetzt), P(kBdpStsManuell), P(kKeinCode), P(kOhneKosten)}) != 0) {
    Cursor_Close(g_BdpEinheit);
    return;
  }
  EinheitZeile z{};
  int32_t rc = kRcFailed;
  while (e.gruppen.size() < kSlotTageMax &&
         (rc = Cursor_Read(g_BdpEinheit, &z, [](Row& r, EinheitZeile& x) {
            r.text(x.tag);
            r.i32(x.szv);
            r.i32(x.asw);
            BindGruppe(r, x.g);
          })) == 0) {
    e.gruppen.emplace(SlotTag{std::string(z.tag.view()), z.szv, z.asw}, z.g);
    z = EinheitZeile{};
  }
  Cursor_Close(g_BdpEinheit);
  e.bekannt = e.gruppen.size() < kSlotTageMax && rc == kRcNoRow;
  if (!e.bekannt) e.gruppen.clear();
}

bool Bdp_BszGruppiert(BssInfo* info) {
  if (!RunCache_Aktiv()) return false;
  if (AusEinheit(info)) return true;
  return g_Fest && AusPlgTag(info);
}
