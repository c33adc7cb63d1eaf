// The plan audit's own arithmetic, its findings' lines, its command line
// and the promise that it only reads.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "audit/command_line.h"
#include "audit/finding.h"
#include "audit/rules.h"
#include "frame/statement.h"

namespace {

constexpr int32_t T(int32_t h, int32_t m = 0) { return h * 60 + m; }

}  // namespace

TEST(AuditTagNummer, DaysAndTheirTexts) {
  struct Case {
    const char* text;
    bool gueltig;
    int64_t tag;
  } cases[] = {
      {"19700101", true, 0},       {"19700102", true, 1},      {"19691231", true, -1},
      {"20240229", true, 19782},   {"20240301", true, 19783},  {"20000229", true, 11016},
      {"21000229", false, 0},      {"20230229", false, 0},     {"20270431", false, 0},
      {"20271301", false, 0},      {"20270100", false, 0},     {"2027010", false, 0},
      {"2027-01-01", false, 0},    {"2027010a", false, 0},     {"00000000", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int64_t t = 424242;
    EXPECT_EQ(Audit_TagNummer(c.text, &t), c.gueltig);
    if (!c.gueltig) continue;
    EXPECT_EQ(t, c.tag);
    EXPECT_EQ(Audit_TagText(t), c.text);
  }
  // Every day of a few years goes there and back, one after the other.
  int64_t t = 0;
  ASSERT_TRUE(Audit_TagNummer("20231230", &t));
  for (int i = 0; i < 1500; ++i) {
    int64_t u = 0;
    ASSERT_TRUE(Audit_TagNummer(Audit_TagText(t + i), &u)) << Audit_TagText(t + i);
    EXPECT_EQ(u, t + i);
  }
}

TEST(AuditSpanne, SlotsOnTheClockAndOverlaps) {
  const AuditSpanne tag = Audit_Spanne(10, T(8), T(16));
  EXPECT_EQ(tag.von, 10 * 1440 + T(8));
  EXPECT_EQ(tag.bis, 10 * 1440 + T(16));
  const AuditSpanne nacht = Audit_Spanne(10, T(22), T(6));
  EXPECT_EQ(nacht.bis, 11 * 1440 + T(6));
  const AuditSpanne leer = Audit_Spanne(10, T(8), T(8));
  EXPECT_EQ(leer.von, leer.bis);

  struct Case {
    AuditSpanne a, b;
    bool ueber;
  } cases[] = {
      {tag, Audit_Spanne(10, T(12), T(20)), true},
      {tag, Audit_Spanne(10, T(16), T(20)), false},   // touching ends
      {tag, Audit_Spanne(10, T(4), T(8)), false},
      {tag, Audit_Spanne(11, T(8), T(16)), false},    // the next day
      {nacht, Audit_Spanne(11, T(5), T(9)), true},    // into the next morning
      {nacht, Audit_Spanne(11, T(6), T(9)), false},
      {Audit_Spanne(9, T(23), T(9)), tag, true},      // a night from the day before
      {tag, Audit_Spanne(10, T(10), T(10)), true},    // an empty span inside
      {tag, Audit_Spanne(10, T(8), T(8)), false},     // an empty span at the start
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Audit_Ueberschneiden(c.a, c.b), c.ueber) << c.a.von << "-" << c.a.bis << " "
                                                       << c.b.von << "-" << c.b.bis;
    EXPECT_EQ(Audit_Ueberschneiden(c.b, c.a), c.ueber);
  }
}

TEST(AuditFaktor, SignedFactorOfTheEffectiveOccupancy) {
  struct Case {
    int32_t Sol, Min, Max, Ist, Htg, Htv, Htn, Ova, Ove;
    int32_t Fkt;
  } cases[] = {
      {4, 2, 6, 4, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      // Below the target from the minimum: -(shortfall x 100 / (Sol + 1)).
      {4, 2, 6, 3, 0, 0, 0, 0, 0, -20},
      {100, 0, 200, 100 - 1, 0, 0, 0, 0, 0, 0},  // less than one percent
      // Below the minimum: -100 - (shortfall x 100 / (Min + 1)).
      {4, 2, 6, 1, 0, 0, 0, 0, 0, -133},
      {1, 1, 2, 0, 0, 0, 0, 0, 0, -150},
      // Above the target up to the maximum: 1..99 of (excess x 100 / (Sol + 1)).
      {1, 1, 2, 2, 0, 0, 0, 0, 0, 50},
      {2, 0, 5, 5, 0, 0, 0, 0, 0, 99},    // 100 capped
      {0, 0, 5, 3, 0, 0, 0, 0, 0, 99},    // 300 capped
      {200, 0, 300, 201, 0, 0, 0, 0, 0, 1},  // 0 percent is still above
      // Above the maximum: 100 + at least 1 of (excess x 100 / (Max + 1)).
      {1, 1, 2, 3, 0, 0, 0, 0, 0, 133},
      {1, 1, 2, 4, 0, 0, 0, 0, 0, 166},
      {0, 0, 200, 201, 0, 0, 0, 0, 0, 101},
      {0, 0, 0, 1, 0, 0, 0, 0, 0, 200},
      // Messages: a whole-day one takes the person off, of the half-day ones
      // the smaller count.
      {1, 1, 2, 2, 1, 0, 0, 0, 0, 0},
      {1, 1, 2, 3, 0, 2, 1, 0, 0, 50},
      {1, 1, 2, 3, 0, 2, 0, 0, 0, 133},
      // Proposals into the slot count, those away from it not.
      {1, 1, 2, 2, 0, 0, 0, 1, 0, 0},
      {1, 1, 2, 0, 0, 0, 0, 0, 1, 0},
      {1, 1, 2, 1, 0, 0, 0, 1, 0, -150},
      // A base of 0 (a stored -1) is taken as 1.
      {0, -1, 5, 0, 0, 0, 0, 2, 0, -200},
      {-1, -1, -1, 0, 0, 0, 0, 0, 0, 200},
  };
  for (const Case& c : cases) {
    AuditBelegung b;
    b.Sol = c.Sol;
    b.Min = c.Min;
    b.Max = c.Max;
    b.Ist = c.Ist;
    b.Htg = c.Htg;
    b.Htv = c.Htv;
    b.Htn = c.Htn;
    b.Ova = c.Ova;
    b.Ove = c.Ove;
    EXPECT_EQ(Audit_Faktor(b), c.Fkt) << "Sol " << c.Sol << " Min " << c.Min << " Max " << c.Max
                                      << " Ist " << c.Ist << " Ova " << c.Ova << " Ove " << c.Ove;
  }
}

TEST(AuditRuheVerletzt, MinimumRestByAssignmentKind) {
  struct Case {
    int64_t luecke;
    int32_t rzk, awp;
    bool verletzt;
  } cases[] = {
      {480, 11, 1, true},   // 22:00 to 06:00 against 11 hours
      {660, 11, 1, false},
      {659, 11, 1, true},
      {0, 11, 1, true},
      {480, 11, 2, true},   // above half of the minimum
      {330, 11, 2, false},  // exactly half: a break within the shift
      {331, 11, 2, true},
      {300, 11, 2, false},
      {-60, 11, 1, false},  // overlapping assignments are no rest question
      {0, 0, 1, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Audit_RuheVerletzt(c.luecke, c.rzk, c.awp), c.verletzt)
        << c.luecke << " min, " << c.rzk << " h, kind " << c.awp;
  }
}

TEST(AuditZaehlMinuten, MessagesOfTheDay) {
  // Whether Fc1 (whole day), Fc2 and Fc3 (first and second half) hold a
  // message code.
  struct Case {
    bool fc1, fc2, fc3;
    int64_t gezaehlt;
  } cases[] = {
      {false, false, false, 481}, {true, false, false, 0}, {false, true, false, 240},
      {false, false, true, 240},  {false, true, true, 0},  {true, true, true, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Audit_ZaehlMinuten(481, c.fc1, c.fc2, c.fc3), c.gezaehlt);
}

TEST(AuditBefund, LinesAndSummary) {
  std::vector<Befund> b;
  EXPECT_EQ(Befund_Summe(b), "audit: clean");
  Schluessel k;
  k("PLG", "G1")("ESO", "E 1")("PNR", "")("UHRVON", int64_t{480});
  EXPECT_EQ(k.str(), "PLG=G1 ESO='E 1' PNR='' UHRVON=480");
  b.push_back({BefundArt::SummeFaktor, k.str(), "Fkt 1, expected 0"});
  EXPECT_EQ(Befund_Zeile(b[0]), "sum-factor PLG=G1 ESO='E 1' PNR='' UHRVON=480 | Fkt 1, expected 0");
  EXPECT_EQ(Befund_Summe(b), "audit: 1 findings (sum-factor=1)");
  b.push_back({BefundArt::VorschlagDoppelt, "", ""});
  b.push_back({BefundArt::ZeileStatus, "", ""});
  b.push_back({BefundArt::SummeFaktor, "", ""});
  EXPECT_EQ(Befund_Summe(b), "audit: 4 findings (row-status=1 sum-factor=2 prop-double=1)");
  for (int i = 0; i < static_cast<int>(BefundArt::kAnzahl); ++i) {
    EXPECT_STRNE(Befund_Name(static_cast<BefundArt>(i)), "?");
  }
}

TEST(AuditStatements, OnlyRead) {
  int anzahl = 0;
  for (const Statement* st : Statement_Alle()) {
    if (std::string(st->name).rfind("Audit_", 0) != 0) continue;
    ++anzahl;
    EXPECT_EQ(st->text.rfind("SELECT ", 0), 0u) << st->name << ": " << st->text;
    for (const char* w : {"INSERT", "UPDATE", "DELETE", "MERGE", "DROP", "CREATE", "ALTER"}) {
      EXPECT_EQ(st->text.find(w), std::string::npos) << st->name << ": " << w;
    }
  }
  EXPECT_GT(anzahl, 0);
}

TEST(AuditAufruf, Options) {
  const std::vector<std::string> gut = {"--dsn", "d", "--user", "u", "--schema", "s",
                                        "--plg", "G1", "--from", "20270301", "--to", "20270303"};
  AuditAufruf a;
  std::string fehler;
  ASSERT_TRUE(Aufruf_Lesen(gut, &a, &fehler)) << fehler;
  EXPECT_EQ(a.dsn, "d");
  EXPECT_EQ(a.user, "u");
  EXPECT_EQ(a.schema, "s");
  EXPECT_EQ(a.plg, "G1");
  EXPECT_EQ(a.von, "20270301");
  EXPECT_EQ(a.bis, "20270303");
  EXPECT_FALSE(a.hilfe);

  ASSERT_TRUE(Aufruf_Lesen({"--help"}, &a, &fehler));
  EXPECT_TRUE(a.hilfe);

  struct Case {
    std::vector<std::string> dazu;
    const char* fehler;
  } cases[] = {
      {{"--password", "x"}, "the password is not taken from the command line"},
      {{"--password=x"}, "the password is not taken from the command line"},
      {{"--password-file", "f", "--password-env", "V"}, "give either --password-file or"},
      {{"--to", "20270228"}, "--from lies after --to"},
      {{"--from", "2027031"}, "--from and --to are days YYYYMMDD"},
      {{"--plg", "G12345"}, "a plan group key has at most 5 characters"},
      {{"--schema", "s23456789012345678901"}, "a schema name has at most 20 characters"},
      {{"--schema", ""}, "--dsn, --schema, --plg, --from and --to are required"},
      {{"--verbose"}, "unknown option --verbose"},
      {{"--to"}, "--to needs a value"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = gut;
    args.insert(args.end(), c.dazu.begin(), c.dazu.end());
    EXPECT_FALSE(Aufruf_Lesen(args, &a, &fehler)) << c.fehler;
    EXPECT_EQ(fehler.rfind(c.fehler, 0), 0u) << fehler;
  }
}

TEST(AuditAufruf, PasswordFromAPrivateFileOrTheEnvironment) {
  char tmpl[] = "/tmp/dorvex-audit-pw.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string dir = tmpl;
  const std::string datei = dir + "/pw";
  std::ofstream(datei) << "geheim\r\nzweite Zeile\n";

  AuditAufruf a;
  std::string pw, fehler;
  a.password_file = datei;
  chmod(datei.c_str(), 0600);
  ASSERT_TRUE(Passwort_Lesen(a, &pw, &fehler)) << fehler;
  EXPECT_EQ(pw, "geheim");

  chmod(datei.c_str(), 0640);
  EXPECT_FALSE(Passwort_Lesen(a, &pw, &fehler));
  EXPECT_EQ(fehler, "the password file " + datei + " may be read by others (use mode 600)");
  EXPECT_EQ(pw, "");

  a.password_file = dir;  // a folder is no password file
  EXPECT_FALSE(Passwort_Lesen(a, &pw, &fehler));
  a.password_file = dir + "/fehlt";
  EXPECT_FALSE(Passwort_Lesen(a, &pw, &fehler));
  EXPECT_EQ(fehler, "cannot read the password file " + dir + "/fehlt");

  a.password_file.clear();
  a.password_env = "DORVEX_AUDIT_UNIT_PW";
  setenv("DORVEX_AUDIT_UNIT_PW", "aus der Umgebung", 1);
  ASSERT_TRUE(Passwort_Lesen(a, &pw, &fehler));
  EXPECT_EQ(pw, "aus der Umgebung");
  unsetenv("DORVEX_AUDIT_UNIT_PW");
  EXPECT_FALSE(Passwort_Lesen(a, &pw, &fehler));

  a.password_env.clear();
  ASSERT_TRUE(Passwort_Lesen(a, &pw, &fehler));
  EXPECT_EQ(pw, "");

  std::remove(datei.c_str());
  rmdir(dir.c_str());
}
