#include "store/plandetail.h"

#include <string>

#include "frame/columns.h"
#include "frame/groupkey.h"
#include "frame/statement.h"
#include "frame/runcache.h"
#include "store/additional_location.h"
#include "store/day_sql.h"
#include "store/person.h"
#include "store/plancount.h"
#include "store/summary.h"

namespace {

// ---- the 49 columns ---------------------------------------------------------

struct BdpSpalten {
  using Satz = BdpSatz;
  template <class R, class F>
  static void Jede(R& b, F&& f) {
    f(Spalte{"BdpPnr"}, b.Pnr);
    f(Spalte{"BdpBdt", Spalte::kDatum}, b.Bdt);
    f(Spalte{"BdpEso"}, b.Eso);
    f(Spalte{"BdpEsa"}, b.Esa);
    f(Spalte{"BdpBsz"}, b.Bsz);
    f(Spalte{"BdpSzv"}, b.Szv);
    f(Spalte{"BdpSzb"}, b.Szb);
    f(Spalte{"BdpJhr"}, b.Jhr);
    f(Spalte{"BdpMon"}, b.Mon);
    f(Spalte{"BdpWoc"}, b.Woc);
    f(Spalte{"BdpJwc"}, b.Jwc);
    f(Spalte{"BdpTag"}, b.Tag);
    f(Spalte{"BdpTtp"}, b.Ttp);
    f(Spalte{"BdpZtv"}, b.Ztv);
    f(Spalte{"BdpZtb"}, b.Ztb);
    f(Spalte{"BdpKst"}, b.Kst);
    f(Spalte{"BdpFc1"}, b.Fc1);
    f(Spalte{"BdpFc2"}, b.Fc2);
    f(Spalte{"BdpFc3"}, b.Fc3);
    f(Spalte{"BdpOso"}, b.Oso);
    f(Spalte{"BdpOsa"}, b.Osa);
    f(Spalte{"BdpOsv"}, b.Osv);
    f(Spalte{"BdpOsb"}, b.Osb);
    f(Spalte{"BdpOsz"}, b.Osz);
    f(Spalte{"BdpPlg"}, b.Plg);
    f(Spalte{"BdpAsw"}, b.Asw);
    f(Spalte{"BdpSts"}, b.Sts);
    f(Spalte{"BdpFnr"}, b.Fnr);
    f(Spalte{"BdpSta"}, b.Sta);
    f(Spalte{"BdpDat", Spalte::kZeitpunkt}, b.Dat);
    f(Spalte{"BdpTxt"}, b.Txt);
    f(Spalte{"BdpErf"}, b.Erf);
    f(Spalte{"BdpAzt"}, b.Azt);
    f(Spalte{"BdpId1"}, b.Id1);
    f(Spalte{"BdpId2"}, b.Id2);
    f(Spalte{"BdpId3"}, b.Id3);
    f(Spalte{"BdpId4"}, b.Id4);
    f(Spalte{"BdpId5"}, b.Id5);
    f(Spalte{"BdpId6"}, b.Id6);
    f(Spalte{"BdpId7"}, b.Id7);
    f(Spalte{"BdpId8"}, b.Id8);
    f(Spalte{"BdpRnd"}, b.Rnd);
    f(Spalte{"BdpAkt"}, b.Akt);
    f(Spalte{"BdpBnr"}, b.Bnr);
    f(Spalte{"BdpAwp"}, b.Awp);
    f(Spalte{"BdpPau"}, b.Pau);
    f(Spalte{"BdpBzt"}, b.Bzt);
    f(Spalte{"BdpOsw"}, b.Osw);
    f(Spalte{"BdpKos"}, b.Kos);
  }
};

const std::vector<Spalte>& kBdp = Spalten<BdpSpalten>();

// The row's key, in the row's own parameters.
const std::string kKeyWhere = Spalten_Where(
    kBdp, {"BdpPlg", "BdpEso", "BdpEsa", "BdpPnr", "BdpBdt", "BdpSzv", "BdpAsw", "BdpAkt"});

// The 49 columns as every full-row read selects them, and the plain read.
const std::string kBdpSpalten = Spalten_Select(kBdp);
const std::string kBdpSelect = "SELECT " + kBdpSpalten + " FROM {S}.Kvs730Bdp";

// Binds the columns of kBdpSpalten.
void BindBdp(Row& r, BdpSatz& b) { Spalten_Lesen<BdpSpalten>(r, b); }

// Calls |run| with the row's values as its parameters.
template <class Run>
int32_t MitZeile(const BdpSatz& b, Run run) {
  return run(SpaltenWerte::Von<BdpSpalten>(b).params());
}

// ---- statements -------------------------------------------------------------

const Statement kBdpInsert("Bdp_Insert", Spalten_Insert("Kvs730Bdp", kBdp));

const Statement kBdpPKeyRead("Bdp_PKeyRead",
    kBdpSelect + kKeyWhere + " ORDER BY BdpPnr, BdpBdt");

const Statement kBdpPKeyUpd("Bdp_PKeyUpd",
    "UPDATE {S}.Kvs730Bdp SET " + Spalten_Set(kBdp) + kKeyWhere);

// ---- removal of an earlier plan ---------------------------------------------

// The period of a plan group, with {0} the plan group and {1}/{2} the days;
// the location and position variants add {3} and {4}.
constexpr const char* kPlgZeitraum = " WHERE BdpPlg = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2}";
constexpr const char* kEsoZeitraum =
    " WHERE BdpPlg = {0} AND BdpEso = {3} AND BdpBdt >= {d1} AND BdpBdt <= {d2}";
constexpr const char* kEsaZeitraum =
    " WHERE BdpPlg = {0} AND BdpEso = {3} AND BdpEsa = {4} AND BdpBdt >= {d1} AND BdpBdt <= {d2}";

// The status cursors read in key order, so that every server delivers the
// rows alike; {5} the status.
constexpr const char* kKeyOrder =
    " ORDER BY BdpPlg, BdpEso, BdpEsa, BdpPnr, BdpBdt, BdpSzv, BdpAsw, BdpAkt";
const Statement kBdpPlgStsEQ("Bdp_PlgStsEQ_Read",
    kBdpSelect + kPlgZeitraum + " AND BdpSts = {5}" + kKeyOrder);
// The rows of a location (a position) and, last, whether the row's partner
// lies outside it: the server compares the keys, as it compared the scope.
const Statement kBdpEsoStsEQ("Bdp_EsoStsEQ_Read",
    "SELECT " + kBdpSpalten + ", CASE WHEN BdpOso = BdpEso THEN 0 ELSE 1 END FROM {S}.Kvs730Bdp" +
        kEsoZeitraum + " AND BdpSts = {5}" + kKeyOrder);
const Statement kBdpEsaStsEQ("Bdp_EsaStsEQ_Read",
    "SELECT " + kBdpSpalten +
        ", CASE WHEN BdpOso = BdpEso AND BdpOsa = BdpEsa THEN 0 ELSE 1 END FROM {S}.Kvs730Bdp" +
        kEsaZeitraum + " AND BdpSts = {5}" + kKeyOrder);

// A row with the partner flag of the two cursors above.
struct BdpMitPartner {
  BdpSatz row;
  int32_t ausserhalb = 1;
};
void BindBdpMitPartner(Row& r, BdpMitPartner& b) {
  BindBdp(r, b.row);
  r.i32(b.ausserhalb);
}

int32_t MitPartnerLesen(Cursor& c, BdpSatz* rec, bool* partner_outside) {
  BdpMitPartner b{*rec, 1};
  const int32_t rc = Cursor_Read(c, &b, BindBdpMitPartner);
  if (rc != 0) return rc;
  *rec = b.row;
  *partner_outside = b.ausserhalb != 0;
  return 0;
}

const Statement kBdpPlgDel("Bdp_PlgDel", std::string("DELETE FROM {S}.Kvs730Bdp") + kPlgZeitraum);

// {5} the status of plan creation, {6} the empty status (equal to it on SQL
// Server, where trailing blanks do not count), {7} the dummy status.
constexpr const char* kOhneKorrektur = " AND (BdpSts = {5} OR BdpSts = {6} OR BdpSts = {7})";
const Statement kBdpPlgNoStsDel("Bdp_PlgNoSts_Del",
    std::string("DELETE FROM {S}.Kvs730Bdp") + kPlgZeitraum + kOhneKorrektur);

// A plan row as a placement of its person.
constexpr PlatzSpalten kBdpPlatz{"BdpPnr", "BdpPlg", "BdpEso", "BdpEsa", "BdpBdt"};
// A row of plan creation that the planning of another unit places.
const std::string kAusAndererEinheit =
    " (BdpSts = {5} OR BdpSts = {6}) AND" + Zusatzort_AusAndererEinheit(kBdpPlatz);
const std::string kEigeneEinheit =
    kOhneKorrektur + std::string(" AND NOT (") + kAusAndererEinheit + ")";
const Statement kBdpEsoNoStsDel("Bdp_EsoNoSts_Del",
    std::string("DELETE FROM {S}.Kvs730Bdp") + kEsoZeitraum + kEigeneEinheit);
const Statement kBdpEsaNoStsDel("Bdp_EsaNoSts_Del",
    std::string("DELETE FROM {S}.Kvs730Bdp") + kEsaZeitraum + kEigeneEinheit);

// The rows of plan creation that the planning of location {3} (of its
// position {4}) places at its persons' additional locations: elsewhere in
// the plan group, at an additional location of a person planned there.
std::string Zusatzorte(const std::string& einheit) {
  return std::string(kPlgZeitraum) + " AND BdpEso <> {3} AND (BdpSts = {5} OR BdpSts = {6}) AND" +
         Zusatzort_VonEinheit(kBdpPlatz, einheit);
}
const std::string kEsoZusatzorte = Zusatzorte("PbvEso = {3}");
const std::string kEsaZusatzorte = Zusatzorte("PbvEso = {3} AND PbvEsa = {4}");
const Statement kBdpEsoZusatzort("Bdp_EsoZusatzort_Read", kBdpSelect + kEsoZusatzorte + kKeyOrder);
const Statement kBdpEsaZusatzort("Bdp_EsaZusatzort_Read", kBdpSelect + kEsaZusatzorte + kKeyOrder);
const Statement kBdpEsoZusatzortDel("Bdp_EsoZusatzort_Del",
                                    std::string("DELETE FROM {S}.Kvs730Bdp") + kEsoZusatzorte);
const Statement kBdpEsaZusatzortDel("Bdp_EsaZusatzort_Del",
                                    std::string("DELETE FROM {S}.Kvs730Bdp") + kEsaZusatzorte);

const Statement kBdpPKeyDel("Bdp_PKeyDel", std::string("DELETE FROM {S}.Kvs730Bdp") + kKeyWhere);

Cursor g_BdpPlgStsEQ;
Cursor g_BdpEsoStsEQ;
Cursor g_BdpEsaStsEQ;
Cursor g_BdpZusatzort;

// {2} the inactive marker, {3} and {4} the statuses left out.
// Bdp_Umfeld and Bdp_PnrDat of one day for every person that the
// optimisation examines on it (Tag_Personen_Sql), in one read each: the
// person first, then the columns of the single read in its order.  The plan
// group is the last parameter.
std::string TagJePerson(std::string_view spalten, std::string_view plg, std::string_view rest) {
  return "SELECT DENSE_RANK() OVER (ORDER BY BdpPnr), BdpPnr, " + std::string(spalten) +
         " FROM {S}.Kvs730Bdp WHERE BdpPnr IN " + Tag_Personen_Sql(plg) + std::string(rest);
}

// A person's rows of the day that count, in slot order.
constexpr const char* kPnrDatRest =
    " AND BdpBdt = {d1} AND BdpAkt <> {2} AND BdpSts <> {3} AND BdpSts <> {4}"
    " ORDER BY BdpPnr, BdpBdt, BdpSzv, BdpSzb";
const Statement kBdpPnrDat("Bdp_PnrDat", kBdpSelect + " WHERE BdpPnr = {0}" + kPnrDatRest);
const Statement kBdpPnrDatTag(Statement::MitWerten{}, "Bdp_PnrDat_Tag",
                               TagJePerson(kBdpSpalten, "{5}", kPnrDatRest));

// {2}/{3} the day offsets -1/+1, {4} the inactive marker, {5} "no message",
// {6} and {7} the statuses left out.  Rows of one day and BdpAkt follow the
// key, so that every server reads them in one order.
constexpr const char* kVorNchOrder =
    " ORDER BY BdpPnr, BdpBdt, BdpAkt, BdpPlg, BdpEso, BdpEsa, BdpSzv, BdpAsw";
const Statement kBdpVorNchBsz("Bdp_VorNchBsz",
    kBdpSelect +
        " WHERE BdpPnr = {0} AND BdpBdt >= {d1+2} AND BdpBdt <= {d1+3} AND BdpAkt <> {4}"
        " AND BdpFc1 = {5} AND BdpFc2 = {5} AND BdpFc3 = {5}"
        " AND BdpSts <> {6} AND BdpSts <> {7}" + kVorNchOrder);

// Bdp_VorNchBsz and TagArbZt_Brutto in one cursor: every row of the person
// from the day before to the day after, in the order of Bdp_VorNchBsz, with
// what it counts for (the conditions of those two statements, and the rows
// of the day that the renumbering numbers).  Parameters as Bdp_VorNchBsz.
constexpr const char* kUmfeldSpalten =
    "{DT:BdpBdt}, BdpSzv, BdpSzb, BdpOsv, BdpOsb, BdpAwp, BdpAsw, BdpAzt,"
    " CASE WHEN BdpBdt = {d1} AND BdpAkt <> {4} THEN 1 ELSE 0 END,"
    " CASE WHEN BdpAkt <> {4} AND BdpFc1 = {5} AND BdpFc2 = {5} AND BdpFc3 = {5}"
    " AND BdpSts <> {6} AND BdpSts <> {7} THEN 1 ELSE 0 END,"
    " CASE WHEN BdpBdt = {d1} AND BdpSts <> {6} THEN 1 ELSE 0 END";
const Statement kBdpUmfeld("Bdp_Umfeld",
    std::string("SELECT ") + kUmfeldSpalten +
    " FROM {S}.Kvs730Bdp WHERE BdpPnr = {0} AND BdpBdt >= {d1+2} AND BdpBdt <= {d1+3}" +
    std::string(kVorNchOrder));
const Statement kBdpUmfeldTag(Statement::MitWerten{}, "Bdp_Umfeld_Tag",
    TagJePerson(kUmfeldSpalten, "{8}",
                std::string(" AND BdpBdt >= {d1+2} AND BdpBdt <= {d1+3}") + kVorNchOrder));

// The rows of Bdp_Umfeld for every day of a person's range at once:
// {0} the person, {1}/{2} the first and last day, {3}/{4} the day offsets
// -1/+1, {5} the inactive marker, {6} "no message", {7} and {8} the
// statuses "D" and "O".  The conditions that do not depend on the day are
// the server's own comparisons (trailing blanks, collation), one column
// each; the row limit (kBdpFensterMax + 1) tells a range too full to keep.
const Statement kBdpFenster("Bdp_Fenster",
    "SELECT {TOP2001} BdpPnr, {DT:BdpBdt}, {TS:BdpBdt}, BdpPlg, BdpEso, BdpEsa, BdpSzv, BdpSzb,"
    " BdpOsv, BdpOsb, BdpAwp, BdpAsw, BdpAzt, BdpAkt,"
    " CASE WHEN BdpAkt <> {5} THEN 1 ELSE 0 END,"
    " CASE WHEN BdpFc1 = {6} AND BdpFc2 = {6} AND BdpFc3 = {6} THEN 1 ELSE 0 END,"
    " CASE WHEN BdpSts <> {7} THEN 1 ELSE 0 END,"
    " CASE WHEN BdpSts <> {8} THEN 1 ELSE 0 END"
    " FROM {S}.Kvs730Bdp WHERE BdpPnr = {0} AND BdpBdt >= {d1+3} AND BdpBdt <= {d2+4}" +
    std::string(kVorNchOrder) + " {LIMIT2001}");
static_assert(kBdpFensterMax + 1 == 2001, "the row limit of Bdp_Fenster");

// The same for the persons of a piece ({1}.. as Person_EinheitStueck_Sql
// gives them) over the whole range {d3}..{d4}, the person first, a person
// without rows in one row that says so; the rows of a person beyond the
// limit make its window as full as the single read.
const Statement kBdpFensterStueck("Bdp_Fenster_Einheit",
    "SELECT DENSE_RANK() OVER (ORDER BY u.PbvPnr), u.PbvPnr,"
    " CASE WHEN BdpPnr IS NULL THEN 0 ELSE 1 END, " +
        Platzhalter_Ersetzen(
            kBdpFenster.text.substr(std::string_view("SELECT {TOP2001} ").size()),
            {{" {LIMIT2001}", ""}, {"{8}", "{11}"}, {"{7}", "{10}"}, {"{6}", "{9}"},
             {"{5}", "{8}"}, {"{d1+3}", "{d3+6}"}, {"{d2+4}", "{d4+7}"},
             {"FROM {S}.Kvs730Bdp WHERE BdpPnr = {0}",
              "FROM " + Person_EinheitStueck_Sql() +
                  " LEFT JOIN {S}.Kvs730Bdp ON BdpPnr = u.PbvPnr"},
             {"ORDER BY BdpPnr", "ORDER BY u.PbvPnr, BdpPnr"}}));

// The working minutes already planned for the day are the sum over its rows;
// the count tells a day without rows (SUM gives NULL there) from one whose
// rows hold 0 or NULL minutes.
const Statement kTagArbZtBrutto("TagArbZt_Brutto",
    "SELECT count(*), COALESCE(SUM(BdpAzt), 0) FROM {S}.Kvs730Bdp"
    " WHERE BdpPnr = {0} AND BdpBdt = {d1} AND BdpAkt <> {2}");

const Statement kBdpReadKorrTage("Bdp_ReadKorrTage",
    "SELECT DISTINCT {DT:BdpBdt} AS KorrTag FROM {S}.Kvs730Bdp"
    " WHERE BdpPnr = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2} AND BdpSts = {3}"
    " ORDER BY KorrTag");

// {2} the dummy status, {3} the slot start read last.  Rows with the same
// slot start follow the key, so that every server takes the same one.
constexpr const char* kPnrBszOrder =
    " ORDER BY BdpPnr, BdpBdt, BdpSzv, BdpPlg, BdpEso, BdpEsa, BdpAsw, BdpAkt";
const Statement kBdpPnrBsz("Bdp_PnrBsz_Read",
    "SELECT {TOP1} " + kBdpSpalten + " FROM {S}.Kvs730Bdp"
    " WHERE BdpPnr = {0} AND BdpBdt = {d1} AND BdpSts <> {2} AND BdpSzv > {3}" +
    kPnrBszOrder + " {LIMIT1}");

// The same rows at once, in the same order: the first row of each slot
// start is the row the one-by-one reads deliver.
const Statement kBdpPnrBszCur("Bdp_PnrBsz_Cur",
    kBdpSelect + " WHERE BdpPnr = {0} AND BdpBdt = {d1} AND BdpSts <> {2}" + kPnrBszOrder);
Cursor g_BdpPnrBszCur;

Cursor g_BdpPnrDat;
Cursor g_BdpVorNchBsz;
Cursor g_BdpUmfeld;

// The persons of an over-occupied slot.
// {0}..{5} the slot key, {6} the inactive marker, {7} the plan status,
// {8} BdpSta 0, {9} "no message".
constexpr const char* kBszPnrBewegbar =
    " AND BdpAkt <> {6} AND BdpSts = {7}"
    " AND BdpSta = {8} AND BdpFc1 = {9} AND BdpFc2 = {9} AND BdpFc3 = {9}";
constexpr const char* kBszPnrFolge = ", BdpRnd, BdpPnr, BdpAkt";
const Statement kBdpBszPnr("Bdp_BszPnr_Read",
    kBdpSelect +
        " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt = {d3}"
        " AND BdpSzv = {4} AND BdpAsw = {5}" + kBszPnrBewegbar +
        " ORDER BY BdpBdt, BdpEso, BdpEsa, BdpSzv" + kBszPnrFolge);
// The same for every slot of a plan group's day ({0} and {d3}) that is
// over-occupied ({10}: the factor it lies above) in one read: the slot
// first (location, position, start, kind), then the columns of the single
// read, in its order within the slot.
const Statement kBdpBszPnrTag(Statement::MitWerten{}, "Bdp_BszPnr_Tag",
    "SELECT DENSE_RANK() OVER (ORDER BY BdpEso, BdpEsa, BdpSzv, BdpAsw),"
    " BdpEso, BdpEsa, BdpSzv, BdpAsw, " + kBdpSpalten +
        Tag_UeberbesetztVon_Sql("{0}", "{d3}", "{10}") + kBszPnrBewegbar +
        " ORDER BY BdpEso, BdpEsa, BdpSzv, BdpAsw" + kBszPnrFolge);

// While the optimisation writes no plan row (Bdp_BszPnr_Behalten): reads of
// plan rows kept, by their parameters.
bool g_BszPnrBehalten = false;
RunCache<ResultCache> g_BszPnrKept, g_UmfeldKept, g_PnrDatKept;
ResultCache* Behalten(RunCache<ResultCache>& c) {
  return g_BszPnrBehalten ? RunCache_Ergebnisse(c) : nullptr;
}
Cursor g_BdpFenster;
Cursor g_BdpReadKorrTage;

// Slot start of the row Bdp_PnrBsz_Read delivered last; -1 before the first.
int32_t g_PnrBszSzv = -1;

constexpr const char* kKeinCode = "   ";

}  // namespace

int32_t Bdp_Insert(const BdpSatz* rec) {
  return MitZeile(*rec, [](Params p) { return Stmt_Execute(kBdpInsert, p); });
}

void Bdp_Einreihen(const BdpSatz* rec, StapelFertig fertig) {
  Stapel_Einreihen(kBdpInsert, SpaltenWerte::Von<BdpSpalten>(*rec).params(),
                   [](Params p) { return Stmt_Execute(kBdpInsert, p); }, std::move(fertig));
}

bool Bdp_Stapelt() { return Stapel_Aktiv(kBdpInsert); }

void Bdp_NichtMehrStapeln() { Stapel_NichtMehr(kBdpInsert); }

int32_t Bdp_PKeyRead(BdpSatz* rec) {
  return MitZeile(*rec, [rec](Params p) { return Stmt_ReadOne(kBdpPKeyRead, p, rec, BindBdp); });
}

int32_t Bdp_PKeyUpd(const BdpSatz* rec) {
  return MitZeile(*rec, [](Params p) { return Stmt_Execute(kBdpPKeyUpd, p); });
}

// ---- removal of an earlier plan ---------------------------------------------

int32_t Bdp_PlgStsEQ_Open(const char* plg, const char* von, const char* bis, const char* sts) {
  return Cursor_Open(g_BdpPlgStsEQ, kBdpPlgStsEQ,
                     {P(plg), P(von), P(bis), P(""), P(""), P(sts)});
}

int32_t Bdp_PlgStsEQ_Read(BdpSatz* rec) { return Cursor_Read(g_BdpPlgStsEQ, rec, BindBdp); }

int32_t Bdp_PlgStsEQ_Close() { return Cursor_Close(g_BdpPlgStsEQ); }

int32_t Bdp_EsoStsEQ_Open(const char* plg, const char* eso, const char* von, const char* bis,
                          const char* sts) {
  return Cursor_Open(g_BdpEsoStsEQ, kBdpEsoStsEQ,
                     {P(plg), P(von), P(bis), P(eso), P(""), P(sts)});
}

int32_t Bdp_EsoStsEQ_Read(BdpSatz* rec, bool* partner_outside) {
  return MitPartnerLesen(g_BdpEsoStsEQ, rec, partner_outside);
}

int32_t Bdp_EsoStsEQ_Close() { return Cursor_Close(g_BdpEsoStsEQ); }

int32_t Bdp_EsaStsEQ_Open(const char* plg, const char* eso, const char* esa, const char* von,
                          const char* bis, const char* sts) {
  return Cursor_Open(g_BdpEsaStsEQ, kBdpEsaStsEQ,
                     {P(plg), P(von), P(bis), P(eso), P(esa), P(sts)});
}

int32_t Bdp_EsaStsEQ_Read(BdpSatz* rec, bool* partner_outside) {
  return MitPartnerLesen(g_BdpEsaStsEQ, rec, partner_outside);
}

int32_t Bdp_EsaStsEQ_Close() { return Cursor_Close(g_BdpEsaStsEQ); }

int32_t Bdp_PlgDel(const char* plg, const char* von, const char* bis) {
  return Stmt_Execute(kBdpPlgDel, {P(plg), P(von), P(bis)});
}

int32_t Bdp_PlgNoSts_Del(const char* plg, const char* von, const char* bis) {
  return Stmt_Execute(kBdpPlgNoStsDel, {P(plg), P(von), P(bis), P(""), P(""), P(kBdpStsPlan),
                                        P(""), P(kBdpStsDummy)});
}

int32_t Bdp_EsoNoSts_Del(const char* plg, const char* eso, const char* von, const char* bis) {
  return Stmt_Execute(kBdpEsoNoStsDel, {P(plg), P(von), P(bis), P(eso), P(""), P(kBdpStsPlan),
                                        P(""), P(kBdpStsDummy)});
}

int32_t Bdp_EsaNoSts_Del(const char* plg, const char* eso, const char* esa, const char* von,
                         const char* bis) {
  return Stmt_Execute(kBdpEsaNoStsDel, {P(plg), P(von), P(bis), P(eso), P(esa), P(kBdpStsPlan),
                                        P(""), P(kBdpStsDummy)});
}

namespace {

bool OhneEsa(const char* esa) { return esa == nullptr || esa[0] == '\0'; }

}  // namespace

int32_t Bdp_ZusatzortCur_Open(const char* plg, const char* eso, const char* esa, const char* von,
                              const char* bis) {
  return Cursor_Open(g_BdpZusatzort, OhneEsa(esa) ? kBdpEsoZusatzort : kBdpEsaZusatzort,
                     {P(plg), P(von), P(bis), P(eso), P(OhneEsa(esa) ? "" : esa),
                      P(kBdpStsPlan), P("")});
}

int32_t Bdp_ZusatzortCur_Read(BdpSatz* rec) { return Cursor_Read(g_BdpZusatzort, rec, BindBdp); }

int32_t Bdp_ZusatzortCur_Close() { return Cursor_Close(g_BdpZusatzort); }

int32_t Bdp_Zusatzort_Del(const char* plg, const char* eso, const char* esa, const char* von,
                          const char* bis) {
  return Stmt_Execute(OhneEsa(esa) ? kBdpEsoZusatzortDel : kBdpEsaZusatzortDel,
                      {P(plg), P(von), P(bis), P(eso), P(OhneEsa(esa) ? "" : esa),
                       P(kBdpStsPlan), P("")});
}

int32_t Bdp_PKeyDel(const BdpSatz* rec) {
  return MitZeile(*rec, [](Params p) { return Stmt_Execute(kBdpPKeyDel, p); });
}

int32_t Bdp_PnrDat_Open(const char* pnr, const char* day) {
  return Cursor_Open<BdpSatz>(Behalten(g_PnrDatKept), g_BdpPnrDat, kBdpPnrDat,
                              {P(pnr), P(day), P(kBdpAktInaktiv), P(kBdpStsErsetzt),
                               P(kBdpStsDummy)},
                              BindBdp);
}

int32_t Bdp_PnrDat_Read(BdpSatz* rec) { return Cursor_Read(g_BdpPnrDat, rec, BindBdp); }

int32_t Bdp_PnrDat_Close() { return Cursor_Close(g_BdpPnrDat); }

int32_t Bdp_VorNchBsz_Open(const PnrSatz* rec) {
  return Cursor_Open(g_BdpVorNchBsz, kBdpVorNchBsz,
                     {P(rec->Pnr), P(rec->Dat), P(int32_t{-1}), P(int32_t{1}),
                      P(kBdpAktInaktiv), P(kKeinCode), P(kBdpStsDummy), P(kBdpStsErsetzt)});
}

int32_t Bdp_VorNchBsz_Read(BdpSatz* rec) { return Cursor_Read(g_BdpVorNchBsz, rec, BindBdp); }

int32_t Bdp_VorNchBsz_Close() { return Cursor_Close(g_BdpVorNchBsz); }

namespace {

void BindUmfeld(Row& r, BdpUmfeld& u) {
  r.text(u.Zeile.Bdt);
  r.i32(u.Zeile.Szv);
  r.i32(u.Zeile.Szb);
  r.i32(u.Zeile.Osv);
  r.i32(u.Zeile.Osb);
  r.i32(u.Zeile.Awp);
  r.i32(u.Zeile.Asw);
  r.i32(u.Zeile.Azt);
  r.i32(u.Brutto);
  r.i32(u.VorNch);
  r.i32(u.Nummer);
}

}  // namespace

int32_t Bdp_Umfeld_Open(const PnrSatz* rec) {
  return Cursor_Open<BdpUmfeld>(Behalten(g_UmfeldKept), g_BdpUmfeld, kBdpUmfeld,
                                {P(rec->Pnr), P(rec->Dat), P(int32_t{-1}), P(int32_t{1}),
                                 P(kBdpAktInaktiv), P(kKeinCode), P(kBdpStsDummy),
                                 P(kBdpStsErsetzt)},
                                BindUmfeld);
}
int32_t Bdp_Umfeld_Read(BdpUmfeld* rec) { return Cursor_Read(g_BdpUmfeld, rec, BindUmfeld); }

void Bdp_TagVorlesen(const char* plg, const char* day) {
  if (!g_BszPnrBehalten) return;
  // What the days before kept is of no more use.
  ResultCache* bszpnr = RunCache_Tagesergebnisse(g_BszPnrKept);
  ResultCache* umfeld = RunCache_Tagesergebnisse(g_UmfeldKept);
  ResultCache* pnrdat = RunCache_Tagesergebnisse(g_PnrDatKept);
  if (bszpnr == nullptr || umfeld == nullptr || pnrdat == nullptr) return;
  const std::string p(plg), d(day);
  Stmt_ReadGrouped<BdpSatz>(
      kBdpBszPnrTag,
      {P(plg), P(""), P(""), P(day), P(int32_t{0}), P(int32_t{0}), P(kBdpAktInaktiv),
       P(kBdpStsPlan), P(int32_t{0}), P(kKeinCode), P(int32_t{0})},
      BindBdp,
      [bszpnr, &p, &d](std::string_view slot, ResultImagePtr image) {
        // Location, position, start and kind as the server wrote them.
        std::string_view teil[4];
        int32_t szv = 0, asw = 0;
        if (!Gruppenschluessel_Slot(slot, teil, 4, &szv, &asw)) return;
        bszpnr->Put(kBdpBszPnr,
                    {P(p), P(teil[0]), P(teil[1]), P(d), P(szv), P(asw), P(kBdpAktInaktiv),
                     P(kBdpStsPlan), P(int32_t{0}), P(kKeinCode)},
                    std::move(image));
      },
      4);
  // A failed read leaves the persons to their single reads.
  Stmt_ReadGrouped<BdpUmfeld>(
      kBdpUmfeldTag,
      {P(""), P(day), P(int32_t{-1}), P(int32_t{1}), P(kBdpAktInaktiv), P(kKeinCode),
       P(kBdpStsDummy), P(kBdpStsErsetzt), P(plg)},
      BindUmfeld, [umfeld, &d](std::string_view pnr, ResultImagePtr image) {
        umfeld->Put(kBdpUmfeld, {P(pnr), P(d), P(int32_t{-1}), P(int32_t{1}), P(kBdpAktInaktiv),
                     P(kKeinCode), P(kBdpStsDummy), P(kBdpStsErsetzt)},
                    std::move(image));
      });
  Stmt_ReadGrouped<BdpSatz>(
      kBdpPnrDatTag,
      {P(""), P(day), P(kBdpAktInaktiv), P(kBdpStsErsetzt), P(kBdpStsDummy), P(plg)}, BindBdp,
      [pnrdat, &d](std::string_view pnr, ResultImagePtr image) {
        pnrdat->Put(kBdpPnrDat, {P(pnr), P(d), P(kBdpAktInaktiv), P(kBdpStsErsetzt), P(kBdpStsDummy)},
                    std::move(image));
      });
}


int32_t Bdp_Umfeld_Close() { return Cursor_Close(g_BdpUmfeld); }

namespace {

void BindFenster(Row& r, BdpFenster& f) {
    r.text(f.Zeile.Pnr);
    r.text(f.Zeile.Bdt);
    r.text(f.Zeitpunkt);
    r.text(f.Zeile.Plg);
    r.text(f.Zeile.Eso);
    r.text(f.Zeile.Esa);
    r.i32(f.Zeile.Szv);
    r.i32(f.Zeile.Szb);
    r.i32(f.Zeile.Osv);
    r.i32(f.Zeile.Osb);
    r.i32(f.Zeile.Awp);
    r.i32(f.Zeile.Asw);
    r.i32(f.Zeile.Azt);
    r.i32(f.Zeile.Akt);
    r.i32(f.Aktiv);
    r.i32(f.OhneCode);
    r.i32(f.KeinDummy);
    r.i32(f.NichtErsetzt);
}

// The windows of a piece's persons (Bdp_Fenster_EinheitVorlesen).
RunCache<ResultCache> g_FensterEinheit;

}  // namespace

int32_t Bdp_Fenster_Open(const char* pnr, const char* von, const char* bis, bool vorgelesen) {
  return Cursor_Open<BdpFenster>(vorgelesen ? RunCache_Ergebnisse(g_FensterEinheit) : nullptr,
                                 g_BdpFenster, kBdpFenster,
                                 {P(pnr), P(von), P(bis), P(int32_t{-1}), P(int32_t{1}),
                                  P(kBdpAktInaktiv), P(kKeinCode), P(kBdpStsDummy),
                                  P(kBdpStsErsetzt)},
                                 BindFenster);
}

int32_t Bdp_Fenster_Read(BdpFenster* rec) { return Cursor_Read(g_BdpFenster, rec, BindFenster); }

void Bdp_Fenster_EinheitVorlesen(const char* eso, const char* esa, const char* von,
                                 const char* bis, const char* pnr) {
  ResultCache* kept = RunCache_Ergebnisse(g_FensterEinheit);
  if (kept == nullptr) return;
  *kept = ResultCache(2 * Person_EinheitStueck());
  Stmt_ReadGrouped<BdpFenster>(
      kBdpFensterStueck,
      {P(""), P(eso), P(esa), P(von), P(bis), P(pnr), P(int32_t{-1}), P(int32_t{1}),
       P(kBdpAktInaktiv), P(kKeinCode), P(kBdpStsDummy), P(kBdpStsErsetzt)},
      BindFenster, [kept, von, bis](std::string_view person, ResultImagePtr image) {
        kept->Put(kBdpFenster,
                  {P(person), P(von), P(bis), P(int32_t{-1}), P(int32_t{1}), P(kBdpAktInaktiv),
                   P(kKeinCode), P(kBdpStsDummy), P(kBdpStsErsetzt)},
                  std::move(image));
      },
      1, /*leer=*/true);
}

void Bdp_Fenster_EinheitNachziehen(uint32_t vorher) {
  if (RunCache_Aktiv()) {
    RunCache_Ergebnisse(g_FensterEinheit)->Nachziehen(Tabelle_Zaehler("Kvs730Bdp"), vorher);
  }
}

int32_t Bdp_Fenster_Close() { return Cursor_Close(g_BdpFenster); }

int32_t TagArbZt_Brutto(PnrSatz* rec) {
  struct Summe { int32_t zeilen, azt; } s{0, 0};  // a NULL BdpAzt counts 0
  int32_t rc = Stmt_ReadOne(kTagArbZtBrutto, {P(rec->Pnr), P(rec->Dat), P(kBdpAktInaktiv)},
                            &s, [](Row& r, Summe& x) {
                              r.i32(x.zeilen);
                              r.i32(x.azt);
                            });
  if (rc != 0) return rc;
  if (s.zeilen == 0) return kRcNoRow;
  rec->TagAzt = s.azt;
  return 0;
}

int32_t Bdp_ReadKorrTage_Open(const char* pnr, const char* von, const char* bis, const char* sts) {
  return Cursor_Open(g_BdpReadKorrTage, kBdpReadKorrTage, {P(pnr), P(von), P(bis), P(sts)});
}

int32_t Bdp_ReadKorrTage_Read(Text<8>* day) {
  return Cursor_Read(g_BdpReadKorrTage, day, [](Row& r, Text<8>& x) { r.text(x); });
}

int32_t Bdp_ReadKorrTage_Close() { return Cursor_Close(g_BdpReadKorrTage); }

int32_t Bdp_PnrBsz_Open(const char* /*pnr*/, const char* /*day*/) {
  g_PnrBszSzv = -1;
  return 0;
}

int32_t Bdp_PnrBsz_Read(BdpSatz* rec) {
  int32_t rc = Stmt_ReadOne(kBdpPnrBsz,
                            {P(rec->Pnr), P(rec->Bdt), P(kBdpStsDummy), P(g_PnrBszSzv)},
                            rec, BindBdp);
  if (rc == 0) g_PnrBszSzv = rec->Szv;
  return rc;
}

int32_t Bdp_PnrBsz_Close() {
  g_PnrBszSzv = -1;
  return 0;
}

int32_t Bdp_PnrBszCur_Open(const char* pnr, const char* day) {
  return Cursor_Open(g_BdpPnrBszCur, kBdpPnrBszCur, {P(pnr), P(day), P(kBdpStsDummy)});
}

int32_t Bdp_PnrBszCur_Read(BdpSatz* rec) { return Cursor_Read(g_BdpPnrBszCur, rec, BindBdp); }

int32_t Bdp_PnrBszCur_Close() { return Cursor_Close(g_BdpPnrBszCur); }

// ---- hourly-rate follow-up ---------------------------------------------------

namespace {

// {6} no cost, {7} the inactive marker; rows of any status.  The slot and
// day fix all key columns but the person and BdpAkt; the whole key orders
// the rows completely.
const Statement kBdpBszKos("Bdp_BszKos_Open",
    kBdpSelect +
        " WHERE BdpPlg = {0} AND BdpEso = {1} AND BdpEsa = {2} AND BdpBdt = {d3}"
        " AND BdpSzv = {4} AND BdpAsw = {5} AND BdpKos > {6} AND BdpAkt <> {7}"
        " ORDER BY BdpPnr, BdpPlg, BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw, BdpAkt");

Cursor g_BdpBszKos;

}  // namespace

int32_t Bdp_BszKos_Open(const BssInfo* info) {
  return Cursor_Open(g_BdpBszKos, kBdpBszKos,
                     {P(info->Plg), P(info->Eso), P(info->Esa), P(info->Bdt), P(info->Von),
                      P(info->Asw), P(0.0), P(kBdpAktInaktiv)});
}

int32_t Bdp_BszKos_Read(BdpSatz* rec) { return Cursor_Read(g_BdpBszKos, rec, BindBdp); }

int32_t Bdp_BszKos_Close() { return Cursor_Close(g_BdpBszKos); }

// ---- persons of an over-occupied slot -----------------------------------------
//
// Read by the optimisation while its two summary cursors stay open; the
// proposal and summary writes run in between on the same connection.

namespace {

Cursor g_BdpBszPnr;

}  // namespace

void Bdp_BszPnr_Behalten(bool an) { g_BszPnrBehalten = an; }

int32_t Bdp_BszPnr_Open(const BsmSatz* slot) {
  return Cursor_Open<BdpSatz>(Behalten(g_BszPnrKept), g_BdpBszPnr, kBdpBszPnr,
                     {P(slot->Plg), P(slot->Eso), P(slot->Esa), P(slot->Bdt), P(slot->Szv),
                      P(slot->Asw), P(kBdpAktInaktiv), P(kBdpStsPlan), P(int32_t{0}),
                      P(kKeinCode)},
                     BindBdp);
}

int32_t Bdp_BszPnr_Read(BdpSatz* rec) { return Cursor_Read(g_BdpBszPnr, rec, BindBdp); }

int32_t Bdp_BszPnr_Close() { return Cursor_Close(g_BdpBszPnr); }
