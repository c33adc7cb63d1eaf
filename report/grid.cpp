// The grids of the occupancy report, the period's days and the texts of
// days, times and cells.
#include "report/grid.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>

#include "report/report.h"
#include "report/sprache.h"
#include "store/summary.h"

namespace {

// Builds the day and slot grids from the summary rows and formats the days, times and cells shown
// with them. Perioden_Tage first splits the period into days with rows and runs without;
// Raster_Bilden takes that list, cuts the rows into stretches of one unit and lets EinRaster make
// a grid of each. Cells are pointers into d.Bsm, so those rows must neither move nor be destroyed
// while a grid is in use. Tag_Gueltig has to come before the calendar arithmetic, because Tag_Zahl
// converts its text unchecked.
bool GleicheSpalte(const RasterSpalte& s, const BsmSatz& m, const BerichtRang& r) {
  return s.Szv == m.Szv && s.Szb == m.Szb && s.Asw == m.Asw && s.BszRang == r.Bsz;
}

// Columns by start, end and kind, then by the server's order of the codes.
auto SpaltenSchluessel(const RasterSpalte& s) {
  // The key holds the same four values that GleicheSpalte compares. No two columns of a grid
  // therefore tie, and the unstable sort still gives one definite order.
  return std::make_tuple(s.Szv, s.Szb, s.Asw, s.BszRang);
}

std::chrono::sys_days Tag_Zahl(std::string_view s) {
  using namespace std::chrono;
  // Needs a text that passed Tag_Gueltig: std::stoi throws when it finds no number, and substr
  // when the text is too short.
  return sys_days(year_month_day(year(std::stoi(std::string(s.substr(0, 4)))),
                                 month(static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))))),
                                 day(static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2)))))));
}

std::string Tag_Aus(std::chrono::sys_days t) {
  const std::chrono::year_month_day ymd(t);
  char buf[16];
  // The zero padding matters, as Perioden_Tage and Eintrag compare days as text, which matches
  // calendar order only at equal width.
  std::snprintf(buf, sizeof buf, "%04d%02u%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return buf;
}

// The index of the entry of |tage| that holds the day |bdt|, or npos.
std::size_t Eintrag(const std::vector<PeriodenTag>& tage, std::string_view bdt) {
  // Needs entries in ascending order without overlap. The search finds the first entry ending on
  // or after the day: with 0301, 0302–0305 and 0306, day 0304 lands on index 1.
  auto it = std::lower_bound(tage.begin(), tage.end(), bdt, [](const PeriodenTag& t,
                                                               std::string_view v) {
    return t.Bis.view() < v;
  });
  // The entry found may still begin after the day, which then lies in no entry.
  if (it == tage.end() || bdt < it->Von.view()) return std::string::npos;
  return static_cast<std::size_t>(it - tage.begin());
}

// Builds the grid of the rows [first, last) of |d| of one location and
// position, which come sorted by day.  A row of a day outside the period
// has no place in it (the read asks for the period only).
Raster EinRaster(const BerichtDaten& d, const std::vector<PeriodenTag>& tage, std::size_t first,
                 std::size_t last) {
  Raster r{};
  r.Eso = d.Bsm[first].Eso;
  r.Esa = d.Bsm[first].Esa;
  r.Einheit = d.BsmRang[first].Einheit;
  for (std::size_t i = first; i != last; ++i) {
    const BsmSatz& m = d.Bsm[i];
    // Columns are collected in a pass of their own, because each day's cells need the final column
    // count. Codes match by rank, not by spelling, so differently spelled codes of one rank share
    // a column under the first spelling.
    auto hit = std::find_if(r.Spalten.begin(), r.Spalten.end(), [&](const RasterSpalte& s) {
      return GleicheSpalte(s, m, d.BsmRang[i]);
    });
    if (hit == r.Spalten.end()) {
      RasterSpalte s{};
      s.Bsz = m.Bsz;
      s.Szv = m.Szv;
      s.Szb = m.Szb;
      s.Asw = m.Asw;
      s.BszRang = d.BsmRang[i].Bsz;
      r.Spalten.push_back(s);
    }
  }
  // Sorting has to be done before cells are filled, since a cell belongs to its column by position
  // only.
  std::sort(r.Spalten.begin(), r.Spalten.end(), [](const RasterSpalte& a, const RasterSpalte& b) {
    return SpaltenSchluessel(a) < SpaltenSchluessel(b);
  });
  for (const PeriodenTag& p : tage) {
    RasterTag t{};
    t.Bdt = p.Von;
    t.Bis = p.Bis;
    // Each day starts with empty cells and ohnePlan set, so days without rows for this unit still
    // get a full row in the grid.
    t.Zellen.assign(r.Spalten.size(), nullptr);
    r.Tage.push_back(t);
  }
  for (std::size_t i = first; i != last; ++i) {
    const BsmSatz& m = d.Bsm[i];
    const std::size_t e = Eintrag(tage, m.Bdt.view());
    if (e == std::string::npos) continue;
    RasterTag& t = r.Tage[e];
    // ohnePlan also marks the first row of the entry: Ttp is taken from that row alone, so the
    // flag may be cleared only afterwards.
    if (t.ohnePlan) t.Ttp = m.Ttp;
    t.ohnePlan = false;
    for (std::size_t c = 0; c < r.Spalten.size(); ++c) {
      // If two rows share day and slot, the later one stays in the cell.
      if (GleicheSpalte(r.Spalten[c], m, d.BsmRang[i])) t.Zellen[c] = &m;
    }
  }
  return r;
}

std::string Zahl(int32_t v) { return std::to_string(v); }

// "01.03." of a valid day; any other text as it is.
std::string Tag_Kurz(std::string_view s) {
  if (!Tag_Gueltig(s)) return std::string(s);
  return std::string(s.substr(6, 2)) + "." + std::string(s.substr(4, 2)) + ".";
}

}  // namespace

std::vector<PeriodenTag> Perioden_Tage(const BerichtDaten& d) {
  std::vector<std::string> mit;  // the days of the rows, in order, each once
  for (const BsmSatz& m : d.Bsm) {
    // Skips only direct repeats to keep the list short. Days start over with each unit, so the
    // sort and unique below are still needed.
    if (mit.empty() || mit.back() != m.Bdt.view()) mit.emplace_back(m.Bdt.view());
  }
  std::sort(mit.begin(), mit.end());
  mit.erase(std::unique(mit.begin(), mit.end()), mit.end());
  std::vector<PeriodenTag> out;
  auto tag = [&out](const std::string& v, const std::string& b, bool geplant) {
    PeriodenTag p;
    p.Von.assign(v);
    p.Bis.assign(b);
    p.geplant = geplant;
    out.push_back(p);
  };
  // The order of the two days is compared as text, which is meaningful once both are valid.
  // Without a usable period no gaps can be told, so just the days with rows are listed.
  if (!Tag_Gueltig(d.Von.view()) || !Tag_Gueltig(d.Bis.view()) || d.Bis.view() < d.Von.view()) {
    for (const std::string& t : mit) tag(t, t, true);
    return out;
  }
  std::size_t i = 0;
  const auto ende = Tag_Zahl(d.Bis.view());
  // The step is made in the body: one day after a day with rows, or past the end of a run without.
  for (auto t = Tag_Zahl(d.Von.view()); t <= ende;) {
    const std::string s = Tag_Aus(t);
    while (i < mit.size() && mit[i] < s) ++i;
    // Days with rows before the period have been passed over by the loop above.
    if (i < mit.size() && mit[i] == s) {
      tag(s, s, true);
      t += std::chrono::days(1);
      continue;
    }
    // A run of days without rows up to the next day with rows.
    auto b = i < mit.size() && Tag_Gueltig(mit[i]) ? std::min(Tag_Zahl(mit[i]) - std::chrono::days(1), ende)
                                                   : ende;
    // With a period of 0301 to 0307 and rows on 0301 and 0305, the entries are 0301, the run
    // 0302–0304, 0305 and the run 0306–0307. The limit to ende keeps a run inside the period when
    // the next day with rows lies after it.
    tag(s, Tag_Aus(b), false);
    t = b + std::chrono::days(1);
  }
  return out;
}

std::vector<Raster> Raster_Bilden(const BerichtDaten& d, const std::vector<PeriodenTag>& tage) {
  std::vector<Raster> out;
  // A row without a matching rank cannot be assigned to a unit, so the shorter list sets the end.
  const std::size_t n = std::min(d.Bsm.size(), d.BsmRang.size());
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && d.BsmRang[j].Einheit == d.BsmRang[i].Einheit) ++j;
    out.push_back(EinRaster(d, tage, i, j));
    i = j;
  }
  return out;
}

bool Tag_Schlimmste(const RasterTag& t, bool vorgeschlagen, SlotKlasse* k) {
  bool any = false;
  for (const BsmSatz* m : t.Zellen) {
    if (m == nullptr) continue;
    const SlotEinordnung e = Bsm_Einordnen(*m);
    const SlotKlasse c = vorgeschlagen ? e.vorgeschlagen : e.geschrieben;
    // The test of any comes first because *k holds nothing usable before the first cell; it stays
    // untouched if there is none. On equal severity the earlier class is kept.
    if (!any || SlotKlasse_Schwere(c) > SlotKlasse_Schwere(*k)) *k = c;
    any = true;
  }
  return any;
}

void Klassen_Zaehlen(const BerichtDaten& d, int32_t geschrieben[kSlotKlassen],
                     int32_t vorgeschlagen[kSlotKlassen]) {
  // Both arrays are cleared here, so the caller need not initialise them, and a second call does
  // not add to the first.
  for (int32_t k = 0; k < kSlotKlassen; ++k) geschrieben[k] = vorgeschlagen[k] = 0;
  for (const BsmSatz& m : d.Bsm) {
    const SlotEinordnung e = Bsm_Einordnen(m);
    // The class value serves as the index, so the values must run from 0 to kSlotKlassen - 1. Rows
    // outside the period count here, though they get no cell in a grid.
    ++geschrieben[static_cast<int32_t>(e.geschrieben)];
    ++vorgeschlagen[static_cast<int32_t>(e.vorgeschlagen)];
  }
}

std::size_t Raster_OhnePlan(const std::vector<Raster>& raster) {
  std::size_t ohne = 0;
  for (const Raster& r : raster) {
    for (const RasterTag& t : r.Tage) ohne += t.ohnePlan ? 1 : 0;
  }
  return ohne;
}

std::string Uhrzeit(int32_t minutes) {
  // A negative value is printed as a plain number. Hours are not wrapped at midnight: 375 gives
  // "06:15" and 1440 gives "24:00".
  if (minutes < 0) return Zahl(minutes);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  return buf;
}

std::string Zeitspanne(int32_t von, int32_t bis) {
  // Only both zeros mean no time; 0 to 360 still reads "00:00–06:00".
  if (von == 0 && bis == 0) return std::string();
  return Uhrzeit(von) + "\u2013" + Uhrzeit(bis);
}

bool Tag_Gueltig(std::string_view s) {
  // Length and digits are checked first, so that the conversions below cannot throw. The calendar
  // check then rejects a day such as 20270229.
  if (s.size() != 8) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  const int y = std::stoi(std::string(s.substr(0, 4)));
  const unsigned m = static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))));
  const unsigned t = static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))));
  return std::chrono::year_month_day(std::chrono::year(y), std::chrono::month(m),
                                     std::chrono::day(t))
      .ok();
}

std::string Wochentag(std::string_view s) {
  if (!Tag_Gueltig(s)) return std::string();
  static constexpr const char* kWochentag[7] = {N_("So"), N_("Mo"), N_("Di"), N_("Mi"),
                                                N_("Do"), N_("Fr"), N_("Sa")};
  // c_encoding counts from Sunday as 0, hence the table starts with "So"; 20270301 gives 1, "Mo".
  return T(kWochentag[std::chrono::weekday(Tag_Zahl(s)).c_encoding()]);
}

std::string Tag_Text(std::string_view s) {
  // 19000101 must be caught before the validity test, since it is a real calendar day and would
  // otherwise be printed.
  if (s.empty() || s == "19000101") return std::string();
  if (!Tag_Gueltig(s)) return std::string(s);
  // Tag_Kurz ends with a dot, so the year follows without a separator: "Mo " + "01.03." + "2027".
  return Wochentag(s) + " " + Tag_Kurz(s) + std::string(s.substr(0, 4));
}

std::string Perioden_Text(std::string_view von, std::string_view bis) {
  if (von == bis) return Tag_Text(von);
  return Tag_Text(von) + " \u2013 " + Tag_Text(bis);
}

std::string Zeitstempel_Text(std::string_view ts) {
  // Only the length is tested. Any text of 14 characters is cut at the fixed positions, and any
  // other is returned unchanged.
  if (ts.size() != 14) return std::string(ts);
  return std::string(ts.substr(6, 2)) + "." + std::string(ts.substr(4, 2)) + "." +
         std::string(ts.substr(0, 4)) + " " + std::string(ts.substr(8, 2)) + ":" +
         std::string(ts.substr(10, 2)) + ":" + std::string(ts.substr(12, 2));
}

std::vector<std::string> Zelle_Zeilen(const BsmSatz& m) {
  const SlotEinordnung e = Bsm_Einordnen(m);
  std::vector<std::string> z;
  z.push_back(std::string(T("Ist")) + " " + Zahl(m.Ist) + " \u00b7 " + T("verf.") + " " +
              Zahl(e.verfuegbar));
  z.push_back(std::string(T("Soll")) + " " + Zahl(m.Sol) + " (" + Zahl(m.Min) + "\u2013" +
              Zahl(m.Max) + ")");
  // Where no factor applies, a dash stands in for it and the stored Fkt is not shown.
  z.push_back(e.ohneFaktor ? std::string("Fkt \u2013") : "Fkt " + Zahl(m.Fkt));
  std::string extra;
  const std::pair<const char*, int32_t> counts[] = {{"Htg", m.Htg}, {"Htv", m.Htv},
                                                    {"Htn", m.Htn}, {"Kor", m.Kor},
                                                    {"Ova", m.Ova}, {"Ove", m.Ove}};
  for (const auto& [name, v] : counts) {
    if (v == 0) continue;
    if (!extra.empty()) extra += " \u00b7 ";
    extra += std::string(name) + " " + Zahl(v);
  }
  // The line of counts is added only if one of them is not 0, so a cell has three or four lines.
  if (!extra.empty()) z.push_back(extra);
  return z;
}

std::string Spalte_Text(const RasterSpalte& s) {
  std::string t = std::string(s.Bsz.view());
  // The blank depends on the code, so a slot without one starts directly with its time.
  if (!t.empty()) t += " ";
  return t + Uhrzeit(s.Szv) + "\u2013" + Uhrzeit(s.Szb) + " (" +
         Satz(T("Art {1}"), {Zahl(s.Asw)}) + ")";
}
