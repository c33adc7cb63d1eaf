#include "audit/audit_data.h"

#include "audit/audit_rules.h"
#include "frame/statement.h"

namespace {

// Status values and markers as the plan rows store them.
constexpr const char* kStsErsetzt = "O";
constexpr const char* kStsDummy = "D";
constexpr const char* kStsUmgesetzt = "U";
constexpr const char* kStsManuell = "M";
constexpr const char* kKeinCode = "   ";
constexpr int32_t kBdkStaOffen = 9;

// Parameters of the period reads: {0} plan group, {1} first day, {2} last
// day; the extended reads add {3} the day before and {4} the day after.
const Statement kPlg("Audit_Plg_Read",
    "SELECT PlgKal, PlgQu1, PlgAr1, PlgRu1, PlgMe1, PlgAm1, PlgRe1 FROM {S}.Kvs701Plg"
    " WHERE PlgPlg = {0}");

// The planning day type of the day as the planner finds it: the day must be
// in the base calendar and in the day-type calendar of the plan group's
// calendar number; the plan calendar's day type replaces it.
const Statement kTage("Audit_Tagtyp_Read",
    "SELECT {DT:k.Ka2Dtm}, k.Ka2Ptp, p.PkaTtp"
    " FROM {S}.Kvs701Plg g"
    " JOIN {S}.Kvs133Ka2 k ON k.Ka2Num = g.PlgKal"
    " JOIN {B}.Kvs133Bak b ON b.BakDtm = k.Ka2Dtm"
    " LEFT JOIN {S}.Kvs755Pka p ON p.PkaPlg = g.PlgPlg AND p.PkaNum = g.PlgKal"
    " AND p.PkaDtm = k.Ka2Dtm"
    " WHERE g.PlgPlg = {0} AND k.Ka2Dtm >= {d1} AND k.Ka2Dtm <= {d2}"
    " ORDER BY k.Ka2Dtm");

const Statement kSlots("Audit_Bss_Read",
    "SELECT BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssAsw FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

const Statement kEinheiten("Audit_Pgz_Read",
    "SELECT PgzEso, PgzEsa, PgzAzk, PgzRzk FROM {S}.Kvs712Pgz WHERE PgzPlg = {0}"
    " ORDER BY PgzPlg, PgzEso, PgzEsa");

// The persons who have plan rows of the plan group in the period.
const std::string kPlanPersonen =
    "SELECT BdpPnr FROM {S}.Kvs730Bdp WHERE BdpPlg = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2}";
// ... and those of its proposals.
const std::string kAllePersonen =
    kPlanPersonen +
    " UNION SELECT BdkPnr FROM {S}.Kvs735Bdk WHERE BdkPlg = {0} AND BdkBdt >= {d1}"
    " AND BdkBdt <= {d2}";

const Statement kZeilen("Audit_Bdp_Read",
    "SELECT BdpPnr, {DT:BdpBdt}, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, BdpTtp, BdpZtv, BdpZtb,"
    " BdpFc1, BdpFc2, BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpPlg, BdpAsw, BdpSts, BdpAzt,"
    " BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, BdpAkt, BdpBnr, BdpAwp,"
    " BdpOsw FROM {S}.Kvs730Bdp"
    " WHERE BdpBdt >= {d3} AND BdpBdt <= {d4} AND BdpPnr IN (" + kPlanPersonen + ")"
    " ORDER BY BdpPnr, BdpBdt, BdpSzv, BdpPlg, BdpEso, BdpEsa, BdpAsw, BdpAkt");

// Counts per slot and day, as the summary rows define them: {3} and {4}
// the statuses never counted, {5} and {6} the correction statuses, {7} "no
// message code".
const std::string kGezaehlt = "BdpSts <> {3} AND BdpSts <> {4}";
std::string Anzahl(const std::string& bedingung) {
  return "SUM(CASE WHEN " + bedingung + " THEN 1 ELSE 0 END)";
}
const Statement kZaehlungen("Audit_Bdp_Counts_Read",
    "SELECT BdpEso, BdpEsa, {DT:BdpBdt}, BdpSzv, BdpAsw, " + Anzahl(kGezaehlt) +
    ", " + Anzahl(kGezaehlt + " AND BdpFc1 <> {7}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc2 <> {7}") +
    ", " + Anzahl(kGezaehlt + " AND BdpFc3 <> {7}") +
    ", " + Anzahl("BdpSts = {5} OR BdpSts = {6}") +
    ", SUM(CASE WHEN " + kGezaehlt + " AND BdpFc1 = {7} AND BdpFc2 = {7} AND BdpFc3 = {7}"
    " THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    ", SUM(CASE WHEN BdpSts <> {4} AND BdpSts <> {6} THEN COALESCE(BdpKos, 0) ELSE 0 END)"
    " FROM {S}.Kvs730Bdp WHERE BdpPlg = {0} AND BdpBdt >= {d1} AND BdpBdt <= {d2}"
    " GROUP BY BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw"
    " ORDER BY BdpEso, BdpEsa, BdpBdt, BdpSzv, BdpAsw");

const std::string kSummenSpalten =
    "SELECT {DT:BsmBdt}, BsmEso, BsmEsa, BsmBsz, BsmTtp, BsmSzv, BsmSzb, BsmSol, BsmMin,"
    " BsmMax, BsmIst, BsmHtg, BsmHtv, BsmHtn, BsmFkt, BsmAsw, BsmKor, BsmKos, BsmKo2";
const std::string kSummenAuswahl =
    " FROM {S}.Kvs725Bsm WHERE BsmPlg = {0} AND BsmBdt >= {d1} AND BsmBdt <= {d2}"
    " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw";
const Statement kSummenNeu("Audit_Bsm_Read", kSummenSpalten + ", BsmOva, BsmOve" + kSummenAuswahl);
const Statement kSummenAlt("Audit_Bsm_Read", kSummenSpalten + kSummenAuswahl);
// The audit's own newer-column flag of the summary table.
NewerColumns g_SummenNeu;

const Statement kVorschlaege("Audit_Bdk_Read",
    "SELECT BdkKey, BdkLfd, BdkPnr, {DT:BdkBdt}, BdkEso, BdkEsa, BdkSzv, BdkAsw, BdkOso, BdkOsa,"
    " BdkOsv, BdkOsw, BdkPlg, BdkErf FROM {S}.Kvs735Bdk"
    " WHERE BdkSta = {0} AND BdkBdt >= {d1} AND BdkBdt <= {d2} ORDER BY BdkKey, BdkLfd");

const Statement kZuordnungen("Audit_Pbv_Read",
    "SELECT PbvPnr, {DT:PbvGvo}, {DT:PbvGbi}, PbvEso, PbvEsa, PbvAwp FROM {S}.Kvs710Pbv"
    " WHERE PbvGvo <= {d4} AND (PbvGbi >= {d3} OR PbvGbi IS NULL)"
    " AND PbvPnr IN (" + kAllePersonen + ")"
    " ORDER BY PbvPnr, PbvGvo, PbvEso, PbvEsa, PbvGbi, PbvAwp");

const Statement kOrte("Audit_Peo_Read",
    "SELECT PeoPnr, PeoEso, {DT:PeoVon}, {DT:PeoBis} FROM {S}.Kvs711Peo"
    " WHERE PeoVon <= {d4} AND (PeoBis >= {d3} OR PeoBis IS NULL)"
    " AND PeoPnr IN (" + kPlanPersonen + ")"
    " ORDER BY PeoPnr, PeoVon, PeoEso, PeoBis");

const Statement kQualifikationen("Audit_Qzp_Read",
    "SELECT QzpPnr, QzpQfk, {DT:QzpVon}, {DT:QzpBis} FROM {S}.Kvs716Qzp"
    " WHERE QzpVon <= {d4} AND (QzpBis >= {d3} OR QzpBis IS NULL)"
    " AND QzpPnr IN (" + kPlanPersonen + ")"
    " ORDER BY QzpPnr, QzpQfk, QzpVon, QzpBis");

const Statement kAnforderungen("Audit_Qea_Read",
    "SELECT QeaEsa, QeaQfk FROM {S}.Kvs717Qea ORDER BY QeaEsa, QeaQfk");

// Reads every row of |st| into |out|, each starting as |leer|.  0, or the
// error of the open or of a read.
template <class R, class Bind>
int32_t AlleLesen(const Statement& st, Params p, const R& leer, Bind bind, std::vector<R>* out) {
  out->clear();
  Cursor c;
  int32_t rc = Cursor_Open(c, st, p);
  if (rc != kRcOk && rc != kRcInfo) return rc;
  R r = leer;
  while ((rc = Cursor_Read(c, &r, bind)) == kRcOk) {
    out->push_back(r);
    r = leer;
  }
  Cursor_Close(c);
  return rc == kRcNoRow ? kRcOk : rc;
}

AuditZeile LeereZeile() {
  AuditZeile z{};
  for (auto* t : {&z.Bsz, &z.Ttp, &z.Fc1, &z.Fc2, &z.Fc3}) t->assign(kAuditNull);
  for (auto* t : {&z.Eso, &z.Esa, &z.Oso, &z.Osa, &z.Plg}) t->assign(kAuditNull);
  z.Sts.assign(kAuditNull);
  return z;
}

}  // namespace

int32_t Audit_Lesen(const char* plg, const char* von, const char* bis, AuditDaten* d,
                    std::string* fehler) {
  int64_t t_von = 0, t_bis = 0;
  Audit_TagNummer(von, &t_von);
  Audit_TagNummer(bis, &t_bis);
  const std::string vor = Audit_TagText(t_von - 1), nach = Audit_TagText(t_bis + 1);

  auto fehlgeschlagen = [fehler](int32_t rc, const Statement& st) {
    if (rc != kRcOk) *fehler = st.name;
    return rc != kRcOk;
  };

  int32_t rc = Stmt_ReadOne(kPlg, {P(plg)}, &d->plg, [](Row& r, AuditPlangruppe& x) {
    r.text(x.Kal);
    r.i32(x.Qu);
    r.i32(x.Ar);
    r.i32(x.Ru);
    r.i32(x.Me);
    r.i32(x.Am);
    r.i32(x.Re);
  });
  if (rc == kRcNoRow) return rc;
  if (fehlgeschlagen(rc, kPlg)) return rc;

  struct Tag {
    AuditTagtyp t;
    Text<3> pka;
  };
  Tag leer_tag{};
  leer_tag.pka.assign(kAuditNull);
  std::vector<Tag> tage;
  rc = AlleLesen(kTage, {P(plg), P(von), P(bis)}, leer_tag,
                 [](Row& r, Tag& x) {
                   r.text(x.t.Dtm);
                   r.text(x.t.Ptp);
                   r.text(x.pka);
                 },
                 &tage);
  if (fehlgeschlagen(rc, kTage)) return rc;
  d->tage.clear();
  for (Tag& t : tage) {
    if (!(t.pka == kAuditNull)) t.t.Ptp = t.pka;
    d->tage.push_back(t.t);
  }

  rc = AlleLesen(kSlots, {P(plg)}, AuditSlot{},
                 [](Row& r, AuditSlot& x) {
                   r.text(x.Eso);
                   r.text(x.Esa);
                   r.text(x.Ttp);
                   r.text(x.Bsz);
                   r.i32(x.Von);
                   r.i32(x.Bis);
                   r.i32(x.Asw);
                 },
                 &d->slots);
  if (fehlgeschlagen(rc, kSlots)) return rc;

  rc = AlleLesen(kEinheiten, {P(plg)}, AuditEinheit{},
                 [](Row& r, AuditEinheit& x) {
                   r.text(x.Eso);
                   r.text(x.Esa);
                   r.i32(x.Azk);
                   r.i32(x.Rzk);
                 },
                 &d->einheiten);
  if (fehlgeschlagen(rc, kEinheiten)) return rc;

  rc = AlleLesen(kZeilen, {P(plg), P(von), P(bis), P(vor), P(nach)}, LeereZeile(),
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
                   for (int32_t& id : x.Id) r.i32(id);
                   r.i32(x.Akt);
                   r.i32(x.Bnr);
                   r.i32(x.Awp);
                   r.i32(x.Osw);
                 },
                 &d->zeilen);
  if (fehlgeschlagen(rc, kZeilen)) return rc;

  rc = AlleLesen(kZaehlungen,
                 {P(plg), P(von), P(bis), P(kStsErsetzt), P(kStsDummy), P(kStsUmgesetzt),
                  P(kStsManuell), P(kKeinCode)},
                 AuditZaehlung{},
                 [](Row& r, AuditZaehlung& x) {
                   r.text(x.Eso);
                   r.text(x.Esa);
                   r.text(x.Bdt);
                   r.i32(x.Szv);
                   r.i32(x.Asw);
                   r.i32(x.Ist);
                   r.i32(x.Htg);
                   r.i32(x.Htv);
                   r.i32(x.Htn);
                   r.i32(x.Kor);
                   r.f64(x.Kos);
                   r.f64(x.Ko2);
                 },
                 &d->zaehlungen);
  if (fehlgeschlagen(rc, kZaehlungen)) return rc;

  // Without the newer columns the proposals' balance of a summary row is
  // not stored: the counts stay 0 and are not compared.
  rc = Stmt_NewerFallback(g_SummenNeu, [&](bool neu) {
    d->summen_vorschlaege = neu;
    return AlleLesen(neu ? kSummenNeu : kSummenAlt, {P(plg), P(von), P(bis)}, AuditSumme{},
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
                       if (neu) {
                         r.i32(x.Ova);
                         r.i32(x.Ove);
                       }
                     },
                     &d->summen);
  });
  if (fehlgeschlagen(rc, kSummenNeu)) return rc;

  rc = AlleLesen(kVorschlaege, {P(kBdkStaOffen), P(von), P(bis)}, AuditVorschlag{},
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
                 },
                 &d->vorschlaege);
  if (fehlgeschlagen(rc, kVorschlaege)) return rc;

  const Params erweitert = {P(plg), P(von), P(bis), P(vor), P(nach)};
  rc = AlleLesen(kZuordnungen, erweitert, AuditZuordnung{},
                 [](Row& r, AuditZuordnung& x) {
                   r.text(x.Pnr);
                   r.text(x.Gvo);
                   r.text(x.Gbi);
                   r.text(x.Eso);
                   r.text(x.Esa);
                   r.i32(x.Awp);
                 },
                 &d->zuordnungen);
  if (fehlgeschlagen(rc, kZuordnungen)) return rc;

  rc = AlleLesen(kOrte, erweitert, AuditOrt{},
                 [](Row& r, AuditOrt& x) {
                   r.text(x.Pnr);
                   r.text(x.Eso);
                   r.text(x.Von);
                   r.text(x.Bis);
                 },
                 &d->orte);
  if (fehlgeschlagen(rc, kOrte)) return rc;

  rc = AlleLesen(kQualifikationen, erweitert, AuditQualifikation{},
                 [](Row& r, AuditQualifikation& x) {
                   r.text(x.Pnr);
                   r.text(x.Qfk);
                   r.text(x.Von);
                   r.text(x.Bis);
                 },
                 &d->qualifikationen);
  if (fehlgeschlagen(rc, kQualifikationen)) return rc;

  rc = AlleLesen(kAnforderungen, {}, AuditAnforderung{},
                 [](Row& r, AuditAnforderung& x) {
                   r.text(x.Esa);
                   r.text(x.Qfk);
                 },
                 &d->anforderungen);
  fehlgeschlagen(rc, kAnforderungen);
  return rc;
}
