// The occupancy report at the benchmark's size (bench/dataset.h: 2,000
// persons over 28 days, planned and optimised): it opens with the overview
// (the count of each class, the heat map with a row per grid, the lists
// below the minimum and above the maximum) before the grids, every link
// has its target, and in headless Chromium at desktop and phone width the
// document is never wider than the window, also with every folded part
// open.  The screenshots stay in the build tree (report-screenshots/).
// How large the report is and how long it takes to make and show are
// benchmark figures (docs/benchmark.md), not checked here.  On SQLite
// alone: the size is what this test is about, and the other report tests
// run on every server.
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "plan/plangroup.h"
#include "report/grid.h"
#include "report/render.h"
#include "report/report.h"
#include "store/structure.h"
#include "tests/db/fixture_bench.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_report.h"

namespace {

class ReportSizeTest : public DbTest {};

// The values of attribute |name| ("href=\"#", "id=\"") in |html|.
std::set<std::string> Werte(const std::string& html, const std::string& name) {
  std::set<std::string> out;
  for (std::size_t at = html.find(name); at != std::string::npos; at = html.find(name, at + 1)) {
    const std::size_t von = at + name.size();
    out.insert(html.substr(von, html.find('"', von) - von));
  }
  return out;
}

// The width of a PNG image, from its header.
uint32_t PngBreite(const std::string& png) {
  if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return 0;
  uint32_t w = 0;
  for (int i = 16; i < 20; ++i) w = w << 8 | static_cast<unsigned char>(png[i]);
  return w;
}

DB_TEST(ReportSizeTest, OpensWithTheOverviewAndFitsDesktopAndPhone) {
  if (GetParam() != "sqlite") GTEST_SKIP() << "the report at the benchmark's size runs on SQLite";
  const BenchGroesse g{2000, 28, 10};
  ASSERT_NO_FATAL_FAILURE(Bench_Fuellen(g));
  Bench_PlanenUndOptimieren(g, "", "20270228120000");

  std::string error;
  BerichtDaten d;
  d.Schema.assign(schema_);
  ASSERT_EQ(Bericht_Lesen(kBenchPlg, kBenchVon, Bench_Bis(g.days).c_str(), &d, &error), 0)
      << error;
  ASSERT_GT(d.Bdk.size(), 0u) << "the optimisation proposed nothing";
  const std::string html = Bericht_Html(d);

  // The overview first, then the legend, the grids, the error log and the
  // proposals.
  std::size_t at = 0;
  for (const char* teil : {"<section id=\"uebersicht\">", "<table class=\"klassen\">",
                           "<table class=\"karte\">", "<h3 id=\"k-untermin\">", "<li><a href=\"#r",
                           "<h3 id=\"k-uebermax\">", "<section id=\"legende\">",
                           "<section id=\"besetzung\">", "<section id=\"fehler\">",
                           "<section id=\"vorschlaege\">"}) {
    const std::size_t hit = html.find(teil, at);
    ASSERT_NE(hit, std::string::npos) << "missing or out of order: " << teil;
    at = hit;
  }
  const std::size_t raster = Raster_Bilden(d, Perioden_Tage(d)).size();
  EXPECT_EQ(raster, static_cast<std::size_t>(g.locations * 5));
  std::size_t zeilen = 0;
  for (std::size_t p = html.find("<tr><th><a href=\"#r"); p != std::string::npos;
       p = html.find("<tr><th><a href=\"#r", p + 1)) {
    ++zeilen;
  }
  EXPECT_EQ(zeilen, raster) << "a row of the heat map per grid";
  // Every link leads somewhere in the page.
  const std::set<std::string> ids = Werte(html, " id=\"");
  for (const std::string& ziel : Werte(html, "href=\"#")) {
    EXPECT_TRUE(ids.count(ziel)) << "no target #" << ziel;
  }

  const std::string chromium = Programm("chromium"), node = Programm("node");
  if (chromium.empty() || node.empty()) {
    GTEST_SKIP() << "chromium or node is not installed: scripts/test installs both; without "
                    "them the report is not shown in a browser";
  }
  const std::string dir = std::string(DORVEX_BINARY_DIR) + "/report-screenshots";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir + "/bericht.html", std::ios::binary);
    f << html;
  }
  const std::vector<std::string> groessen = {"1280x900", "390x844"};
  std::vector<std::string> args = {"timeout", "-k", "10", "300", node,
                                   std::string(DORVEX_SOURCE_DIR) + "/tests/db/report_window.js",
                                   chromium, dir + "/bericht.html", dir};
  args.insert(args.end(), groessen.begin(), groessen.end());
  const int code = Prozess(args, dir + "/window.json", dir + "/window.log");
  std::filesystem::remove_all(dir + "/profil");
  std::filesystem::remove(dir + "/bericht.html");
  ASSERT_EQ(code, 0) << Datei_Lesen(dir + "/window.log");
  const std::string messung = Datei_Lesen(dir + "/window.json");
  for (const std::string& gr : groessen) {
    SCOPED_TRACE(gr);
    // {"size":"390x844","ms":..,"closed":[390,390],"open":[390,390]}
    const std::size_t zeile = messung.find("{\"size\":\"" + gr + "\"");
    ASSERT_NE(zeile, std::string::npos) << messung;
    const std::string z = messung.substr(zeile, messung.find('\n', zeile) - zeile);
    for (const char* zustand : {"\"closed\":[", "\"open\":["}) {
      const std::size_t p = z.find(zustand) + std::string(zustand).size();
      const long dokument = std::stol(z.substr(p));
      const long fenster = std::stol(z.substr(z.find(',', p) + 1));
      EXPECT_LE(dokument, fenster) << zustand << " the document is wider than the window: " << z;
    }
    EXPECT_EQ(PngBreite(Datei_Lesen(dir + "/" + gr + ".png")),
              static_cast<uint32_t>(std::stoul(gr)))
        << "no screenshot " << gr << ".png";
  }
}

DB_SUITE(ReportSizeTest);

}  // namespace
