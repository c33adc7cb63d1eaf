// Shared texts and groups of the occupancy report.
#include "report/contents.h"

#include <algorithm>
#include <utility>

#include "frame/rc.h"

#include "report/grid.h"
#include "report/legend.h"
#include "report/report.h"
#include "report/sprache.h"

namespace {

// Turns the report data and the grids into the unescaped wording the report prints: title and head
// lines, lists of slot days outside their limits, the table of the bound, and the groups and
// fields of error-log rows and proposals. Nothing is kept between calls. Auffaellige_Listen,
// Fehler_Gruppen and Vorschlag_Gruppen return positions in the grids, d.Err and d.Bdk rather than
// copies, and the text functions look the rows up again, so both steps need the same unchanged
// data. Titles and fields of a table come from separate functions and match only by their order.
std::string Einheit_Text(const char* art, std::string_view key, std::string_view txt) {
  std::string t = std::string(art) + " " + std::string(key);
  if (!txt.empty()) t += " " + std::string(txt);
  return t;
}

// "STA/PFL F 06:00–14:00 Art 1": one side of a proposal.
std::string Seite(std::string_view eso, std::string_view esa, std::string_view bsz, int32_t von,
                  int32_t bis, int32_t art) {
  std::string t = std::string(eso) + "/" + std::string(esa);
  // An empty code drops out together with its blank: "STA/PFL 06:00–14:00 Art 1".
  if (!bsz.empty()) t += " " + std::string(bsz);
  // Uhrzeit is called directly, not Zeitspanne, so a side with both times 0 still reads
  // "00:00–00:00".
  return t + " " + Uhrzeit(von) + "\u2013" + Uhrzeit(bis) + " " +
         Satz(T("Art {1}"), {std::to_string(art)});
}

}  // namespace

// The number reaches the text only through the placeholder, so both forms have to contain {1}.
std::string Anzahl_Text(std::size_t n, const char* eins, const char* mehr) {
  return Satz(TN(eins, mehr, n), {std::to_string(n)});
}

std::string Bericht_Titel(const BerichtDaten& d) {
  std::string t = Satz(T("Besetzungsbericht Plangruppe {1}"), {d.Plg.PlgPlg.view()});
  if (!d.Plg.PlgTxt.empty()) t += " \u2013 " + std::string(d.Plg.PlgTxt.view());
  return t;
}

std::vector<std::string> Bericht_Kopf(const BerichtDaten& d) {
  std::vector<std::string> k;
  k.push_back(Satz(T("Zeitraum {1} bis {2} \u00b7 Schema {3}"),
                   {Tag_Text(d.Von.view()), Tag_Text(d.Bis.view()), d.Schema.view()}));
  // Either field alone is enough for the planning line, with the other left blank in it; "noch
  // nicht geplant" needs both to be empty.
  if (!d.Plg.PlgPdt.empty() || !d.Plg.PlgPlr.empty()) {
    k.push_back(Satz(T("zuletzt geplant {1} von {2}"),
                     {Zeitstempel_Text(d.Plg.PlgPdt.view()), d.Plg.PlgPlr.view()}));
  } else {
    k.push_back(T("noch nicht geplant"));
  }
  k.push_back(Satz(T("Besetzungssummen: {1} \u00b7 Fehlereintr\u00e4ge: {2} \u00b7 "
                     "Umsetzungsvorschl\u00e4ge: {3}"),
                   {std::to_string(d.Bsm.size()), std::to_string(d.Err.size()),
                    std::to_string(d.Bdk.size())}));
  // This line is optional, so the result has three or four entries.
  if (!d.Erstellt.empty()) {
    k.push_back(Satz(T("Bericht erstellt {1}"), {Zeitstempel_Text(d.Erstellt.view())}));
  }
  return k;
}

std::string Raster_Titel(const BerichtDaten& d, const Raster& r) {
  // When no entry is found for the unit, the names are left out and the title shows the keys
  // alone: "Ort STA – Stelle PFL".
  const BerichtEinheit* e = Bericht_Einheit(d, r.Einheit);
  return Einheit_Text(T("Ort"), r.Eso.view(), e ? e->EsoTxt.view() : std::string_view()) +
         " \u2013 " +
         Einheit_Text(T("Stelle"), r.Esa.view(), e ? e->PgzTxt.view() : std::string_view());
}

std::string Raster_Kurz(const Raster& r) {
  return std::string(r.Eso.view()) + "/" + std::string(r.Esa.view());
}

std::vector<AuffaelligeListe> Auffaellige_Listen(const std::vector<Raster>& raster) {
  // The order is fixed: index 0 is the list below the minimum, index 1 the one above the maximum.
  std::vector<AuffaelligeListe> out(2);
  out[0].klasse = SlotKlasse::UnterMin;
  out[1].klasse = SlotKlasse::UeberMax;
  for (std::size_t r = 0; r < raster.size(); ++r) {
    for (std::size_t t = 0; t < raster[r].Tage.size(); ++t) {
      const std::vector<const BsmSatz*>& zellen = raster[r].Tage[t].Zellen;
      for (std::size_t s = 0; s < zellen.size(); ++s) {
        // A slot without a row on that day has no cell to classify, and the pointer is
        // dereferenced just below.
        if (zellen[s] == nullptr) continue;
        const SlotEinordnung e = Bsm_Einordnen(*zellen[s]);
        // A cell may enter both lists. Written below the minimum and lifted above the maximum by
        // the proposals, it goes to behoben of the first list and bleibt of the second.
        for (AuffaelligeListe& l : out) {
          if (e.geschrieben != l.klasse && e.vorgeschlagen != l.klasse) continue;
          // geschrieben need not equal bleibt plus behoben, because bleibt also takes cells that
          // only the proposals bring into the class. With 3 cells written in the class, 2 of them
          // leaving and 1 new one entering, geschrieben is 3, bleibt 2 and behoben 2.
          l.geschrieben += e.geschrieben == l.klasse ? 1 : 0;
          (e.vorgeschlagen == l.klasse ? l.bleibt : l.behoben).push_back({r, t, s, e});
        }
      }
    }
  }
  return out;
}

const char* Liste_Titel(SlotKlasse k) {
  // Any class but UnterMin gets the heading for the maximum, so this suits only the two classes
  // that Auffaellige_Listen sets.
  return k == SlotKlasse::UnterMin ? T("Unter Minimum") : T("\u00dcber Maximum");
}

std::string Liste_Zaehlung(const AuffaelligeListe& l) {
  return Satz(T("{1} wie geschrieben, {2} mit den offenen Vorschl\u00e4gen."),
              {Anzahl_Text(l.geschrieben, "{1} Diensttag", "{1} Diensttage"),
               std::to_string(l.bleibt.size())});
}

std::string Liste_Behoben(const AuffaelligeListe& l) {
  return Anzahl_Text(l.behoben.size(), "{1} Diensttag, den die Vorschl\u00e4ge aus der Klasse bringen",
                     "{1} Diensttage, die die Vorschl\u00e4ge aus der Klasse bringen");
}

std::string Auffaellig_Text(const std::vector<Raster>& raster, const Auffaellig& a) {
  const Raster& r = raster[a.raster];
  // The indexes must come from Auffaellige_Listen over the same grids. It skips empty cells, which
  // is why the pointer is used without a test.
  const BsmSatz& m = *r.Tage[a.tag].Zellen[a.spalte];
  return Satz(T("{1} {2} {3}: verf. {4}, Min {5}, Max {6}; mit Vorschl\u00e4gen {7}"),
              {Raster_Kurz(r), Tag_Text(r.Tage[a.tag].Bdt.view()), Spalte_Text(r.Spalten[a.spalte]),
               std::to_string(a.e.verfuegbar), std::to_string(m.Min), std::to_string(m.Max),
               std::to_string(a.e.mitVorschlaegen)});
}

std::string Klassen_Hinweis() {
  return T("Die Zahlen z\u00e4hlen Diensttage, also einen Dienst an einem Tag (eine Zelle der "
           "Raster); \u201ekein Plan\u201c z\u00e4hlt Tage eines Ortes und einer Stelle ohne "
           "Besetzungssumme.");
}

std::string Legende_Hinweis() {
  return T("Farbe und erstes Zeichen einer Zelle geben die Klasse wie geschrieben, das Zeichen "
           "hinter dem Pfeil die Klasse mit den offenen Vorschl\u00e4gen; die Klassen stehen in "
           "der \u00dcbersicht.");
}

std::string Karte_Titel() { return T("Schlimmste Klasse je Ort, Stelle und Tag (wie geschrieben)"); }

std::string Tage_Ohne_Plan(const std::vector<PeriodenTag>& tage) {
  std::string t;
  for (const PeriodenTag& p : tage) {
    // An entry may be a run of days, so one item of the comma-separated list can be a whole range.
    if (!p.geplant) t += (t.empty() ? "" : ", ") + Perioden_Text(p.Von.view(), p.Bis.view());
  }
  return t.empty() ? t : Satz(T("Tage ohne Plan im Zeitraum: {1}."), {t});
}

std::string Schranke_Satz(const BerichtDaten& d) {
  // A failed call is reported before the optimisation level is looked at, so the reader gets the
  // error and its code as the reason.
  if (d.GrenzeRc != kRcOk) {
    return Satz(T("Keine Schranke: {1} schlug fehl (RC {2})."),
                {d.GrenzeFehler, std::to_string(d.GrenzeRc)});
  }
  if (!d.Grenze.optimiert) {
    return T("Keine Schranke: die Plangruppe ist nicht optimiert (keine Optimierungsebene).");
  }
  const Umfang e = d.Grenze.ebene;
  // Location and position are named explicitly; any other level reads as the planning group.
  return Satz(T("Fehlstellen der unterbesetzten Dienste, was die offenen Vorschl\u00e4ge davon "
                "schlie\u00dfen und was einzelne Umsetzungen der Ebene {1} bestenfalls "
                "schlie\u00dfen k\u00f6nnten."),
              {e == Umfang::kOrt      ? T("Ort")
               : e == Umfang::kStelle ? T("Stelle")
                                      : T("Plangruppe")});
}

std::vector<std::string> Schranke_Titel() {
  std::vector<std::string> t = {T("Tag")};
  // The names must follow the order of the seven numbers that Schranke_Zeilen puts behind the day.
  for (const Kennzahl& k : Schranken_Kennzahlen()) t.push_back(k.name);
  return t;
}

std::vector<std::vector<std::string>> Schranke_Zeilen(const BerichtDaten& d) {
  std::vector<std::vector<std::string>> out;
  // These are the same two conditions as in Schranke_Satz, so the table is empty exactly when that
  // sentence explains why there is no bound.
  if (d.GrenzeRc != kRcOk || !d.Grenze.optimiert) return out;
  auto zeile = [&out](std::string wann, const SchrankeZahlen& z) {
    out.push_back({std::move(wann), std::to_string(z.kurz), std::to_string(z.vorgeschlagen),
                   std::to_string(z.best), std::to_string(z.luecke()),
                   std::to_string(z.passend), std::to_string(z.passend_best),
                   std::to_string(z.passend_luecke())});
  };
  for (const SchrankeTag& t : d.Grenze.tage) zeile(Tag_Text(t.Tag.view()), t.z);
  // The totals are taken from Grenze.summe, not added up here. The row is written even if there
  // are no day rows.
  zeile(T("Zeitraum"), d.Grenze.summe);
  return out;
}

std::vector<FehlerGruppe> Fehler_Gruppen(const BerichtDaten& d) {
  std::vector<std::size_t> idx(d.Err.size());
  for (std::size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  // Indexes are sorted instead of rows, and stably, so rows of one number keep their order in
  // d.Err. Numbers 1602, 1501, 1602 give the index order 1, 0, 2 and the groups 1501 with row 1
  // and 1602 with rows 0 and 2.
  std::stable_sort(idx.begin(), idx.end(), [&d](std::size_t a, std::size_t b) {
    return d.Err[a].ErrFnr < d.Err[b].ErrFnr;
  });
  std::vector<FehlerGruppe> out;
  for (std::size_t i : idx) {
    // Comparing with the last group is enough because the sort has made equal numbers adjacent.
    if (out.empty() || out.back().Fnr != d.Err[i].ErrFnr) out.push_back({d.Err[i].ErrFnr, {}});
    out.back().Zeilen.push_back(i);
  }
  return out;
}

std::string Fehler_Hinweis() {
  return T("Nach Fehlernummer; jede Gruppe \u00f6ffnet ihre Eintr\u00e4ge.");
}

std::string Vorschlag_Hinweis() {
  return T("Nach Tag und Ort, von dem sie eine Person wegnehmen; jeder Tag \u00f6ffnet seine "
           "Vorschl\u00e4ge.");
}

std::string Fehler_Gruppe_Text(const BerichtDaten&, const FehlerGruppe& g) {
  return std::to_string(g.Fnr) + " " + Fehler_Bedeutung(g.Fnr) + ": " +
         Anzahl_Text(g.Zeilen.size(), "{1} Eintrag", "{1} Eintr\u00e4ge");
}

std::vector<std::string> Fehler_Titel() {
  // Nine titles, in the order of the nine values of Fehler_Felder; a column has to be added or
  // moved in both.
  return {T("Art"),   T("Person"), T("Ort"), T("Stelle"), T("Kennz."), T("Tag"), T("Zeit"),
          T("Lfd."), T("Eingetragen")};
}

std::vector<std::string> Fehler_Felder(const ErrSatz& e) {
  // An entry without a day or with both times 0 gets blank cells there, through Tag_Text and
  // Zeitspanne.
  return {std::string(e.ErrKng.view()),    std::string(e.ErrPnr.view()),
          std::string(e.ErrEso.view()),    std::string(e.ErrEsa.view()),
          std::string(e.ErrKnz.view()),    Tag_Text(e.ErrBdt.view()),
          Zeitspanne(e.ErrZtv, e.ErrZtb), std::to_string(e.ErrLfn),
          Zeitstempel_Text(e.ErrDat.view())};
}

std::vector<VorschlagGruppe> Vorschlag_Gruppen(const BerichtDaten& d) {
  std::vector<VorschlagGruppe> out;
  // Bdk and BdkOrt are read side by side, so rows beyond the shorter of the two belong to no
  // group.
  const std::size_t n = std::min(d.Bdk.size(), d.BdkOrt.size());
  for (std::size_t i = 0; i < n;) {
    // Only neighbouring rows are joined. Rows with day and rank (2, 1), (2, 1), (2, 2), (3, 2)
    // become [0, 2), [2, 3) and [3, 4).
    std::size_t j = i + 1;
    while (j < n && d.Bdk[j].Bdt == d.Bdk[i].Bdt && d.BdkOrt[j] == d.BdkOrt[i]) ++j;
    out.push_back({i, j});
    i = j;
  }
  return out;
}

std::string Vorschlag_Gruppe_Text(const BerichtDaten& d, const VorschlagGruppe& g) {
  // The first row speaks for the whole group, since its rows share day and location rank; the
  // group must not be empty. If the location is not found, only its key is shown.
  const BerichtOrt* o = Bericht_Ort(d, d.BdkOrt[g.von]);
  return Einheit_Text(T("Ort"), d.Bdk[g.von].Eso.view(), o ? o->EsoTxt.view() : std::string_view()) +
         ": " + Anzahl_Text(g.bis - g.von, "{1} Vorschlag", "{1} Vorschl\u00e4ge");
}

std::string Vorschlag_Tag_Text(const BerichtDaten& d, std::size_t von, std::size_t bis) {
  // The day is read from row von alone, so the range must hold at least one row and stay within
  // one day. It may span several groups, from the first one's von to the last one's bis.
  return Tag_Text(d.Bdk[von].Bdt.view()) + ": " +
         Anzahl_Text(bis - von, "{1} Vorschlag", "{1} Vorschl\u00e4ge");
}

std::vector<std::string> Vorschlag_Titel() {
  // Seven titles, matched by position with the values of Vorschlag_Felder.
  return {T("Person"), T("von"), T("nach"), T("Fehler"), T("Schl\u00fcssel"), T("Ersteller"),
          T("Text")};
}

std::vector<std::string> Vorschlag_Felder(const BdkSatz& b) {
  // The third field, the side the proposal moves to, is built from Oso to Osw. An error number of
  // 0 leaves its field blank instead of printing "0".
  return {std::string(b.Pnr.view()),
          Seite(b.Eso.view(), b.Esa.view(), b.Bsz.view(), b.Szv, b.Szb, b.Asw),
          Seite(b.Oso.view(), b.Osa.view(), b.Osz.view(), b.Osv, b.Osb, b.Osw),
          b.Fnr == 0 ? std::string() : std::to_string(b.Fnr) + " " + Vorschlag_Befund(b.Fnr),
          std::string(b.Key.view()),
          std::string(b.Erf.view()),
          std::string(b.Txt.view())};
}
