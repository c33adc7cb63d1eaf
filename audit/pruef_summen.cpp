// The occupancy summary rows against their slots and the plan rows they
// count, and the factor against the counts.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "audit/audit_kontext.h"

namespace {

constexpr const char* kErfOptimierung = "OPTIMIERUNG";
constexpr double kKostenToleranz = 0.005;  // costs are stored to six decimals

bool OhneFaktor(int32_t asw) { return asw == 3 || asw == 4; }

Schluessel SummenSchluessel(const std::string& plg, const AuditSumme& s) {
  Schluessel k;
  k("PLG", plg)("ESO", s.Eso.view())("ESA", s.Esa.view())("DAT", s.Bdt.view())("UHRVON", s.Szv)(
      "ART", s.Asw);
  return k;
}

std::string SlotKey(std::string_view eso, std::string_view esa, std::string_view bdt, int32_t szv,
                    int32_t asw) {
  return Audit_Key({eso, esa, bdt}, {szv, asw});
}

std::string Kosten(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

void Zahlen(const AuditKontext& k, const AuditSumme& s, const AuditZaehlung& z) {
  std::string a;
  auto zahl = [&a](const char* name, int32_t gespeichert, int32_t gezaehlt) {
    if (gespeichert != gezaehlt) {
      a += std::string(a.empty() ? "" : ", ") + name + " " + std::to_string(gespeichert) +
           " (rows " + std::to_string(gezaehlt) + ")";
    }
  };
  auto summe = [&a](const char* name, double gespeichert, double gezaehlt) {
    if (std::fabs(gespeichert - gezaehlt) > kKostenToleranz) {
      a += std::string(a.empty() ? "" : ", ") + name + " " + Kosten(gespeichert) + " (rows " +
           Kosten(gezaehlt) + ")";
    }
  };
  zahl("Ist", s.Ist, z.Ist);
  zahl("Htg", s.Htg, z.Htg);
  zahl("Htv", s.Htv, z.Htv);
  zahl("Htn", s.Htn, z.Htn);
  zahl("Kor", s.Kor, z.Kor);
  summe("Kos", s.Kos, z.Kos);
  summe("Ko2", s.Ko2, z.Ko2);
  if (!a.empty()) k.Melden(BefundArt::SummeZahlen, SummenSchluessel(k.plg, s), a);
}

void Faktor(const AuditKontext& k, const AuditSumme& s, const AuditZaehlung& z) {
  int32_t soll = 0;
  if (!OhneFaktor(s.Asw)) {
    AuditBelegung b;
    b.Ist = z.Ist;
    b.Htg = z.Htg;
    b.Htv = z.Htv;
    b.Htn = z.Htn;
    b.Ova = s.Ova;
    b.Ove = s.Ove;
    b.Sol = s.Sol;
    b.Min = s.Min;
    b.Max = s.Max;
    soll = Audit_Faktor(b);
  }
  if (s.Fkt == soll) return;
  k.Melden(BefundArt::SummeFaktor, SummenSchluessel(k.plg, s),
           "Fkt " + std::to_string(s.Fkt) + ", expected " + std::to_string(soll) + " (Sol " +
               std::to_string(s.Sol) + " Min " + std::to_string(s.Min) + " Max " +
               std::to_string(s.Max) + " Ist " + std::to_string(z.Ist) + " Htg " +
               std::to_string(z.Htg) + " Htv " + std::to_string(z.Htv) + " Htn " +
               std::to_string(z.Htn) + " Ova " + std::to_string(s.Ova) + " Ove " +
               std::to_string(s.Ove) + ")");
}

// The open proposals away from the slot (written by the optimisation) and
// into it, of any plan group, as the recount of a summary row counts them.
void Vorschlaege(const AuditKontext& k, const AuditSumme& s) {
  int32_t weg = 0, hin = 0;
  for (const AuditVorschlag& v : k.d.vorschlaege) {
    if (!(v.Bdt == s.Bdt)) continue;
    if (v.Eso == s.Eso && v.Esa == s.Esa && v.Szv == s.Szv && v.Asw == s.Asw &&
        v.Erf == kErfOptimierung)
      ++weg;
    if (v.Oso == s.Eso && v.Osa == s.Esa && v.Osv == s.Szv && v.Osw == s.Asw) ++hin;
  }
  if (weg == s.Ova && hin == s.Ove) return;
  k.Melden(BefundArt::SummeVorschlaege, SummenSchluessel(k.plg, s),
           "Ova " + std::to_string(s.Ova) + " Ove " + std::to_string(s.Ove) +
               ", open proposals away " + std::to_string(weg) + " into " + std::to_string(hin));
}

}  // namespace

void Audit_SummenPruefen(const AuditKontext& k) {
  std::map<std::string, const AuditZaehlung*> zaehlung;
  for (const AuditZaehlung& z : k.d.zaehlungen) {
    zaehlung[SlotKey(z.Eso.view(), z.Esa.view(), z.Bdt.view(), z.Szv, z.Asw)] = &z;
  }
  std::set<std::string> summe;                  // slot and day
  std::set<std::string> einheit_tag;            // location, position and day
  const AuditZaehlung keine{};

  for (const AuditSumme& s : k.d.summen) {
    const std::string key = SlotKey(s.Eso.view(), s.Esa.view(), s.Bdt.view(), s.Szv, s.Asw);
    summe.insert(key);
    einheit_tag.insert(Audit_Key({s.Eso.view(), s.Esa.view(), s.Bdt.view()}));

    const std::string ttp = k.Tagtyp(s.Bdt.view());
    if (!k.Slot(s.Eso.view(), s.Esa.view(), s.Ttp.view(), s.Szv, s.Asw)) {
      k.Melden(BefundArt::SummeSlot, SummenSchluessel(k.plg, s),
               "no slot of day type '" + std::string(s.Ttp.c_str()) + "'");
    } else if (!(s.Ttp == ttp)) {
      k.Melden(BefundArt::SummeSlot, SummenSchluessel(k.plg, s),
               "day type '" + std::string(s.Ttp.c_str()) + "', the day's planning day type is '" +
                   ttp + "'");
    }
    auto it = zaehlung.find(key);
    const AuditZaehlung& z = it == zaehlung.end() ? keine : *it->second;
    Zahlen(k, s, z);
    Faktor(k, s, z);
    if (k.d.summen_vorschlaege && !OhneFaktor(s.Asw)) Vorschlaege(k, s);
  }

  // A unit with summary rows on a day has one for each of its slots of the
  // day; plan rows counted for a slot of a unit need a summary row anyway.
  for (const AuditTagtyp& t : k.d.tage) {
    for (const AuditSlot& sl : k.d.slots) {
      if (!(sl.Ttp == t.Ptp) || !k.einheit.count(Audit_Key({sl.Eso.view(), sl.Esa.view()})))
        continue;
      const std::string key = SlotKey(sl.Eso.view(), sl.Esa.view(), t.Dtm.view(), sl.Von, sl.Asw);
      if (summe.count(key)) continue;
      auto it = zaehlung.find(key);
      const int32_t ist = it == zaehlung.end() ? 0 : it->second->Ist;
      const bool geplant = einheit_tag.count(Audit_Key({sl.Eso.view(), sl.Esa.view(), t.Dtm.view()}));
      if (!geplant && ist == 0) continue;
      Schluessel s;
      s("PLG", k.plg)("ESO", sl.Eso.view())("ESA", sl.Esa.view())("DAT", t.Dtm.view())(
          "UHRVON", sl.Von)("ART", sl.Asw);
      k.Melden(BefundArt::SummeFehlt, s,
               "no summary row" + (ist > 0 ? ", " + std::to_string(ist) + " plan rows counted"
                                           : std::string(", the unit has summary rows that day")));
    }
  }
}
