/*
 * Loads what the audit compares from the database into one AuditDaten. Audit_Lesen builds a single
 * parameter array and runs the readers one after the other, stopping at the first that does not
 * succeed. The list readers hand AlleLesen a statement, an empty record and a binder that takes
 * the columns one by one, so SELECT list and binder must stay in the same order. The last reader
 * fetches the spellings of all numbered keys with the server's ranking and turns the key texts
 * into value numbers; until it has run, those numbers must not be used.
 */
#include "audit/data.h"

#include <map>
#include <utility>

#include "audit/rules.h"
#include "frame/statement.h"

namespace {

// Status values and markers as the plan rows and proposals store them.
constexpr const char* kStsPlanung = " ";
// These texts only go to the server as parameters and are compared there, so its rules on case and
// trailing blanks decide; the code here sees just the numbers that the CASE columns return.
constexpr const char* kStsErsetzt = "O";
constexpr const char* kStsDummy = "D";
constexpr const char* kStsUmgesetzt = "U";
constexpr const char* kStsManuell = "M";
constexpr const char* kKeinCode = "   ";
constexpr const char* kKeinOrt = "";
constexpr const char* kErfOptimierung = "OPTIMIERUNG";
constexpr int32_t kBdkStaOffen = 9;

// Every read takes the same parameters: {0} plan group, {1} first day, {2}
// last day, {3} the day before, {4} the day after the period, {5} the open
// proposals' status, {6}..{10} the statuses " ", "D", "M", "U", "O", {11}
// "no message code", {12} no source location, {13} the optimisation's
// creator.  Each statement uses those it needs.

// Which rows each read takes, shared with the read of the spellings.
const std::string kPlgAuswahl = " FROM {S}.Kvs701Plg WHERE PlgPlg = {0}";

// The planning day type of the day as the planner finds it: the day must be
// in the base calendar and in the day-type calendar of the plan group's
// calendar number; the plan calendar's day type replaces it.
const std::string kTageAuswahl =
    " FROM {S}.Kvs701Plg g"
    " JOIN {S}.Kvs133Ka2 k ON k.Ka2Num = g.PlgKal"
    " JOIN {B}.Kvs133Bak b ON b.BakDtm = k.Ka2Dtm"
    " LEFT JOIN {S}.Kvs755Pka p ON p.PkaPlg = g.PlgPlg AND p.PkaNum = g.PlgKal"
    " AND p.PkaDtm = k.Ka2Dtm"
    " WHERE g.PlgPlg = {0} AND k.Ka2Dtm >= {d1} AND k.Ka2Dtm <= {d2}";

// A selection starts at FROM so that its own read and the read of the spellings can each put their
// columns in front of it. The strings are built at program start in the order they are defined, so
// one that is part of another, or of a statement, must stand above it.
const std::string kSlotAuswahl = " FROM {S}.Kvs720Bss WHERE BssPlg = {0}";
const std::string kEinheitAuswahl = " FROM {S}.Kvs712Pgz WHERE PgzPlg = {0}";

// The persons who have plan rows of the plan group in the period.
const std::string kPlanPersonen =
    "SELECT BdpPnr FROM {S}.Kvs730Bdp WHERE BdpPlg = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2}";
// ... and those of its proposals.
const std::string kAllePersonen =
    kPlanPersonen +
    " UNION SELECT BdkPnr FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d1}"
    " AND BdkBdt <= {d2}";

// Wider than the plan on purpose: one day more on either side and no condition on the plan group
// outside the subquery, so that a person's neighbouring assignments are there too. For 20240301 to
// 20240331 it takes rows from 20240229 to 20240401. AuditKontext::ImPlan picks out the plan's own
// rows.
const std::string kZeilenAuswahl =
    " FROM {S}.Kvs730Bdp WHERE BdpBdt >= {d3} AND BdpBdt <= {d4} AND BdpPnr IN (" +
    kPlanPersonen + ")";
const std::string kSummenAuswahl =
    " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt >= {d1} AND BsmBdt <= {d2}";
// There is no condition on BdkPlg, so open proposals of other plan groups come along as well; each
// record keeps its plan group to tell them apart.
const std::string kVorschlagAuswahl =
    " FROM {S}.Kvs735Bdk WHERE BdkSta = {5} AND BdkBdt >= {d1} AND BdkBdt <= {d2}";
// An overlap test against the widened period: with {3} = 20240229 and {4} = 20240401, an
// assignment ending on 20240229 is taken and one ending on 20240228 is not. A NULL end counts as
// open. The persons include those who appear only in the plan group's proposals, unlike in the two
// selections that follow.
const std::string kZuordnungAuswahl =
    " FROM {S}.Kvs710Pbv WHERE PbvGvo <= {d4} AND (PbvGbi >= {d3} OR PbvGbi IS NULL)"
    " AND PbvPnr IN (" + kAllePersonen + ")";
const std::string kOrtAuswahl =
    " FROM {S}.Kvs711Peo WHERE PeoVon <= {d4} AND (PeoBis >= {d3} OR PeoBis IS NULL)"
    " AND PeoPnr IN (" + kPlanPersonen + ")";
const std::string kQualifikationAuswahl =
    " FROM {S}.Kvs716Qzp WHERE QzpVon <= {d4} AND (QzpBis >= {d3} OR QzpBis IS NULL)"
    " AND QzpPnr IN (" + kPlanPersonen + ")";
// Not narrowed by person, plan group or day: the whole table is read.
const std::string kAnforderungAuswahl = " FROM {S}.Kvs717Qea";

const Statement kPlg("Audit_Plg_Read",
    "SELECT PlgPlg, PlgKal, PlgQu1, PlgAr1, PlgRu1, PlgMe1, PlgAm1, PlgRe1" + kPlgAuswahl);

const Statement kTage("Audit_Tagtyp_Read",
    "SELECT {DT:k.Ka2Dtm}, k.Ka2Ptp, p.PkaTtp" + kTageAuswahl + " ORDER BY k.Ka2Dtm");

const Statement kSlots("Audit_Bss_Read",
    "SELECT BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssAsw" + kSlotAuswahl +
        " ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

const Statement kEinheiten("Audit_Pgz_Read",
    "SELECT PgzEso, PgzEsa, PgzAzk, PgzRzk" + kEinheitAuswahl + " ORDER BY PgzPlg, PgzEso, PgzEsa");

// Last the status, whether each message code column holds "no code" and
// whether the row names a source location, as the server compares them.
const Statement kZeilen("Audit_Bdp_Read",
    "SELECT BdpPnr, {DT:BdpBdt}, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, BdpTtp, BdpZtv, BdpZtb,"
    " BdpFc1, BdpFc2, BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpPlg, BdpAsw, BdpSts, BdpAzt,"
    " BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, BdpAkt, BdpBnr, BdpAwp,"
    " BdpOsw,"
    " CASE WHEN BdpSts = {6} THEN 1 WHEN BdpSts = {7} THEN 2 WHEN BdpSts = {8} THEN 3"
    " WHEN BdpSts = {9} THEN 4 WHEN BdpSts = {10} THEN 5 ELSE 0 END,"
    " CASE WHEN BdpFc1 = {11} THEN 0 ELSE 1 END, CASE WHEN BdpFc2 = {11} THEN 0 ELSE 1 END,"
    " CASE WHEN BdpFc3 = {11} THEN 0 ELSE 1 END,"
    " CASE WHEN BdpOso IS NULL OR BdpOso = {12} THEN 0 ELSE 1 END" +
        kZeilenAuswahl + " ORDER BY BdpPnr, BdpBdt, BdpSzv, BdpPlg, BdpEso, BdpEsa, BdpAsw, BdpAkt");

// Counts per slot and day, as the summary rows define them: never the
// statuses "O" and "D"; the correction statuses "U" and "M".
const std::string kGezaehlt = "BdpSts <> {10} AND BdpSts <> {7}";
// Adds 1 for each row that meets the condition, so that one pass over the table yields several
// counts per group. Statuses " ", "M" and "O" in one group give 1 + 1 + 0 = 2 for kGezaehlt. A
// condition that is unknown because of a NULL falls to ELSE and adds 0.
std::string Anzahl(const std::string& bedingung) {
  return "SUM(CASE WHEN " + bedingung + " THEN 1 ELSE 0 END)";
}
// Covers just the plan group's rows in the period, unlike kZeilen. The two cost sums follow
// different rules: the first takes rows without any message code whose status is neither "O" nor
// "D", the second leaves out "D" and "M" whatever the codes. So a row "O" with cost 50 adds only
// to the second, and a row "M" without a code and with cost 30 only to the first. A slot and day
// without rows gets no group, hence no record.
const Statement kZaehlungen("Audit_Bdp_Counts_Read",
    "SELECT BdpEso, BdpEsa, {DT:BdpBdt}, BdpSzv, BdpAsw, " + Anzahl(kGezaehlt) +
    ", " + Anzahl(kGezaehlt + " AND BdpFc1 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc2 <> {11}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc3 <> {11}") +
    ", " + Anzahl("BdpSts = {9} OR BdpSts = {8}") +
    ", SUM(CASE WHEN " + kGezaehlt + " AND BdpFc1 = {11} AND BdpFc2 = {11} AND BdpFc3 = {11}"
    " THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    ", SUM(CASE WHEN BdpSts <> {7} AND BdpSts <> {8} THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    " FROM {S}.Kvs730Bdp WHERE BdpPlg = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2}"
    " GROUP BY BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw"
    " ORDER BY BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw");

// Shared by both variants of the read. The newer columns are appended behind these, so the binder
// can read the common part first and then go on or stop.
const std::string kSummenSpalten =
    "SELECT {DT:BsmBdt}, BsmEso, BsmEsa, BsmBsz, BsmTtp, BsmSzv, BsmSzb, BsmSol, BsmMin,"
    " BsmMax, BsmIst, BsmHtg, BsmHtv, BsmHtn, BsmFkt, BsmAsw, BsmKor, BsmKos, BsmKo2";
const std::string kSummenOrdnung = " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
const Statement kSummenNeu("Audit_Bsm_Read",
    kSummenSpalten + ", BsmOva, BsmOve" + kSummenAuswahl + kSummenOrdnung);
// Carries the same name as kSummenNeu, so an error reports the same statement whichever variant
// ran.
const Statement kSummenAlt("Audit_Bsm_Read", kSummenSpalten + kSummenAuswahl + kSummenOrdnung);
// The audit's own newer-column flag of the summary table.
NewerColumns g_SummenNeu;

// Last whether the optimisation wrote the proposal, as the server compares
// its creator.
const Statement kVorschlaege("Audit_Bdk_Read",
    "SELECT BdkKey, BdkLfd, BdkPnr, {DT:BdkBdt}, BdkEso, BdkEsa, BdkSzv, BdkAsw, BdkOso, BdkOsa,"
    " BdkOsv, BdkOsw, BdkPlg, BdkErf, CASE WHEN BdkErf = {13} THEN 1 ELSE 0 END" +
        kVorschlagAuswahl + " ORDER BY BdkKey, BdkLfd");

// The sort names every column read, which gives equal data the same order in each run. That
// matters because AuditKontext::Grenzen takes its limits from the first matching assignment.
const Statement kZuordnungen("Audit_Pbv_Read",
    "SELECT PbvPnr, {DT:PbvGvo}, {DT:PbvGbi}, PbvEso, PbvEsa, PbvAwp" + kZuordnungAuswahl +
        " ORDER BY PbvPnr, PbvGvo, PbvEso, PbvEsa, PbvGbi, PbvAwp");

const Statement kOrte("Audit_Peo_Read",
    "SELECT PeoPnr, PeoEso, {DT:PeoVon}, {DT:PeoBis}" + kOrtAuswahl +
        " ORDER BY PeoPnr, PeoVon, PeoEso, PeoBis");

const Statement kQualifikationen("Audit_Qzp_Read",
    "SELECT QzpPnr, QzpQfk, {DT:QzpVon}, {DT:QzpBis}" + kQualifikationAuswahl +
        " ORDER BY QzpPnr, QzpQfk, QzpVon, QzpBis");

const Statement kAnforderungen("Audit_Qea_Read",
    "SELECT QeaEsa, QeaQfk" + kAnforderungAuswahl + " ORDER BY QeaEsa, QeaQfk");

// The kinds of key that the checks compare.
enum Art : int32_t { kArtPlg = 1, kArtEso, kArtEsa, kArtTtp, kArtBsz, kArtPnr, kArtQfk };

// Every spelling of every kind of key in the rows the reads above take,
// once per spelling (its bytes), with its rank among the spellings of its
// kind: the server's DENSE_RANK, equal for spellings that it takes as one
// value.
std::string SchreibweisenText() {
  // One entry per column that holds a key, grouped by kind and not by table: BdpEso and BdpOso are
  // both kArtEso, so their numbers can be compared. A key column that is read and numbered needs
  // an entry here; otherwise a spelling found in it alone gets a number of its own and does not
  // match another spelling of the same value.
  const struct {
    Art art;
    const char* spalte;
    const std::string* auswahl;
  } quellen[] = {
      {kArtPlg, "PlgPlg", &kPlgAuswahl},        {kArtPlg, "BdpPlg", &kZeilenAuswahl},
      {kArtPlg, "BdkPlg", &kVorschlagAuswahl},  {kArtEso, "BssEso", &kSlotAuswahl},
      {kArtEso, "PgzEso", &kEinheitAuswahl},    {kArtEso, "BdpEso", &kZeilenAuswahl},
      {kArtEso, "BdpOso", &kZeilenAuswahl},     {kArtEso, "BsmEso", &kSummenAuswahl},
      {kArtEso, "BdkEso", &kVorschlagAuswahl},  {kArtEso, "BdkOso", &kVorschlagAuswahl},
      {kArtEso, "PbvEso", &kZuordnungAuswahl},  {kArtEso, "PeoEso", &kOrtAuswahl},
      {kArtEsa, "BssEsa", &kSlotAuswahl},       {kArtEsa, "PgzEsa", &kEinheitAuswahl},
      {kArtEsa, "BdpEsa", &kZeilenAuswahl},     {kArtEsa, "BdpOsa", &kZeilenAuswahl},
      {kArtEsa, "BsmEsa", &kSummenAuswahl},     {kArtEsa, "BdkEsa", &kVorschlagAuswahl},
      {kArtEsa, "BdkOsa", &kVorschlagAuswahl},  {kArtEsa, "PbvEsa", &kZuordnungAuswahl},
      {kArtEsa, "QeaEsa", &kAnforderungAuswahl}, {kArtTtp, "k.Ka2Ptp", &kTageAuswahl},
      {kArtTtp, "p.PkaTtp", &kTageAuswahl},     {kArtTtp, "BssTtp", &kSlotAuswahl},
      {kArtTtp, "BsmTtp", &kSummenAuswahl},     {kArtTtp, "BdpTtp", &kZeilenAuswahl},
      {kArtBsz, "BssBsz", &kSlotAuswahl},       {kArtBsz, "BdpBsz", &kZeilenAuswahl},
      {kArtPnr, "BdpPnr", &kZeilenAuswahl},     {kArtPnr, "BdkPnr", &kVorschlagAuswahl},
      {kArtPnr, "PbvPnr", &kZuordnungAuswahl},  {kArtPnr, "PeoPnr", &kOrtAuswahl},
      {kArtPnr, "QzpPnr", &kQualifikationAuswahl}, {kArtQfk, "QzpQfk", &kQualifikationAuswahl},
      {kArtQfk, "QeaQfk", &kAnforderungAuswahl},
  };
  std::string u;
  for (const auto& q : quellen) {
    if (!u.empty()) u += " UNION ALL ";
    // The first branch becomes "SELECT 1 AS a, PlgPlg AS v FROM {S}.Kvs701Plg WHERE PlgPlg = {0}".
    // The branches are joined with UNION ALL because a plain UNION would already merge spellings
    // that the server takes as equal, and only one of them would be left to look up.
    u += "SELECT " + std::to_string(q.art) + " AS a, " + q.spalte + " AS v" + *q.auswahl;
  }
  // Grouping by the bytes as well keeps equal values with different spellings as separate rows,
  // and the rank then joins them: where the server ignores case, "A1", "a1" and "B2" get 1, 1 and
  // 2. Ranks start at 1, which leaves 0 free for NULL, and NULLs are dropped here.
  return "SELECT a, v, DENSE_RANK() OVER (PARTITION BY a ORDER BY v) FROM (SELECT a, v FROM (" +
         u + ") u WHERE v IS NOT NULL GROUP BY a, v, {BYTES:v}) s";
}
const Statement kSchreibweisen("Audit_Schreibweisen_Read", SchreibweisenText());

// The value numbers of the spellings, by kind of key.  A spelling is found
// by its bytes, which name that spelling alone; whether two spellings are
// one value only the server's rank says.
class Werte {
 public:
  void Setzen(int32_t art, std::string_view t, int32_t rang) {
    nr_[{art, std::string(t)}] = rang;
    // The entry starts at 0 for a new kind. Nr continues from this highest rank, so the numbers it
    // hands out cannot collide with one from the server.
    int32_t& hoechste = hoechste_[art];
    if (rang > hoechste) hoechste = rang;
  }
  // The number of |t|, 0 for NULL; a spelling that the read of the
  // spellings did not see (written since) is a value of its own.
  int32_t Nr(int32_t art, std::string_view t) {
    if (t == kAuditNull) return 0;
    // Finds the number or inserts a placeholder in one step. If the highest rank of the kind is 2,
    // the first unknown spelling gets 3 and the next 4; asking for the first again gives 3. For a
    // kind without any spelling the count starts at 1.
    auto [it, neu] = nr_.try_emplace({art, std::string(t)}, 0);
    if (neu) it->second = ++hoechste_[art];
    return it->second;
  }

 private:
  std::map<std::pair<int32_t, std::string>, int32_t> nr_;
  std::map<int32_t, int32_t> hoechste_;
};

// Gives every key field of |d| its value number.
void Nummerieren(Werte& w, AuditDaten* d) {
  d->plg.wert.Plg = w.Nr(kArtPlg, d->plg.Plg.view());
  // Ptp already holds the plan calendar's day type where there is one, because TagtypenLesen has
  // replaced it by now.
  for (AuditTagtyp& t : d->tage) t.wert.Ptp = w.Nr(kArtTtp, t.Ptp.view());
  for (AuditSlot& s : d->slots) {
    s.wert = {w.Nr(kArtEso, s.Eso.view()), w.Nr(kArtEsa, s.Esa.view()),
              w.Nr(kArtTtp, s.Ttp.view()), w.Nr(kArtBsz, s.Bsz.view())};
  }
  for (AuditEinheit& e : d->einheiten) {
    e.wert = {w.Nr(kArtEso, e.Eso.view()), w.Nr(kArtEsa, e.Esa.view())};
  }
  for (AuditZeile& z : d->zeilen) {
    // The values must follow the order of the fields in the record's |wert|. They are all plain
    // integers, so the compiler would accept two swapped ones and the lookups would silently
    // compare different things. Source location and source position use the same kinds as the
    // row's own.
    z.wert = {w.Nr(kArtPnr, z.Pnr.view()), w.Nr(kArtEso, z.Eso.view()),
              w.Nr(kArtEsa, z.Esa.view()), w.Nr(kArtBsz, z.Bsz.view()),
              w.Nr(kArtTtp, z.Ttp.view()), w.Nr(kArtEso, z.Oso.view()),
              w.Nr(kArtEsa, z.Osa.view()), w.Nr(kArtPlg, z.Plg.view())};
  }
  for (AuditSumme& s : d->summen) {
    s.wert = {w.Nr(kArtEso, s.Eso.view()), w.Nr(kArtEsa, s.Esa.view()),
              w.Nr(kArtTtp, s.Ttp.view())};
  }
  for (AuditZaehlung& z : d->zaehlungen) {
    z.wert = {w.Nr(kArtEso, z.Eso.view()), w.Nr(kArtEsa, z.Esa.view())};
  }
  for (AuditVorschlag& v : d->vorschlaege) {
    v.wert = {w.Nr(kArtPnr, v.Pnr.view()), w.Nr(kArtEso, v.Eso.view()),
              w.Nr(kArtEsa, v.Esa.view()), w.Nr(kArtEso, v.Oso.view()),
              w.Nr(kArtEsa, v.Osa.view()), w.Nr(kArtPlg, v.Plg.view())};
  }
  for (AuditZuordnung& a : d->zuordnungen) {
    a.wert = {w.Nr(kArtPnr, a.Pnr.view()), w.Nr(kArtEso, a.Eso.view()),
              w.Nr(kArtEsa, a.Esa.view())};
  }
  for (AuditOrt& o : d->orte) o.wert = {w.Nr(kArtPnr, o.Pnr.view()), w.Nr(kArtEso, o.Eso.view())};
  for (AuditQualifikation& q : d->qualifikationen) {
    q.wert = {w.Nr(kArtPnr, q.Pnr.view()), w.Nr(kArtQfk, q.Qfk.view())};
  }
  for (AuditAnforderung& a : d->anforderungen) {
    a.wert = {w.Nr(kArtEsa, a.Esa.view()), w.Nr(kArtQfk, a.Qfk.view())};
  }
}

// Reads every row of |st| into |out|, each starting as |leer|.  0, or the
// error of the open or of a read.
template <class R, class Bind>
int32_t AlleLesen(const Statement& st, Params p, const R& leer, Bind bind, std::vector<R>* out) {
  out->clear();
  Cursor c;
  int32_t rc = Cursor_Open(c, st, p);
  // An open that returns kRcInfo still has rows to read, so only other codes end the read here.
  if (rc != kRcOk && rc != kRcInfo) return rc;
  R r = leer;
  while ((rc = Cursor_Read(c, &r, bind)) == kRcOk) {
    out->push_back(r);
    // Every row starts from a fresh copy: a column that the binder leaves untouched would
    // otherwise keep the value of the row before, instead of the mark for NULL.
    r = leer;
  }
  Cursor_Close(c);
  // Running out of rows is the normal end, so an empty table counts as success with an empty list.
  // After any other code |out| may hold the rows read up to then and must not be taken as
  // complete.
  return rc == kRcNoRow ? kRcOk : rc;
}

// Empty records whose key texts read as NULL hold kAuditNull.
AuditZeile LeereZeile() {
  // The braces set the numbers to 0, and the loops then mark the texts. A braced list of pointers
  // needs one common type, which is why the texts are spread over several loops; a field of
  // another width cannot simply be added to one of them.
  AuditZeile z{};
  for (auto* t : {&z.Bsz, &z.Ttp, &z.Fc1, &z.Fc2, &z.Fc3}) t->assign(kAuditNull);
  for (auto* t : {&z.Eso, &z.Esa, &z.Oso, &z.Osa, &z.Plg}) t->assign(kAuditNull);
  z.Pnr.assign(kAuditNull);
  z.Sts.assign(kAuditNull);
  return z;
}

AuditSlot LeererSlot() {
  AuditSlot s{};
  for (auto* t : {&s.Ttp, &s.Bsz}) t->assign(kAuditNull);
  for (auto* t : {&s.Eso, &s.Esa}) t->assign(kAuditNull);
  return s;
}

AuditEinheit LeereEinheit() {
  AuditEinheit e{};
  for (auto* t : {&e.Eso, &e.Esa}) t->assign(kAuditNull);
  return e;
}

AuditSumme LeereSumme() {
  AuditSumme s{};
  for (auto* t : {&s.Eso, &s.Esa}) t->assign(kAuditNull);
  s.Ttp.assign(kAuditNull);
  return s;
}

AuditZaehlung LeereZaehlung() {
  AuditZaehlung z{};
  for (auto* t : {&z.Eso, &z.Esa}) t->assign(kAuditNull);
  return z;
}

AuditVorschlag LeererVorschlag() {
  AuditVorschlag v{};
  for (auto* t : {&v.Eso, &v.Esa, &v.Oso, &v.Osa, &v.Plg}) t->assign(kAuditNull);
  v.Pnr.assign(kAuditNull);
  return v;
}

AuditZuordnung LeereZuordnung() {
  // Gvo and Gbi are deliberately not set to kAuditNull: the validity test in AuditKontext asks
  // whether the end is empty, and a mark in its place would be compared as if it were a day. The
  // same holds for Von and Bis of the records below.
  AuditZuordnung a{};
  for (auto* t : {&a.Eso, &a.Esa}) t->assign(kAuditNull);
  a.Pnr.assign(kAuditNull);
  return a;
}

AuditOrt LeererOrt() {
  AuditOrt o{};
  o.Pnr.assign(kAuditNull);
  o.Eso.assign(kAuditNull);
  return o;
}

AuditQualifikation LeereQualifikation() {
  AuditQualifikation q{};
  q.Pnr.assign(kAuditNull);
  q.Qfk.assign(kAuditNull);
  return q;
}

AuditAnforderung LeereAnforderung() {
  AuditAnforderung a{};
  for (auto* t : {&a.Esa, &a.Qfk}) t->assign(kAuditNull);
  return a;
}

// |rc|; when it is an error, the name of |st| goes to |fehler|.
int32_t Gemeldet(int32_t rc, const Statement& st, std::string* fehler) {
  // On success |fehler| is left as it was, so the caller's text is not cleared.
  if (rc != kRcOk) *fehler = st.name;
  return rc;
}

// Each reader below fills its part of |d| from one table (the day types
// from the calendars): 0, or the error of its statement, whose name goes to
// |fehler|.

// 100 when the plan group does not exist, which names no statement.
int32_t PlangruppeLesen(Params p, AuditDaten* d, std::string* fehler) {
  d->plg.Plg.assign(kAuditNull);
  const int32_t rc = Stmt_ReadOne(kPlg, p, &d->plg, [](Row& r, AuditPlangruppe& x) {
    r.text(x.Plg);
    r.text(x.Kal);
    r.i32(x.Qu);
    r.i32(x.Ar);
    r.i32(x.Ru);
    r.i32(x.Me);
    r.i32(x.Am);
    r.i32(x.Re);
  });
  if (rc == kRcNoRow) return rc;
  return Gemeldet(rc, kPlg, fehler);
}

int32_t TagtypenLesen(Params p, AuditDaten* d, std::string* fehler) {
  struct Tag {
    AuditTagtyp t;
    Text<3> pka;
  };
  Tag leer_tag{};
  leer_tag.t.Ptp.assign(kAuditNull);
  leer_tag.pka.assign(kAuditNull);
  std::vector<Tag> tage;
  const int32_t rc = AlleLesen(kTage, p, leer_tag,
                               [](Row& r, Tag& x) {
                                 r.text(x.t.Dtm);
                                 r.text(x.t.Ptp);
                                 r.text(x.pka);
                               },
                               &tage);
  if (rc != kRcOk) return Gemeldet(rc, kTage, fehler);
  d->tage.clear();
  for (Tag& t : tage) {
    // The plan calendar wins where it has an entry: calendar type "A" with plan type "B" gives
    // "B", and with NULL in the plan calendar it stays "A". Both columns are read separately
    // because only one of them ends up in the record.
    if (!(t.pka == kAuditNull)) t.t.Ptp = t.pka;
    d->tage.push_back(t.t);
  }
  return kRcOk;
}

int32_t SlotsLesen(Params p, AuditDaten* d, std::string* fehler) {
  // The pattern of most readers: AlleLesen fills the list in |d| directly, and Gemeldet adds the
  // statement's name if it fails. Adding a column means changing the SELECT list and the binder at
  // the same position, or all later fields take the wrong column.
  return Gemeldet(AlleLesen(kSlots, p, LeererSlot(),
                            [](Row& r, AuditSlot& x) {
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.text(x.Ttp);
                              r.text(x.Bsz);
                              r.i32(x.Von);
                              r.i32(x.Bis);
                              r.i32(x.Asw);
                            },
                            &d->slots),
                  kSlots, fehler);
}

int32_t EinheitenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kEinheiten, p, LeereEinheit(),
                            [](Row& r, AuditEinheit& x) {
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.i32(x.Azk);
                              r.i32(x.Rzk);
                            },
                            &d->einheiten),
                  kEinheiten, fehler);
}

int32_t ZeilenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kZeilen, p, LeereZeile(),
                            [](Row& r, AuditZeile& x) {
                              r.text(x.Pnr);
                              r.text(x.Bdt);
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.text(x.Bsz);
                              r.i32(x.Szv);
                              r.i32(x.Szb);
                              r.text(x.Ttp);
                              r.i32(x.Ztv);
                              r.i32(x.Ztb);
                              r.text(x.Fc1);
                              r.text(x.Fc2);
                              r.text(x.Fc3);
                              r.text(x.Oso);
                              r.text(x.Osa);
                              r.i32(x.Osv);
                              r.i32(x.Osb);
                              r.text(x.Plg);
                              r.i32(x.Asw);
                              r.text(x.Sts);
                              r.i32(x.Azt);
                              // The statement selects eight columns, BdpId1 to BdpId8, so |Id|
                              // must have exactly eight elements; with more or fewer, BdpAkt and
                              // all that follows would shift.
                              for (int32_t& id : x.Id) r.i32(id);
                              r.i32(x.Akt);
                              r.i32(x.Bnr);
                              r.i32(x.Awp);
                              r.i32(x.Osw);
                              // The starting values equal the ELSE branches of the CASE columns:
                              // no known status, a code present, no source location.
                              int32_t status = 0, c1 = 1, c2 = 1, c3 = 1, quelle = 0;
                              r.i32(status);
                              r.i32(c1);
                              r.i32(c2);
                              r.i32(c3);
                              r.i32(quelle);
                              // The numbers come from the CASE in kZeilen: 1 for " ", 2 for "D", 3
                              // for "M", 4 for "U", 5 for "O" and 0 for anything else, NULL
                              // included. The enumerators of AuditStatus must keep these values,
                              // since the cast does not check them.
                              x.status = static_cast<AuditStatus>(status);
                              x.code1 = c1 != 0;
                              x.code2 = c2 != 0;
                              x.code3 = c3 != 0;
                              x.quelle = quelle != 0;
                            },
                            &d->zeilen),
                  kZeilen, fehler);
}

int32_t ZaehlungenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kZaehlungen, p, LeereZaehlung(),
                            [](Row& r, AuditZaehlung& x) {
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.text(x.Bdt);
                              r.i32(x.Szv);
                              r.i32(x.Asw);
                              // From here on the columns are the aggregates of kZaehlungen: all
                              // counted rows, those with a code in BdpFc1, BdpFc2 and BdpFc3, the
                              // corrections, and the two cost sums.
                              r.i32(x.Ist);
                              r.i32(x.Htg);
                              r.i32(x.Htv);
                              r.i32(x.Htn);
                              r.i32(x.Kor);
                              r.f64(x.Kos);
                              r.f64(x.Ko2);
                            },
                            &d->zaehlungen),
                  kZaehlungen, fehler);
}

// Without the newer columns the proposals' balance of a summary row is not
// stored: the counts stay 0 and are not compared.
int32_t SummenLesen(Params p, AuditDaten* d, std::string* fehler) {
  const int32_t rc = Stmt_NewerFallback(g_SummenNeu, [&](bool neu) {
    // Set on each run of the callback, so it matches the variant that ran last. The callback can
    // be repeated because AlleLesen empties the list first, which keeps rows of a broken attempt
    // from mixing with those of the next.
    d->summen_vorschlaege = neu;
    return AlleLesen(neu ? kSummenNeu : kSummenAlt, p, LeereSumme(),
                     [neu](Row& r, AuditSumme& x) {
                       r.text(x.Bdt);
                       r.text(x.Eso);
                       r.text(x.Esa);
                       r.text(x.Bsz);
                       r.text(x.Ttp);
                       r.i32(x.Szv);
                       r.i32(x.Szb);
                       r.i32(x.Sol);
                       r.i32(x.Min);
                       r.i32(x.Max);
                       r.i32(x.Ist);
                       r.i32(x.Htg);
                       r.i32(x.Htv);
                       r.i32(x.Htn);
                       r.i32(x.Fkt);
                       r.i32(x.Asw);
                       r.i32(x.Kor);
                       r.f64(x.Kos);
                       r.f64(x.Ko2);
                       // The older statement ends with BsmKo2, so reading on would ask for columns
                       // that it does not select.
                       if (neu) {
                         r.i32(x.Ova);
                         r.i32(x.Ove);
                       }
                     },
                     &d->summen);
  });
  return Gemeldet(rc, kSummenNeu, fehler);
}

int32_t VorschlaegeLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kVorschlaege, p, LeererVorschlag(),
                            [](Row& r, AuditVorschlag& x) {
                              r.text(x.Key);
                              r.i32(x.Lfd);
                              r.text(x.Pnr);
                              r.text(x.Bdt);
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.i32(x.Szv);
                              r.i32(x.Asw);
                              r.text(x.Oso);
                              r.text(x.Osa);
                              r.i32(x.Osv);
                              r.i32(x.Osw);
                              r.text(x.Plg);
                              r.text(x.Erf);
                              // Erf keeps the creator's text as stored, but the decision comes
                              // from the server's comparison in the last column; comparing the
                              // text here could judge another spelling differently.
                              int32_t optimierung = 0;
                              r.i32(optimierung);
                              x.optimierung = optimierung != 0;
                            },
                            &d->vorschlaege),
                  kVorschlaege, fehler);
}

int32_t ZuordnungenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kZuordnungen, p, LeereZuordnung(),
                            [](Row& r, AuditZuordnung& x) {
                              r.text(x.Pnr);
                              r.text(x.Gvo);
                              r.text(x.Gbi);
                              r.text(x.Eso);
                              r.text(x.Esa);
                              r.i32(x.Awp);
                            },
                            &d->zuordnungen),
                  kZuordnungen, fehler);
}

int32_t OrteLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kOrte, p, LeererOrt(),
                            [](Row& r, AuditOrt& x) {
                              r.text(x.Pnr);
                              r.text(x.Eso);
                              r.text(x.Von);
                              r.text(x.Bis);
                            },
                            &d->orte),
                  kOrte, fehler);
}

int32_t QualifikationenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kQualifikationen, p, LeereQualifikation(),
                            [](Row& r, AuditQualifikation& x) {
                              r.text(x.Pnr);
                              r.text(x.Qfk);
                              r.text(x.Von);
                              r.text(x.Bis);
                            },
                            &d->qualifikationen),
                  kQualifikationen, fehler);
}

int32_t AnforderungenLesen(Params p, AuditDaten* d, std::string* fehler) {
  return Gemeldet(AlleLesen(kAnforderungen, p, LeereAnforderung(),
                            [](Row& r, AuditAnforderung& x) {
                              r.text(x.Esa);
                              r.text(x.Qfk);
                            },
                            &d->anforderungen),
                  kAnforderungen, fehler);
}

// Last, over what the others read: the spellings of the keys, which give
// every key field of |d| its value number.
int32_t SchreibweisenLesen(Params p, AuditDaten* d, std::string* fehler) {
  struct Schreibweise {
    int32_t art = 0;
    // Werte finds a spelling by its exact bytes, so this width must hold the longest key of any
    // kind. A shortened text would not be found under the full key, which would then get a
    // separate number.
    Text<8> t;
    int32_t rang = 0;
  };
  std::vector<Schreibweise> schreibweisen;
  const int32_t rc = AlleLesen(kSchreibweisen, p, Schreibweise{},
                               [](Row& r, Schreibweise& x) {
                                 r.i32(x.art);
                                 r.text(x.t);
                                 r.i32(x.rang);
                               },
                               &schreibweisen);
  if (rc != kRcOk) return Gemeldet(rc, kSchreibweisen, fehler);
  // Lives only for this call. The numbers are ranks among the spellings of this one read, so they
  // must not be compared with those of another AuditDaten or stored.
  Werte w;
  for (const Schreibweise& s : schreibweisen) w.Setzen(s.art, s.t.view(), s.rang);
  Nummerieren(w, d);
  return kRcOk;
}

}  // namespace

int32_t Audit_Lesen(const char* plg, const char* von, const char* bis, AuditDaten* d,
                    std::string* fehler) {
  int64_t t_von = 0, t_bis = 0;
  Audit_TagNummer(von, &t_von);
  Audit_TagNummer(bis, &t_bis);
  // Going through day numbers lets the neighbouring days cross month and year ends: the day before
  // 20240301 is 20240229, which subtracting from the text would miss. |von| and |bis| must be
  // valid YYYYMMDD days, as the result of the conversion is not looked at.
  const std::string vor = Audit_TagText(t_von - 1), nach = Audit_TagText(t_bis + 1);
  // The position in the array is the number in the statements: kStsDummy is the eighth entry and
  // therefore {7}. Inserting or moving an entry changes the meaning of every statement that uses a
  // later number, so new ones belong at the end.
  const Param p[] = {P(plg),          P(von),         P(bis),          P(vor),
                    P(nach),         P(kBdkStaOffen), P(kStsPlanung), P(kStsDummy),
                    P(kStsManuell),  P(kStsUmgesetzt), P(kStsErsetzt), P(kKeinCode),
                    P(kKeinOrt),     P(kErfOptimierung)};

  using Leser = int32_t (*)(Params, AuditDaten*, std::string*);
  // The plan group comes first, so that an unknown one ends the run before the larger reads. The
  // spellings must come last because they number what the others have put into |d|. The readers
  // between them use nothing from one another and could change places.
  for (Leser lesen : {PlangruppeLesen, TagtypenLesen, SlotsLesen, EinheitenLesen, ZeilenLesen,
                      ZaehlungenLesen, SummenLesen, VorschlaegeLesen, ZuordnungenLesen, OrteLesen,
                      QualifikationenLesen, AnforderungenLesen, SchreibweisenLesen}) {
    const int32_t rc = lesen(Params(p), d, fehler);
    // The parts read so far stay in |d|, but without the value numbers of the last step, so |d| is
    // usable only after kRcOk.
    if (rc != kRcOk) return rc;
  }
  return kRcOk;
}
