// The plan rows on their own: status, slot, person, duplicates and the
// numbering of a person's rows of a day.
#include <map>
#include <string>
#include <utility>

#include "audit/context.h"

namespace {

// A ladder of checks in which each finding ends the row's turn, because the later steps build on
// the earlier ones: the slot lookup needs the day type, and the comparison needs the slot.
void StatusUndSlot(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  if (!Audit_StatusGueltig(z)) {
    k.Melden(BefundArt::ZeileStatus, Audit_ZeilenSchluessel(z),
             "status " + Audit_Wert(z.Sts.view()));
    return;
  }
  // Inactive rows are checked for their status only; whether their slot still exists does not
  // matter here.
  if (!Audit_Aktiv(z)) return;
  const AuditTagtyp* tag = k.Tagtyp(z.Bdt.view());
  if (!tag) {
    k.Melden(BefundArt::ZeileSlot, Audit_ZeilenSchluessel(z), "the day has no planning day type");
    return;
  }
  const std::string ttp(Audit_Text(tag->Ptp.view()));
  const AuditSlot* s = k.Slot(z.wert.Eso, z.wert.Esa, tag->wert.Ptp, z.Szv, z.Asw);
  if (!s) {
    k.Melden(BefundArt::ZeileSlot, Audit_ZeilenSchluessel(z),
             "no slot of day type '" + ttp + "'");
    return;
  }
  // Rows that fail Audit_Planung only need their slot to exist. The copied values below are
  // compared for planning rows alone.
  if (!Audit_Planung(z)) return;
  // Differences are collected so that a row gives one finding. A row ending at 1400 in a slot
  // ending at 1430 yields "differs from its slot: slot end 1400 (slot 1430)"; each part brings its
  // own leading space.
  std::string abweichung;
  if (z.Szb != s->Bis) {
    abweichung += " slot end " + std::to_string(z.Szb) + " (slot " + std::to_string(s->Bis) + ")";
  }
  if (!Audit_Gleich(z.wert.Bsz, s->wert.Bsz)) {
    abweichung += " slot code " + Audit_Wert(z.Bsz.view()) + " (slot " + Audit_Wert(s->Bsz.view()) +
                  ")";
  }
  if (!Audit_Gleich(z.wert.Ttp, tag->wert.Ptp)) {
    abweichung += " day type " + Audit_Wert(z.Ttp.view()) + " (day '" + ttp + "')";
  }
  if (!abweichung.empty()) {
    k.Melden(BefundArt::ZeileSlot, Audit_ZeilenSchluessel(z), "differs from its slot:" + abweichung);
  }
}

void Person(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  if (!Audit_Planung(z) || !Audit_Aktiv(z)) return;
  if (k.Einheiten(z).empty()) {
    k.Melden(BefundArt::ZeilePerson, Audit_ZeilenSchluessel(z),
             "the person is not assigned on the day to a unit of the plan group with this "
             "position at this location or at an additional location");
  }
}

// Groups active rows by day, person, location, position, start and kind. Akt is left out of the
// key, so rows that differ only there count as duplicates, and the text lists their values to tell
// them apart.
void Doppelte(const AuditKontext& k) {
  std::map<std::string, std::vector<std::size_t>> gruppen;
  for (std::size_t i = 0; i < k.d.zeilen.size(); ++i) {
    const AuditZeile& z = k.d.zeilen[i];
    if (!k.ImPlan(i) || !Audit_Aktiv(z)) continue;
    gruppen[Audit_Key({z.Bdt.view()}, {z.wert.Pnr, z.wert.Eso, z.wert.Esa, z.Szv, z.Asw})]
        .push_back(i);
  }
  for (const auto& [key, zeilen] : gruppen) {
    if (zeilen.size() < 2) continue;
    std::string akt;
    for (std::size_t i : zeilen) akt += " " + std::to_string(k.d.zeilen[i].Akt);
    const AuditZeile& z = k.d.zeilen[zeilen[0]];
    Schluessel s;
    s("PLG", z.Plg.view())("ESO", z.Eso.view())("ESA", z.Esa.view())("PNR", z.Pnr.view())(
        "DAT", z.Bdt.view())("UHRVON", z.Szv)("ART", z.Asw);
    k.Melden(BefundArt::ZeileDoppelt, s,
             std::to_string(zeilen.size()) + " active rows for the slot (AKT" + akt + ")");
  }
}

// The person's rows of a day other than dummies carry 1..n in the order of
// their slot starts; of rows with the same slot start the first one read
// gets the number, so one of them must carry it.
void Nummern(const AuditKontext& k) {
  // emplace keeps the first row of each person and day; it serves only to print the person's key.
  std::map<std::pair<int32_t, std::string>, std::size_t> tage;  // person, day -> a row
  for (std::size_t i = 0; i < k.d.zeilen.size(); ++i) {
    const AuditZeile& z = k.d.zeilen[i];
    if (k.ImPlan(i) && Audit_Planung(z)) tage.emplace(std::pair(z.wert.Pnr, z.Bdt.c_str()), i);
  }
  for (const auto& [person_tag, erste] : tage) {
    const auto& [pnr, bdt] = person_tag;
    std::map<int32_t, std::vector<int32_t>> nach_beginn;  // slot start -> numbers
    // No ImPlan test here: once a day is picked by a planning row of the plan, the person's other
    // rows of that day take part in the numbering even if they fail that test.
    for (std::size_t i : k.Zeilen(pnr)) {
      const AuditZeile& z = k.d.zeilen[i];
      if (z.Bdt.view() != bdt || !Audit_StatusGueltig(z) || z.status == AuditStatus::Dummy)
        continue;
      nach_beginn[z.Szv].push_back(z.Bnr);
    }
    bool dicht = true;
    int32_t rang = 0;
    std::string gefunden;
    // The map runs in ascending slot start, so rang is the number expected next. It counts
    // distinct starts, not rows: 600 with number 1 and 1400 with numbers 2 and 0 pass and read "
    // 600:1 1400:2/0". With only a 3 at 1400 the day is reported as "expected 1..2".
    for (const auto& [szv, nummern] : nach_beginn) {
      ++rang;
      bool traegt = false;
      for (int32_t n : nummern) traegt = traegt || n == rang;
      dicht = dicht && traegt;
      gefunden += " " + std::to_string(szv) + ":";
      for (std::size_t j = 0; j < nummern.size(); ++j) {
        gefunden += (j ? "/" : "") + std::to_string(nummern[j]);
      }
    }
    if (dicht) continue;
    Schluessel s;
    s("PNR", k.d.zeilen[erste].Pnr.view())("DAT", bdt);
    k.Melden(BefundArt::ZeileNummer, s,
             "numbers by slot start" + gefunden + ", expected 1.." + std::to_string(rang));
  }
}

}  // namespace

// Doppelte and Nummern compare rows with each other and loop over the plan themselves, so they run
// once after the row loop. Person runs even when StatusUndSlot has already reported the row.
void Audit_ZeilenPruefen(const AuditKontext& k) {
  for (std::size_t i = 0; i < k.d.zeilen.size(); ++i) {
    if (!k.ImPlan(i)) continue;
    StatusUndSlot(k, i);
    Person(k, i);
  }
  Doppelte(k);
  Nummern(k);
}
