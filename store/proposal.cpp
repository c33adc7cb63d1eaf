#include "store/proposal.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frame/statement.h"
#include "store/plandetail.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

// The 48 columns in the order of the insert; the row's values are the
// parameters {0} .. {47} in this order.  BdkBdt passes as a date, BdkDat is
// the server's time, BdkZvo and BdkZbi are plain texts.
constexpr const char* kSpalten[] = {
    "BdkKey", "BdkLfd", "BdkPnr", "BdkBdt", "BdkEso", "BdkEsa", "BdkSzv", "BdkSzb",
    "BdkBsz", "BdkJhr", "BdkMon", "BdkWoc", "BdkJwc", "BdkTtp", "BdkTag", "BdkZtv",
    "BdkZtb", "BdkKst", "BdkFc1", "BdkFc2", "BdkFc3", "BdkOso", "BdkOsa", "BdkOsv",
    "BdkOsb", "BdkOsz", "BdkPlg", "BdkAsw", "BdkSts", "BdkFnr", "BdkSta", "BdkDat",
    "BdkTxt", "BdkErf", "BdkAzt", "BdkId1", "BdkId2", "BdkId3", "BdkId4", "BdkId5",
    "BdkId6", "BdkId7", "BdkId8", "BdkAkt", "BdkRnd", "BdkOsw", "BdkZvo", "BdkZbi",
};
static_assert(sizeof kSpalten / sizeof kSpalten[0] == 48);
constexpr int kBdt = 3;
constexpr int kDat = 31;

std::string InsertText() {
  std::string names, values;
  for (int i = 0; i < 48; ++i) {
    if (i) {
      names += ", ";
      values += ", ";
    }
    names += kSpalten[i];
    if (i == kBdt) {
      values += "{d" + std::to_string(i) + "}";
    } else if (i == kDat) {
      values += "{NOW}";
    } else {
      values += "{" + std::to_string(i) + "}";
    }
  }
  return "INSERT INTO {S}.Kvs735Bdk (" + names + ") VALUES (" + values + ")";
}

const Statement kBdkInsert("Bdk_Insert", InsertText());

// {0} person, {1} location, {2} position, {3} day, {4} slot start, {5} status.
const Statement kBdkPnrVerplant("Bdk_isPnrVerplant",
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkPnr = {0} AND BdkEso = {1} AND BdkEsa = {2}"
    " AND BdkBdt = {d3} AND BdkSzv = {4}");

// {0} location, {1} position, {2} day, {3} slot start, {4} assignment kind,
// {5} status, {6} creator.
const Statement kBdkWeg("Bdk_SlotCountWeg_Read",
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkEso = {0} AND BdkEsa = {1} AND BdkBdt = {d2}"
    " AND BdkSzv = {3} AND BdkAsw = {4} AND BdkErf = {6}");
const Statement kBdkHin("Bdk_SlotCountHin_Read",
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkOso = {0} AND BdkOsa = {1} AND BdkBdt = {d2}"
    " AND BdkOsv = {3} AND BdkOsw = {4}");

// Both counts in one read.
const Statement kBdkWegHin("Bdk_SlotCounts_Read",
    "SELECT (SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkEso = {0} AND BdkEsa = {1} AND BdkBdt = {d2}"
    " AND BdkSzv = {3} AND BdkAsw = {4} AND BdkErf = {6}),"
    " (SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkOso = {0} AND BdkOsa = {1} AND BdkBdt = {d2}"
    " AND BdkOsv = {3} AND BdkOsw = {4})");

const Statement kBdkPlgDel("Bdk_PlgDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d1} AND BdkBdt <= {d2}");
const Statement kBdkEsoDel("Bdk_EsoDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d2} AND BdkBdt <= {d3}"
    " AND (BdkEso = {1} OR BdkOso = {1})");
const Statement kBdkEsaDel("Bdk_EsaDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d3} AND BdkBdt <= {d4}"
    " AND ((BdkEso = {1} AND BdkEsa = {2}) OR (BdkOso = {1} AND BdkOsa = {2}))");

// Neutral text of a scalar subquery: how many more spellings (by their
// bytes) than values (as the server compares texts) the union of |selects|
// holds, each a SELECT of one text column named k; 0 where every value is
// spelled one way.
std::string WeitereSchreibweisen(std::initializer_list<std::string_view> selects) {
  std::string u;
  for (const std::string_view sel : selects) {
    if (!u.empty()) u += " UNION ALL ";
    u.append(sel);
  }
  return "(SELECT count(DISTINCT {BYTES:k}) - count(DISTINCT k) FROM (" + u + ") u)";
}

// {0} status, {1} day: the open proposals of the day, and how many more
// spellings than values the keys of the day's plan and summary rows have
// (persons; locations; positions), counted by their bytes and as the server
// compares them.  Where none has a second spelling, keys compare by their
// bytes as the server compares them.
const Statement kBdkTagOffen("Bdk_TagOffen",
    "SELECT (SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = {0} AND BdkBdt = {d1}), " +
        WeitereSchreibweisen({"SELECT BdpPnr AS k FROM {S}.Kvs730Bdp WHERE BdpBdt = {d1}"}) +
        ", " +
        WeitereSchreibweisen({"SELECT BdpEso AS k FROM {S}.Kvs730Bdp WHERE BdpBdt = {d1}",
                              "SELECT BsmEso FROM {S}.Kvs725Bsm WHERE BsmBdt = {d1}"}) +
        ", " +
        WeitereSchreibweisen({"SELECT BdpEsa AS k FROM {S}.Kvs730Bdp WHERE BdpBdt = {d1}",
                              "SELECT BsmEsa FROM {S}.Kvs725Bsm WHERE BsmBdt = {d1}"}));

void BindZahl(Row& r, int32_t& n) { r.i32(n); }

// The day of Bdk_TagBeginnen that held no open proposal, and the open
// proposals written on it since: by person and slot they leave, by slot
// they leave (creator "OPTIMIERUNG") and by slot they go to.  The keys are
// the values as written; they are matched by their bytes, so the day is
// kept only where the server found each key of the day spelled one way.
struct OffenerTag {
  bool leer = false;
  Text<10> tag;
  std::map<std::string, int32_t> person, weg, hin;
};
// Any write of the proposals but the inserts it counts voids it.
RunCache<OffenerTag> g_Tag{"Kvs735Bdk"};
constexpr std::size_t kTagVorschlaegeMax = 100000;

std::string Schluessel(std::initializer_list<std::string_view> texte, int32_t a, int32_t b) {
  std::string k;
  for (const std::string_view t : texte) {
    k.append(t);
    k.push_back('\0');
  }
  k.append(std::to_string(a));
  k.push_back('\0');
  k.append(std::to_string(b));
  return k;
}

int32_t Gezaehlt(const std::map<std::string, int32_t>& m, const std::string& k) {
  const auto it = m.find(k);
  return it == m.end() ? 0 : it->second;
}

// Whether the counts of |day| are known without a read.
bool TagBekannt(const Text<10>& day) {
  const OffenerTag& t = g_Tag.Holen();
  return t.leer && RunCache_Aktiv() && t.tag == day;
}

void TagVergessen() { g_Tag.Leeren(); }

// Counts the proposal |b| just inserted; |vorher| is the proposals' write
// stand before the insert.
void Eingefuegt(const BdkSatz& b, uint64_t vorher) {
  g_Tag.Nachziehen(vorher);
  OffenerTag& t = g_Tag.Holen();
  if (!t.leer) return;
  if (b.Sta == kBdkStaOffen) {
    if (!(b.Bdt == t.tag) || t.person.size() >= kTagVorschlaegeMax) {
      TagVergessen();
      return;
    }
    ++t.person[Schluessel({b.Pnr.view(), b.Eso.view(), b.Esa.view()}, b.Szv, 0)];
    if (b.Erf == kBdkErfOptimierung) ++t.weg[Schluessel({b.Eso.view(), b.Esa.view()}, b.Szv, b.Asw)];
    ++t.hin[Schluessel({b.Oso.view(), b.Osa.view()}, b.Osv, b.Osw)];
  }
}

}  // namespace

void Bdk_TagBeginnen(const char* day) {
  TagVergessen();
  if (!RunCache_Aktiv()) return;
  OffenerTag& tag = g_Tag.Holen();
  struct Tag { int32_t offen = -1, pnr = -1, eso = -1, esa = -1; } t{};
  if (Stmt_ReadOne(kBdkTagOffen, {P(kBdkStaOffen), P(day)}, &t, [](Row& r, Tag& x) {
        r.i32(x.offen);
        r.i32(x.pnr);
        r.i32(x.eso);
        r.i32(x.esa);
      }) != 0 ||
      t.offen != 0 || t.pnr != 0 || t.eso != 0 || t.esa != 0) {
    return;
  }
  tag.leer = true;
  tag.tag.assign(day);
}

void Bdk_TagBeenden() { TagVergessen(); }

int32_t Bdk_Insert(const BdkSatz* b) {
  const uint64_t vorher = g_Tag.TabellenStand();
  const int32_t rc = Stmt_Execute(kBdkInsert,
                      {P(b->Key), P(b->Lfd), P(b->Pnr), P(b->Bdt), P(b->Eso), P(b->Esa),
                       P(b->Szv), P(b->Szb), P(b->Bsz), P(b->Jhr), P(b->Mon), P(b->Woc),
                       P(b->Jwc), P(b->Ttp), P(b->Tag), P(b->Ztv), P(b->Ztb), P(b->Kst),
                       P(b->Fc1), P(b->Fc2), P(b->Fc3), P(b->Oso), P(b->Osa), P(b->Osv),
                       P(b->Osb), P(b->Osz), P(b->Plg), P(b->Asw), P(b->Sts), P(b->Fnr),
                       P(b->Sta), P(""), P(b->Txt), P(b->Erf), P(b->Azt), P(b->Id1),
                       P(b->Id2), P(b->Id3), P(b->Id4), P(b->Id5), P(b->Id6), P(b->Id7),
                       P(b->Id8), P(b->Akt), P(b->Rnd), P(b->Osw), P(b->Zvo), P(b->Zbi)});
  // A failed insert may or may not have left its row: the day is read again.
  if (rc == 0) Eingefuegt(*b, vorher);
  return rc;
}

int32_t Bdk_isPnrVerplant(const BdpSatz* row, int32_t* count) {
  *count = 0;
  if (TagBekannt(row->Bdt)) {
    *count = Gezaehlt(g_Tag.Holen().person,
                      Schluessel({row->Pnr.view(), row->Eso.view(), row->Esa.view()}, row->Szv, 0));
    return 0;
  }
  // A failed fetch gives its own result, not the server's number.
  return Stmt_ReadOne(kBdkPnrVerplant,
                      {P(row->Pnr), P(row->Eso), P(row->Esa), P(row->Bdt), P(row->Szv),
                       P(kBdkStaOffen)},
                      count, BindZahl, /*consult_diag=*/false);
}

int32_t Bdk_SlotCounts_Read(const BsmSatz* rec, int32_t* away, int32_t* into) {
  const Params p = {P(rec->Eso),  P(rec->Esa),      P(rec->Bdt),
                    P(rec->Szv),  P(rec->Asw),      P(kBdkStaOffen),
                    P(kBdkErfOptimierung)};
  if (TagBekannt(rec->Bdt)) {
    const std::string slot = Schluessel({rec->Eso.view(), rec->Esa.view()}, rec->Szv, rec->Asw);
    *away = Gezaehlt(g_Tag.Holen().weg, slot);
    *into = Gezaehlt(g_Tag.Holen().hin, slot);
    return 0;
  }
  if (RunCache_Aktiv()) {
    struct Zahlen { int32_t weg, hin; } z{0, 0};
    const int32_t rc = Stmt_ReadOne(kBdkWegHin, p, &z, [](Row& r, Zahlen& x) {
      r.i32(x.weg);
      r.i32(x.hin);
    });
    if (rc == 0) {
      *away = z.weg;
      *into = z.hin;
    }
    return rc;
  }
  int32_t weg = 0;
  int32_t rc = Stmt_ReadOne(kBdkWeg, p, &weg, BindZahl);
  if (!Rc_OkOrNoRow(rc)) return rc;
  if (rc == 0) *away = weg;
  int32_t hin = 0;
  rc = Stmt_ReadOne(kBdkHin, p, &hin, BindZahl);
  if (rc == 0) *into = hin;
  return rc;
}

int32_t Bdk_PlgDel(const char* plg, const char* von, const char* bis) {
  return Stmt_Execute(kBdkPlgDel, {P(plg), P(von), P(bis)});
}

int32_t Bdk_EsoDel(const char* plg, const char* eso, const char* von, const char* bis) {
  return Stmt_Execute(kBdkEsoDel, {P(plg), P(eso), P(von), P(bis)});
}

int32_t Bdk_EsaDel(const char* plg, const char* eso, const char* esa, const char* von,
                   const char* bis) {
  return Stmt_Execute(kBdkEsaDel, {P(plg), P(eso), P(esa), P(von), P(bis)});
}
