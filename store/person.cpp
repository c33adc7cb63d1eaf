#include "store/assignment.h"
#include "store/person.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/groupkey.h"
#include "frame/statement.h"
#include "store/calendar.h"
#include "store/day_sql.h"
#include "frame/runcache.h"
#include "util/timeutil.h"

namespace {

constexpr const char* kKeinCode = "   ";
constexpr int32_t kOffenesEnde = 20991231;

// ---- statements -----------------------------------------------------------

constexpr int kEinheitStueck = 100;

const Statement kPbvEsoEsa("Pbv_EsoEsa",
    "SELECT PbvPnr, {DT:PbvGvo}, {DT:PbvGbi}, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst"
    " FROM {S}.Kvs710Pbv"
    " WHERE PbvEso = {0} AND PbvEsa = {1} AND PbvGvo <= {d3}"
    " AND (PbvGbi >= {d2} OR PbvGbi IS NULL) AND PbvAwp <> " + std::to_string(kArtOhnePlanung) +
    " ORDER BY PbvEso, PbvEsa, PbvPnr");

// A person's group assignments of day {d1}, earliest first.  The table has
// no key: of overlapping assignments the earliest counts.
constexpr const char* kPbvTagSpalten = "PbvZrm, PbvEso, PbvEsa, PbvAwp, PbvSst";
constexpr const char* kPbvAmTag = " AND PbvGvo <= {d1} AND (PbvGbi >= {d1} OR PbvGbi IS NULL)";
constexpr const char* kPbvTagOrder = " ORDER BY PbvPnr, PbvGvo, PbvEso, PbvEsa";
const Statement kPbvPnrTag("Pbv_PnrTag_Read",
    std::string("SELECT {TOP1} ") + kPbvTagSpalten + " FROM {S}.Kvs710Pbv WHERE PbvPnr = {0}" +
        kPbvAmTag + kPbvTagOrder + " {LIMIT1}");

// A read of a person's day for every day of the base calendar in
// {d<von>}..{d<bis>} at once: the day first, then whether a row of |tabelle|
// whose |schluessel| equals {0} is valid on it (|am_tag| with the day as
// BakDtm; a day without one comes as one row of NULLs), then |spalten|,
// the rows of a day in the order |folge| after it.
std::string JedenTag(const std::string& spalten, const std::string& tabelle,
                     const std::string& schluessel, const std::string& am_tag, int von, int bis,
                     const std::string& folge) {
  return "SELECT DENSE_RANK() OVER (ORDER BY BakDtm), {DT:BakDtm}, CASE WHEN " + schluessel +
         " IS NULL THEN 0 ELSE 1 END, " + spalten + " FROM {B}.Kvs133Bak LEFT JOIN {S}." + tabelle +
         " ON " + schluessel + " = {0}" + am_tag + " WHERE BakDtm >= {d" + std::to_string(von) +
         "} AND BakDtm <= {d" + std::to_string(bis) + "} ORDER BY BakDtm" + folge;
}

constexpr const char* kBsvSpalten = "{DT:BsvGvo}, {DT:BsvGbi}";
constexpr const char* kBsvAmTag = " AND BsvGvo <= {d1} AND (BsvGbi >= {d1} OR BsvGbi IS NULL)";
const Statement kBsvGvoGbi("getBsvGvoGbi",
    std::string("SELECT ") + kBsvSpalten + " FROM {S}.Kvs310Bsv WHERE BsvPnr = {0}" + kBsvAmTag +
        " ORDER BY BsvPnr, BsvGvo, BsvGbi");
// The same for every day of a person's range {d1}..{d2}.
const Statement kBsvBereich("getBsvGvoGbi_Bereich",
    JedenTag(kBsvSpalten, "Kvs310Bsv", "BsvPnr",
             Platzhalter_Ersetzen(kBsvAmTag, {{"{d1}", "BakDtm"}}), 1, 2,
             ", BsvPnr, BsvGvo, BsvGbi"));

// The join of a person's working day with its model, the plan group and the
// day-type calendar of the plan group.  {0} plan group, {1} person.
constexpr const char* kZtgJoin =
    " FROM {S}.Kvs329Ztg, {S}.Kvs140Azv, {S}.Kvs133Ka2, {S}.Kvs701Plg"
    " WHERE ZtgPnr = {1} AND ZtgAzt = AzvNum"
    " AND AzvGvo <= ZtgVon AND (AzvGbi >= ZtgVon OR AzvGbi IS NULL)"
    " AND PlgPlg = {0} AND PlgKal = Ka2Num AND Ka2Dtm = ZtgVon";

constexpr const char* kZtgPnrSpalten =
    "{DT:ZtgVon}, ZtgAzt, ZtgKst, Ka2Ttp, Ka2Ptp, AzvKev, AzvKeb, AzvGlv, AzvGlb";
const Statement kZtgAbzPnr("Ztg_AbzPnr",
    std::string("SELECT ") + kZtgPnrSpalten +
        kZtgJoin + " AND ZtgVon >= {d2} AND ZtgVon <= {d3} AND AzvSol <> 0"
        " ORDER BY ZtgPnr, ZtgVon, ZtgAzt, AzvGvo");

// A person's working times of one day.
constexpr const char* kZtgTagSpalten = "ZtgAzt, ZtgKst, Ka2Ttp, Ka2Ptp, AzvKev, AzvKeb, AzvGlv, AzvGlb";
constexpr const char* kZtgTagOrder = " ORDER BY ZtgPnr, ZtgVon, ZtgAzt, AzvGvo";
const Statement kZtgAbzTag("Ztg_AbzTag_Read",
    std::string("SELECT ") + kZtgTagSpalten + kZtgJoin + " AND ZtgVon = {d2}" + kZtgTagOrder);

// The substitute models of a person's working day {d1}.
constexpr const char* kErsSpalten = "AzvKev, AzvKeb, AzvGlv, AzvGlb";
constexpr const char* kErsVon = " FROM {S}.Kvs329Ztg, {S}.Kvs140Azv, {S}.Kvs162Ers WHERE ZtgPnr ";
constexpr const char* kErsAmTag =
    " AND ZtgVon = {d1} AND ZtgAgr = ErsAgr AND ZtgAzt = ErsAzt"
    " AND ErsAze = AzvNum AND AzvSol <> 0"
    " AND AzvGvo <= {d1} AND (AzvGbi >= {d1} OR AzvGbi IS NULL)";
constexpr const char* kErsOrder = " ErsAgr, ErsAzt, ErsAze, AzvGvo";
const Statement kErsAzePnr("Ers_AzePnr", std::string("SELECT ") + kErsSpalten + kErsVon +
                                             "= {0}" + kErsAmTag + " ORDER BY" + kErsOrder);

// The three reads of a person's day above for every person that the
// optimisation examines on day {d1}/{d2} of plan group {0}: the person
// first, then the columns of the single read, in its order.
const std::string kTagPersonen = Tag_Personen_Sql("{0}");
const Statement kPbvTagAlle(Statement::MitWerten{}, "Pbv_PnrTag_Tag",
    std::string("SELECT DENSE_RANK() OVER (ORDER BY PbvPnr), PbvPnr, ") + kPbvTagSpalten +
        " FROM {S}.Kvs710Pbv WHERE PbvPnr IN " + kTagPersonen + kPbvAmTag + kPbvTagOrder);
std::string ZtgJoinAlle() {
  std::string j = kZtgJoin;
  j.replace(j.find("ZtgPnr = {1}"), 12, std::string("ZtgPnr IN ") + kTagPersonen);
  return j;
}
const Statement kZtgTagAlle(Statement::MitWerten{}, "Ztg_AbzTag_Tag",
    std::string("SELECT DENSE_RANK() OVER (ORDER BY ZtgPnr), ZtgPnr, ") + kZtgTagSpalten +
        ZtgJoinAlle() + " AND ZtgVon = {d1}" + kZtgTagOrder);
const Statement kErsTagAlle(Statement::MitWerten{}, "Ers_AzePnr_Tag",
    std::string("SELECT DENSE_RANK() OVER (ORDER BY ZtgPnr), ZtgPnr, ") + kErsSpalten + kErsVon +
        "IN " + Tag_PersonenZeilen_Sql("{0}") + kErsAmTag + " ORDER BY ZtgPnr," + kErsOrder);

const Statement kPsePsmCur("Pse_PsmCur",
    "SELECT PseVon, PseBis FROM {S}.Kvs140Azv, {S}.Kvs143Pse"
    " WHERE AzvNum = {0} AND AzvPsm = PseNum ORDER BY PseNum, PseVon, PseBis");

// Rows of Kvs327Tag of a person in a range that carry at least one code.
constexpr const char* kTagCodes =
    " AND (TagTgb IS NOT NULL OR TagHtv IS NOT NULL OR TagHtn IS NOT NULL)";
const std::string kTagWhere =
    std::string(" FROM {S}.Kvs327Tag WHERE TagPnr = {0} AND TagTag >= {d1} AND TagTag <= {d2}") +
    kTagCodes;

const Statement kTagCount("CountTagesmeldungen", "SELECT count(*)" + kTagWhere);

const Statement kTagGet("Tag_GetTagesmeldungen",
    "SELECT {DT:TagTag}, TagTgb, TagHtv, TagHtn" + kTagWhere + " ORDER BY TagTag");

// The persons of a piece as a derived table "u" of |spalten| (PbvPnr
// first) and the columns |mehr| (each with its name and a comma): those of
// group assignment {1}/{2} planned over {d3}..{d4}, the first
// kEinheitStueck rows of |spalten| from person {5} on, the server
// comparing them.
std::string StueckPersonen(const std::string& spalten, const std::string& mehr = "") {
  const std::string n = std::to_string(kEinheitStueck);
  return "(SELECT DISTINCT {TOP" + n + "} " + mehr + spalten + " FROM {S}.Kvs710Pbv"
         " WHERE PbvEso = {1} AND PbvEsa = {2} AND PbvGvo <= {d4}"
         " AND (PbvGbi >= {d3} OR PbvGbi IS NULL) AND PbvAwp <> " +
         std::to_string(kArtOhnePlanung) + " AND PbvPnr >= {5} ORDER BY " + spalten +
         " {LIMIT" + n + "}) u";
}
const std::string& StueckNurPersonen() {
  static const std::string sql = StueckPersonen("PbvPnr");
  return sql;
}

// The two reads of a person's range above for a piece of the persons: each
// of their assignments' ranges is its own key (the person, the assignment's
// first and last day), the rows of the single read follow.  The key's rank
// and texts come with the piece's few rows, not with each row of the join,
// and the rows follow the rank (a person's rows compare equal to it, so the
// single read's order by person holds within a key).
const std::string kStueckPersonen = StueckPersonen(
    "PbvPnr, PbvGvo, PbvGbi",
    "DENSE_RANK() OVER (ORDER BY PbvPnr, PbvGvo, PbvGbi) AS r, {DT:PbvGvo} AS gvo,"
    " {DT:PbvGbi} AS gbi, ");
constexpr const char* kStueckSchluessel = "SELECT u.r, u.PbvPnr, u.gvo, u.gbi, ";
// The days of a row ({spalte}) inside the range of its key.
std::string StueckTage(const char* spalte) {
  const std::string c(spalte);
  return " AND " + c + " >= {d3} AND " + c + " >= u.PbvGvo AND " + c + " <= {d4} AND (u.PbvGbi IS NULL OR " +
         c + " <= u.PbvGbi) ORDER BY u.r, ";
}
std::string ZtgJoinStueck() {
  std::string j = kZtgJoin;
  j.replace(j.find(" FROM "), 6, " FROM " + kStueckPersonen + ", ");
  j.replace(j.find("ZtgPnr = {1}"), 12, "ZtgPnr = u.PbvPnr");
  return j;
}
const Statement kZtgAbzStueck("Ztg_AbzPnr_Einheit",
    std::string(kStueckSchluessel) + kZtgPnrSpalten + ZtgJoinStueck() + " AND AzvSol <> 0" +
        StueckTage("ZtgVon") + "ZtgVon, ZtgAzt, AzvGvo");
const Statement kTagStueck("Tag_GetTagesmeldungen_Einheit",
    std::string(kStueckSchluessel) + "{DT:TagTag}, TagTgb, TagHtv, TagHtn FROM " + kStueckPersonen +
        ", {S}.Kvs327Tag WHERE TagPnr = u.PbvPnr" + kTagCodes + StueckTage("TagTag") + "TagTag");

constexpr const char* kPssGueltig = " AND PssGvo <= {d1} AND (PssGbi >= {d1} OR PssGbi IS NULL)";
const std::string kPssAmTag = std::string(kPssGueltig) + " ORDER BY PssKss, PssGvo";
const Statement kPssKssDat("Pss_KssDat_Read",
    std::string("SELECT PssWrt FROM {S}.Kvs708Pss WHERE PssKss = {0}") + kPssAmTag);
// The same for the rate keys that the assignments of those persons of a
// plan group's day ({0}, {d1}) name on it, the key first.
const Statement kPssTagAlle(Statement::MitWerten{}, "Pss_KssDat_Tag",
    std::string("SELECT DENSE_RANK() OVER (ORDER BY PssKss), PssKss, PssWrt FROM {S}.Kvs708Pss"
                " WHERE PssKss IN (SELECT PbvSst FROM {S}.Kvs710Pbv WHERE PbvPnr IN ") +
        kTagPersonen + kPbvAmTag + ")" + kPssAmTag);

// The same for the rate keys of the assignments of plan group {0}'s group
// assignments valid in {d1}..{d2} (the first kPssKeysMax of them) and every
// day of the base calendar in that range: the key and the day first, a
// pair without a rate in one row that says so.
constexpr int kPssKeysMax = 100;
const Statement kPssLauf("Pss_KssDat_Lauf",
    "SELECT DENSE_RANK() OVER (ORDER BY s.PbvSst, BakDtm), s.PbvSst, {DT:BakDtm},"
    " CASE WHEN PssKss IS NULL THEN 0 ELSE 1 END, PssWrt FROM (SELECT DISTINCT {TOP" +
        std::to_string(kPssKeysMax) + "} PbvSst FROM {S}.Kvs710Pbv, {S}.Kvs712Pgz"
        " WHERE PgzPlg = {0} AND PbvEso = PgzEso AND PbvEsa = PgzEsa AND PbvGvo <= {d2}"
        " AND (PbvGbi >= {d1} OR PbvGbi IS NULL) AND PbvAwp <> " + std::to_string(kArtOhnePlanung) +
        " AND PbvSst IS NOT NULL ORDER BY PbvSst {LIMIT" + std::to_string(kPssKeysMax) + "}) s"
        " CROSS JOIN {B}.Kvs133Bak LEFT JOIN {S}.Kvs708Pss ON PssKss = s.PbvSst" +
        Platzhalter_Ersetzen(kPssGueltig, {{"{d1}", "BakDtm"}}) +
        " WHERE BakDtm >= {d1} AND BakDtm <= {d2} ORDER BY s.PbvSst, BakDtm, PssKss, PssGvo");

constexpr const char* kQzpAmTag = " AND QzpVon <= {d2} AND (QzpBis >= {d2} OR QzpBis IS NULL)";
const Statement kQzpPnrQfk("Qzp_PnrQfk_Read",
    std::string("SELECT QzpQfk FROM {S}.Kvs716Qzp WHERE QzpPnr = {0}") + kQzpAmTag +
        " AND QzpQfk = {1}");
// The same for every day of a person's range {d2}..{d3}.
const Statement kQzpPnrQfkBereich("Qzp_PnrQfk_Bereich",
    JedenTag("QzpQfk", "Kvs716Qzp", "QzpPnr",
             " AND QzpQfk = {1}" + Platzhalter_Ersetzen(kQzpAmTag, {{"{d2}", "BakDtm"}}), 2, 3,
             ""));

// The read above for every person with a plan row of plan group {0} on day
// {d1} in an over-occupied slot (those the optimisation examines; any other
// reads itself) and every qualification that a position asks for: the
// person and the qualification first, then whether a row was found (a pair
// without one comes as one row of NULLs), so that an answer of no row is
// known too, then the single read's column.
const Statement kQzpTagAlle(Statement::MitWerten{}, "Qzp_PnrQfk_Tag",
    "SELECT DENSE_RANK() OVER (ORDER BY BdpPnr, QeaQfk), BdpPnr, QeaQfk,"
    " CASE WHEN QzpPnr IS NULL THEN 0 ELSE 1 END, QzpQfk"
    " FROM " + kTagPersonen + " p"
    " CROSS JOIN (SELECT DISTINCT QeaQfk FROM {S}.Kvs717Qea) q"
    " LEFT JOIN {S}.Kvs716Qzp ON QzpPnr = BdpPnr AND QzpQfk = QeaQfk"
    " AND QzpVon <= {d1} AND (QzpBis >= {d1} OR QzpBis IS NULL)"
    " ORDER BY BdpPnr, QeaQfk");

const Statement kQeaQlf2Esa("Qea_Qlf2Esa",
    "SELECT QeaQfk FROM {S}.Kvs717Qea WHERE QeaEsa = {0} ORDER BY QeaEsa, QeaQfk");

// The run writes none of these tables; the day-type calendar of the
// working-day reads hangs on the plan group row, whose update empties every
// cache.
RunCache<ResultCache> g_PbvPnrTag;
RunCache<ResultCache> g_ZtgAbzTag;
RunCache<ResultCache> g_ErsAzePnrKept;
RunCache<ResultCache> g_PsePsmCurKept;
RunCache<ResultCache> g_PssKssDat;
// The rates of plan creation's run (Pss_KssDat_Lauf), read for the plan
// group and period named; the answers depend on the rates alone.
RunCache<ResultCache> g_PssLauf;
struct PssGelesen {
  Text<5> plg;
  Text<8> von, bis;
};
RunCache<PssGelesen> g_PssGelesen{"Kvs708Pss"};
RunCache<ResultCache> g_QeaQlf2EsaKept;
RunCache<ResultCache> g_QzpPnrQfkKept;
// The working days and daily messages of the piece of a unit's persons
// being planned (Person_EinheitVorlesen).
RunCache<ResultCache> g_ZtgEinheit;
RunCache<ResultCache> g_TagEinheit;

// Whether a person holds a qualification on every day of von..bis (a row
// valid on the first and on the last day), and whether on any (a row valid
// on some day of them).
constexpr const char* kQzpImmer =
    "COALESCE(SUM(CASE WHEN QzpVon <= {d2} AND (QzpBis >= {d3} OR QzpBis IS NULL)"
    " THEN 1 ELSE 0 END), 0), count(QzpPnr)";
constexpr const char* kQzpIrgendwann = " AND QzpVon <= {d3} AND (QzpBis >= {d2} OR QzpBis IS NULL)";
const Statement kQzpBereich("Qzp_PersonBereich",
    std::string("SELECT ") + kQzpImmer + " FROM {S}.Kvs716Qzp WHERE QzpPnr = {0} AND QzpQfk = {1}" +
        kQzpIrgendwann);
// The same for the persons of a piece (kStueckPersonen, each range as
// Person_Planbereich takes it) and every qualification that position {2}
// asks for: the person's key and the qualification first.
const std::string kQzpStueckBereich =
    "(SELECT u.PbvPnr, u.PbvGvo, u.PbvGbi,"
    " CASE WHEN u.PbvGvo > {d3} THEN u.PbvGvo ELSE {d3} END AS QzpRv,"
    " CASE WHEN u.PbvGbi IS NULL OR u.PbvGbi > {d4} THEN {d4} ELSE u.PbvGbi END AS QzpRb"
    " FROM " + kStueckPersonen + ") b";
const Statement kQzpStueck("Qzp_PersonBereich_Einheit",
    "SELECT DENSE_RANK() OVER (ORDER BY b.PbvPnr, b.PbvGvo, b.PbvGbi, q.QeaQfk),"
    " b.PbvPnr, {DT:b.PbvGvo}, {DT:b.PbvGbi}, q.QeaQfk, " +
        Platzhalter_Ersetzen(kQzpImmer, {{"{d2}", "b.QzpRv"}, {"{d3}", "b.QzpRb"}}) + " FROM " +
        kQzpStueckBereich +
        " CROSS JOIN (SELECT DISTINCT QeaQfk FROM {S}.Kvs717Qea WHERE QeaEsa = {2}) q"
        " LEFT JOIN {S}.Kvs716Qzp ON QzpPnr = b.PbvPnr AND QzpQfk = q.QeaQfk" +
        Platzhalter_Ersetzen(kQzpIrgendwann, {{"{d2}", "b.QzpRv"}, {"{d3}", "b.QzpRb"}}) +
        " GROUP BY b.PbvPnr, b.PbvGvo, b.PbvGbi, q.QeaQfk"
        " ORDER BY b.PbvPnr, b.PbvGvo, b.PbvGbi, q.QeaQfk");
// The answers of the piece being planned.
RunCache<ResultCache> g_QzpEinheit;

// Three counts over the person's days von..bis in one read: days with a
// plan row of status {3} (Bdp_ReadKorrTage), daily messages with a code
// (CountTagesmeldungen), additional locations valid on one of the days
// (Bss_PersonBereich); and the employment period that getBsvGvoGbi gives
// for the first day.
std::string BsvErster(const char* spalte) {
  return std::string("(SELECT {TOP1} {DT:") + spalte + "} FROM {S}.Kvs310Bsv"
         " WHERE BsvPnr = {0} AND BsvGvo <= {d1} AND (BsvGbi >= {d1} OR BsvGbi IS NULL)"
         " ORDER BY BsvPnr, BsvGvo, BsvGbi {LIMIT1})";
}
const Statement kPersonZahlen("Person_Zahlen_Read",
    std::string("SELECT (SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPnr = {0} AND BdpBdt >= {d1}"
                " AND BdpBdt <= {d2} AND BdpSts = {3}), (SELECT count(*)") +
        kTagWhere +
        "), (SELECT count(*) FROM {S}.Kvs711Peo WHERE PeoPnr = {0} AND PeoPnr <> ''"
        " AND PeoVon <= {d2} AND (PeoBis >= {d1} OR PeoBis IS NULL)), " +
        BsvErster("BsvGvo") + ", " + BsvErster("BsvGbi"));

// The same for the persons of a piece (StueckNurPersonen) planned over the
// whole range {d3}..{d4}, the status {6}, the person first.
const Statement kPersonZahlenStueck("Person_Zahlen_Einheit",
    "SELECT DENSE_RANK() OVER (ORDER BY u.PbvPnr), u.PbvPnr, " +
        Platzhalter_Ersetzen(kPersonZahlen.text.substr(7),
                             {{"{3}", "{6}"}, {"{d2}", "{d4}"}, {"{d1}", "{d3}"},
                              {"{0}", "u.PbvPnr"}}) +
        " FROM " + StueckNurPersonen() + " ORDER BY u.PbvPnr");
RunCache<ResultCache> g_ZahlenEinheit;
const uint32_t* const g_BdpZaehler = Tabelle_Zaehler("Kvs730Bdp");

// The person of Qzp_PersonBereich and what its qualifications read so far
// answer for every day of the range: 0 held, 100 not held, -1 ask the day.
// A person and its days von..bis (YYYYMMDD).
struct PersonTage {
  Text<8> pnr, von, bis;
  void Setzen(const char* p, const char* v, const char* b) {
    pnr.assign(p);
    von.assign(v);
    bis.assign(b);
  }
  // Whether |p| is the person, byte for byte, and |day| one of its days.
  bool Enthaelt(const Text<8>& p, std::string_view day) const {
    return !pnr.empty() && p == pnr && !(day < von.view()) && !(day > bis.view());
  }
};

// tage: the days of the range were read at once (Qzp_PnrQfk_Bereich).
struct QualiBereich : PersonTage {
  struct Antwort {
    Text<5> qfk;
    int32_t rc;
    bool tage;
  };
  std::vector<Antwort> antworten;
};
RunCache<QualiBereich> g_Quali{"Kvs716Qzp"};

// The person of Bsv_PersonBereich and whether the employment periods of
// the days of its range were read (into g_BsvTage).
struct BsvBereich : PersonTage {
  bool gelesen = false;
};
RunCache<BsvBereich> g_Bsv{"Kvs310Bsv"};
RunCache<ResultCache> g_BsvTage;
// At most this many days of a range are kept.
constexpr std::size_t kBereichTageMax = 1000;

Cursor g_PbvEsoEsa;
Cursor g_ZtgAbzPnr;
Cursor g_ErsAzePnr;
Cursor g_PsePsmCur;
Cursor g_TagGet;
Cursor g_QeaQlf2Esa;

// ---- helpers --------------------------------------------------------------

// The working time of the day from the time frame the assignment selects;
// any other selector leaves it as it was.
void ArbZt_Waehlen(PnrSatz& p) {
  if (p.Zrm == 2) {
    p.ZtVon = p.Glv;
    p.ZtBis = p.Glb;
  } else if (p.Zrm == 1) {
    p.ZtVon = p.Kev;
    p.ZtBis = p.Keb;
  }
}

// Lets the plan group's own calendar replace the matching day type; a day
// without an entry keeps the day-type calendar's value.
int32_t PlanTyp_Uebernehmen(PnrSatz& p) {
  int32_t gwt = 0;
  int32_t rc = Pka_Tag_Read(p.Plg.c_str(), p.Dat.c_str(), &p.Ptp, &gwt);
  return rc == kRcNoRow ? 0 : rc;
}

void BindModell(Row& r, PnrSatz& p) {
  r.i32(p.Kev);
  r.i32(p.Keb);
  r.i32(p.Glv);
  r.i32(p.Glb);
}

struct Pause { int32_t von, bis; };
void BindPause(Row& r, Pause& x) {
  r.i32(x.von);
  r.i32(x.bis);
}

void BindQualifikation(Row& r, Text<5>& x) { r.text(x); }

}  // namespace

void PnrSatz_Init(PnrSatz* rec, int32_t mode) {
  if (mode == 1) {
    // The lists are grown with malloc/realloc while the person is prepared.
    std::free(rec->KorrTage);
    std::free(rec->Mld);
    *rec = PnrSatz{};  // both lists null with count 0
    rec->Fc1 = kKeinCode;
    rec->Fc2 = kKeinCode;
    rec->Fc3 = kKeinCode;
  } else if (mode == 2) {
    rec->Azt.clear();
    rec->Dat.clear();
    rec->Ttp.clear();
    rec->Kst.clear();
    rec->Ptp.clear();
    rec->Fc1 = kKeinCode;
    rec->Fc2 = kKeinCode;
    rec->Fc3 = kKeinCode;
    rec->Kev = rec->Keb = rec->Glv = rec->Glb = 0;
    rec->ZtVon = rec->ZtBis = 0;
    rec->Fnr = 0;
    rec->Wrt = 0.0;
    rec->TagAzt = 0;
    rec->Id1 = rec->Id2 = rec->Id3 = rec->Id4 = 0;
    rec->Id5 = rec->Id6 = rec->Id7 = rec->Id8 = 0;
    rec->Mfb = 0;
  }
}

// ---- person assignments -----------------------------------------------------

int32_t Pbv_EsoEsa_Open(const char* eso, const char* esa, const char* von, const char* bis) {
  return Cursor_Open(g_PbvEsoEsa, kPbvEsoEsa, {P(eso), P(esa), P(von), P(bis)});
}

int32_t Pbv_EsoEsa_Read(PnrSatz* rec) {
  return Cursor_Read(g_PbvEsoEsa, rec, [](Row& r, PnrSatz& p) {
    r.text(p.Pnr);
    r.text(p.Gvo);
    r.text(p.Gbi);
    r.text(p.Eso);
    r.text(p.Esa);
    r.i32(p.Zrm);
    r.i32(p.Awp);
    r.text(p.Sst);
  });
}

int32_t Pbv_EsoEsa_Close() { return Cursor_Close(g_PbvEsoEsa); }

namespace {

void BindPbvTag(Row& r, PnrSatz& p) {
  r.i32(p.Zrm);
  r.text(p.Eso);
  r.text(p.Esa);
  r.i32(p.Awp);
  r.text(p.Sst);
}

void BindZtgTag(Row& r, PnrSatz& p) {
  r.text(p.Azt);
  r.text(p.Kst);
  r.text(p.Ttp);
  r.text(p.Ptp);
  BindModell(r, p);
}

}  // namespace

int32_t Pbv_PnrTag_Read(PnrSatz* rec) {
  const Text<8> pnr = rec->Pnr, day = rec->Dat;
  return Stmt_ReadOne(RunCache_Ergebnisse(g_PbvPnrTag), kPbvPnrTag, {P(pnr), P(day)}, rec,
                      BindPbvTag);
}

// ---- employment period ------------------------------------------------------

void Bsv_PersonBereich(const char* pnr, const char* von, const char* bis) {
  if (!RunCache_Aktiv()) return;
  BsvBereich& b = g_Bsv.Holen();
  b.Setzen(pnr, von, bis);
  b.gelesen = false;
}

namespace {

struct Zeitraum { Text<8> von, bis; };
void BindZeitraum(Row& r, Zeitraum& x) {
  r.text(x.von);
  r.text(x.bis);
}

// The kept periods of the days of the person's range, read at the first
// day asked for; nullptr for a day outside it.
ResultCache* BsvTage(const PnrSatz& rec) {
  if (!RunCache_Aktiv()) return nullptr;
  BsvBereich& b = g_Bsv.Holen();
  if (!b.Enthaelt(rec.Pnr, rec.Dat.view())) return nullptr;
  ResultCache* kept = RunCache_Ergebnisse(g_BsvTage);
  if (!b.gelesen) {
    b.gelesen = true;
    *kept = ResultCache(kBereichTageMax);
    const Text<8> pnr = b.pnr;
    Stmt_ReadGrouped<Zeitraum>(kBsvBereich, {P(b.pnr), P(b.von), P(b.bis)}, BindZeitraum,
                               [kept, &pnr](std::string_view day, ResultImagePtr image) {
                                 kept->Put(kBsvGvoGbi, {P(pnr), P(day)}, std::move(image));
                               },
                               1, /*leer=*/true);
  }
  return kept;
}

}  // namespace

int32_t getBsvGvoGbi(PnrSatz* rec) {
  Zeitraum z{};
  int32_t rc = Stmt_ReadOne(BsvTage(*rec), kBsvGvoGbi, {P(rec->Pnr), P(rec->Dat)}, &z,
                            BindZeitraum, /*consult_diag=*/false);
  if (rc != 0) return rc;
  rec->BsvVon = Datum_Zahl(z.von.c_str());
  rec->BsvBis = z.bis.empty() ? kOffenesEnde : Datum_Zahl(z.bis.c_str());
  return 0;
}

// ---- working days -----------------------------------------------------------

namespace {

// The day, then the columns of a day's working time.
void BindZtgPnr(Row& r, PnrSatz& p) {
  r.text(p.Dat);
  BindZtgTag(r, p);
}

}  // namespace

int32_t Ztg_AbzPnr_Open(const char* plg, const char* pnr, const char* von, const char* bis) {
  return Cursor_Open<PnrSatz>(RunCache_Ergebnisse(g_ZtgEinheit), g_ZtgAbzPnr, kZtgAbzPnr,
                              {P(plg), P(pnr), P(von), P(bis)}, BindZtgPnr);
}

int32_t Ztg_AbzPnr_Read(PnrSatz* rec) {
  int32_t rc = Cursor_Read(g_ZtgAbzPnr, rec, BindZtgPnr);
  if (rc != 0) return rc;
  ArbZt_Waehlen(*rec);
  rec->Fnr = 0;
  return PlanTyp_Uebernehmen(*rec);
}

int32_t Ztg_AbzPnr_Close() { return Cursor_Close(g_ZtgAbzPnr); }

int32_t Ztg_AbzTag_Read(PnrSatz* rec) {
  int32_t rc = Stmt_ReadOne(RunCache_Ergebnisse(g_ZtgAbzTag), kZtgAbzTag,
                            {P(rec->Plg), P(rec->Pnr), P(rec->Dat)}, rec, BindZtgTag);
  if (rc != 0) return rc;
  if (rec->Awp == kArtOhnePlanung) {
    // Persons that plan creation never places have no working time.
    rec->ZtVon = 0;
    rec->ZtBis = 0;
  } else {
    ArbZt_Waehlen(*rec);
  }
  rec->Fnr = 0;
  return PlanTyp_Uebernehmen(*rec);
}

int32_t Ers_AzePnr_Open(const PnrSatz* rec, const char* day) {
  return Cursor_Open<PnrSatz>(RunCache_Ergebnisse(g_ErsAzePnrKept), g_ErsAzePnr, kErsAzePnr,
                              {P(rec->Pnr), P(day)}, BindModell);
}

int32_t Ers_AzePnr_Read(PnrSatz* rec) {
  int32_t rc = Cursor_Read(g_ErsAzePnr, rec, BindModell);
  if (rc != 0) return rc;
  ArbZt_Waehlen(*rec);
  rec->Fnr = 0;
  return 0;
}

int32_t Ers_AzePnr_Close() { return Cursor_Close(g_ErsAzePnr); }

// ---- breaks -------------------------------------------------------------------

int32_t Pse_PsmCur_Open(const char* model) {
  return Cursor_Open<Pause>(RunCache_Ergebnisse(g_PsePsmCurKept), g_PsePsmCur, kPsePsmCur,
                            {P(model)}, BindPause);
}

int32_t Pse_PsmCur_Read(int32_t* von, int32_t* bis) {
  Pause p{*von, *bis};
  int32_t rc = Cursor_Read(g_PsePsmCur, &p, BindPause);
  if (rc == 0) {
    *von = p.von;
    *bis = p.bis;
  }
  return rc;
}

int32_t Pse_PsmCur_Close() { return Cursor_Close(g_PsePsmCur); }

// ---- daily messages -----------------------------------------------------------

int32_t CountTagesmeldungen(const char* pnr, const char* von, const char* bis, int32_t* count) {
  int32_t n = 0;
  int32_t rc = Stmt_ReadOne(kTagCount, {P(pnr), P(von), P(bis)}, &n,
                            [](Row& r, int32_t& x) { r.i32(x); });
  if (rc == 0) *count = n;
  return rc;
}

namespace {

// A NULL code is delivered as an empty code, whatever the entry held.
struct Meldung { Text<8> tag; Text<3> tgb, htv, htn; };
void BindMeldung(Row& r, Meldung& x) {
  r.text(x.tag);
  r.text(x.tgb);
  r.text(x.htv);
  r.text(x.htn);
}

}  // namespace

int32_t Tag_GetTagesmeldungen_Open(const char* pnr, const char* von, const char* bis) {
  return Cursor_Open<Meldung>(RunCache_Ergebnisse(g_TagEinheit), g_TagGet, kTagGet,
                              {P(pnr), P(von), P(bis)}, BindMeldung);
}

int32_t Tag_GetTagesmeldungen_Read(TagSatz* rec) {
  Meldung m{};
  int32_t rc = Cursor_Read(g_TagGet, &m, BindMeldung);
  if (rc != 0) return rc;
  rec->Tag = Datum_Zahl(m.tag.c_str());
  rec->Tgb = m.tgb;
  rec->Htv = m.htv;
  rec->Htn = m.htn;
  return 0;
}

int32_t Tag_GetTagesmeldungen_Close() { return Cursor_Close(g_TagGet); }

// ---- hourly rate --------------------------------------------------------------

int32_t Pss_KssDat_Read(PnrSatz* rec) {
  double wrt = 0.0;  // a NULL rate reads as 0
  const Param params[] = {P(rec->Sst), P(rec->Dat)};
  // The rates of plan creation's run first, then those read before.
  ResultCache* einheit = RunCache_Ergebnisse(g_PssLauf);
  ResultCache* kept = einheit != nullptr && einheit->Find(kPssKssDat, Params(params, 2)) != nullptr
                          ? einheit
                          : RunCache_Ergebnisse(g_PssKssDat);
  int32_t rc = Stmt_ReadOne(kept, kPssKssDat, Params(params, 2), &wrt,
                            [](Row& r, double& x) { r.f64(x); },
                            /*consult_diag=*/false);
  if (rc == 0) rec->Wrt = wrt;
  return rc;
}

// ---- qualifications -----------------------------------------------------------

namespace {

struct ZahlenZeile {
  PersonZahlen z;
  Text<8> gvo, gbi;
};
void BindZahlen(Row& r, ZahlenZeile& y) {
  r.i32(y.z.Korrektur);
  r.i32(y.z.Meldungen);
  r.i32(y.z.Zusatzorte);
  r.text(y.gvo);
  r.text(y.gbi);
}

}  // namespace

int32_t Person_Zahlen_Read(const char* pnr, const char* von, const char* bis, const char* sts,
                           bool vorgelesen, PersonZahlen* out) {
  ZahlenZeile x{*out, {}, {}};
  int32_t rc = Stmt_ReadOne(vorgelesen ? RunCache_Ergebnisse(g_ZahlenEinheit) : nullptr,
                            kPersonZahlen,
                            {P(pnr), P(von), P(bis), P(sts)}, &x, BindZahlen);
  if (rc != 0) return rc;
  *out = x.z;
  // A period with a start (NULL: none covers the first day).
  out->BsvGefunden = !x.gvo.empty();
  if (out->BsvGefunden) {
    out->BsvVon = Datum_Zahl(x.gvo.c_str());
    out->BsvBis = x.gbi.empty() ? kOffenesEnde : Datum_Zahl(x.gbi.c_str());
  }
  return 0;
}

void Qzp_PersonBereich(const char* pnr, const char* von, const char* bis) {
  if (!RunCache_Aktiv()) return;
  QualiBereich& q = g_Quali.Holen();
  q.Setzen(pnr, von, bis);
  q.antworten.clear();
}

namespace {

// The answer for every day of the person's range, -1 when it depends on the day.
struct Zahlen { int32_t immer, irgendwann; };
void BindQzpZahlen(Row& r, Zahlen& x) {
  r.i32(x.immer);
  r.i32(x.irgendwann);
}

int32_t Quali_Immer(QualiBereich& q, const char* qualification) {
  for (const QualiBereich::Antwort& a : q.antworten) {
    if (a.qfk == qualification) return a.rc;
  }
  Zahlen z{-1, -1};
  int32_t rc = Stmt_ReadOne(RunCache_Ergebnisse(g_QzpEinheit), kQzpBereich,
                            {P(q.pnr), P(qualification), P(q.von), P(q.bis)}, &z, BindQzpZahlen);
  QualiBereich::Antwort a{};
  a.qfk.assign(qualification);
  a.rc = rc != 0 ? -1 : z.immer > 0 ? 0 : z.irgendwann == 0 ? kRcNoRow : -1;
  a.tage = false;
  q.antworten.push_back(a);
  return a.rc;
}

// Where the answer depends on the day: the days of the range read into
// |kept| at once, the first time.
void Quali_Tage(QualiBereich& q, const char* qualification, ResultCache* kept) {
  for (QualiBereich::Antwort& a : q.antworten) {
    if (!(a.qfk == qualification) || a.tage) continue;
    a.tage = true;
    const Text<8> pnr = q.pnr;
    const Text<5> qfk = a.qfk;
    Stmt_ReadGrouped<Text<5>>(
        kQzpPnrQfkBereich, {P(pnr), P(qfk), P(q.von), P(q.bis)}, BindQualifikation,
        [kept, &pnr, &qfk](std::string_view day, ResultImagePtr image) {
          kept->Put(kQzpPnrQfk, {P(pnr), P(qfk), P(day)}, std::move(image));
        },
        1, /*leer=*/true);
    return;
  }
}

}  // namespace

int32_t Qzp_PnrQfk_Read(const PnrSatz* rec, const char* qualification, const char* day) {
  ResultCache* kept = RunCache_Ergebnisse(g_QzpPnrQfkKept);
  // An answer kept for the day (Person_TagVorlesen) comes first.
  if (kept != nullptr && !kept->Find(kQzpPnrQfk, {P(rec->Pnr), P(qualification), P(day)})) {
    QualiBereich& q = g_Quali.Holen();
    if (q.Enthaelt(rec->Pnr, day)) {
      const int32_t rc = Quali_Immer(q, qualification);
      if (rc != -1) return rc;
      Quali_Tage(q, qualification, kept);
    }
  }
  Text<5> qfk{};
  return Stmt_ReadOne(kept, kQzpPnrQfk, {P(rec->Pnr), P(qualification), P(day)}, &qfk,
                      [](Row& r, Text<5>& x) { r.text(x); });
}

int32_t Qea_Qlf2Esa_Open(const char* esa) {
  return Cursor_Open<Text<5>>(RunCache_Ergebnisse(g_QeaQlf2EsaKept), g_QeaQlf2Esa, kQeaQlf2Esa,
                              {P(esa)}, BindQualifikation);
}

int32_t Qea_Qlf2Esa_Read(Text<5>* qualification) {
  return Cursor_Read(g_QeaQlf2Esa, qualification, BindQualifikation);
}

int32_t Qea_Qlf2Esa_Close() { return Cursor_Close(g_QeaQlf2Esa); }

// ---- a day of the optimisation ---------------------------------------------

void Person_TagVorlesen(const char* plg, const char* day) {
  if (!RunCache_Aktiv()) return;
  const std::string p(plg), d(day);
  // The results of the days before are of no more use.  A failed read
  // leaves the persons to their single reads.
  ResultCache* pbv = RunCache_Tagesergebnisse(g_PbvPnrTag);
  Stmt_ReadGrouped<PnrSatz>(kPbvTagAlle, {P(plg), P(day)}, BindPbvTag,
                            [pbv, &d](std::string_view pnr, ResultImagePtr image) {
                              pbv->Put(kPbvPnrTag, {P(pnr), P(d)}, std::move(image));
                            });
  ResultCache* ztg = RunCache_Tagesergebnisse(g_ZtgAbzTag);
  Stmt_ReadGrouped<PnrSatz>(kZtgTagAlle, {P(plg), P(day)}, BindZtgTag,
                            [ztg, &p, &d](std::string_view pnr, ResultImagePtr image) {
                              ztg->Put(kZtgAbzTag, {P(p), P(pnr), P(d)}, std::move(image));
                            });
  if (ResultCache* pss = RunCache_Ergebnisse(g_PssKssDat)) {
    Stmt_ReadGrouped<double>(kPssTagAlle, {P(plg), P(day)}, [](Row& r, double& x) { r.f64(x); },
                             [pss, &d](std::string_view kss, ResultImagePtr image) {
                               pss->Put(kPssKssDat, {P(kss), P(d)}, std::move(image));
                             });
  }
  ResultCache* qzp = RunCache_Tagesergebnisse(g_QzpPnrQfkKept);
  Stmt_ReadGrouped<Text<5>>(
      kQzpTagAlle, {P(plg), P(day)}, BindQualifikation,
      [qzp, &d](std::string_view key, ResultImagePtr image) {
        std::string_view teil[2];
        if (!Gruppenschluessel_Teile(key, teil, 2)) return;
        qzp->Put(kQzpPnrQfk, {P(teil[0]), P(teil[1]), P(d)}, std::move(image));
      },
      2, /*leer=*/true);
  ResultCache* ers = RunCache_Tagesergebnisse(g_ErsAzePnrKept);
  Stmt_ReadGrouped<PnrSatz>(kErsTagAlle, {P(plg), P(day)}, BindModell,
                            [ers, &d](std::string_view pnr, ResultImagePtr image) {
                              ers->Put(kErsAzePnr, {P(pnr), P(d)}, std::move(image));
                            });
}

// ---- a unit of plan creation --------------------------------------------------

void Person_Planbereich(const char* gvo, const char* gbi, const char* von, const char* bis,
                        Text<8>* range_von, Text<8>* range_bis) {
  range_von->assign(std::strcmp(gvo, von) > 0 ? gvo : von);
  range_bis->assign(*gbi == '\0' || std::strcmp(gbi, bis) > 0 ? bis : gbi);
}

int Person_EinheitStueck() { return kEinheitStueck; }

void Person_EinheitVorlesen(const char* plg, const char* eso, const char* esa, const char* von,
                            const char* bis, const char* pnr, const char* sts, bool quali,
                            std::vector<std::string>* personen) {
  personen->clear();
  if (!RunCache_Aktiv()) return;
  // The counts of a person planned over the whole range; every person of
  // the piece has its row, so these are the piece's persons.
  ResultCache* zahlen = RunCache_Ergebnisse(g_ZahlenEinheit);
  *zahlen = ResultCache(2 * kEinheitStueck);
  const Param mit_status[] = {P(plg), P(eso), P(esa), P(von), P(bis), P(pnr), P(sts)};
  Stmt_ReadGrouped<ZahlenZeile>(
      kPersonZahlenStueck, Params(mit_status, 7), BindZahlen,
      [zahlen, personen, von, bis, sts](std::string_view person, ResultImagePtr image) {
        personen->emplace_back(person);
        zahlen->Put(kPersonZahlen, {P(person), P(von), P(bis), P(sts)}, std::move(image));
      });
  const std::string p(plg), v(von), b(bis);
  // A key is the person and the assignment's days; its range as the
  // person's planning takes it.  The piece before is of no more use.
  auto bereich = [&v, &b](std::string_view key, std::string_view* teil, std::size_t n,
                          Text<8>* rv, Text<8>* rb) {
    if (!Gruppenschluessel_Teile(key, teil, n)) return false;
    const std::string gvo(teil[1]), gbi(teil[2]);
    Person_Planbereich(gvo.c_str(), gbi.c_str(), v.c_str(), b.c_str(), rv, rb);
    return true;
  };
  const Param stueck[] = {P(plg), P(eso), P(esa), P(von), P(bis), P(pnr)};
  ResultCache* ztg = RunCache_Ergebnisse(g_ZtgEinheit);
  *ztg = ResultCache(2 * kEinheitStueck);
  Stmt_ReadGrouped<PnrSatz>(kZtgAbzStueck, Params(stueck, 6), BindZtgPnr,
                            [ztg, &p, &bereich](std::string_view key, ResultImagePtr image) {
                              std::string_view teil[3];
                              Text<8> rv{}, rb{};
                              if (!bereich(key, teil, 3, &rv, &rb)) return;
                              ztg->Put(kZtgAbzPnr, {P(p), P(teil[0]), P(rv), P(rb)},
                                       std::move(image));
                            },
                            3);
  ResultCache* qzp = RunCache_Ergebnisse(g_QzpEinheit);
  *qzp = ResultCache(kEinheitStueck * 64);
  if (quali) Stmt_ReadGrouped<Zahlen>(kQzpStueck, Params(stueck, 6), BindQzpZahlen,
                           [qzp, &bereich](std::string_view key, ResultImagePtr image) {
                             std::string_view teil[4];
                             Text<8> rv{}, rb{};
                             if (!bereich(key, teil, 4, &rv, &rb)) return;
                             qzp->Put(kQzpBereich, {P(teil[0]), P(teil[3]), P(rv), P(rb)},
                                      std::move(image));
                           },
                           4);
  // The rates once a run; days beyond a year's and keys beyond the first
  // read themselves.
  PssGelesen& gelesen = g_PssGelesen.Holen();
  if (!(gelesen.plg == plg) || !(gelesen.von == von) || !(gelesen.bis == bis)) {
    gelesen.plg.assign(plg);
    gelesen.von.assign(von);
    gelesen.bis.assign(bis);
    ResultCache* pss = RunCache_Ergebnisse(g_PssLauf);
    *pss = ResultCache(kPssKeysMax * 400);
    Stmt_ReadGrouped<double>(kPssLauf, {P(plg), P(von), P(bis)}, [](Row& r, double& x) { r.f64(x); },
                             [pss](std::string_view key, ResultImagePtr image) {
                               std::string_view teil[2];
                               if (!Gruppenschluessel_Teile(key, teil, 2)) return;
                               pss->Put(kPssKssDat, {P(teil[0]), P(teil[1])}, std::move(image));
                             },
                             2, /*leer=*/true);
  }
  ResultCache* tag = RunCache_Ergebnisse(g_TagEinheit);
  *tag = ResultCache(2 * kEinheitStueck);
  Stmt_ReadGrouped<Meldung>(kTagStueck, Params(stueck, 6), BindMeldung,
                            [tag, &bereich](std::string_view key, ResultImagePtr image) {
                              std::string_view teil[3];
                              Text<8> rv{}, rb{};
                              if (!bereich(key, teil, 3, &rv, &rb)) return;
                              tag->Put(kTagGet, {P(teil[0]), P(rv), P(rb)}, std::move(image));
                            },
                            3);
}

void Person_EinheitNachziehen(uint32_t vorher) {
  if (RunCache_Aktiv()) RunCache_Ergebnisse(g_ZahlenEinheit)->Nachziehen(g_BdpZaehler, vorher);
}

const std::string& Person_EinheitStueck_Sql() { return StueckNurPersonen(); }
