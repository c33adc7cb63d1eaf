// The occupancy report as plain text for a terminal: the same content as
// the HTML document, the grids drawn with ASCII borders and each cell
// marked by its classes (see the legend) instead of a colour, nothing
// folded.
#include <algorithm>
#include <string>
#include <vector>

#include "report/contents.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/render.h"
#include "report/report.h"
#include "report/sprache.h"

namespace {

using Zelle = std::vector<std::string>;  // the lines of one cell
using Zeile = std::vector<Zelle>;

std::string Auffuellen(const std::string& s, std::size_t breite) {
  const std::size_t n = Zeichen_Anzahl(s);
  return n >= breite ? s : s + std::string(breite - n, ' ');
}

// A table with a header row, borders between columns and a rule under the
// header and around the body.  Every line is cleared of control characters.
void Tabelle(std::string& out, const Zeile& titel, const std::vector<Zeile>& zeilen) {
  std::vector<std::size_t> breite(titel.size(), 0);
  auto messen = [&](const Zeile& z) {
    for (std::size_t c = 0; c < z.size() && c < breite.size(); ++c) {
      for (const std::string& l : z[c]) breite[c] = std::max(breite[c], Zeichen_Anzahl(l));
    }
  };
  std::vector<Zeile> alle;
  auto reinigen = [](const Zeile& z) {
    Zeile r;
    for (const Zelle& c : z) {
      Zelle k;
      for (const std::string& l : c) k.push_back(Klartext(l));
      r.push_back(k);
    }
    return r;
  };
  const Zeile kopf = reinigen(titel);
  messen(kopf);
  for (const Zeile& z : zeilen) {
    alle.push_back(reinigen(z));
    messen(alle.back());
  }
  std::string linie = "+";
  for (std::size_t b : breite) linie += std::string(b + 2, '-') + "+";
  linie += "\n";
  auto ausgeben = [&](const Zeile& z) {
    std::size_t hoehe = 1;
    for (const Zelle& c : z) hoehe = std::max(hoehe, c.size());
    for (std::size_t l = 0; l < hoehe; ++l) {
      out += "|";
      for (std::size_t c = 0; c < breite.size(); ++c) {
        const std::string text = c < z.size() && l < z[c].size() ? z[c][l] : std::string();
        out += " " + Auffuellen(text, breite[c]) + " |";
      }
      out += "\n";
    }
  };
  // Cells of several lines get a rule after every row, so rows stay apart.
  const bool mehrzeilig = std::any_of(alle.begin(), alle.end(), [](const Zeile& z) {
    return std::any_of(z.begin(), z.end(), [](const Zelle& c) { return c.size() > 1; });
  });
  out += linie;
  ausgeben(kopf);
  out += linie;
  for (const Zeile& z : alle) {
    ausgeben(z);
    if (mehrzeilig) out += linie;
  }
  if (!mehrzeilig) out += linie;
}

Zeile Einzeilig(const std::vector<std::string>& felder) {
  Zeile z;
  for (const std::string& f : felder) z.push_back({f});
  return z;
}

// The marks of a cell: as written, then after the arrow with the proposals.
std::string Marken(const SlotEinordnung& e) {
  return Auffuellen(SlotKlasse_Zeichen(e.geschrieben), 2) + "\u2192" +
         Auffuellen(SlotKlasse_Zeichen(e.vorgeschlagen), 2) + " ";
}

void Klassen(std::string& out, const BerichtDaten& d, const std::vector<Raster>& raster) {
  int32_t geschrieben[kSlotKlassen], vorgeschlagen[kSlotKlassen];
  Klassen_Zaehlen(d, geschrieben, vorgeschlagen);
  const std::size_t ohne = Raster_OhnePlan(raster);
  std::vector<Zeile> zeilen;
  for (int32_t i = 0; i < kSlotKlassen; ++i) {
    const SlotKlasse k = static_cast<SlotKlasse>(i);
    zeilen.push_back(Einzeilig({SlotKlasse_Zeichen(k), SlotKlasse_Name(k),
                                std::to_string(geschrieben[i]), std::to_string(vorgeschlagen[i]),
                                SlotKlasse_Satz(k)}));
  }
  zeilen.push_back(
      Einzeilig({kKeinPlanZeichen, KeinPlan_Name(), std::to_string(ohne), "", KeinPlan_Satz()}));
  Tabelle(out, Einzeilig({T("Zeichen"), T("Klasse"), T("wie geschrieben"),
                          T("mit Vorschl\u00e4gen"), T("Bedeutung")}),
          zeilen);
  out += Klartext(Klassen_Hinweis()) + "\n";
}

// The heat map: a line per location and position, a column of three
// characters per entry of the period's days.
void Karte(std::string& out, const std::vector<Raster>& raster,
           const std::vector<PeriodenTag>& tage) {
  std::size_t breite = Zeichen_Anzahl(T("Ort/Stelle"));
  for (const Raster& r : raster) breite = std::max(breite, Zeichen_Anzahl(Klartext(Raster_Kurz(r))));
  out += "\n" + Klartext(Karte_Titel()) + "\n";
  std::string wt = Auffuellen("", breite), tg = Auffuellen(T("Ort/Stelle"), breite);
  for (const PeriodenTag& p : tage) {
    const bool einzeln = p.Von == p.Bis;
    wt += " " + Auffuellen(einzeln ? Wochentag(p.Von.view()) : std::string(".."), 2);
    tg += " " + (einzeln ? std::string(p.Von.view().substr(6, 2)) : std::string(".."));
  }
  out += wt + "\n" + tg + "\n";
  for (const Raster& r : raster) {
    std::string z = Auffuellen(Klartext(Raster_Kurz(r)), breite);
    for (const RasterTag& t : r.Tage) {
      SlotKlasse k{};
      z += " " + Auffuellen(Tag_Schlimmste(t, false, &k) ? SlotKlasse_Zeichen(k) : kKeinPlanZeichen, 2);
    }
    out += z + "\n";
  }
}

void Auffaellige(std::string& out, const std::vector<Raster>& raster, const AuffaelligeListe& l) {
  out += "\n" + Klartext(Liste_Titel(l.klasse)) + "\n" + Klartext(Liste_Zaehlung(l)) + "\n";
  for (const Auffaellig& a : l.bleibt) out += "  " + Klartext(Auffaellig_Text(raster, a)) + "\n";
  if (l.behoben.empty()) return;
  out += Klartext(Liste_Behoben(l)) + ":\n";
  for (const Auffaellig& a : l.behoben) out += "  " + Klartext(Auffaellig_Text(raster, a)) + "\n";
}

void Gitter(std::string& out, const BerichtDaten& d, const Raster& r) {
  out += "\n" + Klartext(Raster_Titel(d, r)) + "\n";
  Zeile titel = {{T("Tag")}, {T("Typ")}};
  for (const RasterSpalte& s : r.Spalten) titel.push_back({Spalte_Text(s)});
  std::vector<Zeile> zeilen;
  for (const RasterTag& t : r.Tage) {
    Zeile z = {{Perioden_Text(t.Bdt.view(), t.Bis.view())}, {std::string(t.Ttp.view())}};
    if (t.ohnePlan) {
      z.push_back({std::string(kKeinPlanZeichen) + " " + KeinPlan_Name()});
      zeilen.push_back(z);
      continue;
    }
    for (const BsmSatz* m : t.Zellen) {
      if (m == nullptr) {
        z.push_back({"\u2013"});
        continue;
      }
      Zelle c = Zelle_Zeilen(*m);
      c[0] = Marken(Bsm_Einordnen(*m)) + c[0];
      z.push_back(c);
    }
    zeilen.push_back(z);
  }
  Tabelle(out, titel, zeilen);
}

}  // namespace

std::string Bericht_Text(const BerichtDaten& d) {
  std::string out = Klartext(Bericht_Titel(d)) + "\n";
  for (const std::string& k : Bericht_Kopf(d)) out += Klartext(k) + "\n";

  const std::vector<PeriodenTag> tage = Perioden_Tage(d);
  const std::vector<Raster> raster = Raster_Bilden(d, tage);
  out += "\n" + Klartext(T("\u00dcbersicht")) + "\n";
  Klassen(out, d, raster);
  out += "\n" + Klartext(T("Schranke der Vorschl\u00e4ge")) + "\n" + Klartext(Schranke_Satz(d)) + "\n";
  const std::vector<std::vector<std::string>> grenze = Schranke_Zeilen(d);
  if (!grenze.empty()) {
    std::vector<Zeile> zeilen;
    for (const std::vector<std::string>& z : grenze) zeilen.push_back(Einzeilig(z));
    Tabelle(out, Einzeilig(Schranke_Titel()), zeilen);
  }
  if (raster.empty()) {
    out += Klartext(T("Keine Besetzungssummen im Zeitraum.")) + "\n";
  } else {
    Karte(out, raster, tage);
    const std::string ohne = Tage_Ohne_Plan(tage);
    if (!ohne.empty()) out += Klartext(ohne) + "\n";
  }
  for (const AuffaelligeListe& l : Auffaellige_Listen(raster)) Auffaellige(out, raster, l);

  out += "\n" + Klartext(T("Legende")) + "\n" + Klartext(Legende_Hinweis()) + "\n";
  for (const std::vector<Kennzahl>& liste : {Kennzahlen(), Schranken_Kennzahlen()}) {
    for (const Kennzahl& k : liste) out += Klartext(std::string(k.name) + ": " + k.satz) + "\n";
  }

  out += "\n" + Klartext(T("Besetzung je Ort und Stelle")) + "\n";
  for (const Raster& r : raster) Gitter(out, d, r);

  out += "\n" + Klartext(T("Fehlerprotokoll")) + "\n";
  if (d.Err.empty()) {
    out += Klartext(T("Keine Eintr\u00e4ge.")) + "\n";
  } else {
    for (const FehlerGruppe& g : Fehler_Gruppen(d)) {
      out += "\n" + Klartext(Fehler_Gruppe_Text(d, g)) + "\n";
      std::vector<Zeile> zeilen;
      for (std::size_t i : g.Zeilen) zeilen.push_back(Einzeilig(Fehler_Felder(d.Err[i])));
      Tabelle(out, Einzeilig(Fehler_Titel()), zeilen);
    }
  }

  out += "\n" + Klartext(T("Umsetzungsvorschl\u00e4ge")) + "\n";
  if (d.Bdk.empty()) {
    out += Klartext(T("Keine offenen Vorschl\u00e4ge.")) + "\n";
  } else {
    const std::vector<VorschlagGruppe> gruppen = Vorschlag_Gruppen(d);
    for (std::size_t i = 0; i < gruppen.size(); ++i) {
      if (i == 0 || !(d.Bdk[gruppen[i].von].Bdt == d.Bdk[gruppen[i - 1].von].Bdt)) {
        std::size_t j = i + 1;
        while (j < gruppen.size() && d.Bdk[gruppen[j].von].Bdt == d.Bdk[gruppen[i].von].Bdt) ++j;
        out += "\n" + Klartext(Vorschlag_Tag_Text(d, gruppen[i].von, gruppen[j - 1].bis)) + "\n";
      }
      out += Klartext(Vorschlag_Gruppe_Text(d, gruppen[i])) + "\n";
      std::vector<Zeile> zeilen;
      for (std::size_t b = gruppen[i].von; b < gruppen[i].bis; ++b) {
        zeilen.push_back(Einzeilig(Vorschlag_Felder(d.Bdk[b])));
      }
      Tabelle(out, Einzeilig(Vorschlag_Titel()), zeilen);
    }
  }
  return out;
}
