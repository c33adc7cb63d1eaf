// Error-log entries of plan creation and optimisation, and the stamps that
// record who planned a plan group, location or group assignment last.
#include "plan/protocol.h"

#include <string_view>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/meanvalue.h"
#include "store/errlog.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/structure.h"
#include "store/summary.h"

namespace {

// Entries of one initialisation are numbered 1 .. kErrLfnMax, then from 1 again.
constexpr int32_t kErrLfnMax = 9999;

// The source table of an error number: its hundreds.
constexpr int32_t kQuellePgz = 11;
constexpr int32_t kQuellePnr = 14;
constexpr int32_t kQuelleBdp = 15;
constexpr int32_t kQuelleBsm = 16;

// Entries of a summary row off its target, by the persons available.
constexpr int32_t kErrNiemandVerfuegbar = 1601;  // nobody, and the target is positive
constexpr int32_t kErrUnterMinimum = 1602;
constexpr int32_t kErrUnterSoll = 1603;  // at least the minimum
constexpr int32_t kErrUeberSoll = 1604;  // at most the maximum
constexpr int32_t kErrUeberMaximum = 1605;

// The entries a placement writes with its plan row: those of the plan-row
// source but the cost entry, which the planning of the slot's unit writes
// for every costed row there, whoever placed it.
constexpr ErrNummern kPlatzierungen{kQuelleBdp * 100, kQuelleBdp * 100 + 99, kErrStundensatz};

void Eintrag_Fuellen(ErrSatz* rec, std::string_view pnr, std::string_view eso,
                     std::string_view esa, std::string_view knz, std::string_view bdt,
                     int32_t ztv, int32_t ztb) {
  rec->ErrPnr.assign(pnr);
  rec->ErrEso.assign(eso);
  rec->ErrEsa.assign(esa);
  rec->ErrKnz.assign(knz);
  rec->ErrBdt.assign(bdt);
  rec->ErrZtv = ztv;
  rec->ErrZtb = ztb;
}

// Numbers and inserts the current entry, then clears it for the next one.
void Eintrag_Schreiben(int32_t nr, ErrSatz* rec) {
  rec->ErrLfn += 1;
  rec->ErrFnr = nr;
  Err_Einreihen(rec, [](int32_t rc) {
    if (rc != 0) Log_Printf("-Fehler: Err_Write->Err_Insert() RC: %ld!", (long)rc);
  });
  Eintrag_Fuellen(rec, "", "", "", "", "", 0, 0);
  rec->ErrFnr = 0;
  if (rec->ErrLfn >= kErrLfnMax) rec->ErrLfn = 0;
}

void Loeschen(const PrmSatz* prm, const char* plg, const char* kind) {
  int32_t rc = Err_Delete(plg, kind, prm->PrmPlanVon.c_str(), prm->PrmPlanBis.c_str(),
                          prm->PrmEso.c_str(), prm->PrmEsa.c_str(), kPlatzierungen);
  if (rc != 0 && rc != kRcNoRow) Log_Printf("-Fehler: ErrLog_Loeschen->Err_Delete() RC: %ld!", (long)rc);
}

}  // namespace

const char* ErrKind_Text(int32_t kind) {
  switch (kind) {
    case 1: return "PLANG";
    case 2: return "PLANO";
    case 3: return "PLANK";
    case 4: return "PLANU";
  }
  return "";
}

void ErrLog_Init(const char* plg, ErrSatz* rec, const PrmSatz* prm, int32_t kind) {
  *rec = ErrSatz{};
  rec->ErrPlg.assign(plg);
  rec->ErrErf.assign(prm->PrmErf);
  rec->ErrJbd.assign(prm->PrmJbd);
  rec->ErrJbk.assign(prm->PrmJbk);
  rec->ErrKng.assign(ErrKind_Text(kind));
}

void ErrLog_Loeschen(const PrmSatz* prm, const char* plg, int32_t kind) {
  switch (kind) {
    case 1:
      // A new plan also discards the proposals' entries of the last optimisation.
      Loeschen(prm, plg, ErrKind_Text(1));
      Loeschen(prm, plg, ErrKind_Text(2));
      break;
    case 2:
    case 3:
      Loeschen(prm, plg, ErrKind_Text(kind));
      break;
    default:
      break;
  }
}

void Err_Write(const PgzSatz& src, int32_t nr, ErrSatz* rec) {
  if (nr / 100 == kQuellePgz) Eintrag_Fuellen(rec, "", src.PgzEso.view(), src.PgzEsa.view(), "", "", 0, 0);
  Eintrag_Schreiben(nr, rec);
}

void Err_Write(const PnrSatz& src, int32_t nr, ErrSatz* rec) {
  if (nr / 100 == kQuellePnr) {
    // Which pair of times the entry carries depends on the person's Zrm.
    int32_t von = 0, bis = 0;
    if (src.Zrm == 1) {
      von = src.Kev;
      bis = src.Keb;
    } else if (src.Zrm == 2) {
      von = src.Glv;
      bis = src.Glb;
    }
    Eintrag_Fuellen(rec, src.Pnr.view(), src.Eso.view(), src.Esa.view(), src.Azt.view(),
                    src.Dat.view(), von, bis);
  }
  Eintrag_Schreiben(nr, rec);
}

void Err_Write(const BdpSatz& src, int32_t nr, ErrSatz* rec) {
  if (nr / 100 == kQuelleBdp) {
    Eintrag_Fuellen(rec, src.Pnr.view(), src.Eso.view(), src.Esa.view(), src.Bsz.view(),
                    src.Bdt.view(), src.Szv, src.Szb);
  }
  Eintrag_Schreiben(nr, rec);
}

void Err_Write(const BsmSatz& src, int32_t nr, ErrSatz* rec) {
  if (nr / 100 == kQuelleBsm) {
    Eintrag_Fuellen(rec, "", src.Eso.view(), src.Esa.view(), src.Bsz.view(), src.Bdt.view(),
                    src.Szv, src.Szb);
  }
  Eintrag_Schreiben(nr, rec);
}

void Err_Write(int32_t nr, ErrSatz* rec) { Eintrag_Schreiben(nr, rec); }

bool BsmError_Check(const BsmSatz* row, ErrSatz* rec) {
  // Persons actually available: those counted, less those with a whole-day
  // message and the smaller of the two half-day message counts.
  // Counts of a stored row: formed in 64 bits, whatever the row holds.
  const int64_t weg = row->Htv < row->Htn ? row->Htv : row->Htn;
  const int64_t a = int64_t{row->Ist} - row->Htg - weg;
  int32_t nr = 0;
  if (a == 0 && row->Sol > 0) {
    nr = kErrNiemandVerfuegbar;
  } else if (a < row->Sol) {
    nr = a >= row->Min ? kErrUnterSoll : kErrUnterMinimum;
  } else if (a > row->Sol) {
    nr = a <= row->Max ? kErrUeberSoll : kErrUeberMaximum;
  } else {
    return false;
  }
  Err_Write(*row, nr, rec);
  return true;
}

int32_t Protokollierung(const char* plg, const char* eso, const char* esa, const PrmSatz* prm) {
  if (plg && !eso && !esa) {
    PlgSatz p{};
    p.PlgPlg.assign(plg);
    int32_t rc = Plg_PKey_Read(&p, 0);
    if (rc != 0) return rc;
    p.PlgPlr.assign(prm->PrmErf);
    p.PlgPdt.assign(prm->PrmDat);
    rc = Plg_PKey_Upd(&p, PlgMarke::kProtokolliert);
    if (rc != 0) {
      Log_Printf("-Fehler: Protokollierung->Plg_PKey_Upd() RC: %ld! PLG: %s : USER: %s TIMESTAMP: %s",
                 (long)rc, plg, prm->PrmErf.c_str(), prm->PrmDat.c_str());
    }
    return rc;
  }
  if (!plg && eso && !esa) {
    EsoSatz e{};
    e.EsoEso.assign(eso);
    int32_t rc = Eso_PKey_Read(&e);
    if (rc != 0) return rc;
    e.EsoPlr.assign(prm->PrmErf);
    e.EsoPdt.assign(prm->PrmDat);
    rc = Eso_PKey_Upd(&e);
    if (rc != 0) {
      Log_Printf("-Fehler: Protokollierung->Eso_PKey_Upd() RC: %ld! ESO: %s USER: %s TIMESTAMP: %s",
                 (long)rc, eso, prm->PrmErf.c_str(), prm->PrmDat.c_str());
    }
    return rc;
  }
  if (plg && eso && esa) {
    PgzSatz g{};
    g.PgzPlg.assign(plg);
    g.PgzEso.assign(eso);
    g.PgzEsa.assign(esa);
    int32_t rc = Pgz_PKey_Read(&g);
    if (rc != 0) return rc;
    g.PgzPlr.assign(prm->PrmErf);
    g.PgzPdt.assign(prm->PrmDat);
    rc = Pgz_PKey_Upd(&g);
    if (rc != 0) {
      Log_Printf("-Fehler: Protokollierung->Pgz_PKey_Upd() RC: %ld! PLG: %s : ESO: %s ESA: %s USER: %s"
                 " TIMESTAMP: %s",
                 (long)rc, plg, eso, esa, prm->PrmErf.c_str(), prm->PrmDat.c_str());
    }
    return rc;
  }
  return 0;
}
