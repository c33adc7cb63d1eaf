// The indicators of plan-creation rows against the placement checks at
// level 1, with the plan group's switches as they stand now.  A check that
// is switched off is not audited.
//
// The planner ran each check when it placed the row, against the rows that
// existed then, and some of its findings depend on the order in which it
// placed a person's slots.  The audit therefore holds each indicator only to
// what the stored rows decide:
//
// check-qualification (PlgQu1, Id1): exact.  The row's position requires no
//   qualification, or the person holds one of the required ones on the day,
//   exactly when Id1 is 0.
// check-worktime (PlgAr1, Id2): for a row that is the person's only row of
//   the day (BdpAkt not 9999, any plan group), of a person whose units of
//   the day agree on their daily maximum PgzAzk: Id2 is 1 exactly when the
//   row's working minutes, counted under the day's messages (none with a
//   whole-day message or both half-day messages, half with one), exceed
//   PgzAzk hours, also when counted over the whole working time of the day.
//   Days with several rows are not audited (the planner counted one row of
//   the day, whichever the server returned first).
// check-rest (PlgRu1, Id3), on rows without overlaps nearby and with agreed
//   limits: between two consecutive assignments of the person (active rows
//   without message codes) whose gap is shorter than the minimum rest
//   PgzRzk (for persons of assignment kind other than 1: shorter and longer
//   than half of it), at least one plan-creation row of the two carries
//   Id3 1; and a plan-creation row carrying Id3 1 has some assignment of
//   the person before or after it within such a gap.
// check-overlap (PlgMe1, Id4): when a plan-creation row overlaps another
//   active row of the person (on the day, the day before or after), one of
//   the two rows that could see the other (rows with message codes are not
//   seen) carries Id4 1; and a row carrying Id4 1 lies on a day on which one
//   of the person's plan-creation rows overlaps another active row (the
//   planner marks every later slot of such a day).
#include <algorithm>
#include <string>
#include <vector>

#include "audit/context.h"

namespace {

constexpr int32_t kAktInaktiv = 9999;
constexpr int32_t kEin = 1;  // a switch that is on

// A plan-creation row of the audited plan, active.
bool Geprueft(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  return k.ImPlan(i) && Audit_Planung(z) && z.Akt != kAktInaktiv;
}

// Rows written by plan creation outside the audited plan (another plan
// group or another period): when they were placed relative to the plan's
// rows is unknown.
bool FremdePlanung(const AuditKontext& k, std::size_t i) {
  return Audit_Planung(k.d.zeilen[i]) && !Geprueft(k, i);
}

std::string Wert(int32_t v) { return std::to_string(v); }

void Abweichung(const AuditKontext& k, BefundArt art, std::size_t i, int id, int32_t soll,
                const std::string& grund) {
  const AuditZeile& z = k.d.zeilen[i];
  k.Melden(art, Audit_ZeilenSchluessel(z),
           "Id" + std::to_string(id) + " " + Wert(z.Id[id - 1]) + ", expected " + Wert(soll) +
               ": " + grund);
}

void Qualifikation(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  std::string verlangt;
  bool gehalten = false;
  for (const AuditAnforderung& a : k.d.anforderungen) {
    if (!Audit_Gleich(a.wert.Esa, z.wert.Esa)) continue;
    verlangt += std::string(verlangt.empty() ? "" : ",") + std::string(Audit_Text(a.Qfk.view()));
    for (const AuditQualifikation& q : k.d.qualifikationen) {
      if (Audit_Gleich(q.wert.Pnr, z.wert.Pnr) && Audit_Gleich(q.wert.Qfk, a.wert.Qfk) &&
          q.Von.view() <= z.Bdt.view() && (q.Bis.empty() || z.Bdt.view() <= q.Bis.view())) {
        gehalten = true;
      }
    }
  }
  const int32_t soll = !verlangt.empty() && !gehalten ? 1 : 0;
  if (z.Id[0] == soll) return;
  Abweichung(k, BefundArt::PruefQualifikation, i, 1, soll,
             verlangt.empty() ? "the position requires no qualification"
             : gehalten      ? "the person holds one of " + verlangt + " on the day"
                             : "the person holds none of " + verlangt + " on the day");
}

void Arbeitszeit(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  for (std::size_t j : k.Zeilen(z.wert.Pnr)) {
    if (j != i && k.tag[j] == k.tag[i] && k.d.zeilen[j].Akt != kAktInaktiv) return;
  }
  const AuditGrenzen g = k.Grenzen(z);
  if (!g.eindeutig) return;
  const int64_t grenze = int64_t{g.Azk} * 60;
  const int64_t gezaehlt = Audit_ZaehlMinuten(z.Azt, z.code1, z.code2, z.code3);
  bool zuviel = gezaehlt > grenze;
  int64_t arbeit = int64_t{z.Ztb} - z.Ztv;
  if (arbeit < 0) arbeit += 1440;
  if (zuviel && arbeit > 0) {
    zuviel = Audit_ZaehlMinuten(arbeit, z.code1, z.code2, z.code3) > grenze;
  }
  const int32_t soll = zuviel ? 1 : 0;
  if (z.Id[1] == soll) return;
  Abweichung(k, BefundArt::PruefArbeitszeit, i, 2, soll,
             std::to_string(gezaehlt) + " counted minutes, maximum " + std::to_string(grenze));
}

// Whether two active rows of the person overlap anywhere from the day
// before |i|'s day to the day after it.
bool UeberschneidungNahe(const AuditKontext& k, std::size_t i) {
  const std::vector<std::size_t>& zeilen = k.Zeilen(k.d.zeilen[i].wert.Pnr);
  for (std::size_t a : zeilen) {
    if (!Audit_Aktiv(k.d.zeilen[a]) || k.tag[a] < k.tag[i] - 1 || k.tag[a] > k.tag[i] + 1) continue;
    for (std::size_t b : zeilen) {
      if (b <= a || !Audit_Aktiv(k.d.zeilen[b]) || k.tag[b] < k.tag[i] - 2 || k.tag[b] > k.tag[i] + 2)
        continue;
      if (Audit_Ueberschneiden(k.Spanne(a), k.Spanne(b))) return true;
    }
  }
  return false;
}

// Id3 1 on a row that has no assignment within a too short gap.
void RuheBegruendet(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  if (z.Id[2] != 1 || UeberschneidungNahe(k, i)) return;
  const AuditGrenzen g = k.Grenzen(z);
  if (!g.eindeutig) return;
  const AuditSpanne r = k.SlotSpanne(i);
  for (std::size_t j : k.Zeilen(z.wert.Pnr)) {
    if (j == i || !Audit_Aktiv(k.d.zeilen[j])) continue;
    const AuditSpanne x = k.Spanne(j);
    const int64_t luecke = x.bis <= r.von ? r.von - x.bis : r.bis <= x.von ? x.von - r.bis : -1;
    if (Audit_RuheVerletzt(luecke, g.Rzk, z.Awp)) return;
  }
  Abweichung(k, BefundArt::PruefRuhezeit, i, 3, 0,
             "no assignment of the person within the minimum rest of " + std::to_string(g.Rzk) +
                 " hours");
}

// Consecutive assignments of a person closer than the minimum rest, shown
// on neither plan-creation row.
void RuheGezeigt(const AuditKontext& k, const std::vector<std::size_t>& zeilen) {
  std::vector<std::size_t> folge;
  for (std::size_t i : zeilen) {
    if (Audit_Aktiv(k.d.zeilen[i]) && Audit_OhneCode(k.d.zeilen[i])) folge.push_back(i);
  }
  std::stable_sort(folge.begin(), folge.end(), [&](std::size_t a, std::size_t b) {
    return k.Spanne(a).von < k.Spanne(b).von;
  });
  for (std::size_t n = 1; n < folge.size(); ++n) {
    const std::size_t a = folge[n - 1], b = folge[n];
    const bool pa = Geprueft(k, a), pb = Geprueft(k, b);
    if ((!pa && !pb) || FremdePlanung(k, a) || FremdePlanung(k, b)) continue;
    if (k.tag[b] - k.tag[a] > 1 || UeberschneidungNahe(k, a) || UeberschneidungNahe(k, b)) continue;
    const int64_t luecke = k.Spanne(b).von - k.Spanne(a).bis;
    if (luecke < 0) continue;
    auto verletzt = [&](std::size_t i) {
      const AuditGrenzen g = k.Grenzen(k.d.zeilen[i]);
      return g.eindeutig && Audit_RuheVerletzt(luecke, g.Rzk, k.d.zeilen[i].Awp);
    };
    const bool va = pa && verletzt(a), vb = pb && verletzt(b);
    const bool gezeigt = (pa && k.d.zeilen[a].Id[2] == 1) || (pb && k.d.zeilen[b].Id[2] == 1);
    const bool verlangt = pa && pb ? va && vb : pa ? va : vb;
    if (!verlangt || gezeigt) continue;
    const AuditZeile& za = k.d.zeilen[a];
    const AuditZeile& zb = k.d.zeilen[b];
    Abweichung(k, BefundArt::PruefRuhezeit, pb ? b : a, 3, 1,
               std::to_string(luecke) + " minutes between the assignments " + za.Bdt.c_str() +
                   " " + Wert(za.Szv) + " and " + zb.Bdt.c_str() + " " + Wert(zb.Szv) +
                   ", neither row shows it");
  }
}

// The active rows of the person near row |i| that overlap its slot.
std::vector<std::size_t> Ueberschneidungen(const AuditKontext& k, std::size_t i) {
  std::vector<std::size_t> out;
  const AuditSpanne r = k.SlotSpanne(i);
  for (std::size_t j : k.Zeilen(k.d.zeilen[i].wert.Pnr)) {
    if (j == i || !Audit_Aktiv(k.d.zeilen[j])) continue;
    if (k.tag[j] < k.tag[i] - 1 || k.tag[j] > k.tag[i] + 1) continue;
    if (Audit_Ueberschneiden(r, k.Spanne(j))) out.push_back(j);
  }
  return out;
}

void Mehrfach(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  for (std::size_t j : Ueberschneidungen(k, i)) {
    const AuditZeile& s = k.d.zeilen[j];
    if (FremdePlanung(k, j)) continue;
    const bool r_sieht = Audit_OhneCode(s);
    if (Geprueft(k, j)) {
      if (j < i) continue;  // the pair was judged from the other row
      const bool s_sieht = Audit_OhneCode(z);
      const bool gezeigt = (r_sieht && z.Id[3] == 1) || (s_sieht && s.Id[3] == 1);
      if ((r_sieht || s_sieht) && !gezeigt) {
        Abweichung(k, BefundArt::PruefMehrfach, i, 4, 1,
                   "overlaps the row " + std::string(s.Bdt.c_str()) + " " + Wert(s.Szv) +
                       " of the person, neither row shows it");
      }
    } else if (r_sieht && z.Id[3] != 1) {
      Abweichung(k, BefundArt::PruefMehrfach, i, 4, 1,
                 "overlaps the row " + std::string(s.Bdt.c_str()) + " " + Wert(s.Szv) +
                     " with status " + Audit_Wert(s.Sts.view()));
    }
  }
  if (z.Id[3] != 1) return;
  // Justified by any plan-creation row of the day that overlaps a row it saw.
  for (std::size_t x : k.Zeilen(z.wert.Pnr)) {
    if (k.tag[x] != k.tag[i] || !Audit_Planung(k.d.zeilen[x]) || k.d.zeilen[x].Akt == kAktInaktiv)
      continue;
    for (std::size_t y : Ueberschneidungen(k, x)) {
      if (Audit_OhneCode(k.d.zeilen[y])) return;
    }
  }
  Abweichung(k, BefundArt::PruefMehrfach, i, 4, 0,
             "no row of the person's day overlaps another assignment");
}

}  // namespace

void Audit_IndikatorenPruefen(const AuditKontext& k) {
  const AuditPlangruppe& s = k.d.plg;
  for (std::size_t i = 0; i < k.d.zeilen.size(); ++i) {
    if (!Geprueft(k, i)) continue;
    if (s.Qu == kEin) Qualifikation(k, i);
    if (s.Ar == kEin) Arbeitszeit(k, i);
    if (s.Ru == kEin) RuheBegruendet(k, i);
    if (s.Me == kEin) Mehrfach(k, i);
  }
  if (s.Ru == kEin) {
    for (const auto& [pnr, zeilen] : k.person) RuheGezeigt(k, zeilen);
  }
}
