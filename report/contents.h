// The texts of the occupancy report that the HTML and the text rendering
// share, unescaped: headings, the fields of error-log rows and proposals.
#pragma once

#include <string>
#include <vector>

struct BdkSatz;
struct BerichtDaten;
struct BerichtEinheit;
struct ErrSatz;
struct Raster;

// "Besetzungsbericht Plangruppe KN – Klinik Nord".
std::string Bericht_Titel(const BerichtDaten& d);
// The lines below the title: period and schema, last planning stamp, time
// the report was made.
std::vector<std::string> Bericht_Kopf(const BerichtDaten& d);
// "Ort STA Station A – Stelle PFL Pflege" for the grid of |r|.
std::string Raster_Titel(const BerichtDaten& d, const Raster& r);

// Column titles and fields of an error-log row: kind, number, meaning,
// person, location, position, code, day, times, running number, time of
// the entry.
std::vector<std::string> Fehler_Titel();
std::vector<std::string> Fehler_Felder(const ErrSatz& e);

// Column titles and fields of a proposal: day, person, from slot (location,
// position, code, times, kind), to slot, error number, key, creator, text.
std::vector<std::string> Vorschlag_Titel();
std::vector<std::string> Vorschlag_Felder(const BdkSatz& b);
