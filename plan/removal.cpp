#include "plan/removal.h"

#include <cstdint>
#include <cstring>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/correction.h"
#include "plan/crossunit.h"
#include "store/plandetail.h"
#include "store/proposal.h"
#include "store/summary.h"

namespace {

constexpr const char* kModeAen = "AEN";
constexpr const char* kModeNeu = "NEU";

bool Leer(const char* s) { return s == nullptr || s[0] == '\0'; }

// Plan-group scope, mode "AEN": the pairs of re-assignments go unless the
// replacing row is a manual correction; then everything of plan creation.
void PlgAenderung(const char* plg, const char* von, const char* bis) {
  BdpSatz row{};
  Bdp_PlgStsEQ_Open(plg, von, bis, kBdpStsErsetzt);  // a failed open makes the read fail
  int32_t rc;
  while ((rc = Bdp_PlgStsEQ_Read(&row)) == 0) {
    BdpSatz partner;
    Korrektur_PartnerKey(&row, row.Osv, &partner);
    const int32_t prc = Bdp_PKeyRead(&partner);
    if (prc != 0) {
      Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_PKeyRead() RC: %ld! PNR: %s BDT: %s ESA: %s "
                 "ESO: %s",
                 static_cast<long>(prc), partner.Pnr.c_str(), partner.Bdt.c_str(),
                 partner.Esa.c_str(), partner.Eso.c_str());
    } else if (!(partner.Sts == kBdpStsManuell)) {
      Bdp_PKeyDel(&partner);
      Bdp_PKeyDel(&row);
    }
    row = BdpSatz{};
  }
  Bdp_PlgStsEQ_Close();
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_PlgStsEQ_Read() RC: %ld! PLG: %s VON: %s BIS: %s",
               static_cast<long>(rc), plg, von, bis);
  }

  rc = Bdp_PlgNoSts_Del(plg, von, bis);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_PlgNoSts_Del() RC: %ld! PLG: %s  VON: %s BIS: %s",
               static_cast<long>(rc), plg, von, bis);
  }
}

// Plan-group scope.  Every other mode than "AEN" removes every plan row of
// the period, manual corrections included.
void PlgLoeschen(const char* plg, const char* von, const char* bis, const char* mode) {
  int32_t rc;
  if (std::strcmp(mode, kModeAen) == 0) {
    PlgAenderung(plg, von, bis);
  } else {
    rc = Bdp_PlgDel(plg, von, bis);
    if (!Rc_OkOrNoRow(rc)) {
      Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_PlgDel() RC: %ld! PLG: %s  VON: %s BIS: %s",
                 static_cast<long>(rc), plg, von, bis);
    }
  }
  if (!Rc_OkOrNoRow(rc = Bsm_PlgDel(plg, von, bis))) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bsm_PlgDel() RC: %ld! PLG: %s  VON: %s BIS: %s",
               static_cast<long>(rc), plg, von, bis);
  }
  if (!Rc_OkOrNoRow(rc = Bdk_PlgDel(plg, von, bis))) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdk_PlgDel() RC: %ld! PLG: %s  VON: %s BIS: %s",
               static_cast<long>(rc), plg, von, bis);
  }
}

// The rows of one status in a location or position scope, each handed to
// the correction for an internal or an external pair.
struct Bereich {
  const char* plg;
  const char* eso;
  const char* esa;  // nullptr at location scope
  const char* von;
  const char* bis;

  int32_t Open(const char* sts) const {
    return esa ? Bdp_EsaStsEQ_Open(plg, eso, esa, von, bis, sts)
               : Bdp_EsoStsEQ_Open(plg, eso, von, bis, sts);
  }
  // The next row, and whether its partner lies outside the scope.
  int32_t Read(BdpSatz* row, bool* partner_outside) const {
    return esa ? Bdp_EsaStsEQ_Read(row, partner_outside)
               : Bdp_EsoStsEQ_Read(row, partner_outside);
  }
  void Close() const { esa ? Bdp_EsaStsEQ_Close() : Bdp_EsoStsEQ_Close(); }
};

using Korrektur = int32_t (*)(const BdpSatz*, const char*);

// Hands every row of status |sts| in the scope to the correction for its
// kind of pair; their results are not needed here.
void StatusKorrigieren(const Bereich& b, const char* sts, Korrektur ext, Korrektur intern,
                       const char* mode) {
  BdpSatz row{};
  b.Open(sts);  // a failed open makes the read fail
  int32_t rc;
  bool outside = true;
  while ((rc = b.Read(&row, &outside)) == 0) {
    (outside ? ext : intern)(&row, mode);
    row = BdpSatz{};
  }
  b.Close();
  if (Rc_OkOrNoRow(rc)) return;
  if (b.esa) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_EsaStsEQ_Read(%s) RC: %ld! PLG: %s ESO: %s "
               "ESA: %s VON: %s BIS: %s",
               sts, static_cast<long>(rc), b.plg, b.eso, b.esa, b.von, b.bis);
  } else {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_EsoStsEQ_Read(%s) RC: %ld! PLG: %s ESO: %s "
               "VON: %s BIS: %s",
               sts, static_cast<long>(rc), b.plg, b.eso, b.von, b.bis);
  }
}

// The scope's persons are planned again on their whole day: their rows of
// plan creation at their additional locations go too, and the summary rows
// of those slot days are counted again once the scope is planned.  Rows
// that could not all be read stay, so that no summary counts a row gone.
void ZusatzorteLoeschen(const Bereich& b) {
  BdpSatz row{};
  Bdp_ZusatzortCur_Open(b.plg, b.eso, b.esa, b.von, b.bis);  // a failed open makes the read fail
  int32_t rc;
  while ((rc = Bdp_ZusatzortCur_Read(&row)) == 0) {
    Fremdbesetzung_Merken(row);
    row = BdpSatz{};
  }
  Bdp_ZusatzortCur_Close();
  const bool gelesen = Rc_OkOrNoRow(rc);
  if (gelesen) rc = Bdp_Zusatzort_Del(b.plg, b.eso, b.esa, b.von, b.bis);
  if (Rc_OkOrNoRow(rc)) return;
  const char* op = gelesen ? "Bdp_Zusatzort_Del" : "Bdp_ZusatzortCur_Read";
  if (b.esa) {
    Log_Printf("-Fehler: Plandaten_Loeschen->%s() RC: %ld! PLG: %s ESO: %s ESA: %s VON: %s BIS: %s",
               op, static_cast<long>(rc), b.plg, b.eso, b.esa, b.von, b.bis);
  } else {
    Log_Printf("-Fehler: Plandaten_Loeschen->%s() RC: %ld! PLG: %s ESO: %s VON: %s BIS: %s", op,
               static_cast<long>(rc), b.plg, b.eso, b.von, b.bis);
  }
}

// Location or position scope: replaced rows first, then replacing rows
// (a pair already undone through its replaced row is gone by then), manual
// corrections only in mode "NEU"; then the rows of plan creation, those of
// the scope's persons elsewhere first.  The rows that other units' persons
// hold in the scope stay: this run does not plan those persons.
void BereichLoeschen(const Bereich& b, const char* mode) {
  StatusKorrigieren(b, kBdpStsErsetzt, KorrekturO_ExtBsz, KorrekturO_IntBsz, mode);
  StatusKorrigieren(b, kBdpStsUmgesetzt, KorrekturUM_ExtBsz, KorrekturUM_IntBsz, mode);
  if (std::strcmp(mode, kModeNeu) == 0) {
    StatusKorrigieren(b, kBdpStsManuell, KorrekturUM_ExtBsz, KorrekturUM_IntBsz, mode);
  }
  ZusatzorteLoeschen(b);

  int32_t rc;
  if (b.esa) {
    if (!Rc_OkOrNoRow(rc = Bdp_EsaNoSts_Del(b.plg, b.eso, b.esa, b.von, b.bis))) {
      Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_EsaNoSts_Del() RC: %ld! PLG: %s ESO: %s "
                 "ESA: %s VON: %s BIS: %s",
                 static_cast<long>(rc), b.plg, b.eso, b.esa, b.von, b.bis);
    }
    if (!Rc_OkOrNoRow(rc = Bsm_EsaDel(b.plg, b.eso, b.esa, b.von, b.bis))) {
      Log_Printf("-Fehler: Plandaten_Loeschen->Bsm_EsaDel() RC: %ld! PLG: %s ESO: %s ESA: %s "
                 "VON: %s BIS: %s",
                 static_cast<long>(rc), b.plg, b.eso, b.esa, b.von, b.bis);
    }
    if (!Rc_OkOrNoRow(rc = Bdk_EsaDel(b.plg, b.eso, b.esa, b.von, b.bis))) {
      Log_Printf("-Fehler: Plandaten_Loeschen->Bdk_EsaDel() RC: %ld! PLG: %s ESO: %s ESA: %s "
                 "VON: %s BIS: %s",
                 static_cast<long>(rc), b.plg, b.eso, b.esa, b.von, b.bis);
    }
    return;
  }
  if (!Rc_OkOrNoRow(rc = Bdp_EsoNoSts_Del(b.plg, b.eso, b.von, b.bis))) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdp_EsoNoSts_Del() RC: %ld! PLG: %s ESO: %s "
               "VON: %s BIS: %s",
               static_cast<long>(rc), b.plg, b.eso, b.von, b.bis);
  }
  if (!Rc_OkOrNoRow(rc = Bsm_EsoDel(b.plg, b.eso, b.von, b.bis))) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bsm_EsoDel() RC: %ld! PLG: %s ESO: %s VON: %s BIS: %s",
               static_cast<long>(rc), b.plg, b.eso, b.von, b.bis);
  }
  if (!Rc_OkOrNoRow(rc = Bdk_EsoDel(b.plg, b.eso, b.von, b.bis))) {
    Log_Printf("-Fehler: Plandaten_Loeschen->Bdk_EsoDel() RC: %ld! PLG: %s ESO: %s VON: %s BIS: %s",
               static_cast<long>(rc), b.plg, b.eso, b.von, b.bis);
  }
}

}  // namespace

void Plandaten_Loeschen(const char* plg, const char* eso, const char* esa) {
  const char* von = g_Prm.PrmPlanVon.c_str();
  const char* bis = g_Prm.PrmPlanBis.c_str();
  const char* mode = g_Prm.PrmAkt.c_str();
  if (Leer(eso)) {
    PlgLoeschen(plg, von, bis, mode);
    return;
  }
  BereichLoeschen(Bereich{plg, eso, Leer(esa) ? nullptr : esa, von, bis}, mode);
}
