#include "plan/crossunit.h"

#include <set>
#include <string>
#include <tuple>

#include "frame/rc.h"
#include "frame/runlog.h"
#include "frame/statement.h"
#include "plan/occupancy.h"
#include "store/plancount.h"
#include "store/plandetail.h"
#include "store/proposal.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

// The key of a summary row: plan group, day, location, position, slot
// start, assignment kind; the rows of one day come together.
using Schluessel = std::tuple<std::string, std::string, std::string, std::string, int32_t, int32_t>;

// The slot days remembered in this plan group run.
RunState<std::set<Schluessel>> g_Gemerkt;

// Whether the recount |neu| writes what |alt| holds: the columns it sets,
// the costs as they are written.
bool Unveraendert(const BsmSatz& alt, const BsmSatz& neu) {
  return alt.Ist == neu.Ist && alt.Htg == neu.Htg && alt.Htv == neu.Htv && alt.Htn == neu.Htn &&
         alt.Kor == neu.Kor && Param_Gerundet(neu.Kos) == alt.Kos &&
         Param_Gerundet(neu.Ko2) == alt.Ko2 && alt.Id1 == neu.Id1 && alt.Id2 == neu.Id2 &&
         alt.Id3 == neu.Id3 && alt.Id4 == neu.Id4 && alt.Id5 == neu.Id5 && alt.Id6 == neu.Id6 &&
         alt.Id7 == neu.Id7 && alt.Id8 == neu.Id8 && alt.Ova == neu.Ova && alt.Ove == neu.Ove &&
         alt.Fkt == neu.Fkt;
}

}  // namespace

void Fremdbesetzung_Merken(const BdpSatz& row) {
  g_Gemerkt.Holen().emplace(std::string(row.Plg.view()), std::string(row.Bdt.view()),
                            std::string(row.Eso.view()), std::string(row.Esa.view()), row.Szv,
                            row.Asw);
}

void Fremdbesetzung_Nachzaehlen() {
  // The recount writes no plan row: the counts of a day come from one read
  // for the plan group, the proposal counts of a day without any from none,
  // the day's summary rows from one read.
  Bdp_Unveraenderlich(true);
  std::set<Schluessel>& gemerkt = g_Gemerkt.Holen();
  std::string tag;
  for (const Schluessel& k : gemerkt) {
    if (std::get<1>(k) != tag) {
      tag = std::get<1>(k);
      Bdk_TagBeginnen(tag.c_str());
      Bsm_TagSchluessel(std::get<0>(k).c_str(), tag.c_str());
    }
    BsmSatz m{};
    m.Plg.assign(std::get<0>(k));
    m.Bdt.assign(std::get<1>(k));
    m.Eso.assign(std::get<2>(k));
    m.Esa.assign(std::get<3>(k));
    m.Szv = std::get<4>(k);
    m.Asw = std::get<5>(k);
    if (Bsm_PKeyRead(&m) != kRcOk) continue;
    const BsmSatz gelesen = m;

    // The other unit's rows bring their placement indicators: the sums are
    // counted again too.  A failed count leaves the row as it is.
    if (BsmSatz_Zaehlen(&m, true) != kRcOk) continue;
    BsmSatz_Faktor(&m);
    // A row that another unit's rows did not change is not written again
    // (it would differ in its write time only).
    if (RunCache_Aktiv() && Unveraendert(gelesen, m)) continue;
    Bsm_PKeyUpdEinreihen(&m, [m](int32_t rc) {
      if (rc == kRcOk) return;
      Log_Printf("-Fehler: Fremdbesetzung_Nachzaehlen()->Bsm_PKeyUpd() RC: %ld! PLG: %s ESO: %s "
                 "ESA: %s UHRVON: %ld DAT: %s",
                 static_cast<long>(rc), m.Plg.c_str(), m.Eso.c_str(), m.Esa.c_str(),
                 static_cast<long>(m.Szv), m.Bdt.c_str());
    });
  }
  Bsm_TagSchluessel(nullptr, nullptr);
  Bdk_TagBeenden();
  Bdp_Unveraenderlich(false);
  gemerkt.clear();
}
