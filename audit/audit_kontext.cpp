#include "audit/audit_kontext.h"

#include <algorithm>

namespace {

constexpr int32_t kAktInaktiv = 9999;
constexpr int32_t kAwpNie = 3;  // assignment kind never planned
constexpr std::string_view kKeinCode = "   ";

// Whether |tag| lies in |von|..|bis|; an empty |bis| is open.  Days are
// YYYYMMDD texts, which compare as the days do.
bool Gueltig(std::string_view tag, std::string_view von, std::string_view bis) {
  return !von.empty() && von <= tag && (bis.empty() || tag <= bis);
}

}  // namespace

std::string Audit_Key(std::initializer_list<std::string_view> texte,
                      std::initializer_list<int64_t> zahlen) {
  std::string k;
  for (std::string_view t : texte) {
    k += t;
    k += '\x1f';
  }
  for (int64_t z : zahlen) {
    k += std::to_string(z);
    k += '\x1f';
  }
  return k;
}

bool Audit_StatusGueltig(const AuditZeile& z) {
  const std::string_view s = z.Sts.view();
  return s == " " || s == "D" || s == "M" || s == "U" || s == "O";
}

bool Audit_Planung(const AuditZeile& z) { return z.Sts == " "; }

bool Audit_Aktiv(const AuditZeile& z) {
  return z.Akt != kAktInaktiv && Audit_StatusGueltig(z) && !(z.Sts == "O") && !(z.Sts == "D");
}

bool Audit_OhneCode(const AuditZeile& z) {
  return z.Fc1.view() == kKeinCode && z.Fc2.view() == kKeinCode && z.Fc3.view() == kKeinCode;
}

std::string Audit_Wert(std::string_view v) {
  if (v == kAuditNull) return "NULL";
  return "'" + std::string(v) + "'";
}

Schluessel Audit_ZeilenSchluessel(const AuditZeile& z) {
  Schluessel k;
  k("PLG", z.Plg.view())("ESO", z.Eso.view())("ESA", z.Esa.view())("PNR", z.Pnr.view())(
      "DAT", z.Bdt.view())("UHRVON", z.Szv)("ART", z.Asw)("AKT", z.Akt);
  return k;
}

AuditKontext::AuditKontext(const AuditDaten& daten, std::string p, std::string v, std::string b,
                           std::vector<Befund>* out)
    : d(daten), plg(std::move(p)), von(std::move(v)), bis(std::move(b)), befunde(out) {
  for (const AuditTagtyp& t : d.tage) ptp[std::string(t.Dtm.view())] = t.Ptp.c_str();
  for (std::size_t i = 0; i < d.slots.size(); ++i) {
    const AuditSlot& s = d.slots[i];
    slot.emplace(Audit_Key({s.Eso.view(), s.Esa.view(), s.Ttp.view()}, {s.Von, s.Asw}), i);
  }
  for (std::size_t i = 0; i < d.einheiten.size(); ++i) {
    einheit.emplace(Audit_Key({d.einheiten[i].Eso.view(), d.einheiten[i].Esa.view()}), i);
  }
  tag.resize(d.zeilen.size());
  for (std::size_t i = 0; i < d.zeilen.size(); ++i) {
    const AuditZeile& z = d.zeilen[i];
    int64_t t = 0;
    Audit_TagNummer(z.Bdt.view(), &t);
    tag[i] = t;
    zeile.emplace(Audit_Key({z.Plg.view(), z.Eso.view(), z.Esa.view(), z.Pnr.view(), z.Bdt.view()},
                            {z.Szv, z.Asw, z.Akt}),
                  i);
    person[std::string(z.Pnr.view())].push_back(i);
  }
}

bool AuditKontext::ImPlan(std::size_t i) const {
  const AuditZeile& z = d.zeilen[i];
  return z.Plg.view() == plg && z.Bdt.view() >= von && z.Bdt.view() <= bis;
}

std::string AuditKontext::Tagtyp(std::string_view t) const {
  auto it = ptp.find(std::string(t));
  return it == ptp.end() ? std::string() : it->second;
}

const AuditSlot* AuditKontext::Slot(std::string_view eso, std::string_view esa,
                                    std::string_view ttp, int32_t v, int32_t asw) const {
  auto it = slot.find(Audit_Key({eso, esa, ttp}, {v, asw}));
  return it == slot.end() ? nullptr : &d.slots[it->second];
}

std::vector<const AuditEinheit*> AuditKontext::Einheiten(const AuditZeile& z) const {
  const std::string_view t = z.Bdt.view();
  bool zusatzort = false;
  for (const AuditOrt& o : d.orte) {
    if (o.Pnr.view() == z.Pnr.view() && o.Eso.view() == z.Eso.view() &&
        Gueltig(t, o.Von.view(), o.Bis.view())) {
      zusatzort = true;
    }
  }
  std::vector<const AuditEinheit*> out;
  for (const AuditZuordnung& a : d.zuordnungen) {
    if (a.Pnr.view() != z.Pnr.view() || a.Awp == kAwpNie || a.Esa.view() != z.Esa.view() ||
        !Gueltig(t, a.Gvo.view(), a.Gbi.view())) {
      continue;
    }
    if (a.Eso.view() != z.Eso.view() && !zusatzort) continue;
    auto it = einheit.find(Audit_Key({a.Eso.view(), a.Esa.view()}));
    if (it != einheit.end()) out.push_back(&d.einheiten[it->second]);
  }
  return out;
}

AuditGrenzen AuditKontext::Grenzen(const AuditZeile& z) const {
  AuditGrenzen g;
  const std::vector<const AuditEinheit*> e = Einheiten(z);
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
