// Plan creation for one plan group: marks on the plan group row, the
// effective period, the error log, and the walk over the requested scope.
#include "frame/session.h"
#include "frame/unit.h"
#include "plan/plangroup.h"

#include "frame/progress.h"
#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/crossunit.h"
#include "plan/meanvalue.h"
#include "plan/occupancy.h"
#include "plan/protocol.h"
#include "plan/removal.h"
#include "plan/staff.h"
#include "store/calendar.h"
#include "store/errlog.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "util/timeutil.h"

namespace {

constexpr const char* kOffen = "00000000";  // an open start or end of the period
constexpr int32_t kErrKeineZuordnung = 1101;  // unit without group assignment

// The end of an open period: the end of the start's week plus the horizon
// in weeks, through the base calendar.  Failed reads of horizon and weekday
// leave 0 and are not logged.  An end beyond the base calendar is its last
// day; an end before it, or not read, cannot be given (kRcFailed).
int32_t Planende_Berechnen(const char* plg, PrmSatz* prm) {
  int32_t hzt = 0;
  int32_t wtg = 0;
  Plg_Hzt_Read(plg, &hzt);
  Bak_Wtg_Read(prm->PrmPlanVon.c_str(), &wtg);
  // Computed wide and held within reach of every server's day arithmetic:
  // a day count beyond any base calendar ends at the calendar's last day
  // all the same, and a huge horizon must not overflow.
  constexpr int64_t kMaxTage = 100000;
  const int64_t tage = static_cast<int64_t>(hzt) * 7 - wtg + 7;
  const int32_t n = static_cast<int32_t>(tage > kMaxTage ? kMaxTage : tage < -kMaxTage ? -kMaxTage : tage);
  const int32_t rc = Kalender_Rechnen(prm->PrmPlanVon.c_str(), n, &prm->PrmPlanBis);
  if (rc == kRcOk) return kRcOk;
  if (rc != kRcNoRow || n <= 0) return kRcFailed;
  Text<8> letzter{};
  if (Bak_MaxDtm_Read(&letzter) != kRcOk || letzter.empty()) return kRcFailed;
  prm->PrmPlanBis = letzter;
  return kRcOk;
}

}  // namespace

void Einsatzplan_Erstellen(PlgSatz* plg, const char* eso, const char* esa) {
  const char* key = plg->PlgPlg.c_str();
  // An inadmissible period plans nothing and leaves the plan group as it is.
  if (Planzeitraum_Vorbereiten(key, &g_Prm) != kRcOk) {
    Log_Printf("-Fehler: Einsatzplan_Erstellen->Planzeitraum_Vorbereiten(): Planbeginn/-Ende "
               "unzulaessig! PLG: %s",
               key);
    return;
  }
  RunCache_Beginnen();

  // In progress: the run's user and timestamp.
  plg->PlgUsr.assign(g_Prm.PrmErf);
  plg->PlgBeg.assign(g_Prm.PrmDat);
  plg->PlgFts = 0;
  int32_t rc = Plg_PKey_Upd(plg, PlgMarke::kInArbeit);
  if (rc != 0) Log_Printf("-Fehler: Einsatzplan_Erstellen->Plg_PKey_Upd() RC: %ld! PLG: %s", (long)rc, key);

  ErrLog_Init(key, &g_Err, &g_Prm, 1);
  {
    // What the earlier run of this scope and period wrote goes first, in
    // one unit of work.
    EinheitGuard einheit;
    ErrLog_Loeschen(&g_Prm, key, 1);
    Plandaten_Loeschen(key, eso, esa);
  }

  const bool ohneEso = eso == nullptr || eso[0] == '\0';
  const bool ohneEsa = esa == nullptr || esa[0] == '\0';
  if (ohneEso) {
    Plangruppe_Planen(key);
  } else if (ohneEsa) {
    Einsatzort_Planen(key, eso);
  } else {
    PlgEsoEsa_Planen(key, eso, esa);
  }

  {
    // Slots filled from other units: their summary rows count those rows
    // too.  Then the requirement mean values of the plan group, over the
    // days up to the run's date.
    EinheitGuard einheit;
    Fremdbesetzung_Nachzaehlen();
    Text<8> laufTag{};
    laufTag.assign(g_Prm.PrmDat.view().substr(0, 8));
    BssMwt_Ermitteln(key, laufTag.c_str());
  }

  // The optimisation reads the rows just written, and joins them with the
  // persons' data of its days, which may have been loaded just before the
  // run: where the server would bring its statistics of them up to date
  // only later, it does so now.
  for (const char* t : {"Kvs730Bdp", "Kvs725Bsm"}) Session_StatistikAuffrischen(t, true);
  for (const char* t : {"Kvs710Pbv", "Kvs329Ztg", "Kvs140Azv", "Kvs162Ers", "Kvs133Ka2",
                        "Kvs708Pss", "Kvs716Qzp", "Kvs717Qea"}) {
    Session_StatistikAuffrischen(t, false);
  }

  // Finished: the planner and the time the plan group was done.
  plg->PlgPgm.clear();
  plg->PlgUsr.clear();
  plg->PlgPlr.assign(g_Prm.PrmErf);
  Jetzt_Zeitstempel(plg->PlgPdt);
  plg->PlgFts = 0;
  rc = Plg_PKey_Upd(plg, PlgMarke::kGeplant);
  if (rc != 0) Log_Printf("-Fehler: Einsatzplan_Erstellen->Plg_PKey_Upd(2) RC: %ld! PLG: %s", (long)rc, key);
  RunCache_Beenden();
}

int32_t Planzeitraum_Vorbereiten(const char* plg, PrmSatz* prm) {
  if (prm->PrmVon == kOffen) {
    prm->PrmPlanVon.assign(prm->PrmDat.view().substr(0, 8));
  } else {
    prm->PrmPlanVon.assign(prm->PrmVon);
  }
  if (!(prm->PrmBis == kOffen)) {
    prm->PrmPlanBis.assign(prm->PrmBis);
  } else if (Planende_Berechnen(plg, prm) != kRcOk) {
    return kRcFailed;
  }
  // A negative horizon can end the period before it starts.
  return prm->PrmPlanBis.view() < prm->PrmPlanVon.view() ? kRcFailed : kRcOk;
}

void Plangruppe_Planen(const char* plg) {
  PgzSatz pgz{};
  pgz.PgzPlg.assign(plg);
  Pgz_PlgCur_Open(&pgz);  // a failed open makes the first read fail
  Stand_Einheiten(Pgz_PlgCur_Anzahl());
  int32_t nummer = 0;
  int32_t rc = Pgz_PlgCur_Read(&pgz, &nummer);
  Text<5> ort{};
  int32_t ort_nummer = nummer;
  if (rc == kRcNoRow) {
    Err_Write(pgz, kErrKeineZuordnung, &g_Err);
  } else {
    ort = pgz.PgzEso;
  }
  while (rc == 0) {
    Pgz_Planen(&pgz);
    pgz = PgzSatz{};
    rc = Pgz_PlgCur_Read(&pgz, &nummer);
    if (rc == 0 && nummer != ort_nummer) {
      // The last position of the location is done.
      Protokollierung(nullptr, ort.c_str(), nullptr, &g_Prm);
      ort = pgz.PgzEso;
      ort_nummer = nummer;
    }
  }
  Pgz_PlgCur_Close();
  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Plangruppe_Planen->Pgz_PlgCur_Read() RC: %ld! PLG: %s", (long)rc, plg);
    return;
  }
  if (!ort.empty()) Protokollierung(nullptr, ort.c_str(), nullptr, &g_Prm);
  Protokollierung(plg, nullptr, nullptr, &g_Prm);
}

void Einsatzort_Planen(const char* plg, const char* eso) {
  PgzSatz pgz{};
  pgz.PgzPlg.assign(plg);
  pgz.PgzEso.assign(eso);
  Pgz_EsoCur_Open(&pgz);
  Stand_Einheiten(Pgz_EsoCur_Anzahl());
  int32_t rc = Pgz_EsoCur_Read(&pgz);
  if (rc == kRcNoRow) Err_Write(pgz, kErrKeineZuordnung, &g_Err);
  while (rc == 0) {
    Pgz_Planen(&pgz);
    pgz = PgzSatz{};
    rc = Pgz_EsoCur_Read(&pgz);
  }
  Pgz_EsoCur_Close();
  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Einsatzort_Planen->Pgz_EsoCur_Read() RC: %ld! PLG: %s ESO: %s", (long)rc,
               plg, eso);
    return;
  }
  Protokollierung(nullptr, eso, nullptr, &g_Prm);
}

void PlgEsoEsa_Planen(const char* plg, const char* eso, const char* esa) {
  PgzSatz pgz{};
  pgz.PgzPlg.assign(plg);
  pgz.PgzEso.assign(eso);
  pgz.PgzEsa.assign(esa);
  int32_t rc = Pgz_PKey_Read(&pgz);
  if (rc == 0) {
    // The group assignment is stamped by Personen_Ermitteln.
    Stand_Einheiten(1);
    Pgz_Planen(&pgz);
    return;
  }
  if (rc == kRcNoRow) Err_Write(pgz, kErrKeineZuordnung, &g_Err);
  Log_Printf("-Fehler: PlgEsoEsa_Planen->Pgz_PKey_Read() RC: %ld! PLG: %s ESO: %s ESA: %s",
             (long)rc, plg, eso, esa);
}

void Pgz_Planen(const PgzSatz* pgz) {
  {
    // The rows of the unit's persons and its summary rows: one unit of work.
    EinheitGuard einheit;
    Personen_Ermitteln(pgz);
    BesetzSum_Ermitteln(pgz);
  }
  // Finished once committed: a stop before the commit loses the unit.
  Stand_Einheit(pgz->PgzEso.c_str(), pgz->PgzEsa.c_str());
}
