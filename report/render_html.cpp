// The occupancy report as one self-contained HTML document.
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

// The page may load nothing: no script, font, image or style sheet from
// anywhere, only its own inline styles.
constexpr const char* kKopf =
    "<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\""
    " content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

// Wide tables scroll in their own box (div.rollen), so that the page is
// never wider than the window; printed, colours and marks stay and rows
// are not cut.
constexpr const char* kStil =
    "body{font-family:sans-serif;margin:1em 1.5em;color:#111;background:#fff}\n"
    "h1{font-size:1.4em}h2{font-size:1.2em;margin-top:1.6em;border-bottom:1px solid #bbb}"
    "h3{font-size:1.05em}h4{font-size:.95em;margin:.8em 0 .2em}\n"
    "h1,h2,h3,h4,p,li,dd,summary{overflow-wrap:anywhere}\n"
    "p.kopf{margin:.2em 0;color:#333}\n"
    "nav.inhalt{margin:.8em 0;font-size:.9em}\n"
    "div.rollen{overflow-x:auto;max-width:100%}\n"
    "table{border-collapse:collapse;margin:.4em 0 1.2em}\n"
    "th,td{border:1px solid #999;padding:.25em .45em;vertical-align:top;font-size:.85em;"
    "text-align:left}\n"
    "thead th{background:#eee}\n"
    "tbody th{background:#f7f7f7;white-space:nowrap}\n"
    "table.raster tbody th{position:sticky;left:0}\n"
    "table.raster,table.karte{width:max-content}\n"
    "td.z{white-space:nowrap;min-width:7.5em}\n"
    "td.leer{color:#888;text-align:center}\n"
    "td.z .m{float:right;margin-left:.5em;font-weight:bold}\n"
    "td.z .v{float:right;clear:right;margin:.15em 0 0 .5em;padding:0 .25em;font-weight:bold;"
    "border:1px solid #555;font-size:.9em}\n"
    "td.z .i{font-weight:bold}\n"
    "table.klassen td.n{text-align:right;white-space:nowrap}\n"
    "table.schranke td+td{text-align:right}\n"
    "table.klassen td:first-child{white-space:nowrap}table.klassen td:last-child{min-width:10em}\n"
    "table.karte th,table.karte td{padding:0;font-size:.75em;text-align:center;"
    "min-width:2.2em}\n"
    "table.karte tbody th{text-align:left;padding:.1em .4em;position:sticky;left:0}\n"
    "table.karte td a{display:block;padding:.25em 0;color:inherit;text-decoration:none;"
    "font-weight:bold}\n"
    "ul.liste{columns:24em;font-size:.85em;padding-left:1.2em;margin:.3em 0}\n"
    "dl.kennzahlen{display:grid;grid-template-columns:max-content 1fr;gap:.3em 1em;"
    "font-size:.9em}\n"
    "dl.kennzahlen dt{font-weight:bold}dl.kennzahlen dd{margin:0}\n"
    "details{margin:.3em 0}summary{cursor:pointer}\n"
    "p.keine{color:#555;font-style:italic}\n"
    "@media (max-width:40em){body{margin:.5em}table.klassen td:first-child{white-space:normal}"
    "table.klassen th,table.klassen td{font-size:.8em}}\n"
    "@page{size:A4 landscape;margin:10mm}\n"
    "@media print{*{-webkit-print-color-adjust:exact;print-color-adjust:exact}"
    "body{margin:0;font-size:8pt}nav.inhalt{display:none}div.rollen{overflow:visible}"
    "thead{display:table-header-group}tr{break-inside:avoid}"
    "h2,h3,h4,summary{break-after:avoid}"
    "table.karte th,table.karte td{font-size:7pt}a{color:inherit;text-decoration:none}}\n";

std::string H(std::string_view s) { return Html_Text(s); }

void Zeile(std::string& out, const std::vector<std::string>& felder, const char* tag) {
  out += "<tr>";
  for (const std::string& f : felder) {
    out += "<";
    out += tag;
    out += ">" + H(f) + "</";
    out += tag;
    out += ">";
  }
  out += "</tr>\n";
}

// A table in its own scrolling box.
void Tabelle(std::string& out, const char* css, const std::vector<std::string>& titel,
             const std::vector<std::vector<std::string>>& zeilen) {
  out += "<div class=\"rollen\"><table class=\"";
  out += css;
  out += "\">\n<thead>";
  Zeile(out, titel, "th");
  out += "</thead>\n<tbody>\n";
  for (const auto& z : zeilen) Zeile(out, z, "td");
  out += "</tbody>\n</table></div>\n";
}

std::string RasterId(std::size_t r) { return "r" + std::to_string(r + 1); }
std::string TagId(std::size_t r, const RasterTag& t) {
  return RasterId(r) + "-" + std::string(t.Bdt.view());
}

// The counts of each class, as written and with the proposals, and the
// location and position days without a plan.
void Klassen(std::string& out, const BerichtDaten& d, const std::vector<Raster>& raster) {
  int32_t geschrieben[kSlotKlassen], vorgeschlagen[kSlotKlassen];
  Klassen_Zaehlen(d, geschrieben, vorgeschlagen);
  const std::size_t ohne = Raster_OhnePlan(raster);
  out += "<div class=\"rollen\"><table class=\"klassen\">\n<thead><tr><th>" + H(T("Klasse")) +
         "</th><th>" + H(T("wie geschrieben")) + "</th><th>" + H(T("mit Vorschl\u00e4gen")) +
         "</th><th>" + H(T("Bedeutung")) + "</th></tr></thead>\n<tbody>\n";
  for (int32_t i = 0; i < kSlotKlassen; ++i) {
    const SlotKlasse k = static_cast<SlotKlasse>(i);
    out += "<tr><td class=\"";
    out += SlotKlasse_Css(k);
    out += "\"><b>" + H(SlotKlasse_Zeichen(k)) + "</b> " + H(SlotKlasse_Name(k)) +
           "</td><td class=\"n\">" + std::to_string(geschrieben[i]) + "</td><td class=\"n\">" +
           std::to_string(vorgeschlagen[i]) + "</td><td>" + H(SlotKlasse_Satz(k)) + "</td></tr>\n";
  }
  out += std::string("<tr><td class=\"") + kKeinPlanCss + "\"><b>" + H(kKeinPlanZeichen) +
         "</b> " + H(KeinPlan_Name()) + "</td><td class=\"n\">" + std::to_string(ohne) +
         "</td><td></td><td>" + H(KeinPlan_Satz()) + "</td></tr>\n</tbody>\n</table></div>\n";
  out += "<p>" + H(Klassen_Hinweis()) + "</p>\n";
}

// Locations and positions × days, each cell the worst class of the day as
// written and a link to the day in its grid.
void Karte(std::string& out, const BerichtDaten& d, const std::vector<Raster>& raster,
           const std::vector<PeriodenTag>& tage) {
  out += "<h3>" + H(Karte_Titel()) +
         "</h3>\n<div class=\"rollen\"><table class=\"karte\">\n<thead><tr><th>" +
         H(T("Ort/Stelle")) + "</th>";
  // A day as its weekday and day of the month, a run of days without a
  // plan as its first and last day of the month; the whole days in the
  // title.
  for (const PeriodenTag& p : tage) {
    const std::string von(p.Von.view().substr(6, 2)), bis(p.Bis.view().substr(6, 2));
    out += "<th title=\"" + H(Perioden_Text(p.Von.view(), p.Bis.view())) + "\">" +
           (p.Von == p.Bis ? H(Wochentag(p.Von.view())) + "<br>" + von
                           : von + "\u2013<br>" + bis) +
           "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
  for (std::size_t r = 0; r < raster.size(); ++r) {
    out += "<tr><th><a href=\"#" + RasterId(r) + "\" title=\"" + H(Raster_Titel(d, raster[r])) +
           "\">" + H(Raster_Kurz(raster[r])) + "</a></th>";
    for (const RasterTag& t : raster[r].Tage) {
      SlotKlasse k{}, v{};
      const std::string wann = Raster_Kurz(raster[r]) + " " + Perioden_Text(t.Bdt.view(), t.Bis.view());
      if (!Tag_Schlimmste(t, false, &k)) {
        out += std::string("<td class=\"") + kKeinPlanCss + "\" title=\"" +
               H(wann + ": " + KeinPlan_Name()) + "\"><a href=\"#" + TagId(r, t) + "\">" +
               H(kKeinPlanZeichen) + "</a></td>";
        continue;
      }
      Tag_Schlimmste(t, true, &v);
      SlotEinordnung e;
      e.geschrieben = k;
      e.vorgeschlagen = v;
      out += std::string("<td class=\"") + SlotKlasse_Css(k) + "\" title=\"" +
             H(wann + ": " + Einordnung_Text(e)) + "\"><a href=\"#" + TagId(r, t) + "\">" +
             H(SlotKlasse_Zeichen(k)) + "</a></td>";
    }
    out += "</tr>\n";
  }
  out += "</tbody>\n</table></div>\n";
}

void Liste(std::string& out, const std::vector<Raster>& raster, const std::vector<Auffaellig>& l) {
  out += "<ul class=\"liste\">\n";
  for (const Auffaellig& a : l) {
    out += "<li><a href=\"#" + TagId(a.raster, raster[a.raster].Tage[a.tag]) + "\">" +
           H(Auffaellig_Text(raster, a)) + "</a></li>\n";
  }
  out += "</ul>\n";
}

// One of the lists: the slot days in the class with the proposals open,
// those in it only as written folded.
void Auffaellige(std::string& out, const std::vector<Raster>& raster, const AuffaelligeListe& l) {
  out += std::string("<h3 id=\"") + SlotKlasse_Css(l.klasse) + "\">" + H(Liste_Titel(l.klasse)) +
         "</h3>\n<p>" + H(Liste_Zaehlung(l)) + "</p>\n";
  if (!l.bleibt.empty()) Liste(out, raster, l.bleibt);
  if (!l.behoben.empty()) {
    out += "<details><summary>" + H(Liste_Behoben(l)) + "</summary>\n";
    Liste(out, raster, l.behoben);
    out += "</details>\n";
  }
}

// The bound of the proposals per day and for the period, or one line why
// there is none.
void Grenze(std::string& out, const BerichtDaten& d) {
  out += "<h3 id=\"schranke\">" + H(T("Schranke der Vorschl\u00e4ge")) + "</h3>\n<p>" +
         H(Schranke_Satz(d)) + "</p>\n";
  const std::vector<std::vector<std::string>> zeilen = Schranke_Zeilen(d);
  if (!zeilen.empty()) Tabelle(out, "schranke", Schranke_Titel(), zeilen);
}

void Uebersicht(std::string& out, const BerichtDaten& d, const std::vector<Raster>& raster,
                const std::vector<PeriodenTag>& tage) {
  out += "<section id=\"uebersicht\">\n<h2>" + H(T("\u00dcbersicht")) + "</h2>\n";
  Klassen(out, d, raster);
  Grenze(out, d);
  if (raster.empty()) {
    out += "<p class=\"keine\">" + H(T("Keine Besetzungssummen im Zeitraum.")) + "</p>\n";
  } else {
    Karte(out, d, raster, tage);
  }
  const std::string ohne = Tage_Ohne_Plan(tage);
  if (!ohne.empty() && !raster.empty()) out += "<p class=\"ohneplan\">" + H(ohne) + "</p>\n";
  for (const AuffaelligeListe& l : Auffaellige_Listen(raster)) Auffaellige(out, raster, l);
  out += "</section>\n";
}

void Legende(std::string& out) {
  out += "<section id=\"legende\">\n<h2>" + H(T("Legende")) + "</h2>\n<p>" + H(Legende_Hinweis()) +
         "</p>\n<dl class=\"kennzahlen\">\n";
  for (const std::vector<Kennzahl>& liste : {Kennzahlen(), Schranken_Kennzahlen()}) {
    for (const Kennzahl& k : liste) out += "<dt>" + H(k.name) + "</dt><dd>" + H(k.satz) + "</dd>\n";
  }
  out += "</dl>\n</section>\n";
}

void Zelle(std::string& out, const RasterTag& t, const RasterSpalte& s, const BsmSatz* m) {
  if (m == nullptr) {
    out += "<td class=\"z leer\">\u2013</td>";
    return;
  }
  const SlotEinordnung e = Bsm_Einordnen(*m);
  out += "<td class=\"z ";
  out += SlotKlasse_Css(e.geschrieben);
  out += "\" data-tag=\"" + H(t.Bdt.view()) + "\" data-von=\"" + std::to_string(s.Szv) +
         "\" data-art=\"" + std::to_string(s.Asw) + "\" title=\"" + H(Einordnung_Text(e)) +
         "\"><span class=\"m\">" + H(SlotKlasse_Zeichen(e.geschrieben)) + "</span><span class=\"v " +
         SlotKlasse_Css(e.vorgeschlagen) + "\">\u2192" + H(SlotKlasse_Zeichen(e.vorgeschlagen)) +
         "</span>";
  const std::vector<std::string> zeilen = Zelle_Zeilen(*m);
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (i == 0) out += "<span class=\"i\">" + H(zeilen[i]) + "</span>";
    else out += "<br>" + H(zeilen[i]);
  }
  out += "</td>";
}

void Gitter(std::string& out, const BerichtDaten& d, const Raster& r, std::size_t nr) {
  out += "<section class=\"raster\" id=\"" + RasterId(nr) + "\" data-eso=\"" + H(r.Eso.view()) +
         "\" data-esa=\"" + H(r.Esa.view()) + "\">\n<h3>" + H(Raster_Titel(d, r)) +
         "</h3>\n<div class=\"rollen\"><table class=\"raster\">\n<thead><tr><th>" + H(T("Tag")) +
         "</th><th>" + H(T("Typ")) + "</th>";
  for (const RasterSpalte& s : r.Spalten) out += "<th>" + H(Spalte_Text(s)) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (const RasterTag& t : r.Tage) {
    out += "<tr id=\"" + TagId(nr, t) + "\"><th>" + H(Perioden_Text(t.Bdt.view(), t.Bis.view())) +
           "</th>";
    if (t.ohnePlan) {
      out += std::string("<td class=\"z ") + kKeinPlanCss + "\" colspan=\"" +
             std::to_string(r.Spalten.size() + 1) + "\">" + H(kKeinPlanZeichen) + " " +
             H(KeinPlan_Name()) + "</td></tr>\n";
      continue;
    }
    out += "<td>" + H(t.Ttp.view()) + "</td>";
    for (std::size_t c = 0; c < r.Spalten.size(); ++c) Zelle(out, t, r.Spalten[c], t.Zellen[c]);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table></div>\n</section>\n";
}

void Fehlerprotokoll(std::string& out, const BerichtDaten& d) {
  out += "<section id=\"fehler\">\n<h2>" + H(T("Fehlerprotokoll")) + "</h2>\n";
  if (d.Err.empty()) {
    out += "<p class=\"keine\">" + H(T("Keine Eintr\u00e4ge.")) + "</p>\n</section>\n";
    return;
  }
  out += "<p>" + H(Fehler_Hinweis()) + "</p>\n";
  for (const FehlerGruppe& g : Fehler_Gruppen(d)) {
    out += "<details class=\"fehler\" id=\"f" + std::to_string(g.Fnr) + "\"><summary>" +
           H(Fehler_Gruppe_Text(d, g)) + "</summary>\n";
    std::vector<std::vector<std::string>> zeilen;
    for (std::size_t i : g.Zeilen) zeilen.push_back(Fehler_Felder(d.Err[i]));
    Tabelle(out, "fehler", Fehler_Titel(), zeilen);
    out += "</details>\n";
  }
  out += "</section>\n";
}

void Vorschlaege(std::string& out, const BerichtDaten& d) {
  out += "<section id=\"vorschlaege\">\n<h2>" + H(T("Umsetzungsvorschl\u00e4ge")) + "</h2>\n";
  if (d.Bdk.empty()) {
    out += "<p class=\"keine\">" + H(T("Keine offenen Vorschl\u00e4ge.")) + "</p>\n</section>\n";
    return;
  }
  out += "<p>" + H(Vorschlag_Hinweis()) + "</p>\n";
  const std::vector<VorschlagGruppe> gruppen = Vorschlag_Gruppen(d);
  for (std::size_t i = 0; i < gruppen.size();) {
    std::size_t j = i + 1;
    while (j < gruppen.size() && d.Bdk[gruppen[j].von].Bdt == d.Bdk[gruppen[i].von].Bdt) ++j;
    out += "<details class=\"vorschlaege\"><summary>" +
           H(Vorschlag_Tag_Text(d, gruppen[i].von, gruppen[j - 1].bis)) + "</summary>\n";
    for (std::size_t g = i; g < j; ++g) {
      out += "<h4>" + H(Vorschlag_Gruppe_Text(d, gruppen[g])) + "</h4>\n";
      std::vector<std::vector<std::string>> zeilen;
      for (std::size_t b = gruppen[g].von; b < gruppen[g].bis; ++b) {
        zeilen.push_back(Vorschlag_Felder(d.Bdk[b]));
      }
      Tabelle(out, "vorschlaege", Vorschlag_Titel(), zeilen);
    }
    out += "</details>\n";
    i = j;
  }
  out += "</section>\n";
}

}  // namespace

std::string Bericht_Html(const BerichtDaten& d) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + H(T("de")) + "\">\n<head>\n";
  out += kKopf;
  out += "<title>" + H(Bericht_Titel(d)) + "</title>\n<style>\n" + kStil;
  for (int32_t i = 0; i < kSlotKlassen; ++i) {
    const SlotKlasse k = static_cast<SlotKlasse>(i);
    out += std::string(".") + SlotKlasse_Css(k) + "{background:" + SlotKlasse_Farbe(k) +
           ";color:" + SlotKlasse_Schrift(k) + "}\n";
  }
  out += std::string(".") + kKeinPlanCss + "{background:#eeeeee;color:#555555}\n";
  out += "</style>\n</head>\n<body>\n<h1>" + H(Bericht_Titel(d)) + "</h1>\n";
  for (const std::string& k : Bericht_Kopf(d)) out += "<p class=\"kopf\">" + H(k) + "</p>\n";
  out += "<nav class=\"inhalt\"><a href=\"#uebersicht\">" + H(T("\u00dcbersicht")) +
         "</a> \u00b7 <a href=\"#legende\">" + H(T("Legende")) + "</a> \u00b7 <a href=\"#besetzung\">" +
         H(T("Besetzung je Ort und Stelle")) + "</a> \u00b7 <a href=\"#fehler\">" +
         H(T("Fehlerprotokoll")) + "</a> \u00b7 <a href=\"#vorschlaege\">" +
         H(T("Umsetzungsvorschl\u00e4ge")) + "</a></nav>\n";

  const std::vector<PeriodenTag> tage = Perioden_Tage(d);
  const std::vector<Raster> raster = Raster_Bilden(d, tage);
  Uebersicht(out, d, raster, tage);
  Legende(out);

  out += "<section id=\"besetzung\">\n<h2>" + H(T("Besetzung je Ort und Stelle")) + "</h2>\n";
  if (raster.empty()) {
    out += "<p class=\"keine\">" + H(T("Keine Besetzungssummen im Zeitraum.")) + "</p>\n";
  }
  for (std::size_t i = 0; i < raster.size(); ++i) Gitter(out, d, raster[i], i);
  out += "</section>\n";

  Fehlerprotokoll(out, d);
  Vorschlaege(out, d);
  out += "</body>\n</html>\n";
  return out;
}
