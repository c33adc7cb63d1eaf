// The occupancy report as plain text for a terminal: the same content as
// the HTML document, the grids drawn with ASCII borders and each cell
// marked by its class (see the legend) instead of a colour.
#include <algorithm>
#include <string>
#include <vector>

#include "report/contents.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/render.h"
#include "report/report.h"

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

void Gitter(std::string& out, const BerichtDaten& d, const Raster& r) {
  out += "\n" + Klartext(Raster_Titel(d, r)) + "\n";
  Zeile titel = {{"Tag"}, {"Typ"}};
  for (const RasterSpalte& s : r.Spalten) titel.push_back({Spalte_Text(s)});
  std::vector<Zeile> zeilen;
  for (const RasterTag& t : r.Tage) {
    Zeile z = {{Tag_Text(t.Bdt.view())}, {std::string(t.Ttp.view())}};
    for (const BsmSatz* m : t.Zellen) {
      if (m == nullptr) {
        z.push_back({"\u2013"});
        continue;
      }
      Zelle c = Zelle_Zeilen(*m);
      c[0] = Auffuellen(FktKlasse_Zeichen(Fkt_Klasse(*m)), 3) + c[0];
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

  int32_t counts[kFktKlassen];
  Klassen_Zaehlen(d, counts);
  out += "\nLegende\n";
  std::vector<Zeile> legende;
  for (int32_t i = 0; i < kFktKlassen; ++i) {
    const FktKlasse k = static_cast<FktKlasse>(i);
    legende.push_back(Einzeilig({FktKlasse_Zeichen(k), FktKlasse_Name(k), FktKlasse_Bereich(k),
                                 std::to_string(counts[i]) + (counts[i] == 1 ? " Zelle" : " Zellen")}));
  }
  Tabelle(out, Einzeilig({"Zeichen", "Klasse", "Bereich", "Anzahl"}), legende);

  out += "\nBesetzung je Ort und Stelle\n";
  const std::vector<Raster> raster = Raster_Bilden(d);
  if (raster.empty()) out += "Keine Besetzungssummen im Zeitraum.\n";
  for (const Raster& r : raster) Gitter(out, d, r);

  out += "\nFehlerprotokoll\n";
  if (d.Err.empty()) {
    out += "Keine Eintr\u00e4ge.\n";
  } else {
    std::vector<Zeile> zeilen;
    for (const ErrSatz& e : d.Err) zeilen.push_back(Einzeilig(Fehler_Felder(e)));
    Tabelle(out, Einzeilig(Fehler_Titel()), zeilen);
  }

  out += "\nUmsetzungsvorschl\u00e4ge\n";
  if (d.Bdk.empty()) {
    out += "Keine offenen Vorschl\u00e4ge.\n";
  } else {
    std::vector<Zeile> zeilen;
    for (const BdkSatz& b : d.Bdk) zeilen.push_back(Einzeilig(Vorschlag_Felder(b)));
    Tabelle(out, Einzeilig(Vorschlag_Titel()), zeilen);
  }
  return out;
}
