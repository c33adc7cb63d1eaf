// The occupancy summary rows against their slots and the plan rows they
// count, and the factor against the counts.
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "audit/context.h"
#include "store/assignment.h"
#include "report/slotday.h"

namespace {

constexpr double kKostenToleranz = 0.005;  // costs are stored to six decimals


Schluessel SummenSchluessel(const std::string& plg, const AuditSumme& s) {
  Schluessel k;
  k("PLG", plg)("ESO", s.Eso.view())("ESA", s.Esa.view())("DAT", s.Bdt.view())("UHRVON", s.Szv)(
      "ART", s.Asw);
  return k;
}

// A slot and day by the value numbers of its location and position.
std::string SlotKey(int32_t eso, int32_t esa, std::string_view bdt, int32_t szv, int32_t asw) {
  return Audit_Key({bdt}, {eso, esa, szv, asw});
}

std::string Kosten(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The slot day's classes (report/slotday.h) from the stored counts, or with
// the counts of the plan rows in their place.
SlotEinordnung Klassen(const AuditSumme& s, const AuditZaehlung* z) {
  SlotZahlen n;
  n.Ist = z ? z->Ist : s.Ist;
  n.Htg = z ? z->Htg : s.Htg;
  n.Htv = z ? z->Htv : s.Htv;
  n.Htn = z ? z->Htn : s.Htn;
  n.Ova = s.Ova;
  n.Ove = s.Ove;
  n.Sol = s.Sol;
  n.Min = s.Min;
  n.Max = s.Max;
  n.Asw = s.Asw;
  return Slot_Einordnen(n);
}

// Where wrong counts change what the report and the overview show: the
// class as written of the stored counts and of the rows'.
std::string KlassenText(const AuditSumme& s, const AuditZaehlung& z) {
  const SlotEinordnung gespeichert = Klassen(s, nullptr);
  const SlotEinordnung gezaehlt = Klassen(s, &z);
  if (gespeichert.geschrieben == gezaehlt.geschrieben) return std::string();
  return std::string("; shown ") + SlotKlasse_Kennung(gespeichert.geschrieben) + ", by the rows " +
         SlotKlasse_Kennung(gezaehlt.geschrieben);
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
  if (!a.empty()) k.Melden(BefundArt::SummeZahlen, SummenSchluessel(k.plg, s), a + KlassenText(s, z));
}

void Faktor(const AuditKontext& k, const AuditSumme& s, const AuditZaehlung& z) {
  int32_t soll = 0;
  if (!Art_OhnePlanung(s.Asw)) {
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
    if (Audit_Gleich(v.wert.Eso, s.wert.Eso) && Audit_Gleich(v.wert.Esa, s.wert.Esa) &&
        v.Szv == s.Szv && v.Asw == s.Asw && v.optimierung)
      ++weg;
    if (Audit_Gleich(v.wert.Oso, s.wert.Eso) && Audit_Gleich(v.wert.Osa, s.wert.Esa) &&
        v.Osv == s.Szv && v.Osw == s.Asw)
      ++hin;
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
    zaehlung[SlotKey(z.wert.Eso, z.wert.Esa, z.Bdt.view(), z.Szv, z.Asw)] = &z;
  }
  std::set<std::string> summe;                  // slot and day
  std::set<std::string> einheit_tag;            // location, position and day
  const AuditZaehlung keine{};

  for (const AuditSumme& s : k.d.summen) {
    const std::string key = SlotKey(s.wert.Eso, s.wert.Esa, s.Bdt.view(), s.Szv, s.Asw);
    summe.insert(key);
    einheit_tag.insert(Audit_Key({s.Bdt.view()}, {s.wert.Eso, s.wert.Esa}));

    const AuditTagtyp* tag = k.Tagtyp(s.Bdt.view());
    const std::string ttp = tag ? std::string(Audit_Text(tag->Ptp.view())) : std::string();
    const std::string eigener(Audit_Text(s.Ttp.view()));
    if (!k.Slot(s.wert.Eso, s.wert.Esa, s.wert.Ttp, s.Szv, s.Asw)) {
      k.Melden(BefundArt::SummeSlot, SummenSchluessel(k.plg, s),
               "no slot of day type '" + eigener + "'");
    } else if (!tag || !Audit_Gleich(s.wert.Ttp, tag->wert.Ptp)) {
      k.Melden(BefundArt::SummeSlot, SummenSchluessel(k.plg, s),
               "day type '" + eigener + "', the day's planning day type is '" + ttp + "'");
    }
    auto it = zaehlung.find(key);
    const AuditZaehlung& z = it == zaehlung.end() ? keine : *it->second;
    Zahlen(k, s, z);
    Faktor(k, s, z);
    if (k.d.summen_vorschlaege && !Art_OhnePlanung(s.Asw)) Vorschlaege(k, s);
  }

  // A unit with summary rows on a day has one for each of its slots of the
  // day; plan rows counted for a slot of a unit need a summary row anyway.
  for (const AuditTagtyp& t : k.d.tage) {
    for (const AuditSlot& sl : k.d.slots) {
      if (!Audit_Gleich(sl.wert.Ttp, t.wert.Ptp) ||
          !k.einheit.count(Audit_Key({}, {sl.wert.Eso, sl.wert.Esa})))
        continue;
      const std::string key = SlotKey(sl.wert.Eso, sl.wert.Esa, t.Dtm.view(), sl.Von, sl.Asw);
      if (summe.count(key)) continue;
      auto it = zaehlung.find(key);
      const int32_t ist = it == zaehlung.end() ? 0 : it->second->Ist;
      const bool geplant = einheit_tag.count(Audit_Key({t.Dtm.view()}, {sl.wert.Eso, sl.wert.Esa}));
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
