// The day × slot grid of one location and position, built from the
// summary rows of the report, the days of the report's period, and the
// texts that both renderings share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/text.h"
#include "report/legend.h"

struct BerichtDaten;
struct BsmSatz;

// One column: a requirement slot as the summary rows name it.
struct RasterSpalte {
  Text<3> Bsz;      // as its first row spells it
  int32_t Szv, Szb, Asw;
  int32_t BszRang;  // BerichtRang::Bsz of its rows
};

// The days of the period: a day on which some summary row falls, or a run
// of days von..bis on which none does.
struct PeriodenTag {
  Text<8> Von, Bis;  // equal for a day with rows
  bool geplant = false;
};

// The days of the period of |d| (d.Von to d.Bis), in order.  When the
// period is no pair of valid days, the days of the rows.
std::vector<PeriodenTag> Perioden_Tage(const BerichtDaten& d);

// One row of a grid: an entry of the period's days with the summary row of
// each column (nullptr where the slot has no row that day; all of them on
// a day without rows of the location and position).
struct RasterTag {
  Text<8> Bdt, Bis;  // the entry's days
  Text<3> Ttp;
  bool ohnePlan = true;  // no summary row of the location and position
  std::vector<const BsmSatz*> Zellen;
};

struct Raster {
  Text<5> Eso, Esa;                   // as its first row spells them
  int32_t Einheit;                    // BerichtRang::Einheit of its rows
  std::vector<RasterSpalte> Spalten;  // by start, end, kind, code
  std::vector<RasterTag> Tage;        // one per entry of |tage|, in its order
};

// The grids of every location and position of |d|, in the order of the
// rows: rows of one rank of location and position make one grid, and rows
// of one slot (start, end, kind and rank of the code) one column.  Each
// grid has a row for every entry of |tage| (Perioden_Tage of |d|).  The
// grids point into d.Bsm.
std::vector<Raster> Raster_Bilden(const BerichtDaten& d, const std::vector<PeriodenTag>& tage);

// The worst class of a row of a grid, as written (|vorgeschlagen| false)
// or with the proposals; false for a row without summary rows.
bool Tag_Schlimmste(const RasterTag& t, bool vorgeschlagen, SlotKlasse* k);

// How many location and position days of the grids have no plan.
std::size_t Raster_OhnePlan(const std::vector<Raster>& raster);

// How many rows of |d| fall into each class, as written and with the
// proposals.
void Klassen_Zaehlen(const BerichtDaten& d, int32_t geschrieben[kSlotKlassen],
                     int32_t vorgeschlagen[kSlotKlassen]);

// Shared texts.  Times are minutes since midnight ("06:00"; an end before
// the start lies on the next day and reads the same).  Days YYYYMMDD.
std::string Uhrzeit(int32_t minutes);
// "06:00–14:00"; both times 0 read as an empty text.
std::string Zeitspanne(int32_t von, int32_t bis);
// "Mo 01.03.2027"; a text that is no valid date is returned as it is, and
// the day of entries without one (empty, 19000101) as an empty text.
std::string Tag_Text(std::string_view yyyymmdd);
// The weekday of a valid day, "Mo"; empty for any other text.
std::string Wochentag(std::string_view yyyymmdd);
// "Sa 06.03.2027" or "Sa 06.03.2027 – So 07.03.2027" for an entry of the
// period's days.
std::string Perioden_Text(std::string_view von, std::string_view bis);
// "01.03.2027 12:00:05" from YYYYMMDDHHMMSS; empty stays empty.
std::string Zeitstempel_Text(std::string_view ts);
// Whether |s| is a valid calendar day YYYYMMDD (eight digits).
bool Tag_Gueltig(std::string_view s);

// The lines of a cell: "Ist 3 · verf. 2", "Soll 2 (1–4)", "Fkt 25" ("Fkt –"
// for kinds 3 and 4), and the counts Htg, Htv, Htn, Kor, Ova, Ove that are
// not 0 ("Htg 1 · Kor 2"), when any.
std::vector<std::string> Zelle_Zeilen(const BsmSatz& m);
// Heading of a column: code, times and kind, e.g. "F 06:00–14:00 (Art 1)".
std::string Spalte_Text(const RasterSpalte& s);
