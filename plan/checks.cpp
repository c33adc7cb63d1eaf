#include "plan/checks.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "frame/rc.h"
#include "frame/runlog.h"
#include "plan/matching.h"
#include "plan/overlap.h"
#include "plan/personwindow.h"
#include "plan/renumber.h"
#include "store/assignment.h"
#include "store/calendar.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "util/bounded.h"
#include "util/timeutil.h"

namespace {

constexpr const char* kKeinCode = "   ";
constexpr int32_t kFnrKeineArbeitszeit = 1412;

// At most this many intervals enter the union of a day's working time.
constexpr int kMaxIntervalle = 20;

bool Schalter(int32_t v) { return v == 1; }

// Timestamps are compared as text: YYYYMMDDHHMMSS orders like the time.
int Vergleich(const Text<14>& a, const Text<14>& b) { return std::strcmp(a.c_str(), b.c_str()); }

// |day| followed by the time |minutes| as HHMM00.
Text<14> Stempel(std::string_view day, int32_t minutes) {
  Text<6> hhmm{};
  Minuten_HHMM(minutes, hhmm);
  Text<14> out{};
  char buf[32];
  const int n = static_cast<int>(day.size() < 8 ? day.size() : 8);
  std::snprintf(buf, sizeof buf, "%.*s%s", n, day.data(), hhmm.c_str());
  out.assign(buf);
  return out;
}

// Start and end stamps of the span von..bis on |day|; the end lies on the
// following calendar day when the span crosses midnight (von > bis).  Without
// the next day in the base calendar the day itself is kept.
void Spanne_Stempeln(std::string_view day, int32_t von, int32_t bis, Text<14>* start,
                     Text<14>* end) {
  *start = Stempel(day, von);
  Text<8> end_day{};
  end_day.assign(day);
  if (von > bis) Kalender_Rechnen(end_day.c_str(), 1, &end_day);
  *end = Stempel(end_day.view(), bis);
}

// Adds the working minutes within |slot| to the day's working time, which
// the rows of others may have brought to the limit of its column.
void Slotminuten_Zaehlen(PnrSatz* p, const BssSatz* slot) {
  p->TagAzt = Int32_Begrenzt(int64_t{p->TagAzt} +
                             Ueberlappung_Minuten(slot->Von, slot->Bis, p->ZtVon, p->ZtBis));
}

// Minutes of a block from the times of day of its stamps (characters 9 to
// 12); an end earlier than the start lies on the next day.
int32_t Block_Minuten(const Text<14>& start, const Text<14>& end) {
  const int32_t v = start.size() >= 12 ? HHMM_Minuten(start.c_str() + 8) : 0;
  const int32_t b = end.size() >= 12 ? HHMM_Minuten(end.c_str() + 8) : 0;
  if (b == v) return 0;
  return b > v ? b - v : b + 1440 - v;
}

}  // namespace

namespace {

// |bis_zum_ersten|: only whether every check of |teil| passes, the
// qualifications last, none after the first that fails.
int32_t Pruefen(PnrSatz* p, const BssSatz* slot, int32_t level, bool bis_zum_ersten,
                Pruefteil teil = Pruefteil::kAlle) {
  int32_t result = 1;
  if (teil != Pruefteil::kQualifikation) Prefix_IndikatorPrf(p, slot);

  // The switches of the level; a plan group that cannot be read, or an
  // unknown level, switches every check off for this placement.
  PlgSatz plg{};
  plg.PlgPlg.assign(slot->Plg);
  const bool known_level = level >= 1 && level <= 3;
  if (!known_level || Plg_PKey_Read(&plg, level) != kRcOk) {
    plg.PlgQu = plg.PlgAr = plg.PlgRu = plg.PlgMe = plg.PlgAm = plg.PlgRe = 0;
  }

  // In table order, so that Fnr ends as the number of the last failed check.
  struct Pruefung {
    int32_t schalter;
    int32_t (*check)(PnrSatz*, const BssSatz*);
    int32_t* indikator;
  };
  const Pruefung pruefungen[] = {
      {plg.PlgQu, Qualifikationen_OK, &p->Id1}, {plg.PlgAr, ArbZt_Pruefen, &p->Id2},
      {plg.PlgRu, RuheZt_Pruefen, &p->Id3},     {plg.PlgMe, Mehrfach_Pruefen, &p->Id4},
      {plg.PlgAm, nullptr, &p->Id5},            {plg.PlgRe, nullptr, &p->Id6},
  };
  constexpr std::size_t kAnzahl = sizeof pruefungen / sizeof pruefungen[0];
  for (std::size_t i = 0; i < kAnzahl; ++i) {
    const Pruefung& c = pruefungen[bis_zum_ersten ? (i + 1) % kAnzahl : i];
    const bool qualifikation = c.check == Qualifikationen_OK;
    if (qualifikation ? teil == Pruefteil::kOhneQualifikation : teil == Pruefteil::kQualifikation) {
      continue;
    }
    if (!Schalter(c.schalter)) continue;
    if (c.check == nullptr) {
      *c.indikator = 0;  // switched on, but nothing to test
    } else if (c.check(p, slot)) {
      *c.indikator = 0;
    } else {
      *c.indikator = 1;
      result = 0;
      if (bis_zum_ersten) break;
    }
  }
  return result;
}

}  // namespace

int32_t Besetzung_Pruefen(PnrSatz* p, const BssSatz* slot, int32_t level) {
  return Pruefen(p, slot, level, false);
}

bool Besetzung_Passt(PnrSatz* p, const BssSatz* slot, int32_t level, Pruefteil teil) {
  return Pruefen(p, slot, level, true, teil) == 1;
}

namespace {

// Takes the rows of the person around the day in: a later row in read order
// overwrites what an earlier one set.
void Umfeld_Werten(PnrSatz* p, const BdpSatz& row, const Text<14>& slot_start,
                   const Text<14>& slot_end) {
  // A re-assigned row of kind 3 stands for the slot it was moved from.
  const bool quelle = row.Awp == kArtOhnePlanung && row.Asw == kArtOhnePlanung;
  Text<14> start{}, end{};
  Spanne_Stempeln(row.Bdt.view(), quelle ? row.Osv : row.Szv, quelle ? row.Osb : row.Szb, &start,
                  &end);
  if (Vergleich(slot_end, start) > 0 && Vergleich(end, slot_start) > 0) p->Mfb = 1;
  if (Vergleich(slot_start, end) >= 0) p->VorEnde = end;
  if (Vergleich(start, slot_end) >= 0) p->NchBeginn = start;
}

// Prefix_IndikatorPrf with its two reads in one (Bdp_Umfeld), or none
// where the person window holds the rows; false when that read failed,
// and nothing is changed then.
bool Prefix_Umfeld(PnrSatz* p, const BssSatz* slot) {
  // Rows of three days of one person: a handful.
  std::vector<BdpUmfeld> rows;
  if (!PersonFenster_Umfeld(p, &rows)) {
    int32_t rc = Bdp_Umfeld_Open(p);
    if (rc == kRcOk) {
      BdpUmfeld u{};
      while ((rc = Bdp_Umfeld_Read(&u)) == kRcOk) {
        rows.push_back(u);
        u = BdpUmfeld{};
      }
    }
    Bdp_Umfeld_Close();
    if (rc != kRcNoRow) return false;
  }

  int32_t zeilen = 0, nummern = 0;
  int64_t azt = 0;
  for (const BdpUmfeld& u : rows) {
    if (u.Brutto == 1) {
      ++zeilen;
      azt += u.Zeile.Azt;
    }
    if (u.Nummer == 1) ++nummern;
  }
  if (zeilen > 0) p->TagAzt = Int32_Begrenzt(azt);
  Slotminuten_Zaehlen(p, slot);
  BdpBnr_Vorgefunden(p->Pnr.c_str(), p->Dat.c_str(), nummern);

  Text<14> slot_start{}, slot_end{};
  Spanne_Stempeln(p->Dat.view(), slot->Von, slot->Bis, &slot_start, &slot_end);
  for (const BdpUmfeld& u : rows) {
    if (u.VorNch == 1) Umfeld_Werten(p, u.Zeile, slot_start, slot_end);
  }
  return true;
}

}  // namespace

void Prefix_IndikatorPrf(PnrSatz* p, const BssSatz* slot) {
  // A failed read of the one cursor leaves it to the two reads to tell.
  if (RunCache_Aktiv() && Prefix_Umfeld(p, slot)) return;

  int32_t rc = TagArbZt_Brutto(p);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Prefix_IndikatorPrf->TagArbZt_Brutto() RC: %ld! PNR: %s DAT: %s",
               static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
  }
  Slotminuten_Zaehlen(p, slot);

  Text<14> slot_start{}, slot_end{};
  Spanne_Stempeln(p->Dat.view(), slot->Von, slot->Bis, &slot_start, &slot_end);

  // A failed open shows as -1 on the first read and is logged there too.
  rc = Bdp_VorNchBsz_Open(p);
  if (rc != kRcOk) {
    Log_Printf("-Fehler: Prefix_IndikatorPrf->Bdp_VorNchBsz_Open() RC: %ld! PNR: %s DAT: %s",
               static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
  }
  BdpSatz row{};
  while ((rc = Bdp_VorNchBsz_Read(&row)) == kRcOk) {
    Umfeld_Werten(p, row, slot_start, slot_end);
    row = BdpSatz{};
  }
  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Prefix_IndikatorPrf->Bdp_VorNchBsz_Read() RC: %ld! PNR: %s DAT: %s",
               static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
  }
  Bdp_VorNchBsz_Close();
}

int32_t Qualifikationen_OK(PnrSatz* p, const BssSatz* slot) {
  // A failed open shows as -1 on the first read.
  Qea_Qlf2Esa_Open(slot->Esa.c_str());
  int32_t result = 1;
  Text<5> qfk{};
  int32_t rc;
  // One of the required qualifications held on the day is enough.
  while ((rc = Qea_Qlf2Esa_Read(&qfk)) == kRcOk) {
    result = 0;
    if (Qzp_PnrQfk_Read(p, qfk.c_str(), p->Dat.c_str()) == kRcOk) {
      result = 1;
      break;
    }
  }
  Qea_Qlf2Esa_Close();
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Qualifikationen_OK->Qea_Qlf2Esa_Read() RC: %ld! ESA %s",
               static_cast<long>(rc), slot->Esa.c_str());
  }
  if (result == 0) p->Fnr = kFnrQualifikation;
  return result;
}

int32_t ArbZt_Pruefen(PnrSatz* p, const BssSatz* /*slot*/) {
  // A whole-day message, or both half-day messages, leave nothing to count;
  // one half-day message halves the time.
  int32_t factor = 1;
  int32_t divisor = 1;
  if (!(p->Fc1 == kKeinCode)) {
    factor = 0;
  } else {
    if (!(p->Fc2 == kKeinCode)) divisor = 2;
    if (!(p->Fc3 == kKeinCode)) {
      if (divisor == 2) {
        factor = 0;
      } else {
        divisor = 2;
      }
    }
  }
  // The limit in hours may be any value of its column.
  const int64_t limit = int64_t{p->Azk} * 60;
  if (p->TagAzt * factor / divisor <= limit) return 1;

  // Rows of the day may overlap one another and the working time: count
  // their union instead of their sum before failing.
  TagArbZt_Netto(p);
  if (p->TagAzt * factor / divisor <= limit) return 1;
  p->Fnr = kFnrArbeitszeit;
  return 0;
}

int32_t RuheZt_Pruefen(PnrSatz* p, const BssSatz* slot) {
  const int64_t minimum = int64_t{p->Rzk} * 60;  // any value of its column
  Text<14> slot_start{}, slot_end{};
  Spanne_Stempeln(p->Dat.view(), slot->Von, slot->Bis, &slot_start, &slot_end);

  // A negative gap means the assignments overlap: that is the overlap
  // check's finding, not this one's.  Persons placed into several slots a
  // day may have short breaks of at most half the minimum between them.
  auto zu_kurz = [&](int32_t gap) {
    if (gap < 0 || gap >= minimum) return false;
    return p->Awp == kArtBesterSlot || gap > minimum / 2;
  };
  bool failed = false;
  if (!p->VorEnde.empty()) {
    failed = zu_kurz(Ts_Differenz(slot_start.c_str(), p->VorEnde.c_str()) / 60) || failed;
  }
  if (!p->NchBeginn.empty()) {
    failed = zu_kurz(Ts_Differenz(p->NchBeginn.c_str(), slot_end.c_str()) / 60) || failed;
  }
  if (!failed) return 1;
  p->Fnr = kFnrRuhezeit;
  return 0;
}

int32_t Mehrfach_Pruefen(PnrSatz* p, const BssSatz* /*slot*/) {
  if (p->Mfb != 1) return 1;
  p->Fnr = kFnrMehrfach;
  return 0;
}

void TagArbZt_Netto(PnrSatz* p) {
  struct Intervall {
    Text<14> start, end;
  };
  Intervall liste[kMaxIntervalle];
  int n = 0;

  // The working time of the day, placed in slot-start order among the rows.
  Intervall arbeitszeit{};
  Spanne_Stempeln(p->Dat.view(), p->ZtVon, p->ZtBis, &arbeitszeit.start, &arbeitszeit.end);
  bool eingefuegt = false;

  // A row's interval, the working time before the first that starts later.
  auto aufnehmen = [&](const BdpSatz& row) {
    const bool quelle = row.Asw == kArtOhnePlanung;
    Intervall iv{};
    Spanne_Stempeln(p->Dat.view(), quelle ? row.Osv : row.Szv, quelle ? row.Osb : row.Szb,
                    &iv.start, &iv.end);
    if (!eingefuegt && Vergleich(iv.start, arbeitszeit.start) > 0) {
      liste[n++] = arbeitszeit;
      eingefuegt = true;
      if (n == kMaxIntervalle) return;
    }
    liste[n++] = iv;
  };
  // The rows of the day from the person window where it holds them.
  std::vector<BdpSatz> tag;
  if (PersonFenster_Tag(p, &tag)) {
    for (std::size_t i = 0; i < tag.size() && n < kMaxIntervalle; ++i) aufnehmen(tag[i]);
  } else {
    int32_t rc = Bdp_PnrDat_Open(p->Pnr.c_str(), p->Dat.c_str());
    BdpSatz row{};
    while (n < kMaxIntervalle && (rc = Bdp_PnrDat_Read(&row)) == kRcOk) {
      aufnehmen(row);
      row = BdpSatz{};
    }
    Bdp_PnrDat_Close();
    if (!Rc_OkOrNoRow(rc)) {
      Log_Printf("-Fehler: TagArbZt_Netto->Bdp_PnrDat_Read() RC: %ld! PNR: %s DAT: %s",
                 static_cast<long>(rc), p->Pnr.c_str(), p->Dat.c_str());
    }
  }
  if (!eingefuegt && n < kMaxIntervalle) liste[n++] = arbeitszeit;

  // The union, block by block: an interval that starts at or after the end
  // of the current block closes it.
  int32_t total = 0;
  Intervall block{};
  for (int i = 0; i < n; ++i) {
    if (Vergleich(liste[i].start, block.end) >= 0) {
      if (!block.end.empty()) total += Block_Minuten(block.start, block.end);
      block = liste[i];
    } else if (Vergleich(liste[i].end, block.end) > 0) {
      block.end = liste[i].end;
    }
  }
  if (!block.end.empty()) total += Block_Minuten(block.start, block.end);

  if (total > 0) p->TagAzt = total;
}

int32_t ArbZt_Passend(PnrSatz* p, int32_t sv, int32_t sb, int32_t* kind_out) {
  int32_t local = 0;
  int32_t* kind = kind_out ? kind_out : &local;
  *kind = 0;
  p->Fnr = 0;
  if (Zeitraum_Vergleichen(sv, sb, p->ZtVon, p->ZtBis, kind, nullptr)) {
    if (Teilabdeckung(*kind)) p->Fnr = kFnrTeilabdeckung;
    return 1;
  }

  // Only persons placed into one slot a day may switch to a substitute
  // model; each one read replaces the day's time frames, so without a fit
  // the last one read stays in the record.
  if (p->Awp == kArtBesterSlot) {
    int32_t fits = 0;
    Ers_AzePnr_Open(p, p->Dat.c_str());
    while (Ers_AzePnr_Read(p) == kRcOk) {
      if (Zeitraum_Vergleichen(sv, sb, p->ZtVon, p->ZtBis, kind, nullptr)) {
        if (Teilabdeckung(*kind)) p->Fnr = kFnrTeilabdeckung;
        fits = 1;
        break;
      }
    }
    Ers_AzePnr_Close();
    if (fits) return 1;
  }
  p->Fnr = kFnrKeineArbeitszeit;
  return 0;
}
