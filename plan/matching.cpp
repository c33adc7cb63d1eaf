#include "plan/matching.h"

#include <cstdio>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/checks.h"
#include "plan/crossunit.h"
#include "plan/overlap.h"
#include "plan/personwindow.h"
#include "plan/protocol.h"
#include "plan/renumber.h"
#include "store/assignment.h"
#include "store/calendar.h"
#include "store/errlog.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "util/bounded.h"
#include "util/timeutil.h"

namespace {

constexpr int32_t kErrKeinPassenderSlot = 1415;

// Places the person into |slot| of overlap |kind|: checks, row, last end.
void Platzieren(PnrSatz* person, const BssSatz* slot, int32_t kind) {
  // The placement checks leave indicators and an error number in the person
  // record and never veto the placement; a partial cover then takes the
  // place of the check's number.
  Besetzung_Pruefen(person, slot, 1);
  if (Teilabdeckung(kind)) person->Fnr = kFnrTeilabdeckung;
  AddBesetzung(person, slot, &g_Err);
  LetzteBesetzung_Merken(person, slot);
}

void Einfuegen_Melden(const BdpSatz& row, int32_t rc) {
  Log_Printf("-Fehler: AddBesetzung()->Bdp_Insert() RC: %ld! PLG: %s ESO: %s ESA: %s PNR: %s "
             "DAT: %s UHRVON: %ld",
             static_cast<long>(rc), row.Plg.c_str(), row.Eso.c_str(), row.Esa.c_str(),
             row.Pnr.c_str(), row.Bdt.c_str(), static_cast<long>(row.Szv));
}

// A failed insert of |row|: unless the row exists (duplicate key, or a row
// found by its key, read into a copy: the log describes this placement),
// the failure is logged.
void Einfuegen_Gescheitert(const BdpSatz& row, int32_t rc) {
  BdpSatz vorhanden = row;
  if (rc != kRcDuplicateKey && Bdp_PKeyRead(&vorhanden) == kRcNoRow) Einfuegen_Melden(row, rc);
}

}  // namespace

void Besetzung_Ermitteln(PnrSatz* p) {
  int32_t rc = Bss_BssTtp_Open(p->Plg.c_str(), p->Eso.c_str(), p->Esa.c_str(), p->Ptp.c_str(),
                               p->Pnr.c_str(), p->Dat.c_str());
  if (rc != 0) {
    Log_Printf("-Fehler: Besetzung_Ermitteln->Bss_BssTtp_Open() RC: %ld! PLG: %s PNR: %s ESO: %s "
               "ESA: %s DAT: %s",
               static_cast<long>(rc), p->Plg.c_str(), p->Pnr.c_str(), p->Eso.c_str(),
               p->Esa.c_str(), p->Dat.c_str());
    return;
  }

  BssSatz slot{};
  rc = Bss_BssTtp_Read(&slot);
  // A day type without slots is no fault of the person's data.
  bool served = rc == kRcNoRow;

  BssSatz best{};
  bool have_best = false;
  int32_t best_pct = 0;
  int32_t best_kind = 0;

  while (rc == 0) {
    p->Fnr = 0;
    if (!Art_OhnePlanung(slot.Asw) && slot.Asw == p->Awp) {
      int32_t kind = 0;
      int32_t pct = 0;
      const int32_t fits = Zeitraum_Vergleichen(slot.Von, slot.Bis, p->ZtVon, p->ZtBis, &kind,
                                                &pct);
      served = true;
      if (fits && slot.Asw == kArtJederSlot) {
        Platzieren(p, &slot, kind);  // with its own placement checks
      } else if (fits && slot.Asw == kArtBesterSlot && pct > best_pct) {
        // Strictly greater: on a tie the slot read first stays, and a slot
        // without coverage is never kept.
        best = slot;
        have_best = true;
        best_pct = pct;
        best_kind = kind;
      }
    }
    slot = BssSatz{};
    rc = Bss_BssTtp_Read(&slot);
  }
  Bss_BssTtp_Close();

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Besetzung_Ermitteln->Bss_BssTtp_Read() RC: %ld! PLG: %s PNR: %s ESO: %s "
               "ESA: %s DAT: %s",
               static_cast<long>(rc), p->Plg.c_str(), p->Pnr.c_str(), p->Eso.c_str(),
               p->Esa.c_str(), p->Dat.c_str());
    return;
  }

  if (have_best) Platzieren(p, &best, best_kind);  // with its placement checks
  if (!served) Err_Write(*p, kErrKeinPassenderSlot, &g_Err);
}

namespace {

// Queues the row whose insert meets no duplicate key (the person window
// says so): the numbering of its day and the window take it in now, as
// after the single insert, and a slot of another location is remembered
// once it was sent.  Should it fail all the same (a value wider than the
// server's column, a trigger), the failure is answered and logged as the
// single insert's, the kept copies are read again, and plan rows go one by
// one from then on.
void Einreihen(const BdpSatz& row, bool fremd) {
  Bdp_Einreihen(&row, [row, fremd](int32_t rc) {
    if (rc == kRcOk) {
      if (fremd) Fremdbesetzung_Merken(row);
      return;
    }
    Bdp_NichtMehrStapeln();
    Einfuegen_Gescheitert(row, rc);
  });
  BdpBnr_Platziert(row);
  PersonFenster_Eingefuegt(row);
}

}  // namespace

void AddBesetzung(PnrSatz* person, const BssSatz* slot, ErrSatz* err) {
  BdpSatz row{};
  Fill_BdpSatz(&row, slot, person, err->ErrErf.c_str());

  // A row that exists already (found, or unreadable) is not written again.
  // The key is read into a copy: the entry below describes this placement,
  // not the row found.
  BdpSatz vorhanden = row;
  if (RunCache_Aktiv()) {
    // The insert itself tells an existing row (duplicate key); only when it
    // fails otherwise does the key read decide, as it would have before the
    // insert, whether that is a failed insert (no row) or no insert at all.
    // Written with the number the renumbering of the day would give it,
    // where that is sure, so that it need not be written twice.
    row.Bnr = BdpBnr_Nummer(row.Pnr.c_str(), row.Bdt.c_str(), row.Szv);
    if (Bdp_Stapelt() && PersonFenster_KeinDoppel(row)) {
      Einreihen(row, !(row.Eso == person->Eso));
    } else {
      const int32_t rc = Bdp_Insert(&row);
      if (rc == kRcOk) BdpBnr_Platziert(row);
      // The person window holds the row too; after a failed insert it is
      // read again, as after any write it does not take in.
      if (rc == kRcOk) PersonFenster_Eingefuegt(row);
      if (rc != kRcOk) Einfuegen_Gescheitert(row, rc);
      // A slot of another location (an additional location of the person)
      // belongs to another unit, whose summary rows are counted again later.
      if (rc == kRcOk && !(row.Eso == person->Eso)) Fremdbesetzung_Merken(row);
    }
  } else if (Bdp_PKeyRead(&vorhanden) == kRcNoRow) {
    const int32_t rc = Bdp_Insert(&row);
    if (rc == kRcOk && !(row.Eso == person->Eso)) Fremdbesetzung_Merken(row);
    if (rc != kRcOk) Einfuegen_Melden(row, rc);
  }

  // The row carries the capped number; the error log gets the exact one.
  if (row.Fnr > 1500) Err_Write(row, person->Fnr, err);
}

void Fill_BdpSatz(BdpSatz* out, const BssSatz* slot, const PnrSatz* p, const char* user) {
  *out = BdpSatz{};

  out->Pnr.assign(p->Pnr);
  out->Bdt.assign(p->Dat);
  out->Ztv = p->ZtVon;
  out->Ztb = p->ZtBis;
  out->Awp = p->Awp;
  out->Plg.assign(p->Plg);
  out->Kst.assign(p->Kst);
  out->Fc1.assign(p->Fc1);
  out->Fc2.assign(p->Fc2);
  out->Fc3.assign(p->Fc3);
  out->Ttp.assign(p->Ptp);  // the day type the slot was matched with

  // The slot's location may be one of the person's additional locations.
  out->Eso.assign(slot->Eso);
  out->Esa.assign(slot->Esa);
  out->Bsz.assign(slot->Bsz);
  out->Asw = slot->Asw;
  out->Szv = slot->Von;
  out->Szb = slot->Bis;
  out->Akt = slot->Von;

  out->Sts.assign(kBdpStsPlan);
  out->Sta = 0;
  out->Bnr = 1;
  out->Erf.assign(user);

  out->Azt = Ueberlappung_Minuten(out->Szv, out->Szb, p->ZtVon, p->ZtBis);
  out->Bzt = Slot_Laenge(out->Szv, out->Szb);
  out->Pau = BdpPauZt_Ermitteln(out->Szv, out->Szb, p->Azt.c_str());
  out->Kos = Kosten_Berechnen(out->Bzt, p->Wrt);

  out->Id1 = p->Id1;
  out->Id2 = p->Id2;
  out->Id3 = p->Id3;
  out->Id4 = p->Id4;
  out->Id5 = p->Id5;
  out->Id6 = p->Id6;
  out->Id7 = p->Id7;
  out->Id8 = p->Id8;

  out->Fnr = p->Fnr > kFnrHoechstwert ? kFnrHoechstwert : p->Fnr;

  KalSatz kal{};
  kal.KalDat.assign(p->Dat);
  const int32_t rc = Read_KalenderTag(p->Plg.c_str(), &kal);
  if (rc == 0) {
    out->Jhr = kal.KalJhr;
    out->Mon = kal.KalMon;
    out->Woc = kal.KalWch;
    out->Tag = kal.KalWtg;
  } else {
    Log_Printf("-Fehler: Fill_BdpSatz->Read_KalenderTag() RC: %ld! PLG: %s DAT: %s",
               static_cast<long>(rc), p->Plg.c_str(), p->Dat.c_str());
  }
  out->Jwc = Kalender_Wochenjahr(out->Jhr, out->Mon, out->Woc);

  out->Rnd = Zufall_Ziehen() % 100;
}

int32_t BdpPauZt_Ermitteln(int32_t sv, int32_t sb, const char* model) {
  if (model == nullptr || *model == '\0') return 0;

  // A failed open shows as -1 on the first read and is logged there.
  Pse_PsmCur_Open(model);
  int64_t sum = 0;  // of as many breaks as the model has
  int32_t von = 0;
  int32_t bis = 0;
  int32_t rc;
  while ((rc = Pse_PsmCur_Read(&von, &bis)) == 0) {
    sum += Pause_Anteil(sv, sb, von, bis);
  }
  Pse_PsmCur_Close();

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: BdpPauZt_Ermitteln->Pse_PsmCur_Read() RC: %ld! Azt: %s",
               static_cast<long>(rc), model);
  }
  return Int32_Begrenzt(sum);
}

void LetzteBesetzung_Merken(PnrSatz* person, const BssSatz* slot) {
  Text<8> day{};
  day.assign(person->Dat);
  // Without the next day in the base calendar the day itself is kept.
  if (slot->Bis <= slot->Von) Kalender_Rechnen(person->Dat.c_str(), 1, &day);

  Text<6> hhmm{};
  Minuten_HHMM(slot->Bis, hhmm);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%s", day.c_str(), hhmm.c_str());
  person->VorEnde.assign(buf);
}
