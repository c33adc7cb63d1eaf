#include "store/plancount.h"

#include <string>
#include <string_view>
#include <vector>

#include "frame/statement.h"
#include "plan/occupancy.h"
#include "store/plandetail.h"
#include "store/runcache.h"

namespace {

// Parameters of both reads: {0} plan group, {1} location, {2} position,
// {3} day, {4} slot start, {5} assignment kind, {6} slot end, {7} and {8}
// the statuses never counted, {9} and {10} the correction statuses, {11}
// "no message code", {12} the cost above which a row carries one.
const std::string kBszKey =
    " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt = {d3}"
    " AND BdpSzv = {4} AND BdpAsw = {5}";
const std::string kGezaehlt = "BdpSts <> {7} AND BdpSts <> {8}";

// The number of the slot's rows that satisfy |cond|.
std::string Anzahl(const std::string& cond) {
  return "SUM(CASE WHEN " + cond + " THEN 1 ELSE 0 END)";
}

// One group, the slot's rows of the day, or no row when there are none.
// Costs enter as 0 when NULL, so that no sum has a NULL to leave out.
const Statement kBdpBszZahlen("Bdp_BszZahlen_Read",
    "SELECT " + Anzahl("BdpSts = {9} OR BdpSts = {10}") +
    ", " + Anzahl(kGezaehlt + " AND BdpZtv = {4} AND BdpZtb = {6}") +
    ", " + Anzahl(kGezaehlt + " AND (BdpZtv <> {4} OR BdpZtb <> {6})") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc1 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc2 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc3 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpKos > {12}") +
    ", SUM(CASE WHEN " + kGezaehlt + " AND BdpFc1 = {11} AND BdpFc2 = {11} AND BdpFc3 = {11}"
    " THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    ", SUM(CASE WHEN BdpSts <> {8} AND BdpSts <> {10} THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    " FROM {S}.Kvs730Bdp" + kBszKey +
    " GROUP BY BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw");

std::string Summe(int n) {
  const std::string c = "BdpId" + std::to_string(n);
  return "COALESCE(SUM(COALESCE(" + c + ", 0)), 0)";
}

const Statement kBdpBszIndikatoren("Bdp_BszIndikatoren_Read",
    "SELECT " + Summe(1) + ", " + Summe(2) + ", " + Summe(3) + ", " + Summe(4) + ", " +
    Summe(5) + ", " + Summe(6) + ", " + Summe(7) + ", " + Summe(8) +
    " FROM {S}.Kvs730Bdp" + kBszKey + " AND " + kGezaehlt);

// Both reads in one: one row over all of the slot's rows of the day, with
// their number first (0: the first read finds no row), then the columns of
// the first read and the indicator sums of the second, each over the rows
// that read takes in.
std::string SummeGezaehlt(int n) {
  const std::string c = "BdpId" + std::to_string(n);
  return "COALESCE(SUM(CASE WHEN " + kGezaehlt + " THEN COALESCE(" + c + ", 0) ELSE 0 END), 0)";
}

const Statement kBdpBszAlles("Bdp_BszZahlen_Read",
    "SELECT count(*), " + Anzahl("BdpSts = {9} OR BdpSts = {10}") +
    ", " + Anzahl(kGezaehlt + " AND BdpZtv = {4} AND BdpZtb = {6}") +
    ", " + Anzahl(kGezaehlt + " AND (BdpZtv <> {4} OR BdpZtb <> {6})") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc1 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc2 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc3 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpKos > {12}") +
    ", SUM(CASE WHEN " + kGezaehlt + " AND BdpFc1 = {11} AND BdpFc2 = {11} AND BdpFc3 = {11}"
    " THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    ", SUM(CASE WHEN BdpSts <> {8} AND BdpSts <> {10} THEN COALESCE(BdpKos, 0) ELSE 0 END), " +
    SummeGezaehlt(1) + ", " + SummeGezaehlt(2) + ", " + SummeGezaehlt(3) + ", " +
    SummeGezaehlt(4) + ", " + SummeGezaehlt(5) + ", " + SummeGezaehlt(6) + ", " +
    SummeGezaehlt(7) + ", " + SummeGezaehlt(8) + " FROM {S}.Kvs730Bdp" + kBszKey);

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

// Whether the program writes no plan row until further notice, and the
// counts read meanwhile.
bool g_Fest = false;
RunCache<ResultCache> g_FestZahlen;

}  // namespace

void Bdp_Unveraenderlich(bool fest) { g_Fest = fest; }

int32_t Bdp_BszAlles_Read(BssInfo* info) {
  ResultCache* kept = g_Fest ? RunCache_Ergebnisse(g_FestZahlen) : nullptr;
  struct Alles {
    int32_t zeilen;
    BssInfo zahlen;
    BssInfo ids;
  } a{0, *info, *info};
  const BssInfo key = *info;
  int32_t rc = MitSlot(key, [&a, kept](Params p) {
    return Stmt_ReadOne(kept, kBdpBszAlles, p, &a, [](Row& r, Alles& x) {
      r.i32(x.zeilen);
      r.i32(x.zahlen.ANZKOR);
      r.i32(x.zahlen.ANZAZTEQ);
      r.i32(x.zahlen.ANZAZTOL);
      r.i32(x.zahlen.ANZHTG);
      r.i32(x.zahlen.ANZHTV);
      r.i32(x.zahlen.ANZHTN);
      r.i32(x.zahlen.ANZSST);
      r.f64(x.zahlen.SUMKOS);
      r.f64(x.zahlen.SUMKO2);
      r.i32(x.ids.Id1);
      r.i32(x.ids.Id2);
      r.i32(x.ids.Id3);
      r.i32(x.ids.Id4);
      r.i32(x.ids.Id5);
      r.i32(x.ids.Id6);
      r.i32(x.ids.Id7);
      r.i32(x.ids.Id8);
    });
  });
  if (rc != 0) return rc;
  if (a.zeilen > 0) {
    BssInfo& z = a.zahlen;
    info->ANZKOR = z.ANZKOR;
    info->ANZAZTEQ = z.ANZAZTEQ;
    info->ANZAZTOL = z.ANZAZTOL;
    info->ANZHTG = z.ANZHTG;
    info->ANZHTV = z.ANZHTV;
    info->ANZHTN = z.ANZHTN;
    info->ANZSST = z.ANZSST;
    info->SUMKOS = z.SUMKOS;
    info->SUMKO2 = z.SUMKO2;
    info->Ist = z.ANZAZTEQ + z.ANZAZTOL;
  }
  info->Id1 = a.ids.Id1;
  info->Id2 = a.ids.Id2;
  info->Id3 = a.ids.Id3;
  info->Id4 = a.ids.Id4;
  info->Id5 = a.ids.Id5;
  info->Id6 = a.ids.Id6;
  info->Id7 = a.ids.Id7;
  info->Id8 = a.ids.Id8;
  return 0;
}

namespace {

// The days and slots of a unit in von..bis that have plan rows at all.
const Statement kBdpEinheit("Bdp_EinheitBereich",
    "SELECT DISTINCT {DT:BdpBdt}, BdpSzv, BdpAsw FROM {S}.Kvs730Bdp"
    " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt >= {d3} AND BdpBdt <= {d4}");
Cursor g_BdpEinheit;

// At most this many are kept; a unit with more is counted slot by slot.
constexpr std::size_t kSlotTageMax = 4000;

struct SlotTag {
  Text<8> tag;
  int32_t szv, asw;
};

// The unit of Bdp_EinheitBereich (bekannt false: nothing known).
struct EinheitBereich {
  Text<5> plg, eso, esa;
  Text<8> von, bis;
  bool bekannt = false;
  std::vector<SlotTag> mit_zeilen;
};
RunCache<EinheitBereich> g_Einheit;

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
  if (Cursor_Open(g_BdpEinheit, kBdpEinheit, {P(plg), P(eso), P(esa), P(von), P(bis)}) != 0) {
    Cursor_Close(g_BdpEinheit);
    return;
  }
  SlotTag st{};
  int32_t rc = kRcFailed;
  while (e.mit_zeilen.size() < kSlotTageMax &&
         (rc = Cursor_Read(g_BdpEinheit, &st, [](Row& r, SlotTag& x) {
            r.text(x.tag);
            r.i32(x.szv);
            r.i32(x.asw);
          })) == 0) {
    e.mit_zeilen.push_back(st);
    st = SlotTag{};
  }
  Cursor_Close(g_BdpEinheit);
  e.bekannt = e.mit_zeilen.size() < kSlotTageMax && rc == kRcNoRow;
}

bool Bdp_BszOhneZeilen(const BssInfo* info) {
  if (!RunCache_Aktiv()) return false;
  const EinheitBereich& e = g_Einheit.Holen();
  const std::string_view tag = info->Bdt.view();
  if (!e.bekannt || !(info->Plg == e.plg) || !(info->Eso == e.eso) || !(info->Esa == e.esa) ||
      tag < e.von.view() || tag > e.bis.view()) {
    return false;
  }
  for (const SlotTag& st : e.mit_zeilen) {
    if (st.szv == info->Von && st.asw == info->Asw && st.tag == tag) return false;
  }
  return true;
}
