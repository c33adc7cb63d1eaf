#include "plan/occupancy.h"

#include <algorithm>
#include <memory>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/meanvalue.h"
#include "store/assignment.h"
#include "store/calendar.h"
#include "store/person.h"
#include "store/plancount.h"
#include "store/proposal.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "store/summary.h"
#include "util/bounded.h"

namespace {

constexpr const char* kErfPlanung = "Korvant";  // creator of the rows of plan creation
constexpr int32_t kStaPlanung = 1;               // state of the rows of plan creation
constexpr int32_t kFnrOhneArbeitszeit = 1411;    // no working time on the day

// Assignment kinds that plan creation never fills; their rows keep factor 0.

// The percentage base |v| + 1; a stored -1 would make it 0, taken as 1.
int64_t Basis(int64_t v) { return v + 1 == 0 ? 1 : v + 1; }

}  // namespace

void BesetzSum_Ermitteln(const PgzSatz* unit) {
  const char* plg = unit->PgzPlg.c_str();
  const char* eso = unit->PgzEso.c_str();
  const char* esa = unit->PgzEsa.c_str();

  Text<8> tag = g_Prm.PrmPlanVon;
  BssInfo info{};
  info.Plg = unit->PgzPlg;
  info.Eso = unit->PgzEso;
  info.Esa = unit->PgzEsa;
  // A day whose calendar cannot be read keeps the values of the last day
  // read; before the first read they are empty.
  KalSatz kal{};
  Bsa_EinheitBereich(plg, eso, esa, g_Prm.PrmPlanVon.c_str(), g_Prm.PrmPlanBis.c_str());
  // No plan row is written until the unit's rows are done.
  Bdp_EinheitBereich(plg, eso, esa, g_Prm.PrmPlanVon.c_str(), g_Prm.PrmPlanBis.c_str());

  while (!(tag.view() > g_Prm.PrmPlanBis.view())) {
    kal.KalDat = tag;
    int32_t rc = Read_KalenderTag(plg, &kal);
    if (rc != 0) {
      Log_Printf("-Fehler: BesetzSum_Ermitteln->Read_KalenderTag() RC: %ld! PLG: %s DAT: %s",
                 static_cast<long>(rc), plg, tag.c_str());
    }
    info.Bdt = tag;
    info.Ttp = kal.KalPtp;

    // Without a person the cursor gives just the unit's own slots.
    Bss_BssTtp_Open(plg, eso, esa, kal.KalPtp.c_str(), "", "");
    BssSatz slot{};
    while ((rc = Bss_BssTtp_Read(&slot)) == 0) {
      info.Von = slot.Von;
      info.Bis = slot.Bis;
      info.Asw = slot.Asw;
      info.ANZAZTEQ = info.ANZAZTOL = info.Ist = 0;
      info.ANZHTG = info.ANZHTV = info.ANZHTN = 0;
      info.ANZKOR = info.ANZSST = 0;
      info.Id1 = info.Id2 = info.Id3 = info.Id4 = info.Id5 = info.Id6 = info.Id7 = info.Id8 = 0;
      info.SUMKOS = info.SUMKO2 = 0.0;

      int32_t frc = Fill_BssInfo(&info);
      if (frc != 0) {
        Log_Printf("-Fehler: BesetzSum_Ermitteln->Fill_BssInfo() RC: %ld! PLG: %s ESO: %s, ESA: %s "
                   "PTP: %s",
                   static_cast<long>(frc), plg, eso, esa, kal.KalPtp.c_str());
      }
      checkStundensaetze(&info, &g_Err);

      BsmSatz bsm{};
      BsmSatz_Init(&bsm, &slot, &kal, &info);
      Bsm_Einreihen(&bsm, [bsm](int32_t irc) {
        if (irc == 0) return;
        Log_Printf("-Fehler: BesetzSum_Ermitteln->Bsm_Insert() RC: %ld! PLG: %s ESO: %s ESA: %s "
                   "UHRVON: %ld BSZTYP: %ld",
                   static_cast<long>(irc), bsm.Plg.c_str(), bsm.Eso.c_str(), bsm.Esa.c_str(),
                   static_cast<long>(bsm.Szv), static_cast<long>(bsm.Asw));
      });
    }
    Bss_BssTtp_Close();
    if (!Rc_OkOrNoRow(rc)) {
      Log_Printf("-Fehler: BesetzSum_Ermitteln->Bss_BssTtp_Read() RC: %ld! PLG: %s ESO: %s, ESA: %s "
                 "PTP: %s",
                 static_cast<long>(rc), plg, eso, esa, kal.KalPtp.c_str());
    }

    // The calendar's last day ends the loop: the day does not advance.
    const Text<8> vorher = tag;
    Kalender_Rechnen(vorher.c_str(), 1, &tag);
    if (tag == vorher.c_str()) break;
  }
  Bdp_EinheitBereich(nullptr, nullptr, nullptr, nullptr, nullptr);
}

void BsmSatz_Init(BsmSatz* out, const BssSatz* slot, const KalSatz* day, const BssInfo* info) {
  BsmSatz m{};
  m.Bdt.assign(day->KalDat);
  m.Eso = slot->Eso;
  m.Esa = slot->Esa;
  m.Bsz = slot->Bsz;
  m.Plg = slot->Plg;
  m.Ttp = slot->Ttp;
  m.Erf = kErfPlanung;
  m.Szv = slot->Von;
  m.Szb = slot->Bis;
  m.Asw = slot->Asw;

  int32_t soll = -1;
  int32_t rc = Bsa_ReadSoll(&m, &soll);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: BsmSatz_Init()->Bsa_ReadSoll() RC: %ld! PLG: %s ESO: %s ESA: %s "
               "UHRVON: %ld DAT: %s BSASOLL: %ld",
               static_cast<long>(rc), m.Plg.c_str(), m.Eso.c_str(), m.Esa.c_str(),
               static_cast<long>(m.Szv), m.Bdt.c_str(), static_cast<long>(soll));
  }

  m.Min = slot->Min;
  m.Max = slot->Max;
  if (soll >= 0) {
    // The override of the day widens the band.
    m.Sol = soll;
    if (m.Sol > m.Max) m.Max = m.Sol;
    if (m.Sol < m.Min) m.Min = m.Sol;
  } else if (slot->Kgw == 1) {
    // Weighted by the calendar day, rounded half up and held in the band;
    // the minimum wins when the band is inverted.  Held before it is cut
    // to a whole number, as a weight may take it far beyond 32 bits.
    double sol = static_cast<double>(slot->Sol) * day->KalGwt / 100.0 + 0.5;
    if (sol > m.Max) sol = m.Max;
    if (sol < m.Min) sol = m.Min;
    m.Sol = Int32_Abschneiden(sol);
  } else {
    m.Sol = slot->Sol;
  }

  m.Ist = info->Ist;
  m.Htg = info->ANZHTG;
  m.Htv = info->ANZHTV;
  m.Htn = info->ANZHTN;
  m.Kor = info->ANZKOR;
  m.Id1 = info->Id1;
  m.Id2 = info->Id2;
  m.Id3 = info->Id3;
  m.Id4 = info->Id4;
  m.Id5 = info->Id5;
  m.Id6 = info->Id6;
  m.Id7 = info->Id7;
  m.Id8 = info->Id8;
  m.Kos = info->SUMKOS;
  m.Ko2 = info->SUMKO2;

  m.Kng = 0;
  m.Fkt = 0;
  m.Ova = 0;
  m.Ove = 0;
  m.Sta = kStaPlanung;

  m.Jhr = day->KalJhr;
  m.Mon = day->KalMon;
  m.Woc = day->KalWch;
  m.Tag = day->KalWtg;
  m.Jwc = day->KalJwc;

  if (!Art_OhnePlanung(m.Asw)) Faktor_Ermitteln(&m);
  *out = m;
}

int64_t Bsm_Besetzung(const BsmSatz& m) {
  // Whole-day messages take a person off, of the half-day messages only the
  // smaller count; proposals into the slot count, those away from it not.
  return int64_t{m.Ist} - m.Htg - std::min(m.Htv, m.Htn) + m.Ove - m.Ova;
}

void Faktor_Ermitteln(BsmSatz* m) {
  // Target and band may be any value of their columns: the factor is
  // computed in 64 bits and held in the range of its column.
  const int64_t e = Bsm_Besetzung(*m);
  const int64_t sol = m->Sol, min = m->Min, max = m->Max;
  int64_t f = 0;
  if (e == sol) {
    f = 0;
  } else if (e < sol) {
    f = e < min ? -100 - (min - e) * 100 / Basis(min) : -((sol - e) * 100 / Basis(sol));
  } else if (e > max) {
    // Above the maximum: 101 and more, ranked by the excess over it.
    f = 100 + std::max<int64_t>(1, (e - max) * 100 / Basis(max));
  } else {
    // Above the target up to the maximum: 1 to 99, below every row above
    // its maximum.
    f = std::max<int64_t>(1, std::min<int64_t>(99, (e - sol) * 100 / Basis(sol)));
  }
  m->Fkt = Int32_Begrenzt(f);
}

BssInfo BssInfo_Slot(const BsmSatz& m) {
  BssInfo info{};
  info.Plg = m.Plg;
  info.Eso = m.Eso;
  info.Esa = m.Esa;
  info.Bdt.assign(m.Bdt.view());
  info.Ttp = m.Ttp;
  info.Von = m.Szv;
  info.Bis = m.Szb;
  info.Asw = m.Asw;
  return info;
}

int32_t BsmSatz_Zaehlen(BsmSatz* m, bool indikatoren) {
  BssInfo info = BssInfo_Slot(*m);
  const int32_t rc = Fill_BssInfo(&info);  // a failed count leaves the cleared counts
  m->Ist = info.Ist;
  m->Htg = info.ANZHTG;
  m->Htv = info.ANZHTV;
  m->Htn = info.ANZHTN;
  m->Kor = info.ANZKOR;
  m->Kos = info.SUMKOS;
  m->Ko2 = info.SUMKO2;
  if (indikatoren) {
    m->Id1 = info.Id1;
    m->Id2 = info.Id2;
    m->Id3 = info.Id3;
    m->Id4 = info.Id4;
    m->Id5 = info.Id5;
    m->Id6 = info.Id6;
    m->Id7 = info.Id7;
    m->Id8 = info.Id8;
  }
  return rc;
}

void BsmSatz_Faktor(BsmSatz* m) {
  if (Art_OhnePlanung(m->Asw)) return;
  checkOptimierungsVorschlaege(m);
  Faktor_Ermitteln(m);
}

bool Update_BsmSatz(BsmSatz m, BsmSatz* geschrieben) {
  // The indicator sums, the targets and the calendar columns stay; the
  // result of the count is not needed.
  BsmSatz_Zaehlen(&m, false);
  BsmSatz_Faktor(&m);
  if (geschrieben) *geschrieben = m;
  // Queued inside a unit: its answer comes with its log line.
  auto antwort = std::make_shared<int32_t>(kRcOk);
  Bsm_PKeyUpdEinreihen(&m, [m, antwort](int32_t rc) {
    *antwort = rc;
    if (rc == 0) return;
    Log_Printf("-Fehler: Update_BsmSatz()->Bsm_PKeyUpd() RC: %ld! PLG: %s ESO: %s ESA: %s "
               "UHRVON: %ld DAT: %s",
               static_cast<long>(rc), m.Plg.c_str(), m.Eso.c_str(), m.Esa.c_str(),
               static_cast<long>(m.Szv), m.Bdt.c_str());
  });
  return *antwort == 0;
}

bool checkOptimierungsVorschlaege(BsmSatz* m) {
  int32_t weg = m->Ova;
  int32_t hin = m->Ove;
  int32_t rc = Count_OptVorschlaege(m, &weg, &hin);
  if (rc != 0) {
    Log_Printf("-Fehler: checkOptimierungsVorschlaege()->Count_OptVorschlaege() RC: %ld! PLG: %s "
               "ESO: %s ESA: %s UHRVON: %ld DAT: %s",
               static_cast<long>(rc), m->Plg.c_str(), m->Eso.c_str(), m->Esa.c_str(),
               static_cast<long>(m->Szv), m->Bdt.c_str());
    return false;
  }
  m->Ova = weg;
  m->Ove = hin;
  return true;
}

int32_t Count_OptVorschlaege(const BsmSatz* m, int32_t* away, int32_t* into) {
  return Bdk_SlotCounts_Read(m, away, into);
}

int32_t Fill_BssInfo(BssInfo* info) {
  if (Bdp_BszGruppiert(info)) return 0;
  if (RunCache_Aktiv()) return Bdp_BszAlles_Read(info);
  // Both reads go into a copy: a failure of either leaves the record.
  BssInfo i = *info;
  int32_t rc = Bdp_BszZahlen_Read(&i);
  if (!Rc_OkOrNoRow(rc)) return rc;
  rc = Bdp_BszIndikatoren_Read(&i);
  if (rc == 0) *info = i;
  return rc;
}

int32_t Fill_Bss(BssSatz* s, const BsmSatz& u) {
  s->Plg = u.Plg;
  s->Eso = u.Eso;
  s->Esa = u.Esa;
  s->Ttp = u.Ttp;
  s->Von = u.Szv;
  s->Asw = u.Asw;
  const int32_t rc = Bss_PKeyRead(s);
  if (rc != 0) {
    Log_Printf("-Fehler: Fill_PnrBss()->Bss_PKeyRead() RC: %ld! PLG: %s ESO: %s ESA: %s "
               "UHRVON: %ld TTP: %s",
               static_cast<long>(rc), s->Plg.c_str(), s->Eso.c_str(), s->Esa.c_str(),
               static_cast<long>(s->Von), s->Ttp.c_str());
  }
  return rc;
}

bool Fill_PnrBss(PnrSatz* p, BssSatz* s, BsmSatz u) {
  Fill_Bss(s, u);
  return Fill_Pnr(p, u);
}

bool Fill_Pnr(PnrSatz* p, const BsmSatz& u) {
  p->Dat.assign(u.Bdt.view());
  p->Plg = u.Plg;
  int32_t rc = Komplett_PnrSatz(p);
  if (rc != 0) {
    Log_Printf("-Fehler: Fill_PnrBss()->Komplett_PnrSatz() RC: %ld! PNR: %s DAT: %s",
               static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
  }

  if (!p->Sst.empty()) Pss_KssDat_Read(p);

  rc = Ztg_AbzTag_Read(p);
  if (rc == 0) return true;
  Log_Printf("-Fehler: Fill_PnrBss()->Ztg_AbzTag_Read() RC: %ld! PNR: %s DAT: %s",
             static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
  // A person of kind 3 has no working time to read.
  if (p->Awp == kArtOhnePlanung) return true;
  p->Fnr = kFnrOhneArbeitszeit;
  return false;
}

int32_t Komplett_PnrSatz(PnrSatz* p) {
  // The assignment of the day; without one the unit below is not found.
  PnrSatz pbv{};
  pbv.Pnr = p->Pnr;
  pbv.Dat = p->Dat;
  int32_t rc = Pbv_PnrTag_Read(&pbv);
  if (!Rc_OkOrNoRow(rc)) return rc;

  PgzSatz pgz{};
  pgz.PgzPlg = p->Plg;
  pgz.PgzEso = pbv.Eso;
  pgz.PgzEsa = pbv.Esa;
  rc = Pgz_PKey_Read(&pgz);
  if (rc != 0) return rc;

  p->Eso = pbv.Eso;
  p->Esa = pbv.Esa;
  p->Sst = pbv.Sst;
  p->Zrm = pbv.Zrm;
  p->Azk = pgz.PgzAzk;
  p->Rzk = pgz.PgzRzk;
  p->Awp = pbv.Awp;
  return 0;
}
