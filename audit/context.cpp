/*
 * Turns the lists of AuditDaten into maps once, in the constructor, and then answers from them
 * which slot, day type, rows, units and times belong to a plan row. The maps hold positions in the
 * lists and |d| is a reference, so the lists must outlive the context and stay unchanged. Keys of
 * several fields are built by Audit_Key both when storing and when looking up, so their parts must
 * keep the same order in both places. The value numbers must be set beforehand, since the keys
 * consist of them.
 */
#include "audit/context.h"

#include <algorithm>

namespace {

constexpr int32_t kAktInaktiv = 9999;
constexpr int32_t kAwpNie = 3;  // assignment kind never planned

// Whether |tag| lies in |von|..|bis|; an empty |bis| is open.  Days are
// YYYYMMDD texts, which compare as the days do.
bool Gueltig(std::string_view tag, std::string_view von, std::string_view bis) {
  // A missing start makes the period match no day, while a missing end leaves it open.
  return !von.empty() && von <= tag && (bis.empty() || tag <= bis);
}

}  // namespace

// The separator after each part keeps neighbouring parts distinct: 1 and 23 give "1|23|", 12 and 3
// give "12|3|" (with | for 0x1F), where plain joining would make both "123".
std::string Audit_Key(std::initializer_list<std::string_view> tage,
                      std::initializer_list<int64_t> zahlen) {
  std::string k;
  for (std::string_view t : tage) {
    k += t;
    k += '\x1f';
  }
  for (int64_t z : zahlen) {
    k += std::to_string(z);
    k += '\x1f';
  }
  return k;
}

bool Audit_StatusGueltig(const AuditZeile& z) { return z.status != AuditStatus::Ungueltig; }

bool Audit_Planung(const AuditZeile& z) { return z.status == AuditStatus::Planung; }

bool Audit_Aktiv(const AuditZeile& z) {
  return z.Akt != kAktInaktiv && Audit_StatusGueltig(z) && z.status != AuditStatus::Ersetzt &&
         z.status != AuditStatus::Dummy;
}

bool Audit_OhneCode(const AuditZeile& z) { return !z.code1 && !z.code2 && !z.code3; }

std::string Audit_Wert(std::string_view v) {
  if (v == kAuditNull) return "NULL";
  return "'" + std::string(v) + "'";
}

std::string_view Audit_Text(std::string_view v) { return v == kAuditNull ? "" : v; }

Schluessel Audit_ZeilenSchluessel(const AuditZeile& z) {
  Schluessel k;
  k("PLG", z.Plg.view())("ESO", z.Eso.view())("ESA", z.Esa.view())("PNR", z.Pnr.view())(
      "DAT", z.Bdt.view())("UHRVON", z.Szv)("ART", z.Asw)("AKT", z.Akt);
  return k;
}

AuditKontext::AuditKontext(const AuditDaten& daten, std::string p, std::string v, std::string b,
                           std::vector<Befund>* out)
    : d(daten), plg(std::move(p)), von(std::move(v)), bis(std::move(b)), befunde(out) {
  // A repeated day would keep its last entry here, while emplace below keeps the first entry of a
  // repeated key.
  for (std::size_t i = 0; i < d.tage.size(); ++i) ptp[std::string(d.tage[i].Dtm.view())] = i;
  for (std::size_t i = 0; i < d.slots.size(); ++i) {
    const AuditSlot& s = d.slots[i];
    slot.emplace(Audit_Key({}, {s.wert.Eso, s.wert.Esa, s.wert.Ttp, s.Von, s.Asw}), i);
  }
  for (std::size_t i = 0; i < d.einheiten.size(); ++i) {
    const AuditEinheit& e = d.einheiten[i];
    einheit.emplace(Audit_Key({}, {e.wert.Eso, e.wert.Esa}), i);
  }
  tag.resize(d.zeilen.size());
  for (std::size_t i = 0; i < d.zeilen.size(); ++i) {
    const AuditZeile& z = d.zeilen[i];
    int64_t t = 0;
    Audit_TagNummer(z.Bdt.view(), &t);
    tag[i] = t;
    zeile.emplace(Audit_Key({z.Bdt.view()}, {z.wert.Plg, z.wert.Eso, z.wert.Esa, z.wert.Pnr, z.Szv,
                                             z.Asw, z.Akt}),
                  i);
    person[z.wert.Pnr].push_back(i);
  }
}

// Needed because the list also holds the persons' rows in other plan groups and on the days next
// to the period.
bool AuditKontext::ImPlan(std::size_t i) const {
  const AuditZeile& z = d.zeilen[i];
  return Audit_Gleich(z.wert.Plg, d.plg.wert.Plg) && z.Bdt.view() >= von && z.Bdt.view() <= bis;
}

const AuditTagtyp* AuditKontext::Tagtyp(std::string_view t) const {
  auto it = ptp.find(std::string(t));
  return it == ptp.end() ? nullptr : &d.tage[it->second];
}

const AuditSlot* AuditKontext::Slot(int32_t eso, int32_t esa, int32_t ttp, int32_t v,
                                    int32_t asw) const {
  // 0 is the number of NULL, which equals nothing on the server; without this line a NULL position
  // would find a slot whose position is NULL too.
  if (eso == 0 || esa == 0 || ttp == 0) return nullptr;
  auto it = slot.find(Audit_Key({}, {eso, esa, ttp, v, asw}));
  return it == slot.end() ? nullptr : &d.slots[it->second];
}

const std::vector<std::size_t>& AuditKontext::Zeilen(int32_t pnr) const {
  static const std::vector<std::size_t> keine;
  auto it = person.find(pnr);
  return it == person.end() ? keine : it->second;
}

std::vector<const AuditEinheit*> AuditKontext::Einheiten(const AuditZeile& z) const {
  const std::string_view t = z.Bdt.view();
  bool zusatzort = false;
  for (const AuditOrt& o : d.orte) {
    if (Audit_Gleich(o.wert.Pnr, z.wert.Pnr) && Audit_Gleich(o.wert.Eso, z.wert.Eso) &&
        Gueltig(t, o.Von.view(), o.Bis.view())) {
      zusatzort = true;
    }
  }
  std::vector<const AuditEinheit*> out;
  for (const AuditZuordnung& a : d.zuordnungen) {
    if (!Audit_Gleich(a.wert.Pnr, z.wert.Pnr) || a.Awp == kAwpNie ||
        !Audit_Gleich(a.wert.Esa, z.wert.Esa) || !Gueltig(t, a.Gvo.view(), a.Gbi.view())) {
      continue;
    }
    if (!Audit_Gleich(a.wert.Eso, z.wert.Eso) && !zusatzort) continue;
    // The unit is that of the assignment, not of the row: someone assigned to location 4, position
    // 7 and planned at the additional location 5 yields unit 4/7.
    auto it = einheit.find(Audit_Key({}, {a.wert.Eso, a.wert.Esa}));
    if (it != einheit.end()) out.push_back(&d.einheiten[it->second]);
  }
  return out;
}

AuditGrenzen AuditKontext::Grenzen(const AuditZeile& z) const {
  AuditGrenzen g;
  const std::vector<const AuditEinheit*> e = Einheiten(z);
  // Without a unit both limits stay 0 and |eindeutig| false. Otherwise the first unit gives them
  // even if others differ: Rzk 9, then 10, gives 9 with |eindeutig| false.
  if (e.empty()) return g;
  g.Azk = e[0]->Azk;
  g.Rzk = e[0]->Rzk;
  g.eindeutig = std::all_of(e.begin(), e.end(), [&](const AuditEinheit* x) {
    return x->Azk == g.Azk && x->Rzk == g.Rzk;
  });
  return g;
}

AuditSpanne AuditKontext::Spanne(std::size_t i) const {
  const AuditZeile& z = d.zeilen[i];
  // Both fields must be 3 for the source times to count; one alone keeps the row's own times.
  if (z.Awp == kAwpNie && z.Asw == kAwpNie) return Audit_Spanne(tag[i], z.Osv, z.Osb);
  return Audit_Spanne(tag[i], z.Szv, z.Szb);
}

AuditSpanne AuditKontext::SlotSpanne(std::size_t i) const {
  const AuditZeile& z = d.zeilen[i];
  return Audit_Spanne(tag[i], z.Szv, z.Szb);
}

void AuditKontext::Melden(BefundArt art, const Schluessel& k, std::string text) const {
  befunde->push_back(Befund{art, k.str(), std::move(text)});
}
