// Open correction proposals (status 9) of the plan group: the slot they
// lead to, the plan row they lead away from, the person, and at most one
// per person away from one slot.
#include <map>
#include <string>
#include <vector>

#include "audit/audit_kontext.h"

namespace {

Schluessel VorschlagSchluessel(const AuditVorschlag& v) {
  Schluessel k;
  k("KEY", v.Key.view())("LFD", v.Lfd)("PLG", v.Plg.view())("PNR", v.Pnr.view())(
      "DAT", v.Bdt.view())("ESO", v.Eso.view())("ESA", v.Esa.view())("UHRVON", v.Szv)(
      "ART", v.Asw);
  return k;
}

bool VonZeile(const AuditKontext& k, const AuditVorschlag& v) {
  auto it = k.person.find(v.Pnr.c_str());
  if (it == k.person.end()) return false;
  for (std::size_t i : it->second) {
    const AuditZeile& z = k.d.zeilen[i];
    if (z.Plg == v.Plg && z.Eso == v.Eso && z.Esa == v.Esa && z.Bdt == v.Bdt && z.Szv == v.Szv &&
        z.Asw == v.Asw && Audit_Aktiv(z))
      return true;
  }
  return false;
}

bool Zugeordnet(const AuditKontext& k, const AuditVorschlag& v) {
  for (const AuditZuordnung& a : k.d.zuordnungen) {
    if (a.Pnr == v.Pnr && a.Gvo.view() <= v.Bdt.view() && !a.Gvo.empty() &&
        (a.Gbi.empty() || v.Bdt.view() <= a.Gbi.view()))
      return true;
  }
  return false;
}

}  // namespace

void Audit_VorschlaegePruefen(const AuditKontext& k) {
  std::map<std::string, std::vector<const AuditVorschlag*>> weg;  // person away from a slot
  for (const AuditVorschlag& v : k.d.vorschlaege) {
    if (v.Plg.view() != k.plg) continue;
    const std::string ttp = k.Tagtyp(v.Bdt.view());
    if (!k.Slot(v.Oso.view(), v.Osa.view(), ttp, v.Osv, v.Osw)) {
      k.Melden(BefundArt::VorschlagSlot, VorschlagSchluessel(v),
               "to side ESO=" + std::string(v.Oso.c_str()) + " ESA=" + v.Osa.c_str() +
                   " UHRVON=" + std::to_string(v.Osv) + " ART=" + std::to_string(v.Osw) +
                   " is no slot of day type '" + ttp + "'");
    }
    if (!VonZeile(k, v)) {
      k.Melden(BefundArt::VorschlagZeile, VorschlagSchluessel(v),
               "from side is no active plan row of the person");
    }
    if (!Zugeordnet(k, v)) {
      k.Melden(BefundArt::VorschlagPerson, VorschlagSchluessel(v),
               "the person has no assignment valid on the day");
    }
    weg[Audit_Key({v.Pnr.view(), v.Eso.view(), v.Esa.view(), v.Bdt.view()}, {v.Szv})]
        .push_back(&v);
  }
  for (const auto& [key, liste] : weg) {
    if (liste.size() < 2) continue;
    std::string keys;
    for (const AuditVorschlag* v : liste) keys += " " + std::string(v->Key.c_str());
    const AuditVorschlag& v = *liste[0];
    Schluessel s;
    s("PLG", v.Plg.view())("PNR", v.Pnr.view())("DAT", v.Bdt.view())("ESO", v.Eso.view())(
        "ESA", v.Esa.view())("UHRVON", v.Szv);
    k.Melden(BefundArt::VorschlagDoppelt, s,
             std::to_string(liste.size()) + " open proposals away from the slot:" + keys);
  }
}
