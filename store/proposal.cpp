#include "store/proposal.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "frame/columns.h"
#include "frame/statement.h"
#include "store/plandetail.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

// The 48 columns.  BdkZvo and BdkZbi are days kept as plain texts.
struct BdkSpalten {
  using Satz = BdkSatz;
  template <class R, class F>
  static void Jede(R& b, F&& f) {
    f(Spalte{"BdkKey"}, b.Key);
    f(Spalte{"BdkLfd"}, b.Lfd);
    f(Spalte{"BdkPnr"}, b.Pnr);
    f(Spalte{"BdkBdt", Spalte::kDatum}, b.Bdt);
    f(Spalte{"BdkEso"}, b.Eso);
    f(Spalte{"BdkEsa"}, b.Esa);
    f(Spalte{"BdkSzv"}, b.Szv);
    f(Spalte{"BdkSzb"}, b.Szb);
    f(Spalte{"BdkBsz"}, b.Bsz);
    f(Spalte{"BdkJhr"}, b.Jhr);
    f(Spalte{"BdkMon"}, b.Mon);
    f(Spalte{"BdkWoc"}, b.Woc);
    f(Spalte{"BdkJwc"}, b.Jwc);
    f(Spalte{"BdkTtp"}, b.Ttp);
    f(Spalte{"BdkTag"}, b.Tag);
    f(Spalte{"BdkZtv"}, b.Ztv);
    f(Spalte{"BdkZtb"}, b.Ztb);
    f(Spalte{"BdkKst"}, b.Kst);
    f(Spalte{"BdkFc1"}, b.Fc1);
    f(Spalte{"BdkFc2"}, b.Fc2);
    f(Spalte{"BdkFc3"}, b.Fc3);
    f(Spalte{"BdkOso"}, b.Oso);
    f(Spalte{"BdkOsa"}, b.Osa);
    f(Spalte{"BdkOsv"}, b.Osv);
    f(Spalte{"BdkOsb"}, b.Osb);
    f(Spalte{"BdkOsz"}, b.Osz);
    f(Spalte{"BdkPlg"}, b.Plg);
    f(Spalte{"BdkAsw"}, b.Asw);
    f(Spalte{"BdkSts"}, b.Sts);
    f(Spalte{"BdkFnr"}, b.Fnr);
    f(Spalte{"BdkSta"}, b.Sta);
    f(Spalte{"BdkDat", Spalte::kZeitpunkt}, b.Dat);
    f(Spalte{"BdkTxt"}, b.Txt);
    f(Spalte{"BdkErf"}, b.Erf);
    f(Spalte{"BdkAzt"}, b.Azt);
    f(Spalte{"BdkId1"}, b.Id1);
    f(Spalte{"BdkId2"}, b.Id2);
    f(Spalte{"BdkId3"}, b.Id3);
    f(Spalte{"BdkId4"}, b.Id4);
    f(Spalte{"BdkId5"}, b.Id5);
    f(Spalte{"BdkId6"}, b.Id6);
    f(Spalte{"BdkId7"}, b.Id7);
    f(Spalte{"BdkId8"}, b.Id8);
    f(Spalte{"BdkAkt"}, b.Akt);
    f(Spalte{"BdkRnd"}, b.Rnd);
    f(Spalte{"BdkOsw"}, b.Osw);
    f(Spalte{"BdkZvo"}, b.Zvo);
    f(Spalte{"BdkZbi"}, b.Zbi);
  }
};

const std::vector<Spalte>& kBdk = Spalten<BdkSpalten>();

const Statement kBdkInsert("Bdk_Insert", Spalten_Insert("Kvs735Bdk", kBdk));

// {0} person, {1} location, {2} position, {3} day, {4} slot start, {5} status.
const Statement kBdkPnrVerplant("Bdk_isPnrVerplant",
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkPnr = {0} AND BdkEso = {1} AND BdkEsa = {2}"
    " AND BdkBdt = {d3} AND BdkSzv = {4}");

// {0} location, {1} position, {2} day, {3} slot start, {4} assignment kind,
// {5} status, {6} creator: the open proposals away from the slot and into it.
constexpr const char* kBdkWegZahl =
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkEso = {0} AND BdkEsa = {1} AND BdkBdt = {d2}"
    " AND BdkSzv = {3} AND BdkAsw = {4} AND BdkErf = {6}";
constexpr const char* kBdkHinZahl =
    "SELECT count(*) FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {5} AND BdkOso = {0} AND BdkOsa = {1} AND BdkBdt = {d2}"
    " AND BdkOsv = {3} AND BdkOsw = {4}";
const Statement kBdkWeg("Bdk_SlotCountWeg_Read", kBdkWegZahl);
const Statement kBdkHin("Bdk_SlotCountHin_Read", kBdkHinZahl);
// Both counts in one read.
const Statement kBdkWegHin("Bdk_SlotCounts_Read",
    std::string("SELECT (") + kBdkWegZahl + "), (" + kBdkHinZahl + ")");

const Statement kBdkPlgDel("Bdk_PlgDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d1} AND BdkBdt <= {d2}");
const Statement kBdkEsoDel("Bdk_EsoDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d2} AND BdkBdt <= {d3}"
    " AND (BdkEso = {1} OR BdkOso = {1})");
const Statement kBdkEsaDel("Bdk_EsaDel",
    "DELETE FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d3} AND BdkBdt <= {d4}"
    " AND ((BdkEso = {1} AND BdkEsa = {2}) OR (BdkOso = {1} AND BdkOsa = {2}))");

// {0} status, {d1} day: the open proposals of the day.
const Statement kBdkTagOffen("Bdk_TagOffen",
    "SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = {0} AND BdkBdt = {d1}");

// How many more spellings (by their bytes) than values (as the server
// compares texts) the keys of the day's ({d0}) plan and summary rows have:
// persons; locations; positions.  One pass over the day's rows; the
// summary rows have no person (NULL, which no count takes).
std::string WeitereSchreibweisen(const char* k) {
  return std::string("count(DISTINCT {BYTES:") + k + "}) - count(DISTINCT " + k + ")";
}
const Statement kBdkTagSchreibweisen("Bdk_TagSchreibweisen",
    "SELECT " + WeitereSchreibweisen("p") + ", " + WeitereSchreibweisen("o") + ", " +
        WeitereSchreibweisen("a") +
        " FROM (SELECT BdpPnr AS p, BdpEso AS o, BdpEsa AS a FROM {S}.Kvs730Bdp"
        " WHERE BdpBdt = {d0} UNION ALL SELECT NULL, BsmEso, BsmEsa FROM {S}.Kvs725Bsm"
        " WHERE BsmBdt = {d0}) u");

void BindZahl(Row& r, int32_t& n) { r.i32(n); }

// The day of Bdk_TagBeginnen that held no open proposal, and the open
// proposals written on it since: by person and slot they leave, by slot
// they leave (creator "OPTIMIERUNG") and by slot they go to.  The keys are
// the values as written; they are matched by their bytes, so the day is
// kept only where the server finds each key of the day spelled one way.
// Counts from no proposal are 0 whatever the spellings: the server is asked
// about them at the first open proposal (eindeutig).
struct OffenerTag {
  bool leer = false, eindeutig = false;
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

// Whether the server finds every key of the day's plan and summary rows
// spelled one way (false on a failed read).
bool EinfachGeschrieben(const Text<10>& day) {
  struct Mehr { int32_t pnr = -1, eso = -1, esa = -1; } m{};
  return Stmt_ReadOne(kBdkTagSchreibweisen, {P(day)}, &m, [](Row& r, Mehr& x) {
           r.i32(x.pnr);
           r.i32(x.eso);
           r.i32(x.esa);
         }) == 0 &&
         m.pnr == 0 && m.eso == 0 && m.esa == 0;
}

// Counts the proposal |b| just inserted; |vorher| is the proposals' write
// stand before the insert.
void Eingefuegt(const BdkSatz& b, uint64_t vorher) {
  g_Tag.Nachziehen(vorher);
  OffenerTag& t = g_Tag.Holen();
  if (!t.leer) return;
  if (b.Sta == kBdkStaOffen) {
    if (!(b.Bdt == t.tag) || t.person.size() >= kTagVorschlaegeMax ||
        (!t.eindeutig && !EinfachGeschrieben(t.tag))) {
      TagVergessen();
      return;
    }
    t.eindeutig = true;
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
  int32_t offen = -1;
  if (Stmt_ReadOne(kBdkTagOffen, {P(kBdkStaOffen), P(day)}, &offen, BindZahl) != 0 || offen != 0) {
    return;
  }
  tag.leer = true;
  tag.tag.assign(day);
}

void Bdk_TagBeenden() { TagVergessen(); }

int32_t Bdk_Insert(const BdkSatz* b) {
  const uint64_t vorher = g_Tag.TabellenStand();
  const int32_t rc = Stmt_Execute(kBdkInsert, SpaltenWerte::Von<BdkSpalten>(*b).params());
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
  const Param p[] = {P(rec->Eso),  P(rec->Esa),      P(rec->Bdt),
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

std::string Bdk_SelectListe() { return Spalten_Select(Spalten<BdkSpalten>()); }
void Bdk_Lesen(Row& r, BdkSatz& b) { Spalten_Lesen<BdkSpalten>(r, b); }
