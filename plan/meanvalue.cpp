// Requirement mean values and the hourly-rate follow-up.
#include "plan/meanvalue.h"

#include "frame/rc.h"
#include "frame/statement.h"
#include "frame/text.h"
#include "plan/occupancy.h"
#include "plan/protocol.h"
#include "store/calendar.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "store/summary.h"
#include "util/bounded.h"

namespace {

// Days from the run day back to the first day of a slot's window: the
// window starts BssAtg + 1 days before the run day.
int32_t Fensteranfang(int32_t atg) { return Int32_Begrenzt(-(int64_t{atg} + 1)); }

// Mean effective occupancy of |n| days with a target from the sums in |m|:
// a whole-day or first half-day message takes a person off completely, a
// second half-day message by one half.
double Mittelwert(const BsmSatz& m, int32_t n) {
  const double wirksam = (static_cast<double>(m.Ist) - m.Htg) - (m.Htv + 0.5 * m.Htn);
  return wirksam / n;
}

}  // namespace

int32_t BssMwt_Ermitteln(const char* plg, const char* runDay) {
  // While the caches are in use: without any summary row up to the run day
  // no slot's window holds one, and no slot's sums need reading.
  int32_t zeilen = -1;
  if (RunCache_Aktiv() && Bsm_PlgBis_Count(plg, runDay, &zeilen) != kRcOk) zeilen = -1;

  Bss_PlgCur_Open(plg);  // a failed open makes the first read fail
  BssSatz slot{};
  while (Bss_PlgCur_Read(&slot) == kRcOk) {
    const double vorher = slot.Mwt;
    // When the calendar cannot go back that far the window is the run day.
    Text<8> von{};
    Kalender_Rechnen(runDay, Fensteranfang(slot.Atg), &von);

    BsmSatz m{};
    m.Bdt.assign(von);
    m.Plg = slot.Plg;
    m.Eso = slot.Eso;
    m.Esa = slot.Esa;
    m.Ttp = slot.Ttp;
    m.Szv = slot.Von;
    m.Asw = slot.Asw;
    int32_t n = 0;
    // Without rows that carry a target the slot keeps the mean it has.
    if (zeilen != 0 && Bsm_SumVonBis_Read(&m, runDay, &n) == kRcOk && n > 0) {
      slot.Mwt = Mittelwert(m, n);
    }
    // A failed update leaves the slot as it was.  One that would write the
    // value the slot holds is left out.
    if (!(Bss_PlgCur_MwtGesetzt() == 1 && Param_Gerundet(slot.Mwt) == vorher)) Bss_Mwt_Upd(&slot);
    slot = BssSatz{};
  }
  Bss_PlgCur_Close();
  return 1;
}

int32_t checkStundensaetze(const BssInfo* info, ErrSatz* err) {
  if (info->ANZSST == 0 || info->ANZSST == info->Ist) return 1;
  Bdp_BszKos_Open(info);  // a failed open makes the first read fail
  BdpSatz row{};
  while (Bdp_BszKos_Read(&row) == kRcOk) {
    Err_Write(row, kErrStundensatz, err);
    row = BdpSatz{};
  }
  Bdp_BszKos_Close();
  return 0;
}
