#include "plan/renumber.h"

#include <cstdint>

#include "frame/rc.h"
#include "frame/runlog.h"
#include "store/plandetail.h"

void BdpBnr_Upd(const char* pnr, const char* day, const char* /*eso*/, const char* /*esa*/) {
  BdpSatz rec{};
  rec.Pnr.assign(pnr);
  rec.Bdt.assign(day);
  int32_t n = 1;

  // Each read delivers the next row after the slot start read before, so
  // the rows come one by one in ascending slot start.
  Bdp_PnrBsz_Open(pnr, day);
  int32_t rc;
  while ((rc = Bdp_PnrBsz_Read(&rec)) == 0) {
    rec.Bnr = n++;
    const int32_t urc = Bdp_PKeyUpd(&rec);
    if (urc != 0) {
      Log_Printf("-Fehler: BdpBnr_Upd->Bdp_PKeyUpd() RC: %ld! PLG: %s ESO: %s ESA %s PNR: %s "
                 "DAT: %s UHRVON: %ld",
                 static_cast<long>(urc), rec.Plg.c_str(), rec.Eso.c_str(), rec.Esa.c_str(),
                 rec.Pnr.c_str(), rec.Bdt.c_str(), static_cast<long>(rec.Szv));
    }
    rec = BdpSatz{};
    rec.Pnr.assign(pnr);
    rec.Bdt.assign(day);
  }
  Bdp_PnrBsz_Close();

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: BdpBnr_Upd->Bdp_PnrBsz_Read() RC: %ld! PNR: %s DAT: %s",
               static_cast<long>(rc), pnr, day);
  }
}
