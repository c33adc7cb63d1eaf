// Open correction proposals (status 9) of the plan group: the slot they
// lead to, the plan row they lead away from, the person, and at most one
// per person away from one slot.
#include <map>
#include <string>
#include <vector>

#include "audit/context.h"

namespace {

// The key names the from side (Eso, Esa, Szv, Asw); the to side appears only in the text of a
// VorschlagSlot finding.
Schluessel VorschlagSchluessel(const AuditVorschlag& v) {
  Schluessel k;
  k("KEY", v.Key.view())("LFD", v.Lfd)("PLG", Audit_Text(v.Plg.view()))(
      "PNR", Audit_Text(v.Pnr.view()))("DAT", v.Bdt.view())("ESO", Audit_Text(v.Eso.view()))(
      "ESA", Audit_Text(v.Esa.view()))("UHRVON", v.Szv)("ART", v.Asw);
  return k;
}

// Searches only the rows that k.Zeilen lists for the person. A matching row must also be active,
// so a replaced row left at the same slot does not back up the proposal.
bool VonZeile(const AuditKontext& k, const AuditVorschlag& v) {
  for (std::size_t i : k.Zeilen(v.wert.Pnr)) {
    const AuditZeile& z = k.d.zeilen[i];
    if (Audit_Gleich(z.wert.Plg, v.wert.Plg) && Audit_Gleich(z.wert.Eso, v.wert.Eso) &&
        Audit_Gleich(z.wert.Esa, v.wert.Esa) && z.Bdt == v.Bdt && z.Szv == v.Szv &&
        z.Asw == v.Asw && Audit_Aktiv(z))
      return true;
  }
  return false;
}

bool Zugeordnet(const AuditKontext& k, const AuditVorschlag& v) {
  for (const AuditZuordnung& a : k.d.zuordnungen) {
    // Both ends of the period count, and days compare as text. An empty Gbi leaves the period
    // open: Gvo 20240101 without Gbi covers 20240315. An empty Gvo would sort before every day and
    // so needs its own test to be refused.
    if (Audit_Gleich(a.wert.Pnr, v.wert.Pnr) && a.Gvo.view() <= v.Bdt.view() && !a.Gvo.empty() &&
        (a.Gbi.empty() || v.Bdt.view() <= a.Gbi.view()))
      return true;
  }
  return false;
}

}  // namespace

void Audit_VorschlaegePruefen(const AuditKontext& k) {
  std::map<std::string, std::vector<const AuditVorschlag*>> weg;  // person away from a slot
  for (const AuditVorschlag& v : k.d.vorschlaege) {
    // The list also holds proposals of other plan groups, which the summary check counts, so they
    // are skipped here rather than expected to be absent.
    if (!Audit_Gleich(v.wert.Plg, k.d.plg.wert.Plg)) continue;
    const AuditTagtyp* tag = k.Tagtyp(v.Bdt.view());
    const std::string ttp = tag ? std::string(Audit_Text(tag->Ptp.view())) : std::string();
    // tag is tested first because the slot lookup dereferences it. A day without a day type
    // therefore gives this finding too, with '' as its type. The later checks still run, so one
    // proposal can give several findings.
    if (!tag || !k.Slot(v.wert.Oso, v.wert.Osa, tag->wert.Ptp, v.Osv, v.Osw)) {
      k.Melden(BefundArt::VorschlagSlot, VorschlagSchluessel(v),
               "to side ESO=" + std::string(Audit_Text(v.Oso.view())) +
                   " ESA=" + std::string(Audit_Text(v.Osa.view())) +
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
    // The kind Asw is not part of the key: two proposals away from the same start with different
    // kinds fall into one group. The finding below carries no ART for that reason.
    weg[Audit_Key({v.Bdt.view()}, {v.wert.Pnr, v.wert.Eso, v.wert.Esa, v.Szv})].push_back(&v);
  }
  for (const auto& [key, liste] : weg) {
    if (liste.size() < 2) continue;
    std::string keys;
    for (const AuditVorschlag* v : liste) keys += " " + std::string(v->Key.c_str());
    // The proposals of a group agree in person, day, location, position and start, so the first
    // one can supply the finding's key; the text lists the Key of each.
    const AuditVorschlag& v = *liste[0];
    Schluessel s;
    s("PLG", Audit_Text(v.Plg.view()))("PNR", Audit_Text(v.Pnr.view()))("DAT", v.Bdt.view())(
        "ESO", Audit_Text(v.Eso.view()))("ESA", Audit_Text(v.Esa.view()))("UHRVON", v.Szv);
    k.Melden(BefundArt::VorschlagDoppelt, s,
             std::to_string(liste.size()) + " open proposals away from the slot:" + keys);
  }
}
