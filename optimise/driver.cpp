// The optimisation of one plan group.
#include "frame/unit.h"
#include "optimise/driver.h"

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/scope.h"
#include "frame/runlog.h"
#include "optimise/flowmode.h"
#include "optimise/proposal.h"
#include "optimise/scan.h"
#include "plan/plangroup.h"
#include "plan/protocol.h"
#include "store/errlog.h"
#include "store/plancount.h"
#include "store/plandetail.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "store/summary.h"

namespace {

constexpr int32_t kErrArtOptimierung = 2;  // error-log kind "PLANO"
constexpr int32_t kPlgLesart = 2;          // check switches of the optimisation's level

bool Leer(const char* key) { return key == nullptr || key[0] == '\0'; }

void Optimieren(PrmSatz* prm, const char* plg, const char* eso, const char* esa, ErrSatz* err);

}  // namespace

int32_t Optimierung_PlgLesen(const char* plg, PlgSatz* satz) {
  satz->PlgPlg.assign(plg);
  return Plg_PKey_Read(satz, kPlgLesart);
}

void Einsatzplan_Optimieren(PrmSatz* prm, const char* plg, const char* eso, const char* esa,
                            ErrSatz* err) {
  RunCache_Beginnen();
  Vorschlaege_Beginnen();
  // The optimisation writes proposals and summary rows, never a plan row.
  Bdp_Unveraenderlich(true);
  Bdp_BszPnr_Behalten(true);
  Optimieren(prm, plg, eso, esa, err);
  Bdp_BszPnr_Behalten(false);
  Bdp_Unveraenderlich(false);
  RunCache_Beenden();
}

namespace {

void Optimieren(PrmSatz* prm, const char* plg, const char* eso, const char* esa, ErrSatz* err) {
  PlgSatz satz{};
  int32_t rc = Optimierung_PlgLesen(plg, &satz);
  if (rc != kRcOk) {
    Log_Printf("-Fehler: Einsatzplan_Optimieren()->Plg_PKey_Read() RC: %ld! PLG: %s", (long)rc, plg);
    return;
  }
  Umfang ebene{};
  if (!Umfang_AusOptimierung(satz.PlgOpl, &ebene)) return;
  prm->PrmAkt.assign(Umfang_Text(ebene));

  // An inadmissible period optimises nothing and leaves the plan group as it is.
  if (Planzeitraum_Vorbereiten(plg, prm) != kRcOk) {
    Log_Printf("-Fehler: Einsatzplan_Optimieren()->Planzeitraum_Vorbereiten(): Planbeginn/-Ende "
               "unzulaessig! PLG: %s",
               plg);
    return;
  }

  // In progress: the run's user and timestamp.
  satz.PlgUsr.assign(prm->PrmErf);
  satz.PlgBeg.assign(prm->PrmDat);
  satz.PlgFts = 0;
  rc = Plg_PKey_Upd(&satz, PlgMarke::kInArbeit);
  if (rc != kRcOk) {
    Log_Printf("-Fehler: Einsatzplan_Optimieren()->Plg_PKey_Upd(1) RC: %ld! PLG: %s", (long)rc, plg);
  }

  ErrLog_Init(plg, err, prm, kErrArtOptimierung);
  {
    EinheitGuard einheit;
    ErrLog_Loeschen(prm, plg, kErrArtOptimierung);
  }

  if (prm->PrmOpt == kPrmOptFluss) {
    Fluss_Optimieren(prm, plg, eso, esa);
  } else if (Leer(eso)) {
    Plangruppe_Optimieren(prm, plg);
  } else if (Leer(esa)) {
    Einsatzort_Optimieren(prm, plg, eso);
  } else {
    PlgEsoEsa_Optimieren(prm, plg, eso, esa);
  }

  {
    EinheitGuard einheit;
    BsmError_Work(prm, plg, err);
  }

  // Finished: program and user cleared, the start time stays.
  satz.PlgPgm.clear();
  satz.PlgUsr.clear();
  satz.PlgFts = 0;
  rc = Plg_PKey_Upd(&satz, PlgMarke::kOptimiert);
  if (rc != kRcOk) {
    Log_Printf("-Fehler: Einsatzplan_Optimieren()->Plg_PKey_Upd(2) RC: %ld! PLG: %s", (long)rc, plg);
  }
}

}  // namespace

void BsmError_Work(const PrmSatz* prm, const char* plg, ErrSatz* err) {
  const char* eso = prm->PrmEso.c_str();
  const char* esa = prm->PrmEsa.c_str();
  const char* von = prm->PrmPlanVon.c_str();
  const char* bis = prm->PrmPlanBis.c_str();
  int32_t (*read)(BsmSatz*);
  int32_t (*close)();
  int32_t rc;
  if (Leer(eso)) {
    rc = Bsm_PlgVonBis_Open(plg, von, bis);
    read = Bsm_PlgVonBis_Read;
    close = Bsm_PlgVonBis_Close;
  } else if (Leer(esa)) {
    rc = Bsm_EsoVonBis_Open(plg, eso, von, bis);
    read = Bsm_EsoVonBis_Read;
    close = Bsm_EsoVonBis_Close;
  } else {
    rc = Bsm_EsaVonBis_Open(plg, eso, esa, von, bis);
    read = Bsm_EsaVonBis_Read;
    close = Bsm_EsaVonBis_Close;
  }

  BsmSatz row{};
  rc = rc == kRcOk || rc == kRcInfo ? read(&row) : kRcFailed;
  while (rc == kRcOk) {
    BsmError_Check(&row, err);
    // Cleared for every row, so that a NULL column cannot carry the
    // previous row's value into the check.
    row = BsmSatz{};
    rc = read(&row);
  }
  close();
  if (Rc_OkOrNoRow(rc)) return;
  if (Leer(eso)) {
    Log_Printf("-Fehler: BsmError_Work->Bsm_PlgVonBis_Read() RC: %ld! PLG: %s VON: %s BIS: %s",
               (long)rc, plg, von, bis);
  } else if (Leer(esa)) {
    Log_Printf("-Fehler: BsmError_Work->Bsm_EsoVonBis_Read() RC: %ld! PLG: %s ESO: %s VON: %s BIS: %s",
               (long)rc, plg, eso, von, bis);
  } else {
    Log_Printf("-Fehler: BsmError_Work->Bsm_EsaVonBis_Read() RC: %ld! PLG: %s ESO: %s ESA: %s VON: %s "
               "BIS: %s",
               (long)rc, plg, eso, esa, von, bis);
  }
}
