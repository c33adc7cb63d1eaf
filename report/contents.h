// The texts and groups of the occupancy report that the HTML and the text
// rendering share, unescaped: headings, the overview's lists, the fields
// of error-log rows and proposals and how they are grouped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/slotday.h"

struct BdkSatz;
struct BerichtDaten;
struct ErrSatz;
struct PeriodenTag;
struct Raster;

// "Besetzungsbericht Plangruppe KN – Klinik Nord".
std::string Bericht_Titel(const BerichtDaten& d);
// The lines below the title: period and schema, last planning stamp, the
// counts of rows, time the report was made.
std::vector<std::string> Bericht_Kopf(const BerichtDaten& d);
// "Ort STA Station A – Stelle PFL Pflege" for the grid of |r|.
std::string Raster_Titel(const BerichtDaten& d, const Raster& r);
// "STA/PFL": the keys of the grid of |r|.
std::string Raster_Kurz(const Raster& r);

// A slot day of the overview's lists: grid, row and column in the grids.
struct Auffaellig {
  std::size_t raster, tag, spalte;
  SlotEinordnung e;
};
// The slot days of a class of the overview's lists (below the minimum,
// above the maximum), in the order of the grids: those in the class with
// the proposals, and those in it only as written.
struct AuffaelligeListe {
  SlotKlasse klasse;
  std::size_t geschrieben = 0;  // how many are in the class as written
  std::vector<Auffaellig> bleibt, behoben;
};
std::vector<AuffaelligeListe> Auffaellige_Listen(const std::vector<Raster>& raster);
// "Unter Minimum", "Über Maximum": the heading of a list.
const char* Liste_Titel(SlotKlasse k);
// "175 Diensttage wie geschrieben, 2 mit den offenen Vorschlägen."
std::string Liste_Zaehlung(const AuffaelligeListe& l);
// The heading of the folded part of a list.
std::string Liste_Behoben(const AuffaelligeListe& l);
// "STA/PFL Mo 01.03.2027 F 06:00–14:00 (Art 1): verf. 0, Min 1, Max 3;
// mit Vorschlägen 1" for the slot day |a|.
std::string Auffaellig_Text(const std::vector<Raster>& raster, const Auffaellig& a);

// What the counts of the classes count, and how a cell reads.
std::string Klassen_Hinweis();
std::string Legende_Hinweis();
// The heading of the heat map of the overview.
std::string Karte_Titel();

// The bound of the proposals (BerichtDaten::Grenze): the line above its
// table (the level), or in its place why there is none; the column titles
// (the day, then the names of Schranken_Kennzahlen); a row per day and one
// for the period, none when there is no bound.
std::string Schranke_Satz(const BerichtDaten& d);
std::vector<std::string> Schranke_Titel();
std::vector<std::vector<std::string>> Schranke_Zeilen(const BerichtDaten& d);

// "Tage ohne Plan im Zeitraum: Sa 06.03.2027 – So 07.03.2027." for the
// entries of the period without any summary row; empty when every day
// has rows.
std::string Tage_Ohne_Plan(const std::vector<PeriodenTag>& tage);

// The error-log rows by error number, numbers ascending, each with the
// indexes of its rows into d.Err in their order.
struct FehlerGruppe {
  int32_t Fnr;
  std::vector<std::size_t> Zeilen;
};
std::vector<FehlerGruppe> Fehler_Gruppen(const BerichtDaten& d);
// How the error log and the proposals are grouped.
std::string Fehler_Hinweis();
std::string Vorschlag_Hinweis();
// "1602 verfügbare Personen unter dem Minimum: 3 Einträge".
std::string Fehler_Gruppe_Text(const BerichtDaten& d, const FehlerGruppe& g);

// Column titles and fields of an error-log row inside its group: kind,
// person, location, position, code, day, times, running number, time of
// the entry.
std::vector<std::string> Fehler_Titel();
std::vector<std::string> Fehler_Felder(const ErrSatz& e);

// The proposals of one day and location (from side): rows [von, bis) of
// d.Bdk, which come sorted so, with the server's rank of the location.
struct VorschlagGruppe {
  std::size_t von, bis;
};
std::vector<VorschlagGruppe> Vorschlag_Gruppen(const BerichtDaten& d);
// "Ort STA Station A: 3 Vorschläge" for the group.
std::string Vorschlag_Gruppe_Text(const BerichtDaten& d, const VorschlagGruppe& g);
// "Di 02.03.2027: 12 Vorschläge" for the proposals [von, bis) of one day.
std::string Vorschlag_Tag_Text(const BerichtDaten& d, std::size_t von, std::size_t bis);

// Column titles and fields of a proposal: person, from slot (location,
// position, code, times, kind), to slot, error number, key, creator, text.
std::vector<std::string> Vorschlag_Titel();
std::vector<std::string> Vorschlag_Felder(const BdkSatz& b);

// "1 Zelle" / "3 Zellen", "1 Eintrag" / "3 Einträge" and the like.
std::string Anzahl_Text(std::size_t n, const char* eins, const char* mehr);
