#include "plan/correction.h"

#include <cstring>

#include "frame/runlog.h"
#include "plan/occupancy.h"
#include "store/plandetail.h"
#include "store/summary.h"

namespace {

constexpr const char* kModeNeu = "NEU";

// Whether a manual correction stays in this mode.
bool ManuellBleibt(const BdpSatz& manuell, const char* mode) {
  return manuell.Sts == kBdpStsManuell && mode != nullptr && std::strcmp(mode, kModeNeu) == 0;
}

// One failure line: "-Fehler: <op>->Bdp_<what> RC: ...! PLG: ... UHRVON: ..."
// with the key fields of |b|.
void LogFehler(const char* op, const char* what, int32_t rc, const BdpSatz& b) {
  Log_Printf("-Fehler: %s->%s RC: %ld! PLG: %s ESO: %s ESA %s PNR: %s DAT: %s UHRVON: %ld", op,
             what, static_cast<long>(rc), b.Plg.c_str(), b.Eso.c_str(), b.Esa.c_str(),
             b.Pnr.c_str(), b.Bdt.c_str(), static_cast<long>(b.Szv));
}

// Recounts the stored summary row of the slot of |b|; 0 when the slot has
// no summary row (then nothing is recounted) or the store failed.
int32_t SlotNeuZaehlen(const BdpSatz& b) {
  BsmSatz bsm{};
  bsm.Plg = b.Plg;
  bsm.Eso = b.Eso;
  bsm.Esa = b.Esa;
  bsm.Bdt = b.Bdt;
  bsm.Szv = b.Szv;
  bsm.Asw = b.Asw;
  if (Bsm_PKeyRead(&bsm) != 0) return 0;
  return Update_BsmSatz(bsm);
}

// Reads the partner of |row| (key with activity value |akt|) into |partner|,
// logging a failure.
bool PartnerLesen(const char* op, const BdpSatz& row, int32_t akt, BdpSatz* partner) {
  Korrektur_PartnerKey(&row, akt, partner);
  const int32_t rc = Bdp_PKeyRead(partner);
  if (rc != 0) LogFehler(op, "Bdp_PKeyRead()", rc, *partner);
  return rc == 0;
}

// Deletes the replacing row, then the replaced row.
bool PaarLoeschen(const char* op, const BdpSatz& ersetzt, const BdpSatz& ersetzend) {
  int32_t rc = Bdp_PKeyDel(&ersetzend);
  if (rc != 0) {
    LogFehler(op, "Bdp_PKeyDel(M+U)", rc, ersetzend);
    return false;
  }
  rc = Bdp_PKeyDel(&ersetzt);
  if (rc != 0) {
    LogFehler(op, "Bdp_PKeyDel(O)", rc, ersetzt);
    return false;
  }
  return true;
}

}  // namespace

void Korrektur_PartnerKey(const BdpSatz* row, int32_t akt, BdpSatz* key) {
  *key = BdpSatz{};
  key->Pnr = row->Pnr;
  key->Bdt = row->Bdt;
  key->Plg = row->Plg;
  key->Eso = row->Oso;
  key->Esa = row->Osa;
  key->Szv = row->Osv;
  key->Asw = row->Osw;
  key->Akt = akt;
}

int32_t KorrekturO_ExtBsz(const BdpSatz* row, const char* mode) {
  constexpr const char* kOp = "KorrekturO_ExtBsz";
  BdpSatz partner;
  // The partner of a replaced row is an active row: its slot start is the key.
  if (!PartnerLesen(kOp, *row, row->Osv, &partner)) return 0;
  if (ManuellBleibt(partner, mode)) return 1;
  if (!PaarLoeschen(kOp, *row, partner)) return 0;
  // The partner's slot outside the scope has lost the person.
  return SlotNeuZaehlen(partner);
}

int32_t KorrekturO_IntBsz(const BdpSatz* row, const char* mode) {
  constexpr const char* kOp = "KorrekturO_IntBsz";
  BdpSatz partner;
  if (!PartnerLesen(kOp, *row, row->Osv, &partner)) return 0;
  if (ManuellBleibt(partner, mode)) return 1;
  // The summary rows of the scope are deleted and written again anyway.
  return PaarLoeschen(kOp, *row, partner) ? 1 : 0;
}

int32_t KorrekturUM_ExtBsz(const BdpSatz* row, const char* mode) {
  constexpr const char* kOp = "KorrekturUM_ExtBsz";
  BdpSatz partner;
  // The partner of a replacing row is the inactive replaced row.
  if (!PartnerLesen(kOp, *row, kBdpAktInaktiv, &partner)) return 0;
  if (ManuellBleibt(*row, mode)) return 1;
  int32_t rc = Bdp_PKeyDel(row);
  if (rc != 0) {
    LogFehler(kOp, "Bdp_PKeyDel(M+U)", rc, *row);
    return 0;
  }
  // The person returns to the slot outside the scope.  The activity value
  // 9999 is part of the key and stays, and so does the source slot code.
  partner.Oso.clear();
  partner.Osa.clear();
  partner.Sts = kBdpStsPlan;
  partner.Osv = 0;
  partner.Osb = 0;
  partner.Osw = 0;
  rc = Bdp_PKeyUpd(&partner);
  if (rc != 0) {
    LogFehler(kOp, "Bdp_PKeyUpd()", rc, partner);
    return 0;
  }
  return SlotNeuZaehlen(partner);
}

int32_t KorrekturUM_IntBsz(const BdpSatz* row, const char* mode) {
  constexpr const char* kOp = "KorrekturUM_IntBsz";
  BdpSatz partner;
  if (!PartnerLesen(kOp, *row, kBdpAktInaktiv, &partner)) return 0;
  if (ManuellBleibt(*row, mode)) return 1;
  int32_t rc = Bdp_PKeyDel(&partner);
  if (rc != 0) {
    LogFehler(kOp, "Bdp_PKeyDel(O)", rc, partner);
    return 0;
  }
  rc = Bdp_PKeyDel(row);
  if (rc != 0) {
    LogFehler(kOp, "Bdp_PKeyDel(M+U)", rc, *row);
    return 0;
  }
  return 1;
}
