// The grids of the occupancy report and the texts of days, times and cells.
#include "report/grid.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <tuple>

#include "report/report.h"
#include "store/summary.h"

namespace {

bool GleicheSpalte(const RasterSpalte& s, const BsmSatz& m, const BerichtRang& r) {
  return s.Szv == m.Szv && s.Szb == m.Szb && s.Asw == m.Asw && s.BszRang == r.Bsz;
}

// Columns by start, end and kind, then by the server's order of the codes.
auto SpaltenSchluessel(const RasterSpalte& s) {
  return std::make_tuple(s.Szv, s.Szb, s.Asw, s.BszRang);
}

// Builds the grid of the rows [first, last) of |d| of one location and
// position, which come sorted by day.
Raster EinRaster(const BerichtDaten& d, std::size_t first, std::size_t last) {
  Raster r{};
  r.Eso = d.Bsm[first].Eso;
  r.Esa = d.Bsm[first].Esa;
  r.Einheit = d.BsmRang[first].Einheit;
  for (std::size_t i = first; i != last; ++i) {
    const BsmSatz& m = d.Bsm[i];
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
  std::sort(r.Spalten.begin(), r.Spalten.end(), [](const RasterSpalte& a, const RasterSpalte& b) {
    return SpaltenSchluessel(a) < SpaltenSchluessel(b);
  });
  for (std::size_t i = first; i != last; ++i) {
    const BsmSatz& m = d.Bsm[i];
    if (r.Tage.empty() || !(r.Tage.back().Bdt == m.Bdt)) {
      RasterTag t{};
      t.Bdt.assign(m.Bdt.view());
      t.Ttp = m.Ttp;
      t.Zellen.assign(r.Spalten.size(), nullptr);
      r.Tage.push_back(t);
    }
    for (std::size_t c = 0; c < r.Spalten.size(); ++c) {
      if (GleicheSpalte(r.Spalten[c], m, d.BsmRang[i])) r.Tage.back().Zellen[c] = &m;
    }
  }
  return r;
}

std::string Zahl(int32_t v) { return std::to_string(v); }

}  // namespace

std::vector<Raster> Raster_Bilden(const BerichtDaten& d) {
  std::vector<Raster> out;
  const std::size_t n = std::min(d.Bsm.size(), d.BsmRang.size());
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && d.BsmRang[j].Einheit == d.BsmRang[i].Einheit) ++j;
    out.push_back(EinRaster(d, i, j));
    i = j;
  }
  return out;
}

void Klassen_Zaehlen(const BerichtDaten& d, int32_t counts[kFktKlassen]) {
  for (int32_t k = 0; k < kFktKlassen; ++k) counts[k] = 0;
  for (const BsmSatz& m : d.Bsm) ++counts[static_cast<int32_t>(Fkt_Klasse(m))];
}

std::string Uhrzeit(int32_t minutes) {
  if (minutes < 0) return Zahl(minutes);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  return buf;
}

std::string Zeitspanne(int32_t von, int32_t bis) {
  if (von == 0 && bis == 0) return std::string();
  return Uhrzeit(von) + "\u2013" + Uhrzeit(bis);
}

bool Tag_Gueltig(std::string_view s) {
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

std::string Tag_Text(std::string_view s) {
  if (s.empty() || s == "19000101") return std::string();
  if (!Tag_Gueltig(s)) return std::string(s);
  using namespace std::chrono;
  const year_month_day ymd(year(std::stoi(std::string(s.substr(0, 4)))),
                           month(static_cast<unsigned>(std::stoi(std::string(s.substr(4, 2))))),
                           day(static_cast<unsigned>(std::stoi(std::string(s.substr(6, 2))))));
  static constexpr const char* kWochentag[7] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  const unsigned wd = weekday(sys_days(ymd)).c_encoding();
  return std::string(kWochentag[wd]) + " " + std::string(s.substr(6, 2)) + "." +
         std::string(s.substr(4, 2)) + "." + std::string(s.substr(0, 4));
}

std::string Zeitstempel_Text(std::string_view ts) {
  if (ts.size() != 14) return std::string(ts);
  return std::string(ts.substr(6, 2)) + "." + std::string(ts.substr(4, 2)) + "." +
         std::string(ts.substr(0, 4)) + " " + std::string(ts.substr(8, 2)) + ":" +
         std::string(ts.substr(10, 2)) + ":" + std::string(ts.substr(12, 2));
}

std::vector<std::string> Zelle_Zeilen(const BsmSatz& m) {
  std::vector<std::string> z;
  z.push_back("Ist " + Zahl(m.Ist));
  z.push_back("Soll " + Zahl(m.Sol) + " (" + Zahl(m.Min) + "\u2013" + Zahl(m.Max) + ")");
  z.push_back("Fkt " + Zahl(m.Fkt));
  std::string extra;
  const std::pair<const char*, int32_t> counts[] = {{"Htg", m.Htg}, {"Htv", m.Htv},
                                                    {"Htn", m.Htn}, {"Kor", m.Kor},
                                                    {"Ova", m.Ova}, {"Ove", m.Ove}};
  for (const auto& [name, v] : counts) {
    if (v == 0) continue;
    if (!extra.empty()) extra += " \u00b7 ";
    extra += std::string(name) + " " + Zahl(v);
  }
  if (!extra.empty()) z.push_back(extra);
  return z;
}

std::string Spalte_Text(const RasterSpalte& s) {
  std::string t = std::string(s.Bsz.view());
  if (!t.empty()) t += " ";
  return t + Uhrzeit(s.Szv) + "\u2013" + Uhrzeit(s.Szb) + " (Art " + Zahl(s.Asw) + ")";
}
