// Re-assignment proposals of the optimisation.
#include "optimise/proposal.h"

#include <set>
#include <string>
#include <string_view>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/checks.h"
#include "plan/occupancy.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/proposal.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

constexpr int32_t kAwpNieGeplant = 3;  // assignment kind never planned
constexpr int32_t kPruefStufe = 2;     // check level of the optimisation
constexpr const char* kVorschlagPrefix = "OPTVS";
constexpr const char* kStsUmbesetzung = "U";

// While the caches are in use: the plan rows (person, slot and day) that
// this optimisation wrote an open proposal away from; any other write of
// the proposals voids it.  Bdk_isPnrVerplant
// counts such a proposal, so another one for the row is refused anyway:
// the examination of the person, which only goes into the refused
// proposal, is left out.
struct Vorgeschlagen {
  std::set<std::string> zeilen;
};
RunCache<Vorgeschlagen> g_Vorgeschlagen{"Kvs735Bdk"};
constexpr std::size_t kVorgeschlagenMax = 100000;

std::string Zeilenschluessel(const BdpSatz* row) {
  std::string k;
  for (const std::string_view v : {row->Pnr.view(), row->Eso.view(), row->Esa.view(), row->Bdt.view()}) {
    k.append(v);
    k.push_back('\0');
  }
  k.append(std::to_string(row->Szv));
  return k;
}

// Whether this optimisation met a key of its generator in the table.
bool g_EigeneSchluessel = false;

void Schluessel_Ziehen(int32_t (*ziehen)(), Text<32>* key) {
  int32_t z[4];
  for (int32_t& v : z) v = ziehen();
  std::string s = kVorschlagPrefix;
  for (int i = 3; i >= 0; --i) s += std::to_string(z[i]);
  key->assign(s);
}

// Inserts the proposal, under a key of the process's own generator once a
// key of the run's was taken; a key taken already is drawn again.
int32_t Vorschlag_Einfuegen(BdkSatz* bdk) {
  if (g_EigeneSchluessel) Schluessel_Ziehen(Zufall_EigenZiehen, &bdk->Key);
  int32_t rc = Bdk_Insert(bdk);
  for (int32_t n = 0; rc == kRcDuplicateKey && n < kVorschlagWeitereSchluessel; ++n) {
    g_EigeneSchluessel = true;
    Schluessel_Ziehen(Zufall_EigenZiehen, &bdk->Key);
    rc = Bdk_Insert(bdk);
  }
  return rc;
}

}  // namespace

void Vorschlag_Schluessel(Text<32>* key) { Schluessel_Ziehen(Zufall_Ziehen, key); }

void Vorschlaege_Beginnen() { g_EigeneSchluessel = false; }

bool Vorschlag_Person(const Text<8>& pnr, const BsmSatz& unter, PnrSatz* person, BssSatz* slot) {
  PnrSatz_Init(person, 1);
  person->Pnr.assign(pnr);
  Fill_PnrBss(person, slot, unter);  // logs its own failures
  return person->Awp != kAwpNieGeplant;
}

bool Vorschlag_PersonTag(const Text<8>& pnr, const BsmSatz& unter, PnrSatz* person) {
  PnrSatz_Init(person, 1);
  person->Pnr.assign(pnr);
  Fill_Pnr(person, unter);  // logs its own failures
  return person->Awp != kAwpNieGeplant;
}

std::string Vorschlag_Zeitmerkmale(const BssSatz& slot) {
  return std::string(slot.Plg.view()) + '\0' + std::to_string(slot.Von) + "-" +
         std::to_string(slot.Bis);
}

std::string Vorschlag_Stellenmerkmale(const BssSatz& slot) {
  return std::string(slot.Plg.view()) + '\0' + std::string(slot.Esa.view());
}

std::string Vorschlag_Slotmerkmale(const BssSatz& slot) {
  return Vorschlag_Zeitmerkmale(slot) + '\0' + Vorschlag_Stellenmerkmale(slot);
}

bool Vorschlag_Pruefen(PnrSatz* person, const BssSatz* slot) {
  int32_t art = 0;
  const bool passend = ArbZt_Passend(person, slot->Von, slot->Bis, &art) == 1;
  return Besetzung_Pruefen(person, slot, kPruefStufe) == 1 && passend;
}

bool Vorschlag_Passt(PnrSatz* person, const BssSatz* slot, Pruefteil teil) {
  int32_t art = 0;
  if (teil != Pruefteil::kQualifikation &&
      ArbZt_Passend(person, slot->Von, slot->Bis, &art) != 1) {
    return false;
  }
  return Besetzung_Passt(person, slot, kPruefStufe, teil);
}

int32_t Prf_UebBsz_Pers(BsmSatz unter, BsmSatz ueber, bool* neu_ueber) {
  int32_t ergebnis = 0;
  int32_t rc = Bdp_BszPnr_Open(&ueber);
  BdpSatz row{};
  rc = rc == kRcOk || rc == kRcInfo ? Bdp_BszPnr_Read(&row) : kRcFailed;
  PnrSatz person{};
  while (rc == kRcOk) {
    BssSatz slot{};
    if (Vorschlag_Person(row.Pnr, unter, &person, &slot) &&
        Erstelle_Umbesetzungsvorschlag(&person, &slot, &row) == 1) {
      // The recount takes the new open proposal in.
      BsmSatz u{}, o{};
      Update_BsmSatz(unter, &u);
      Update_BsmSatz(ueber, &o);
      if (neu_ueber) {
        *neu_ueber = (unter.Fkt <= 0 && u.Fkt > 0) || (ueber.Fkt <= 0 && o.Fkt > 0);
      }
      ergebnis = 1;
      break;
    }
    row = BdpSatz{};
    rc = Bdp_BszPnr_Read(&row);
  }
  PnrSatz_Init(&person, 1);  // releases the person's lists
  Bdp_BszPnr_Close();
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Prf_UebBsz_Pers()->Bdp_BszPnr_Read() RC: %ld! PLG: %s ESO: %s ESA: %s "
               "DAT: %s VON: %ld.",
               (long)rc, ueber.Plg.c_str(), ueber.Eso.c_str(), ueber.Esa.c_str(),
               ueber.Bdt.c_str(), (long)ueber.Szv);
  }
  return ergebnis;
}

int32_t Erstelle_Umbesetzungsvorschlag(PnrSatz* person, const BssSatz* slot, const BdpSatz* row) {
  BdkSatz bdk{};
  Vorschlag_Schluessel(&bdk.Key);
  bdk.Lfd = 1;
  bdk.Pnr.assign(person->Pnr);
  bdk.Bdt.assign(person->Dat);
  bdk.Zvo.assign(person->Dat);
  bdk.Zbi.assign(person->Dat);
  bdk.Ttp.assign(person->Ttp);
  bdk.Plg.assign(person->Plg);
  // From: the slot the person leaves.
  bdk.Eso.assign(row->Eso);
  bdk.Esa.assign(row->Esa);
  bdk.Szv = row->Szv;
  bdk.Szb = row->Szb;
  bdk.Bsz.assign(row->Bsz);
  bdk.Asw = row->Asw;
  bdk.Akt = row->Szv;
  // To: the slot proposed.
  bdk.Oso.assign(slot->Eso);
  bdk.Osa.assign(slot->Esa);
  bdk.Osv = slot->Von;
  bdk.Osb = slot->Bis;
  bdk.Osz.assign(slot->Bsz);
  bdk.Osw = slot->Asw;
  bdk.Sts.assign(kStsUmbesetzung);
  bdk.Sta = kBdkStaOffen;
  bdk.Erf.assign(kBdkErfOptimierung);

  std::string schluessel;
  if (RunCache_Aktiv()) {
    schluessel = Zeilenschluessel(row);
    if (g_Vorgeschlagen.Holen().zeilen.count(schluessel) != 0) return 0;
  }

  // The findings go with the proposal; they do not stop it.
  Vorschlag_Pruefen(person, slot);

  // At most one open proposal per person away from a slot.
  int32_t anzahl = 0;
  int32_t rc = Bdk_isPnrVerplant(row, &anzahl);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Prf_UebBsz_Pers()->Bdk_isPnrVerplant() RC: %ld! PLG: %s PNR: %s ESO: %s "
               "ESA: %s DAT: %s VON: %ld.",
               (long)rc, row->Plg.c_str(), row->Pnr.c_str(), row->Eso.c_str(), row->Esa.c_str(),
               row->Bdt.c_str(), (long)row->Szv);
    anzahl = 0;
  }
  if (anzahl > 0) return 0;

  bdk.Fnr = person->Fnr;
  g_Vorgeschlagen.Holen();
  const uint64_t vorher = g_Vorgeschlagen.TabellenStand();
  rc = Vorschlag_Einfuegen(&bdk);
  if (rc != kRcOk) {
    Log_Printf("-Fehler: Erstelle_Umbesetzungsvorschlag()->Bdk_Insert() RC: %ld! PLG: %s PNR: %s "
               "DAT: %s\n"
               "    Von: ESO: %s ESA: %s VON: %ld KNZ: %s Art: %ld \n"
               "   Nach: ESO: %s ESA: %s VON: %ld KNZ: %s Art: %ld ",
               (long)rc, bdk.Plg.c_str(), bdk.Pnr.c_str(), bdk.Bdt.c_str(), bdk.Eso.c_str(),
               bdk.Esa.c_str(), (long)bdk.Szv, bdk.Bsz.c_str(), (long)bdk.Asw, bdk.Oso.c_str(),
               bdk.Osa.c_str(), (long)bdk.Osv, bdk.Osz.c_str(), (long)bdk.Osw);
    return 0;
  }
  if (RunCache_Aktiv()) {
    // The proposal just written is the one write the set takes in.
    g_Vorgeschlagen.Nachziehen(vorher);
    std::set<std::string>& zeilen = g_Vorgeschlagen.Holen().zeilen;
    if (zeilen.size() >= kVorgeschlagenMax) zeilen.clear();
    zeilen.insert(schluessel);
  }
  return 1;
}
