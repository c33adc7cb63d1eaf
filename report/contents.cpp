// Shared texts of the occupancy report.
#include "report/contents.h"

#include "report/grid.h"
#include "report/legend.h"
#include "report/report.h"

namespace {

std::string Einheit_Text(const char* art, std::string_view key, std::string_view txt) {
  std::string t = std::string(art) + " " + std::string(key);
  if (!txt.empty()) t += " " + std::string(txt);
  return t;
}

// "STA/PFL F 06:00–14:00 Art 1": one side of a proposal.
std::string Seite(std::string_view eso, std::string_view esa, std::string_view bsz, int32_t von,
                  int32_t bis, int32_t art) {
  std::string t = std::string(eso) + "/" + std::string(esa);
  if (!bsz.empty()) t += " " + std::string(bsz);
  return t + " " + Uhrzeit(von) + "\u2013" + Uhrzeit(bis) + " Art " + std::to_string(art);
}

}  // namespace

std::string Bericht_Titel(const BerichtDaten& d) {
  std::string t = "Besetzungsbericht Plangruppe " + std::string(d.Plg.PlgPlg.view());
  if (!d.Plg.PlgTxt.empty()) t += " \u2013 " + std::string(d.Plg.PlgTxt.view());
  return t;
}

std::vector<std::string> Bericht_Kopf(const BerichtDaten& d) {
  std::vector<std::string> k;
  k.push_back("Zeitraum " + Tag_Text(d.Von.view()) + " bis " + Tag_Text(d.Bis.view()) +
              " \u00b7 Schema " + std::string(d.Schema.view()));
  if (!d.Plg.PlgPdt.empty() || !d.Plg.PlgPlr.empty()) {
    k.push_back("zuletzt geplant " + Zeitstempel_Text(d.Plg.PlgPdt.view()) + " von " +
                std::string(d.Plg.PlgPlr.view()));
  } else {
    k.push_back("noch nicht geplant");
  }
  k.push_back("Besetzungssummen: " + std::to_string(d.Bsm.size()) + " \u00b7 Fehlereintr\u00e4ge: " +
              std::to_string(d.Err.size()) + " \u00b7 Umsetzungsvorschl\u00e4ge: " +
              std::to_string(d.Bdk.size()));
  if (!d.Erstellt.empty()) k.push_back("Bericht erstellt " + Zeitstempel_Text(d.Erstellt.view()));
  return k;
}

std::string Raster_Titel(const BerichtDaten& d, const Raster& r) {
  const BerichtEinheit* e = Bericht_Einheit(d, r.Einheit);
  return Einheit_Text("Ort", r.Eso.view(), e ? e->EsoTxt.view() : std::string_view()) +
         " \u2013 " + Einheit_Text("Stelle", r.Esa.view(), e ? e->PgzTxt.view() : std::string_view());
}

std::vector<std::string> Fehler_Titel() {
  return {"Art", "Nr.", "Bedeutung", "Person", "Ort", "Stelle", "Kennz.", "Tag", "Zeit", "Lfd.",
          "Eingetragen"};
}

std::vector<std::string> Fehler_Felder(const ErrSatz& e) {
  return {std::string(e.ErrKng.view()),  std::to_string(e.ErrFnr),
          Fehler_Bedeutung(e.ErrFnr),    std::string(e.ErrPnr.view()),
          std::string(e.ErrEso.view()),  std::string(e.ErrEsa.view()),
          std::string(e.ErrKnz.view()),  Tag_Text(e.ErrBdt.view()),
          Zeitspanne(e.ErrZtv, e.ErrZtb),   std::to_string(e.ErrLfn),
          Zeitstempel_Text(e.ErrDat.view())};
}

std::vector<std::string> Vorschlag_Titel() {
  return {"Tag", "Person", "von", "nach", "Fehler", "Schl\u00fcssel", "Ersteller", "Text"};
}

std::vector<std::string> Vorschlag_Felder(const BdkSatz& b) {
  return {Tag_Text(b.Bdt.view()),
          std::string(b.Pnr.view()),
          Seite(b.Eso.view(), b.Esa.view(), b.Bsz.view(), b.Szv, b.Szb, b.Asw),
          Seite(b.Oso.view(), b.Osa.view(), b.Osz.view(), b.Osv, b.Osb, b.Osw),
          b.Fnr == 0 ? std::string() : std::to_string(b.Fnr) + " " + Fehler_Bedeutung(b.Fnr),
          std::string(b.Key.view()),
          std::string(b.Erf.view()),
          std::string(b.Txt.view())};
}
