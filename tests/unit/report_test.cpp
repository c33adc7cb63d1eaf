// The pure parts of the occupancy report: the classes' texts and the
// figures of the legend, error meanings, escaping and repair of database
// texts, day and time texts, the grid of summary rows over the period's
// days, the overview's lists and the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "report/command_line.h"
#include "report/contents.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/report.h"

namespace {

TEST(SlotKlasse, EveryClassHasItsOwnCssColourMarkAndSentence) {
  for (int32_t i = 0; i < kSlotKlassen; ++i) {
    for (int32_t j = i + 1; j < kSlotKlassen; ++j) {
      const SlotKlasse a = static_cast<SlotKlasse>(i);
      const SlotKlasse b = static_cast<SlotKlasse>(j);
      EXPECT_STRNE(SlotKlasse_Css(a), SlotKlasse_Css(b));
      EXPECT_STRNE(SlotKlasse_Farbe(a), SlotKlasse_Farbe(b));
      EXPECT_STRNE(SlotKlasse_Zeichen(a), SlotKlasse_Zeichen(b));
      EXPECT_STRNE(SlotKlasse_Satz(a), SlotKlasse_Satz(b));
    }
    EXPECT_STRNE(SlotKlasse_Css(static_cast<SlotKlasse>(i)), kKeinPlanCss);
    EXPECT_STRNE(SlotKlasse_Zeichen(static_cast<SlotKlasse>(i)), kKeinPlanZeichen);
  }
}

// Every figure that a cell can show is defined in the legend.
TEST(Kennzahlen, DefineEveryFigureOfACell) {
  std::string namen;
  for (const Kennzahl& k : Kennzahlen()) {
    EXPECT_GT(std::string(k.satz).size(), 20u) << k.name;
    namen += std::string(" ") + k.name + " ";
  }
  BsmSatz m{};
  m.Htg = m.Htv = m.Htn = m.Kor = m.Ova = m.Ove = 1;
  for (const std::string& zeile : Zelle_Zeilen(m)) {
    for (std::size_t s = 0; s < zeile.size();) {
      std::size_t e = zeile.find(' ', s);
      if (e == std::string::npos) e = zeile.size();
      const std::string wort = zeile.substr(s, e - s);
      if (!wort.empty() && std::isalpha(static_cast<unsigned char>(wort[0]))) {
        EXPECT_NE(namen.find(" " + wort + " "), std::string::npos) << wort << " in " << zeile;
      }
      s = e + 1;
    }
  }
  for (const char* n : {"Min", "Max", "Fkt", "mit Vorschl\u00e4gen"}) {
    EXPECT_NE(namen.find(std::string(" ") + n + " "), std::string::npos) << n;
  }
}

// The manual page defines every class and every figure of the legend, each
// under its own tag.
TEST(Kennzahlen, TheManualPageDefinesEveryClassAndFigure) {
  std::ifstream in(std::string(DORVEX_SOURCE_DIR) + "/man/dorvexreport.1.in");
  std::stringstream roh;
  roh << in.rdbuf();
  std::string seite = roh.str();
  const std::pair<const char*, const char*> zeichen[] = {
      {"\\(:u", "\u00fc"}, {"\\(:a", "\u00e4"}, {"\\[u00B7]", "\u00b7"}, {"\\-", "-"}};
  for (const auto& [roff, utf8] : zeichen) {
    for (std::size_t at; (at = seite.find(roff)) != std::string::npos;) {
      seite.replace(at, std::string(roff).size(), utf8);
    }
  }
  for (int32_t i = 0; i < kSlotKlassen; ++i) {
    const SlotKlasse k = static_cast<SlotKlasse>(i);
    const std::string tag = std::string(".BR \"") + SlotKlasse_Zeichen(k) + " " + SlotKlasse_Name(k) + "\"";
    EXPECT_NE(seite.find(tag), std::string::npos) << tag;
  }
  EXPECT_NE(seite.find(std::string(".BR \"") + kKeinPlanZeichen + " " + KeinPlan_Name() + "\""),
            std::string::npos);
  for (const Kennzahl& k : Kennzahlen()) {
    EXPECT_NE(seite.find(std::string(".TP\n.B ") + k.name + "\n"), std::string::npos) << k.name;
  }
}

TEST(FehlerBedeutung, NamesEveryNumberThatTheProgramWrites) {
  for (int32_t nr : {1101, 1111, 1402, 1411, 1412, 1415, 1501, 1511, 1521, 1531, 1541, 1591,
                     1601, 1602, 1603, 1604, 1605}) {
    EXPECT_STRNE(Fehler_Bedeutung(nr), "unbekannte Fehlernummer") << nr;
  }
  EXPECT_STREQ(Fehler_Bedeutung(1601), "niemand verf\u00fcgbar bei positivem Soll");
  EXPECT_STREQ(Fehler_Bedeutung(1605), "\u00fcber dem Maximum");
  EXPECT_STREQ(Fehler_Bedeutung(1511), "Pr\u00fcfung nicht bestanden: Qualifikation");
  for (int32_t nr : {0, 1100, 1505, 1700, -1}) {
    EXPECT_STREQ(Fehler_Bedeutung(nr), "unbekannte Fehlernummer") << nr;
  }
}

struct TextCase {
  const char* in;
  const char* html;
  const char* klar;
};

TEST(HtmlText, EscapesRepairsAndDropsControls) {
  const TextCase cases[] = {
      {"a<b>&\"'", "a&lt;b&gt;&amp;&quot;&#39;", "a<b>&\"'"},
      {"Gr\u00fcn \u20ac", "Gr\u00fcn \u20ac", "Gr\u00fcn \u20ac"},
      // Single-byte Western texts (Windows-1252) come out as UTF-8.
      {"Gr\xfcn", "Gr\u00fcn", "Gr\u00fcn"},
      {"\x80 \x9c", "\u20ac \u0153", "\u20ac \u0153"},
      {"\x81", "\ufffd", "\ufffd"},
      // A field cut inside a character, overlong forms and surrogates are
      // not UTF-8: each byte is read on its own.
      {"St\xc3", "St\u00c3", "St\u00c3"},
      {"\xc0\xaf", "\u00c0\u00af", "\u00c0\u00af"},
      {"\xed\xa0\x80", "\u00ed\u00a0\u20ac", "\u00ed\u00a0\u20ac"},
      // Control characters: terminal escapes never pass.
      {"a\x1b[31mb", "a\ufffd[31mb", "a?[31mb"},
      {"\xc2\x9b" "2J", "\ufffd" "2J", "?2J"},
      {"x\ty\nz\r", "x\ty\nz\r", "x?y?z?"},
      {"a\x7f", "a\ufffd", "a?"},
      {"", "", ""},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Html_Text(c.in), c.html);
    EXPECT_EQ(Klartext(c.in), c.klar);
  }
}

TEST(HtmlText, CountsCharactersNotBytes) {
  EXPECT_EQ(Zeichen_Anzahl(""), 0u);
  EXPECT_EQ(Zeichen_Anzahl("Gr\u00fcn\u2013\u20ac"), 6u);
  EXPECT_EQ(Zeichen_Anzahl("\U0001F600x"), 2u);
}

struct TagCase {
  const char* in;
  bool gueltig;
  const char* text;
};

TEST(TagText, ValidDaysWithWeekdayOthersAsTheyAre) {
  const TagCase cases[] = {
      {"20270301", true, "Mo 01.03.2027"},
      {"20240229", true, "Do 29.02.2024"},
      {"20261231", true, "Do 31.12.2026"},
      {"20230229", false, "20230229"},
      {"20241301", false, "20241301"},
      {"20240100", false, "20240100"},
      {"2024022a", false, "2024022a"},
      {"2024-02-2", false, "2024-02-2"},
      {"19000101", true, ""},  // the day of an entry without one
      {"", false, ""},
  };
  for (const TagCase& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Tag_Gueltig(c.in), c.gueltig);
    EXPECT_EQ(Tag_Text(c.in), c.text);
  }
  EXPECT_EQ(Zeitstempel_Text("20270228120005"), "28.02.2027 12:00:05");
  EXPECT_EQ(Zeitstempel_Text(""), "");
}

TEST(TagText, TimesOfDayAndSpans) {
  EXPECT_EQ(Uhrzeit(0), "00:00");
  EXPECT_EQ(Uhrzeit(450), "07:30");
  EXPECT_EQ(Uhrzeit(1440), "24:00");
  EXPECT_EQ(Uhrzeit(-5), "-5");
  EXPECT_EQ(Zeitspanne(1320, 360), "22:00\u201306:00");
  EXPECT_EQ(Zeitspanne(0, 0), "");
  EXPECT_EQ(Zeitspanne(0, 60), "00:00\u201301:00");
}

BsmSatz Zeile(const char* eso, const char* esa, const char* bdt, const char* bsz, int32_t szv,
              int32_t szb, int32_t asw) {
  BsmSatz m{};
  m.Eso = eso;
  m.Esa = esa;
  m.Bdt = bdt;
  m.Bsz = bsz;
  m.Szv = szv;
  m.Szb = szb;
  m.Asw = asw;
  m.Ttp = "WT";
  return m;
}

TEST(RasterBilden, OneGridPerUnitColumnsBySlotRowsByDayOfThePeriod) {
  BerichtDaten d;
  d.Von = "20270301";
  d.Bis = "20270306";
  d.Bsm = {Zeile("E1", "A1", "20270301", "S", 840, 1320, 1),
           Zeile("E1", "A1", "20270301", "F", 360, 840, 1),
           Zeile("E1", "A1", "20270303", "F", 360, 840, 2),
           Zeile("E1", "A2", "20270302", "N", 1320, 360, 1)};
  // The server's ranks of unit and slot code.
  d.BsmRang = {{1, 3}, {1, 1}, {1, 1}, {2, 2}};
  // Every day of the period, a run of days without any row as one.
  const std::vector<PeriodenTag> tage = Perioden_Tage(d);
  ASSERT_EQ(tage.size(), 4u);
  EXPECT_EQ(tage[0].Von, "20270301");
  EXPECT_EQ(tage[1].Von, "20270302");
  EXPECT_EQ(tage[2].Bis, "20270303");
  EXPECT_EQ(tage[3].Von, "20270304");
  EXPECT_EQ(tage[3].Bis, "20270306");
  EXPECT_TRUE(tage[2].geplant);
  EXPECT_FALSE(tage[3].geplant);
  EXPECT_EQ(Perioden_Text(tage[3].Von.view(), tage[3].Bis.view()),
            "Do 04.03.2027 \u2013 Sa 06.03.2027");
  EXPECT_EQ(Tage_Ohne_Plan(tage), "Tage ohne Plan im Zeitraum: Do 04.03.2027 \u2013 Sa 06.03.2027.");

  const std::vector<Raster> r = Raster_Bilden(d, tage);
  ASSERT_EQ(r.size(), 2u);
  // Slots with the same start but another kind are columns of their own.
  ASSERT_EQ(r[0].Spalten.size(), 3u);
  EXPECT_EQ(Spalte_Text(r[0].Spalten[0]), "F 06:00\u201314:00 (Art 1)");
  EXPECT_EQ(Spalte_Text(r[0].Spalten[1]), "F 06:00\u201314:00 (Art 2)");
  EXPECT_EQ(Spalte_Text(r[0].Spalten[2]), "S 14:00\u201322:00 (Art 1)");
  // A row for every entry of the period, empty where the unit has none.
  ASSERT_EQ(r[0].Tage.size(), 4u);
  EXPECT_EQ(r[0].Tage[0].Bdt, "20270301");
  EXPECT_FALSE(r[0].Tage[0].ohnePlan);
  EXPECT_EQ(r[0].Tage[0].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[1], nullptr, &d.Bsm[0]}));
  EXPECT_TRUE(r[0].Tage[1].ohnePlan);
  EXPECT_EQ(r[0].Tage[1].Zellen, (std::vector<const BsmSatz*>(3, nullptr)));
  EXPECT_EQ(r[0].Tage[2].Zellen, (std::vector<const BsmSatz*>{nullptr, &d.Bsm[2], nullptr}));
  EXPECT_TRUE(r[0].Tage[3].ohnePlan);
  EXPECT_EQ(r[1].Esa, "A2");
  ASSERT_EQ(r[1].Tage.size(), 4u);
  EXPECT_TRUE(r[1].Tage[0].ohnePlan);
  EXPECT_EQ(r[1].Tage[1].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[3]}));
  EXPECT_TRUE(Raster_Bilden(BerichtDaten{}, {}).empty());

  // Without a valid period the days of the rows.
  d.Von = "";
  EXPECT_EQ(Perioden_Tage(d).size(), 3u);
}

// The worst class of a day: below the minimum before above the maximum
// before the rest.
TEST(RasterBilden, WorstClassOfADay) {
  BerichtDaten d;
  d.Von = d.Bis = "20270301";
  d.Bsm = {Zeile("E1", "A1", "20270301", "F", 360, 840, 1),
           Zeile("E1", "A1", "20270301", "S", 840, 1320, 1),
           Zeile("E1", "A1", "20270301", "N", 1320, 360, 1)};
  d.BsmRang = {{1, 1}, {1, 2}, {1, 3}};
  for (BsmSatz& m : d.Bsm) m.Sol = 2, m.Min = 1, m.Max = 3, m.Ist = 2;
  d.Bsm[1].Ist = 4;  // above the maximum
  d.Bsm[2].Ist = 0;  // below the minimum, with two proposals into it at the target
  d.Bsm[2].Ove = 2;
  const std::vector<Raster> r = Raster_Bilden(d, Perioden_Tage(d));
  SlotKlasse k{};
  ASSERT_TRUE(Tag_Schlimmste(r[0].Tage[0], false, &k));
  EXPECT_EQ(k, SlotKlasse::UnterMin);
  ASSERT_TRUE(Tag_Schlimmste(r[0].Tage[0], true, &k));
  EXPECT_EQ(k, SlotKlasse::UeberMax);
  const std::vector<AuffaelligeListe> l = Auffaellige_Listen(r);
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].geschrieben, 1u);
  EXPECT_TRUE(l[0].bleibt.empty());
  ASSERT_EQ(l[0].behoben.size(), 1u);
  EXPECT_EQ(Auffaellig_Text(r, l[0].behoben[0]),
            "E1/A1 Mo 01.03.2027 N 22:00\u201306:00 (Art 1): verf. 0, Min 1, Max 3; mit "
            "Vorschl\u00e4gen 2");
  EXPECT_EQ(l[1].bleibt.size(), 1u);
  int32_t geschrieben[kSlotKlassen], vorgeschlagen[kSlotKlassen];
  Klassen_Zaehlen(d, geschrieben, vorgeschlagen);
  EXPECT_EQ(geschrieben[static_cast<int>(SlotKlasse::UnterMin)], 1);
  EXPECT_EQ(vorgeschlagen[static_cast<int>(SlotKlasse::UnterMin)], 0);
  EXPECT_EQ(vorgeschlagen[static_cast<int>(SlotKlasse::Soll)], 2);
}

// Which rows share a grid or a column the server's ranks say, not the
// spelling: "e1"/"A1 " is the unit E1/A1 where the server takes it as one.
TEST(RasterBilden, RowsOfOneRankShareTheirGridAndColumn) {
  BerichtDaten d;
  d.Bsm = {Zeile("E1", "A1", "20270301", "F", 360, 840, 1),
           Zeile("e1", "A1 ", "20270302", "f", 360, 840, 1),
           Zeile("E1", "A1", "20270303", "F ", 360, 840, 1),
           Zeile("E1", "A1", "20270303", "F", 840, 1320, 1)};
  d.BsmRang = {{1, 1}, {1, 1}, {1, 1}, {1, 1}};
  d.Von = "20270301";
  d.Bis = "20270303";
  d.Einheiten = {BerichtEinheit{}};
  d.Einheiten[0].Eso = "E1";
  d.Einheiten[0].Esa = "A1";
  d.Einheiten[0].PgzTxt = "Pflege";
  d.Einheiten[0].Rang = 1;
  const std::vector<Raster> r = Raster_Bilden(d, Perioden_Tage(d));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Eso, "E1");
  EXPECT_EQ(Raster_Titel(d, r[0]), "Ort E1 \u2013 Stelle A1 Pflege");
  ASSERT_EQ(r[0].Spalten.size(), 2u);
  EXPECT_EQ(Spalte_Text(r[0].Spalten[0]), "F 06:00\u201314:00 (Art 1)");
  ASSERT_EQ(r[0].Tage.size(), 3u);
  EXPECT_EQ(r[0].Tage[1].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[1], nullptr}));
  EXPECT_EQ(r[0].Tage[2].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[2], &d.Bsm[3]}));

  // Ranked apart, as by a server that compares bytes, the other spellings
  // make grids and columns of their own.
  d.BsmRang = {{1, 1}, {2, 2}, {1, 3}, {1, 1}};
  const std::vector<Raster> b = Raster_Bilden(d, Perioden_Tage(d));
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].Spalten.size(), 1u);
  EXPECT_EQ(b[1].Eso, "e1");
  EXPECT_EQ(b[2].Spalten.size(), 2u);
}

TEST(ZelleZeilen, CountsThatAreNotZeroOnALineOfTheirOwn) {
  BsmSatz m{};
  m.Ist = 3, m.Sol = 2, m.Min = 1, m.Max = 4, m.Fkt = 33, m.Asw = 1;
  EXPECT_EQ(Zelle_Zeilen(m), (std::vector<std::string>{"Ist 3 \u00b7 verf. 3", "Soll 2 (1\u20134)",
                                                        "Fkt 33"}));
  m.Htg = 1, m.Kor = 2, m.Ove = 1;
  EXPECT_EQ(Zelle_Zeilen(m).front(), "Ist 3 \u00b7 verf. 2");
  EXPECT_EQ(Zelle_Zeilen(m).back(), "Htg 1 \u00b7 Kor 2 \u00b7 Ove 1");
  // Kinds 3 and 4 have no factor.
  m.Asw = 3;
  EXPECT_EQ(Zelle_Zeilen(m)[2], "Fkt \u2013");
}

// A complete command line.
std::vector<std::string> Basis() {
  return {"dorvexreport", "--dsn",  "plan", "--user", "u1",       "--schema", "demo",
          "--plg",        "KN",     "--from", "20270301", "--to", "20270331"};
}

bool Lesen(std::vector<std::string> args, BerichtAufruf* a, std::string* fehler) {
  std::vector<const char*> argv;
  for (const std::string& s : args) argv.push_back(s.c_str());
  return Aufruf_Lesen(static_cast<int>(argv.size()), argv.data(), a, fehler);
}

TEST(AufrufLesen, ReadsACompleteCommandLine) {
  BerichtAufruf a;
  std::string fehler;
  std::vector<std::string> args = Basis();
  ASSERT_TRUE(Lesen(args, &a, &fehler)) << fehler;
  EXPECT_EQ(a.dsn, "plan");
  EXPECT_EQ(a.user, "u1");
  EXPECT_EQ(a.schema, "demo");
  EXPECT_EQ(a.plg, "KN");
  EXPECT_EQ(a.von, "20270301");
  EXPECT_EQ(a.bis, "20270331");
  EXPECT_EQ(a.out, "-");
  EXPECT_FALSE(a.text);
  args.insert(args.end(), {"--text", "--out", "r.txt", "--password-env", "PW"});
  ASSERT_TRUE(Lesen(args, &a, &fehler)) << fehler;
  EXPECT_TRUE(a.text);
  EXPECT_EQ(a.out, "r.txt");
  EXPECT_EQ(a.passwort_env, "PW");
  // A one-day period.
  args = Basis();
  args.back() = "20270301";
  EXPECT_TRUE(Lesen(args, &a, &fehler)) << fehler;
  ASSERT_TRUE(Lesen({"dorvexreport", "--help"}, &a, &fehler));
  EXPECT_TRUE(a.hilfe);
}

struct AufrufCase {
  std::vector<std::string> ersetzen;  // option and value to replace or add
  const char* fehler;
};

TEST(AufrufLesen, RefusesWrongArgumentsWithTheReason) {
  const AufrufCase cases[] = {
      {{"--plg", ""}, "--plg is required"},
      {{"--dsn", ""}, "--dsn is required"},
      {{"--from", "20270230"}, "'20270230' is not a day YYYYMMDD"},
      {{"--to", "2027-03-31"}, "'2027-03-31' is not a day YYYYMMDD"},
      {{"--to", "20270228"}, "the period ends (--to 20270228) before it starts (--from 20270301)"},
      {{"--plg", "ABCDEF"}, "a plan group key has at most 5 characters"},
      {{"--schema", "s23456789012345678901"}, "a schema name has at most 20 characters"},
      {{"--password", "geheim"}, "the password is not taken from the command line: use "
                                 "--password-file or --password-env"},
      {{"--password=geheim"}, "the password is not taken from the command line: use "
                              "--password-file or --password-env"},
      {{"--bogus", "1"}, "unknown argument '--bogus'"},
      {{"--out", ""}, "--out needs a file name or '-'"},
      {{"--out"}, "--out needs a value"},
  };
  for (const AufrufCase& c : cases) {
    SCOPED_TRACE(c.ersetzen[0]);
    std::vector<std::string> args = Basis();
    bool ersetzt = false;
    for (std::size_t i = 1; i + 1 < args.size() && c.ersetzen.size() == 2; ++i) {
      if (args[i] == c.ersetzen[0]) args[i + 1] = c.ersetzen[1], ersetzt = true;
    }
    if (!ersetzt) args.insert(args.end(), c.ersetzen.begin(), c.ersetzen.end());
    BerichtAufruf a;
    std::string fehler;
    EXPECT_FALSE(Lesen(args, &a, &fehler));
    EXPECT_EQ(fehler, c.fehler);
  }
  std::vector<std::string> args = Basis();
  args.insert(args.end(), {"--password-env", "PW", "--password-file", "/tmp/pw"});
  BerichtAufruf a;
  std::string fehler;
  EXPECT_FALSE(Lesen(args, &a, &fehler));
  EXPECT_EQ(fehler, "give either --password-file or --password-env, not both");
}

TEST(AufrufPasswort, FromFileOrEnvironment) {
  BerichtAufruf a;
  std::string pw = "alt", fehler;
  EXPECT_TRUE(Aufruf_Passwort(a, &pw, &fehler));
  EXPECT_EQ(pw, "");

  char path[] = "/tmp/dorvex-report-pw.XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const char inhalt[] = "g3h ei&m\r\nzweite Zeile\n";
  ASSERT_EQ(write(fd, inhalt, sizeof inhalt - 1), static_cast<ssize_t>(sizeof inhalt - 1));
  close(fd);
  a.passwort_datei = path;
  EXPECT_TRUE(Aufruf_Passwort(a, &pw, &fehler));
  EXPECT_EQ(pw, "g3h ei&m");
  std::remove(path);
  EXPECT_FALSE(Aufruf_Passwort(a, &pw, &fehler));
  EXPECT_EQ(fehler, std::string("cannot read the password file ") + path);

  a = BerichtAufruf{};
  a.passwort_env = "DORVEX_REPORT_TEST_PW";
  unsetenv("DORVEX_REPORT_TEST_PW");
  EXPECT_FALSE(Aufruf_Passwort(a, &pw, &fehler));
  EXPECT_EQ(fehler, "the environment variable DORVEX_REPORT_TEST_PW is not set");
  setenv("DORVEX_REPORT_TEST_PW", "aus der Umgebung", 1);
  EXPECT_TRUE(Aufruf_Passwort(a, &pw, &fehler));
  EXPECT_EQ(pw, "aus der Umgebung");
  unsetenv("DORVEX_REPORT_TEST_PW");
}

}  // namespace
