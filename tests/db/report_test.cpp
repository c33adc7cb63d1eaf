// The occupancy report of a fixture written with plain SQL: the cells of
// the grids and their classes, the error-log rows and proposals of the
// run and nothing else, the escaping of database texts, the text
// rendering, the older summary layout, and the HTML as a real headless
// browser shows it.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "optimise/bound.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/render.h"
#include "report/report.h"
#include "tests/db/fixture_optimise.h"
#include "tests/db/fixture_report.h"

namespace {

struct CellCase {
  const char* tag;
  int32_t von, art;
  const char* css;       // the class as written
  const char* zeichen;
  const char* vcss;      // the class with the proposals
  const char* vzeichen;
  const char* klassen;   // both in words
  const char* zeilen;    // after the marks; lines after the first joined by <br>
};

// One case per class, the rows whose proposals change the class, a slot
// of kind 3, and the row of the second location.
const CellCase kCells[] = {
    {"20270301", 360, 1, "k-untermin", "--", "k-untermin", "--",
     "wie geschrieben unter Minimum, mit Vorschl\u00e4gen unter Minimum",
     "<span class=\"i\">Ist 2 \u00b7 verf. 1</span><br>Soll 3 (2\u20134)<br>Fkt -133<br>"
     "Htg 1 \u00b7 Kor 1"},
    {"20270301", 840, 1, "k-untersoll", "-", "k-untersoll", "-",
     "wie geschrieben unter Soll, mit Vorschl\u00e4gen unter Soll",
     "<span class=\"i\">Ist 3 \u00b7 verf. 3</span><br>Soll 4 (2\u20135)<br>Fkt -20"},
    {"20270301", 1320, 2, "k-soll", "=", "k-soll", "=",
     "wie geschrieben auf Soll, mit Vorschl\u00e4gen auf Soll",
     "<span class=\"i\">Ist 2 \u00b7 verf. 2</span><br>Soll 2 (1\u20133)<br>Fkt 0"},
    {"20270302", 360, 1, "k-uebersoll", "+", "k-soll", "=",
     "wie geschrieben \u00fcber Soll, mit Vorschl\u00e4gen auf Soll",
     "<span class=\"i\">Ist 3 \u00b7 verf. 3</span><br>Soll 2 (1\u20134)<br>Fkt 33<br>Ova 1"},
    {"20270302", 840, 1, "k-uebermax", "++", "k-uebermax", "++",
     "wie geschrieben \u00fcber Maximum, mit Vorschl\u00e4gen \u00fcber Maximum",
     "<span class=\"i\">Ist 4 \u00b7 verf. 3</span><br>Soll 1 (0\u20131)<br>Fkt 200<br>"
     "Htv 1 \u00b7 Htn 2 \u00b7 Ove 1"},
    {"20270303", 600, 3, "k-untersoll", "-", "k-untersoll", "-",
     "wie geschrieben unter Soll, mit Vorschl\u00e4gen unter Soll",
     "<span class=\"i\">Ist 0 \u00b7 verf. 0</span><br>Soll 1 (0\u20131)<br>Fkt \u2013"},
    {"20270301", 360, 1, "k-untersoll", "-", "k-untersoll", "-",
     "wie geschrieben unter Soll, mit Vorschl\u00e4gen unter Soll",
     "<span class=\"i\">Ist 1 \u00b7 verf. 1</span><br>Soll 2 (1\u20132)<br>Fkt -33"},
};

std::string Cell(const CellCase& c) {
  return std::string("<td class=\"z ") + c.css + "\" data-tag=\"" + c.tag + "\" data-von=\"" +
         std::to_string(c.von) + "\" data-art=\"" + std::to_string(c.art) + "\" title=\"" +
         c.klassen + "\"><span class=\"m\">" + c.zeichen + "</span><span class=\"v " + c.vcss +
         "\">\u2192" + c.vzeichen + "</span>" + c.zeilen + "</td>";
}

constexpr const char* kLeer = "<td class=\"z leer\">\u2013</td>";

// The grid of E1/A1: columns by slot start, rows by day, "–" where a slot
// has no row that day.
std::vector<std::string> GridLines() {
  return {
      "<thead><tr><th>Tag</th><th>Typ</th><th>F 06:00\u201314:00 (Art 1)</th>"
      "<th>X 10:00\u201311:00 (Art 3)</th><th>S 14:00\u201322:00 (Art 1)</th>"
      "<th>N 22:00\u201306:00 (Art 2)</th></tr></thead>",
      "<tr id=\"r1-20270301\"><th>Mo 01.03.2027</th><td>WT</td>" + Cell(kCells[0]) + kLeer +
          Cell(kCells[1]) + Cell(kCells[2]) + "</tr>",
      "<tr id=\"r1-20270302\"><th>Di 02.03.2027</th><td>WT</td>" + Cell(kCells[3]) + kLeer +
          Cell(kCells[4]) + kLeer + "</tr>",
      std::string("<tr id=\"r1-20270303\"><th>Mi 03.03.2027</th><td>SA</td>") + kLeer +
          Cell(kCells[5]) + kLeer + kLeer + "</tr>",
      "<tr id=\"r2-20270301\"><th>Mo 01.03.2027</th><td>WT</td>" + Cell(kCells[6]) + "</tr>",
      // The second location has no rows on the other days.
      "<tr id=\"r2-20270302\"><th>Di 02.03.2027</th><td class=\"z k-keinplan\" colspan=\"2\">"
      "\u00b7 kein Plan</td></tr>",
  };
}

// The error-log rows of the run by error number, in the report's order
// within a number: by kind, time of the entry, running number.
std::vector<std::string> ErrorRows() {
  return {
      "<summary>1111 der Einheit ist im Zeitraum keine Person zugeordnet: 1 Eintrag</summary>",
      "<tr><td>PLANG</td><td></td><td>E1</td><td>A1</td><td></td><td></td><td></td><td>1</td>"
      "<td>28.02.2027 12:00:00</td></tr>",
      "<summary>1602 verf\u00fcgbare Personen unter dem Minimum: 2 Eintr\u00e4ge</summary>",
      "<tr><td>PLANG</td><td>&lt;P&amp;1&gt;</td><td>E1</td><td>A1</td><td>F</td>"
      "<td>Mo 01.03.2027</td><td>06:00\u201314:00</td><td>2</td><td>28.02.2027 12:00:01</td></tr>",
      "<tr><td>PLANO</td><td></td><td>E1</td><td>A1</td><td>F</td><td>Mo 01.03.2027</td>"
      "<td>06:00\u201314:00</td><td>2</td><td>28.02.2027 11:00:01</td></tr>",
      "<summary>1605 \u00fcber dem Maximum: 1 Eintrag</summary>",
      "<tr><td>PLANO</td><td></td><td>E1</td><td>A1</td><td>S</td><td>Di 02.03.2027</td>"
      "<td>14:00\u201322:00</td><td>1</td><td>28.02.2027 11:00:00</td></tr>",
      "<summary>9999 unbekannte Fehlernummer: 1 Eintrag</summary>",
      "<tr><td>PLANG</td><td></td><td>E1</td><td>A1</td><td>X</td><td>Mi 03.03.2027</td><td></td>"
      "<td>3</td><td>28.02.2027 12:00:02</td></tr>",
  };
}

// The open proposals by day and location of their from side.
std::vector<std::string> ProposalRows() {
  return {
      "<summary>Mo 01.03.2027: 1 Vorschlag</summary>",
      "<h4>Ort E1 Station &lt;A&gt; &amp; \u00c4rzte: 1 Vorschlag</h4>",
      "<td>OPTVS5</td>",
      "<summary>Di 02.03.2027: 2 Vorschl\u00e4ge</summary>",
      "<h4>Ort E1 Station &lt;A&gt; &amp; \u00c4rzte: 1 Vorschlag</h4>",
      "<tr><td>1001</td><td>E1/A1 S 14:00\u201322:00 Art 1</td>"
      "<td>\u00d6&amp;&lt;/A2 &lt;&amp;&gt; 06:00\u201314:00 Art 1</td>"
      "<td>1531 Pr\u00fcfung nicht bestanden: Ruhezeit</td><td>OPTVS1</td><td>OPTIMIERUNG</td>"
      "<td>Tausch &lt;sofort&gt; &amp; gern</td></tr>",
      "<h4>Ort \u00d6&amp;&lt;: 1 Vorschlag</h4>",
      "<td>OPTVS4</td>",
  };
}

// Checks that every one of |parts| occurs in |s|, each after the one before.
void InOrder(const std::string& s, const std::vector<std::string>& parts) {
  std::size_t at = 0;
  for (const std::string& p : parts) {
    const std::size_t hit = s.find(p, at);
    EXPECT_NE(hit, std::string::npos) << "missing (or out of order): " << p;
    if (hit != std::string::npos) at = hit + p.size();
  }
}

std::size_t Count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at + 1)) ++n;
  return n;
}

class ReportTest : public ReportDbTest {
 protected:
  BerichtDaten Read() {
    Fixture();
    BerichtDaten d;
    d.Schema.assign("plan<1>");
    std::string what;
    EXPECT_EQ(Bericht_Lesen("G1", "20270301", "20270303", &d, &what), 0)
        << what << ": " << g_Diag.Msg;
    return d;
  }
};

DB_TEST(ReportTest, HtmlShowsEveryCellWithItsClasses) {
  const std::string html = Bericht_Html(Read());
  for (const CellCase& c : kCells) EXPECT_NE(html.find(Cell(c)), std::string::npos) << Cell(c);
  InOrder(html, {"<section class=\"raster\" id=\"r1\" data-eso=\"E1\" data-esa=\"A1\">",
                 "<h3>Ort E1 Station &lt;A&gt; &amp; \u00c4rzte \u2013 Stelle A1 Pflege "
                 "&quot;Fr\u00fch&quot; &amp; Sp\u00e4t</h3>"});
  InOrder(html, GridLines());
  InOrder(html, {"<h3>Ort \u00d6&amp;&lt; \u2013 Stelle A2</h3>",
                 "<th>&lt;&amp;&gt; 06:00\u201314:00 (Art 1)</th>", GridLines()[4]});
  // Rows of another period or plan group are not in the grid.
  EXPECT_EQ(html.find("Fkt -77"), std::string::npos);
  EXPECT_EQ(html.find("10.03.2027"), std::string::npos);
}

// The overview comes first: the count of each class as written and with
// the proposals, the heat map of the worst class of each day with links to
// the grids' days, and the lists below the minimum and above the maximum.
DB_TEST(ReportTest, HtmlOpensWithTheOverview) {
  const std::string html = Bericht_Html(Read());
  InOrder(html, {"<section id=\"uebersicht\">",
                 "<tr><td class=\"k-untermin\"><b>--</b> unter Minimum</td><td class=\"n\">1</td>"
                 "<td class=\"n\">1</td><td>Weniger Personen, als das Minimum verlangt.</td></tr>",
                 "<b>-</b> unter Soll</td><td class=\"n\">3</td><td class=\"n\">3</td>",
                 "<b>=</b> auf Soll</td><td class=\"n\">1</td><td class=\"n\">2</td>",
                 "<b>+</b> \u00fcber Soll</td><td class=\"n\">1</td><td class=\"n\">0</td>",
                 "<b>++</b> \u00fcber Maximum</td><td class=\"n\">1</td><td class=\"n\">1</td>",
                 "<b>\u00b7</b> kein Plan</td><td class=\"n\">2</td><td></td>",
                 "<table class=\"karte\">",
                 "<th title=\"Mo 01.03.2027\">Mo<br>01</th><th title=\"Di 02.03.2027\">Di<br>02</th>"
                 "<th title=\"Mi 03.03.2027\">Mi<br>03</th>",
                 "<tr><th><a href=\"#r1\" title=\"Ort E1 Station &lt;A&gt; &amp; \u00c4rzte "
                 "\u2013 Stelle A1 Pflege &quot;Fr\u00fch&quot; &amp; Sp\u00e4t\">E1/A1</a></th>"
                 "<td class=\"k-untermin\" title=\"E1/A1 Mo 01.03.2027: wie geschrieben unter "
                 "Minimum, mit Vorschl\u00e4gen unter Minimum\"><a href=\"#r1-20270301\">--</a>"
                 "</td><td class=\"k-uebermax\"",
                 "<a href=\"#r1-20270302\">++</a></td><td class=\"k-untersoll\"",
                 "<a href=\"#r2\"",
                 "<a href=\"#r2-20270301\">-</a></td><td class=\"k-keinplan\" title=\"\u00d6&amp;"
                 "&lt;/A2 Di 02.03.2027: kein Plan\"><a href=\"#r2-20270302\">\u00b7</a></td>",
                 "<h3 id=\"k-untermin\">Unter Minimum</h3>\n<p>1 Diensttag wie geschrieben, 1 mit "
                 "den offenen Vorschl\u00e4gen.</p>",
                 "<li><a href=\"#r1-20270301\">E1/A1 Mo 01.03.2027 F 06:00\u201314:00 (Art 1): "
                 "verf. 1, Min 2, Max 4; mit Vorschl\u00e4gen 1</a></li>",
                 "<h3 id=\"k-uebermax\">\u00dcber Maximum</h3>",
                 "<a href=\"#r1-20270302\">E1/A1 Di 02.03.2027 S 14:00\u201322:00 (Art 1): "
                 "verf. 3, Min 0, Max 1; mit Vorschl\u00e4gen 4</a>",
                 "</section>\n<section id=\"legende\">",
                 "<section id=\"besetzung\">"});
  // Every figure of a cell is defined in the legend.
  for (const char* figur : {"Ist", "verf.", "Soll", "Min", "Max", "mit Vorschl\u00e4gen", "Fkt",
                            "Htg", "Htv", "Htn", "Kor", "Ova", "Ove"}) {
    EXPECT_NE(html.find(std::string("<dt>") + figur + "</dt><dd>"), std::string::npos) << figur;
  }
  EXPECT_EQ(html.find("<details><summary>"), std::string::npos) << "nothing folded";
}

// The days of the header's period without summary rows stay in the
// overview, the heat map and the grids, a run of them as one.
DB_TEST(ReportTest, DaysWithoutAPlanSaySo) {
  Fixture();
  BerichtDaten d;
  std::string what;
  ASSERT_EQ(Bericht_Lesen("G1", "20270228", "20270306", &d, &what), 0) << what;
  const std::string html = Bericht_Html(d);
  InOrder(html, {"Zeitraum So 28.02.2027 bis Sa 06.03.2027",
                 "<b>\u00b7</b> kein Plan</td><td class=\"n\">6</td><td></td>",
                 "<th title=\"So 28.02.2027\">So<br>28</th><th title=\"Mo 01.03.2027\">Mo<br>01"
                 "</th>",
                 "<th title=\"Do 04.03.2027 \u2013 Sa 06.03.2027\">04\u2013<br>06</th></tr>",
                 "<a href=\"#r1-20270304\">\u00b7</a>",
                 "<p class=\"ohneplan\">Tage ohne Plan im Zeitraum: So 28.02.2027, Do 04.03.2027 "
                 "\u2013 Sa 06.03.2027.</p>",
                 "<tr id=\"r1-20270228\"><th>So 28.02.2027</th><td class=\"z k-keinplan\" "
                 "colspan=\"5\">\u00b7 kein Plan</td></tr>",
                 "<tr id=\"r1-20270301\">",
                 "<tr id=\"r1-20270304\"><th>Do 04.03.2027 \u2013 Sa 06.03.2027</th><td class=\"z "
                 "k-keinplan\" colspan=\"5\">\u00b7 kein Plan</td></tr>",
                 "<tr id=\"r2-20270303\"><th>Mi 03.03.2027</th><td class=\"z k-keinplan\" "
                 "colspan=\"2\">"});
  const std::string text = Bericht_Text(d);
  InOrder(text, {"Tage ohne Plan im Zeitraum: So 28.02.2027, Do 04.03.2027 \u2013 Sa 06.03.2027.\n",
                 "| Do 04.03.2027 \u2013 Sa 06.03.2027 |     | \u00b7 kein Plan "});
}

DB_TEST(ReportTest, HtmlGroupsTheRunsErrorLogAndOpenProposals) {
  const std::string html = Bericht_Html(Read());
  InOrder(html, ErrorRows());
  EXPECT_EQ(Count(html, "<tr><td>PLAN"), 5u) << "kind PLANK, another period or plan group";
  InOrder(html, ProposalRows());
  EXPECT_EQ(html.find("OPTVS2"), std::string::npos) << "a proposal that is not open";
  EXPECT_EQ(html.find("OPTVS3"), std::string::npos) << "a proposal of another period";
  InOrder(html, {"Besetzungssummen: 7 \u00b7 Fehlereintr\u00e4ge: 5 \u00b7 "
                 "Umsetzungsvorschl\u00e4ge: 3"});
}

DB_TEST(ReportTest, HtmlEscapesDatabaseTextsAndLoadsNothing) {
  const std::string html = Bericht_Html(Read());
  InOrder(html, {"<title>Besetzungsbericht Plangruppe G1 \u2013 Gr\u00fcn &amp; &lt;Nord&gt;"
                 "</title>",
                 "Schema plan&lt;1&gt;",
                 "zuletzt geplant 28.02.2027 12:00:00 von J\u00fcrgen O&#39;Neil &lt;admin&gt;"});
  for (const char* raw : {"<Nord>", "<admin>", "<A>", "<P&1>", "<sofort>", "<&>", "O'Neil",
                          "\"Fr\u00fch\"", "plan<1>"}) {
    EXPECT_EQ(html.find(raw), std::string::npos) << raw;
  }
  for (const char* external : {"http:", "https:", "src=", "<link", "<script", "@import", "url(",
                               "@font-face"}) {
    EXPECT_EQ(html.find(external), std::string::npos) << external;
  }
  EXPECT_NE(html.find("content=\"default-src 'none'; style-src 'unsafe-inline'\""),
            std::string::npos);
}

DB_TEST(ReportTest, TextShowsTheSameContentAligned) {
  const std::string text = Bericht_Text(Read());
  InOrder(text, {"Besetzungsbericht Plangruppe G1 \u2013 Gr\u00fcn & <Nord>\n",
                 "zuletzt geplant 28.02.2027 12:00:00 von J\u00fcrgen O'Neil <admin>\n",
                 "Besetzungssummen: 7 \u00b7 Fehlereintr\u00e4ge: 5 \u00b7 "
                 "Umsetzungsvorschl\u00e4ge: 3\n",
                 "\u00dcbersicht\n",
                 "| --      | unter Minimum | 1               | 1               | Weniger Personen, "
                 "als das Minimum verlangt. ",
                 "| \u00b7       | kein Plan     | 2               |                 | ",
                 "Schlimmste Klasse je Ort, Stelle und Tag (wie geschrieben)\n"
                 "           Mo Di Mi\n"
                 "Ort/Stelle 01 02 03\n"
                 "E1/A1      -- ++ - \n"
                 "\u00d6&</A2     -  \u00b7  \u00b7 \n",
                 "Unter Minimum\n1 Diensttag wie geschrieben, 1 mit den offenen Vorschl\u00e4gen.\n"
                 "  E1/A1 Mo 01.03.2027 F 06:00\u201314:00 (Art 1): verf. 1, Min 2, Max 4; mit "
                 "Vorschl\u00e4gen 1\n",
                 "\u00dcber Maximum\n",
                 "Legende\n",
                 "Ova: Offene Umsetzungsvorschl\u00e4ge der Optimierung",
                 "Ort E1 Station <A> & \u00c4rzte \u2013 Stelle A1 Pflege \"Fr\u00fch\" & "
                 "Sp\u00e4t\n",
                 "| Tag           | Typ | F 06:00\u201314:00 (Art 1) | X 10:00\u201311:00 (Art 3) |"
                 " S 14:00\u201322:00 (Art 1) | N 22:00\u201306:00 (Art 2) |\n",
                 "| Mo 01.03.2027 | WT  | --\u2192-- Ist 2 \u00b7 verf. 1",
                 "|               |     | Soll 3 (2\u20134)",
                 "|               |     | Fkt -133",
                 "|               |     | Htg 1 \u00b7 Kor 1",
                 "| Di 02.03.2027 | WT  | + \u2192=  Ist 3 \u00b7 verf. 3",
                 "| Mi 03.03.2027 | SA  | \u2013 ",
                 "Ort \u00d6&< \u2013 Stelle A2\n",
                 "| Di 02.03.2027 |     | \u00b7 kein Plan ",
                 "Fehlerprotokoll\n",
                 "1111 der Einheit ist im Zeitraum keine Person zugeordnet: 1 Eintrag\n",
                 "1602 verf\u00fcgbare Personen unter dem Minimum: 2 Eintr\u00e4ge\n",
                 "| PLANG | <P&1>  |",
                 "| PLANO |        |",
                 "1605 \u00fcber dem Maximum: 1 Eintrag\n",
                 "9999 unbekannte Fehlernummer: 1 Eintrag\n",
                 "Umsetzungsvorschl\u00e4ge\n",
                 "Mo 01.03.2027: 1 Vorschlag\nOrt E1 Station <A> & \u00c4rzte: 1 Vorschlag\n",
                 "Di 02.03.2027: 2 Vorschl\u00e4ge\nOrt E1 Station <A> & \u00c4rzte: 1 Vorschlag\n",
                 "| 1001   | E1/A1 S 14:00\u201322:00 Art 1 | \u00d6&</A2 <&> 06:00\u201314:00 Art 1 "
                 "| 1531 Pr\u00fcfung nicht bestanden: Ruhezeit |",
                 "Ort \u00d6&<: 1 Vorschlag\n"});
  for (const char* cell : {"- \u2192-  Ist 3", "= \u2192=  Ist 2", "++\u2192++ Ist 4",
                           "- \u2192-  Ist 0", "Htv 1 \u00b7 Htn 2 \u00b7 Ove 1", "Fkt \u2013"}) {
    EXPECT_NE(text.find(cell), std::string::npos) << cell;
  }
  EXPECT_EQ(text.find("&amp;"), std::string::npos);
  EXPECT_EQ(text.find("Fkt -77"), std::string::npos);
  // Every line of a table is as wide as its borders.
  std::size_t width = 0;
  std::size_t start = 0;
  for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string line = text.substr(start, nl - start);
    const bool table = !line.empty() && (line[0] == '+' || line[0] == '|');
    if (!table) {
      width = 0;
      continue;
    }
    if (width == 0) width = Zeichen_Anzahl(line);
    EXPECT_EQ(Zeichen_Anzahl(line), width) << line;
  }
}

DB_TEST(ReportTest, MissingPlanGroupGives100) {
  Fixture();
  BerichtDaten d;
  std::string what;
  EXPECT_EQ(Bericht_Lesen("G9", "20270301", "20270303", &d, &what), kRcNoRow);
  EXPECT_EQ(what, "Plg_PKey_Read");
}

DB_TEST(ReportTest, EmptyPeriodSaysSo) {
  Fixture();
  BerichtDaten d;
  std::string what;
  ASSERT_EQ(Bericht_Lesen("G1", "20270401", "20270430", &d, &what), 0) << what;
  const std::string html = Bericht_Html(d);
  // The entry without a day belongs to every period of the last run.
  InOrder(html, {"Keine Besetzungssummen im Zeitraum.", ErrorRows()[0], ErrorRows()[1],
                 "Keine offenen Vorschl\u00e4ge."});
  EXPECT_EQ(d.Err.size(), 1u);
  EXPECT_EQ(Count(html, "<td class=\"z k-"), 0u) << "no cell";
  EXPECT_EQ(html.find("<table class=\"karte\">"), std::string::npos) << "no heat map";
}

DB_SUITE(ReportTest);

class ReportLegacyTest : public ReportLegacyDbTest {};

// Without BsmOva and BsmOve the rows read the same with both counts 0.
DB_TEST(ReportLegacyTest, OlderSummaryLayoutReadsWithoutProposalCounts) {
  Fixture();
  BerichtDaten d;
  std::string what;
  ASSERT_EQ(Bericht_Lesen("G1", "20270301", "20270303", &d, &what), 0) << what << g_Diag.Msg;
  ASSERT_EQ(d.Bsm.size(), 7u);
  const std::string html = Bericht_Html(d);
  EXPECT_NE(html.find(Cell(kCells[0])), std::string::npos);
  EXPECT_NE(html.find("Fkt 200<br>Htv 1 \u00b7 Htn 2</td>"), std::string::npos);
  EXPECT_EQ(html.find("Ova 1"), std::string::npos);
  // Without the proposals' counts the classes with them are those as written.
  EXPECT_NE(html.find("title=\"wie geschrieben \u00fcber Soll, mit Vorschl\u00e4gen \u00fcber "
                      "Soll\"><span class=\"m\">+</span><span class=\"v k-uebersoll\">"),
            std::string::npos);
}

DB_SUITE(ReportLegacyTest);

// The overview's bound of the proposals against optimise/bound.h over the
// same rows: two shortages, one over-occupied slot with two persons, the
// first of whom fits both shortages and the second only the first.
class ReportBoundTest : public OptimiseDbTest {
 protected:
  void SetUp() override {
    OptimiseDbTest::SetUp();
    if (HasFatalFailure()) return;
    constexpr Platz kU1{"E1", "A1", 480, 720, 1, 1, 1, 1, "FR"};
    constexpr Platz kU2{"E1", "A2", 480, 720, 1, 1, 1, 1, "FR"};
    constexpr Platz kO{"E1", "A1", 720, 960, 1, 0, 0, 0, "SP"};
    const std::string tag = "2027-03-02";
    Sql("UPDATE {S}.Kvs701Plg SET PlgQu2 = 1");
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A2', 'Q2')");
    Ebene(2);
    Bedarf(kU1, tag, 0, -150);
    Bedarf(kU2, tag, 0, -150);
    for (const char* q : {"'X', 'Q1'", "'X', 'Q2'", "'Y', 'Q1'"}) {
      Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES (") + q +
          ", '2020-01-01', NULL)");
    }
    Person("X", "E1", "A1");
    Person("Y", "E1", "A1");
    Einsatz("X", kO, tag, 1);
    Einsatz("Y", kO, tag, 2);
    Bedarf(kO, tag, 2, 300);
    Optimieren();
  }

  BerichtDaten Lesen() {
    BerichtDaten d;
    std::string what;
    EXPECT_EQ(Bericht_Lesen("G1", "20270301", "20270303", &d, &what), 0)
        << what << ": " << g_Diag.Msg;
    return d;
  }
};

// The fields of the text table's line that starts with |erstes|, after |ab|.
std::vector<std::string> TextZeile(const std::string& text, const std::string& ab,
                                   const std::string& erstes) {
  const std::size_t a = text.find("| " + erstes + " ", text.find(ab));
  if (a == std::string::npos) return {};
  const std::string zeile = text.substr(a, text.find('\n', a) - a);
  std::vector<std::string> out;
  for (std::size_t s = 1, e; (e = zeile.find('|', s)) != std::string::npos; s = e + 1) {
    std::string f = zeile.substr(s, e - s);
    f.erase(0, f.find_first_not_of(' '));
    f.erase(f.find_last_not_of(' ') + 1);
    out.push_back(f);
  }
  return out;
}

DB_TEST(ReportBoundTest, OverviewShowsTheBoundPerDayAndForThePeriod) {
  Schranke s;
  std::string fehler;
  ASSERT_EQ(Schranke_Ermitteln("G1", "20270301", "20270303", &s, &fehler), 0) << fehler;
  // A case where the figures differ: the greedy proposals fit one shortage
  // of the two that fitting moves could close.
  EXPECT_EQ(s.summe.kurz, 2);
  EXPECT_EQ(s.summe.passend, 1);
  EXPECT_EQ(s.summe.passend_best, 2);
  ASSERT_EQ(s.tage.size(), 3u);

  const BerichtDaten d = Lesen();
  const std::string html = Bericht_Html(d), text = Bericht_Text(d);
  std::vector<std::string> teile = {
      "<h3 id=\"schranke\">Schranke der Vorschl\u00e4ge</h3>",
      "der Ebene Ort bestenfalls",
      "<thead><tr><th>Tag</th><th>Fehlend</th><th>Geschlossen</th><th>Bestenfalls</th>"
      "<th>L\u00fccke</th><th>Passend geschlossen</th><th>Passend bestenfalls</th>"
      "<th>Passende L\u00fccke</th></tr>"};
  auto felder = [](const std::string& wann, const SchrankeZahlen& z) {
    return std::vector<std::string>{wann,
                                    std::to_string(z.kurz),
                                    std::to_string(z.vorgeschlagen),
                                    std::to_string(z.best),
                                    std::to_string(z.best - z.vorgeschlagen),
                                    std::to_string(z.passend),
                                    std::to_string(z.passend_best),
                                    std::to_string(z.passend_best - z.passend)};
  };
  auto zeile = [](const std::vector<std::string>& f) {
    std::string t = "<tr>";
    for (const std::string& x : f) t += "<td>" + x + "</td>";
    return t + "</tr>";
  };
  for (const SchrankeTag& t : s.tage) {
    teile.push_back(zeile(felder(Tag_Text(t.Tag.view()), t.z)));
    EXPECT_EQ(TextZeile(text, "Schranke der Vorschl\u00e4ge", Tag_Text(t.Tag.view())),
              felder(Tag_Text(t.Tag.view()), t.z));
  }
  teile.push_back(zeile(felder("Zeitraum", s.summe)));
  InOrder(html, teile);
  EXPECT_EQ(TextZeile(text, "Schranke der Vorschl\u00e4ge", "Zeitraum"),
            felder("Zeitraum", s.summe));
  // The legend defines the figures.
  InOrder(html, {"<section id=\"legende\">", "<dt>Fehlend</dt>", "<dt>Passende L\u00fccke</dt>"});
}

DB_TEST(ReportBoundTest, WithoutABoundTheOverviewSaysWhyInOneLine) {
  struct Case {
    const char* name;
    const char* sql;
    const char* satz;
  } const cases[] = {
      {"no optimisation level", "UPDATE {S}.Kvs701Plg SET PlgOpl = 0",
       "<p>Keine Schranke: die Plangruppe ist nicht optimiert (keine Optimierungsebene).</p>"},
      // The report itself reads no plan detail row.
      {"a read of the bound fails", "DROP TABLE {S}.Kvs730Bdp", "<p>Keine Schranke: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql(c.sql);
    const std::string html = Bericht_Html(Lesen());
    InOrder(html, {"<h3 id=\"schranke\">", c.satz, "<h3>Schlimmste Klasse"});
    EXPECT_EQ(html.find("<table class=\"schranke\">"), std::string::npos);
  }
}

DB_SUITE(ReportBoundTest);

struct Browser {
  int code;
  std::string dom, log;
};

// Loads |html| from a file in |dir| and returns the DOM after parsing and
// the browser's log, within at most 90 seconds.
Browser Show(const std::string& chromium, const std::string& dir, const std::string& html) {
  const std::string page = dir + "/bericht.html";
  {
    std::ofstream f(page, std::ios::binary);
    f << html;
  }
  const std::string profile = dir + "/profil";
  std::filesystem::remove_all(profile);
  std::vector<std::string> args = {"timeout", "-k", "10", "90", chromium, "--headless",
                                   "--disable-gpu"};
  if (geteuid() == 0) args.push_back("--no-sandbox");
  for (const char* a : {"--disable-background-networking", "--disable-component-update",
                        "--disable-sync", "--no-first-run", "--enable-logging=stderr", "--v=0"}) {
    args.push_back(a);
  }
  args.push_back("--user-data-dir=" + profile);
  args.push_back("--dump-dom");
  args.push_back("file://" + page);
  Browser b;
  b.code = Prozess(args, dir + "/dom.html", dir + "/browser.log");
  b.dom = Datei_Lesen(dir + "/dom.html");
  b.log = Datei_Lesen(dir + "/browser.log");
  return b;
}

DB_TEST(ReportTest, BrowserShowsTheCellsAndLogsNoErrors) {
  const std::string chromium = Programm("chromium");
  if (chromium.empty()) {
    GTEST_SKIP() << "chromium is not installed: scripts/test installs the Debian package "
                    "chromium; without it the report is not checked in a browser";
  }
  const std::string html = Bericht_Html(Read());
  char tmpl[] = "/tmp/dorvex-report-browser.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;

  const Browser b = Show(chromium, dir, html);
  ASSERT_EQ(b.code, 0) << "chromium failed or timed out (124)\n" << b.log;
  // The parsed document holds the grids, rows and cells as written: no text
  // from the database became markup, no element was moved.
  InOrder(b.dom, GridLines());
  InOrder(b.dom, ErrorRows());
  InOrder(b.dom, ProposalRows());
  EXPECT_EQ(Count(b.dom, "<td class=\"z k-"), Count(html, "<td class=\"z k-"));
  EXPECT_EQ(Count(b.dom, "<td class=\"z k-"), 9u) << "7 cells and 2 days without a plan";
  EXPECT_NE(b.dom.find("<h1>Besetzungsbericht Plangruppe G1 \u2013 Gr\u00fcn &amp; &lt;Nord&gt;"
                       "</h1>"),
            std::string::npos);
  for (const char* raw : {"<nord>", "<admin>", "<sofort>", "<p&1>", "<script"}) {
    EXPECT_EQ(b.dom.find(raw), std::string::npos) << raw;
  }
  // Console messages, script errors and blocked loads are logged as CONSOLE.
  EXPECT_EQ(b.log.find("CONSOLE"), std::string::npos) << b.log;
  EXPECT_EQ(b.log.find("Uncaught"), std::string::npos) << b.log;

  // The same page with an image from elsewhere: the browser blocks it and
  // logs it, so a clean log above means the report loaded nothing.
  std::string bad = html;
  bad.insert(bad.find("</body>"), "<img src=\"https://example.invalid/x.png\">");
  const Browser c = Show(chromium, dir, bad);
  ASSERT_EQ(c.code, 0) << c.log;
  EXPECT_NE(c.log.find("Content Security Policy"), std::string::npos) << c.log;

  std::filesystem::remove_all(dir);
}

}  // namespace
