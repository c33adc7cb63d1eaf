// The occupancy report as one self-contained HTML document.
#include <string>
#include <vector>

#include "report/contents.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/render.h"
#include "report/report.h"

namespace {

// The page may load nothing: no script, font, image or style sheet from
// anywhere, only its own inline styles.
constexpr const char* kKopf =
    "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
    "<meta http-equiv=\"Content-Security-Policy\""
    " content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";

constexpr const char* kStil =
    "body{font-family:sans-serif;margin:1.5em;color:#111;background:#fff}\n"
    "h1{font-size:1.4em}h2{font-size:1.2em;margin-top:1.6em}h3{font-size:1.05em}\n"
    "p.kopf{margin:.2em 0;color:#333}\n"
    "table{border-collapse:collapse;margin:.4em 0 1.2em}\n"
    "th,td{border:1px solid #999;padding:.25em .45em;vertical-align:top;font-size:.85em;"
    "text-align:left}\n"
    "thead th{background:#eee;position:sticky;top:0}\n"
    "tbody th{background:#f7f7f7;white-space:nowrap}\n"
    "td.z{white-space:nowrap;min-width:7.5em}\n"
    "td.leer{color:#888;text-align:center}\n"
    "td.z .m{float:right;margin-left:.6em;font-weight:bold}\n"
    "td.z .i{font-weight:bold}\n"
    "ul.inhalt{font-size:.9em}\n"
    "p.keine{color:#555;font-style:italic}\n"
    "@media print{thead th{position:static}section.raster{break-inside:avoid}}\n";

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

void Tabelle(std::string& out, const char* css, const std::vector<std::string>& titel,
             const std::vector<std::vector<std::string>>& zeilen) {
  out += "<table class=\"";
  out += css;
  out += "\">\n<thead>";
  Zeile(out, titel, "th");
  out += "</thead>\n<tbody>\n";
  for (const auto& z : zeilen) Zeile(out, z, "td");
  out += "</tbody>\n</table>\n";
}

void Legende(std::string& out, const BerichtDaten& d) {
  int32_t counts[kFktKlassen];
  Klassen_Zaehlen(d, counts);
  out += "<h2 id=\"legende\">Legende</h2>\n<table class=\"legende\">\n<tbody>\n";
  for (int32_t i = 0; i < kFktKlassen; ++i) {
    const FktKlasse k = static_cast<FktKlasse>(i);
    out += "<tr><td class=\"z ";
    out += FktKlasse_Css(k);
    out += "\"><span class=\"m\">" + H(FktKlasse_Zeichen(k)) + "</span>" + H(FktKlasse_Name(k)) +
           "</td><td>" + H(FktKlasse_Bereich(k)) + "</td><td>" + std::to_string(counts[i]) +
           (counts[i] == 1 ? " Zelle" : " Zellen") + "</td></tr>\n";
  }
  out += "</tbody>\n</table>\n";
}

void Zelle(std::string& out, const RasterTag& t, const RasterSpalte& s, const BsmSatz* m) {
  if (m == nullptr) {
    out += "<td class=\"z leer\">\u2013</td>";
    return;
  }
  const FktKlasse k = Fkt_Klasse(*m);
  out += "<td class=\"z ";
  out += FktKlasse_Css(k);
  out += "\" data-tag=\"" + H(t.Bdt.view()) + "\" data-von=\"" + std::to_string(s.Szv) +
         "\" data-art=\"" + std::to_string(s.Asw) + "\" title=\"" + H(FktKlasse_Name(k)) +
         "\"><span class=\"m\">" + H(FktKlasse_Zeichen(k)) + "</span>";
  const std::vector<std::string> zeilen = Zelle_Zeilen(*m);
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (i == 0) out += "<span class=\"i\">" + H(zeilen[i]) + "</span>";
    else out += "<br>" + H(zeilen[i]);
  }
  out += "</td>";
}

void Gitter(std::string& out, const BerichtDaten& d, const Raster& r, std::size_t nr) {
  out += "<section class=\"raster\" id=\"r" + std::to_string(nr) + "\">\n<h3>" +
         H(Raster_Titel(d, r)) + "</h3>\n<table class=\"raster\">\n<thead><tr><th>Tag</th>"
         "<th>Typ</th>";
  for (const RasterSpalte& s : r.Spalten) out += "<th>" + H(Spalte_Text(s)) + "</th>";
  out += "</tr></thead>\n<tbody>\n";
  for (const RasterTag& t : r.Tage) {
    out += "<tr><th>" + H(Tag_Text(t.Bdt.view())) + "</th><td>" + H(t.Ttp.view()) + "</td>";
    for (std::size_t c = 0; c < r.Spalten.size(); ++c) Zelle(out, t, r.Spalten[c], t.Zellen[c]);
    out += "</tr>\n";
  }
  out += "</tbody>\n</table>\n</section>\n";
}

}  // namespace

std::string Bericht_Html(const BerichtDaten& d) {
  std::string out = kKopf;
  out += "<title>" + H(Bericht_Titel(d)) + "</title>\n<style>\n" + kStil;
  for (int32_t i = 0; i < kFktKlassen; ++i) {
    const FktKlasse k = static_cast<FktKlasse>(i);
    out += std::string(".") + FktKlasse_Css(k) + "{background:" + FktKlasse_Farbe(k) +
           ";color:" + FktKlasse_Schrift(k) + "}\n";
  }
  out += "</style>\n</head>\n<body>\n<h1>" + H(Bericht_Titel(d)) + "</h1>\n";
  for (const std::string& k : Bericht_Kopf(d)) out += "<p class=\"kopf\">" + H(k) + "</p>\n";

  Legende(out, d);

  const std::vector<Raster> raster = Raster_Bilden(d);
  out += "<h2 id=\"besetzung\">Besetzung je Ort und Stelle</h2>\n";
  if (raster.empty()) {
    out += "<p class=\"keine\">Keine Besetzungssummen im Zeitraum.</p>\n";
  } else {
    out += "<ul class=\"inhalt\">\n";
    for (std::size_t i = 0; i < raster.size(); ++i) {
      out += "<li><a href=\"#r" + std::to_string(i + 1) + "\">" + H(Raster_Titel(d, raster[i])) +
             "</a></li>\n";
    }
    out += "</ul>\n";
    for (std::size_t i = 0; i < raster.size(); ++i) Gitter(out, d, raster[i], i + 1);
  }

  out += "<h2 id=\"fehler\">Fehlerprotokoll</h2>\n";
  if (d.Err.empty()) {
    out += "<p class=\"keine\">Keine Eintr\u00e4ge.</p>\n";
  } else {
    std::vector<std::vector<std::string>> zeilen;
    for (const ErrSatz& e : d.Err) zeilen.push_back(Fehler_Felder(e));
    Tabelle(out, "fehler", Fehler_Titel(), zeilen);
  }

  out += "<h2 id=\"vorschlaege\">Umsetzungsvorschl\u00e4ge</h2>\n";
  if (d.Bdk.empty()) {
    out += "<p class=\"keine\">Keine offenen Vorschl\u00e4ge.</p>\n";
  } else {
    std::vector<std::vector<std::string>> zeilen;
    for (const BdkSatz& b : d.Bdk) zeilen.push_back(Vorschlag_Felder(b));
    Tabelle(out, "vorschlaege", Vorschlag_Titel(), zeilen);
  }
  out += "</body>\n</html>\n";
  return out;
}
