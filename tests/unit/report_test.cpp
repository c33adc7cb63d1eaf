// The pure parts of the occupancy report: factor classes, error meanings,
// escaping and repair of database texts, day and time texts, the grid of
// summary rows and the command line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/command_line.h"
#include "report/contents.h"
#include "report/escape.h"
#include "report/grid.h"
#include "report/legend.h"
#include "report/report.h"

namespace {

struct KlasseCase {
  int32_t fkt, asw;
  FktKlasse want;
};

TEST(FktKlasse, FollowsTheFactorRangesAndKinds) {
  const KlasseCase cases[] = {
      {-500, 1, FktKlasse::UnterMin},  {-100, 1, FktKlasse::UnterMin},
      {-99, 1, FktKlasse::UnterSoll},  {-1, 2, FktKlasse::UnterSoll},
      {0, 1, FktKlasse::Soll},         {0, 2, FktKlasse::Soll},
      {1, 1, FktKlasse::UeberSoll},    {100, 2, FktKlasse::UeberSoll},
      {101, 1, FktKlasse::UeberMax},   {900, 1, FktKlasse::UeberMax},
      // Kinds 3 and 4 carry no factor, whatever the column holds.
      {0, 3, FktKlasse::OhneFaktor},   {-150, 4, FktKlasse::OhneFaktor},
      {250, 3, FktKlasse::OhneFaktor},
  };
  for (const KlasseCase& c : cases) {
    SCOPED_TRACE("Fkt " + std::to_string(c.fkt) + " Asw " + std::to_string(c.asw));
    BsmSatz m{};
    m.Fkt = c.fkt;
    m.Asw = c.asw;
    EXPECT_EQ(Fkt_Klasse(m), c.want);
  }
}

TEST(FktKlasse, EveryClassHasItsOwnCssAndColour) {
  for (int32_t i = 0; i < kFktKlassen; ++i) {
    for (int32_t j = i + 1; j < kFktKlassen; ++j) {
      const FktKlasse a = static_cast<FktKlasse>(i);
      const FktKlasse b = static_cast<FktKlasse>(j);
      EXPECT_STRNE(FktKlasse_Css(a), FktKlasse_Css(b));
      EXPECT_STRNE(FktKlasse_Farbe(a), FktKlasse_Farbe(b));
      EXPECT_STRNE(FktKlasse_Zeichen(a), FktKlasse_Zeichen(b));
    }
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

TEST(RasterBilden, OneGridPerUnitColumnsBySlotRowsByDay) {
  BerichtDaten d;
  d.Bsm = {Zeile("E1", "A1", "20270301", "S", 840, 1320, 1),
           Zeile("E1", "A1", "20270301", "F", 360, 840, 1),
           Zeile("E1", "A1", "20270303", "F", 360, 840, 2),
           Zeile("E1", "A2", "20270302", "N", 1320, 360, 1)};
  // The server's ranks of unit and slot code.
  d.BsmRang = {{1, 3}, {1, 1}, {1, 1}, {2, 2}};
  const std::vector<Raster> r = Raster_Bilden(d);
  ASSERT_EQ(r.size(), 2u);
  // Slots with the same start but another kind are columns of their own.
  ASSERT_EQ(r[0].Spalten.size(), 3u);
  EXPECT_EQ(Spalte_Text(r[0].Spalten[0]), "F 06:00\u201314:00 (Art 1)");
  EXPECT_EQ(Spalte_Text(r[0].Spalten[1]), "F 06:00\u201314:00 (Art 2)");
  EXPECT_EQ(Spalte_Text(r[0].Spalten[2]), "S 14:00\u201322:00 (Art 1)");
  ASSERT_EQ(r[0].Tage.size(), 2u);
  EXPECT_EQ(r[0].Tage[0].Bdt, "20270301");
  EXPECT_EQ(r[0].Tage[0].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[1], nullptr, &d.Bsm[0]}));
  EXPECT_EQ(r[0].Tage[1].Bdt, "20270303");
  EXPECT_EQ(r[0].Tage[1].Zellen, (std::vector<const BsmSatz*>{nullptr, &d.Bsm[2], nullptr}));
  EXPECT_EQ(r[1].Esa, "A2");
  ASSERT_EQ(r[1].Tage.size(), 1u);
  EXPECT_EQ(r[1].Tage[0].Zellen, (std::vector<const BsmSatz*>{&d.Bsm[3]}));
  EXPECT_TRUE(Raster_Bilden(BerichtDaten{}).empty());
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
  d.Einheiten = {BerichtEinheit{}};
  d.Einheiten[0].Eso = "E1";
  d.Einheiten[0].Esa = "A1";
  d.Einheiten[0].PgzTxt = "Pflege";
  d.Einheiten[0].Rang = 1;
  const std::vector<Raster> r = Raster_Bilden(d);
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
  const std::vector<Raster> b = Raster_Bilden(d);
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].Spalten.size(), 1u);
  EXPECT_EQ(b[1].Eso, "e1");
  EXPECT_EQ(b[2].Spalten.size(), 2u);
}

TEST(ZelleZeilen, CountsThatAreNotZeroOnALineOfTheirOwn) {
  BsmSatz m{};
  m.Ist = 3, m.Sol = 2, m.Min = 1, m.Max = 4, m.Fkt = 33;
  EXPECT_EQ(Zelle_Zeilen(m), (std::vector<std::string>{"Ist 3", "Soll 2 (1\u20134)", "Fkt 33"}));
  m.Htg = 1, m.Kor = 2, m.Ove = 1;
  EXPECT_EQ(Zelle_Zeilen(m).back(), "Htg 1 \u00b7 Kor 2 \u00b7 Ove 1");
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
