// The command line as the run request (Fill_PrmSatz) and the admissible
// plan period (Planzeitraum_OK).
#include "frame/driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "frame/run.h"
#include "util/timeutil.h"

namespace {

// A complete command line: argument 0 is the program.
std::vector<std::string> Basis() {
  return {"dorvexrun", "dorvexrun.cfg", "planer", "20270301", "20270307", "NEU", "20261218120000",
          "JOB-1",     "P1",            "E1",     "A1",       "PLAN_OPTIM"};
}

PrmSatz Fuellen(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  PrmSatz prm{};
  Fill_PrmSatz(static_cast<int>(args.size()), argv.data(), &prm);
  return prm;
}

// The field that the argument at |pos| fills.
std::string Feld(const PrmSatz& p, int pos) {
  switch (pos) {
    case 2: return p.PrmErf.c_str();
    case 3: return p.PrmVon.c_str();
    case 4: return p.PrmBis.c_str();
    case 5: return p.PrmAkt.c_str();
    case 6: return p.PrmJbd.c_str();
    case 7: return p.PrmJbk.c_str();
    case 8: return p.PrmPlg.c_str();
    case 9: return p.PrmEso.c_str();
    case 10: return p.PrmEsa.c_str();
  }
  return "?";
}

// Fills the request from Basis() with argument |pos| replaced by |arg| and
// checks that this one field holds |want| and every other field its value
// from Basis().
void Pruefen(int pos, const std::string& arg, const std::string& want) {
  SCOPED_TRACE("argument " + std::to_string(pos) + " '" + arg + "'");
  std::vector<std::string> args = Basis();
  const PrmSatz basis = Fuellen(args);
  args[pos] = arg;
  const PrmSatz p = Fuellen(args);
  for (int f = 2; f <= 10; ++f) {
    EXPECT_EQ(Feld(p, f), f == pos ? want : Feld(basis, f)) << "field of argument " << f;
  }
  EXPECT_EQ(p.PrmOpt, 1);
}

TEST(FillPrmSatz, TakesEachArgumentIntoItsField) {
  const PrmSatz p = Fuellen(Basis());
  EXPECT_EQ(p.PrmErf, "planer");
  EXPECT_EQ(p.PrmVon, "20270301");
  EXPECT_EQ(p.PrmBis, "20270307");
  EXPECT_EQ(p.PrmAkt, "NEU");
  EXPECT_EQ(p.PrmJbd, "20261218120000");
  EXPECT_EQ(p.PrmJbk, "JOB-1");
  EXPECT_EQ(p.PrmPlg, "P1");
  EXPECT_EQ(p.PrmEso, "E1");
  EXPECT_EQ(p.PrmEsa, "A1");
  EXPECT_EQ(p.PrmOpt, 1);
  // The effective period belongs to plan creation.
  EXPECT_EQ(p.PrmPlanVon, "");
  EXPECT_EQ(p.PrmPlanBis, "");
}

TEST(FillPrmSatz, WidthsAndCutsAtTheFirstBlank) {
  const std::string u50(50, 'u');
  const struct {
    int pos;
    std::string arg, want;
  } cases[] = {
      // User: the first 50 characters, then cut at the first blank.
      {2, "planer nord", "planer"},
      {2, "planer  ", "planer"},
      {2, " planer", ""},
      {2, u50 + "vwxyz", u50},
      {2, u50 + " nord", u50},
      {2, std::string(48, 'u') + " nord", std::string(48, 'u')},
      {2, "", ""},
      // Dates, action code, job data: cut to their width, blanks kept.
      {3, "2027030112", "20270301"},
      {3, "2027", "2027"},
      {4, "20270307 x", "20270307"},
      {4, "2027 0307", "2027 030"},
      {5, "AENDERN", "AEN"},
      {5, "A B", "A B"},
      {5, "AE", "AE"},
      {6, "20261218120000999", "20261218120000"},
      {6, "2026 1218", "2026 1218"},
      {7, std::string(32, 'k') + "rest", std::string(32, 'k')},
      {7, "job key 1", "job key 1"},
      // Texts are characters in UTF-8: cut after the 50th character, never
      // inside one; Latin-1 bytes become their UTF-8 characters; line breaks
      // and other control characters cannot reach the run log.
      {2, std::string(49, 'u') + "\xc3\xbc", std::string(49, 'u') + "\xc3\xbc"},
      {2, std::string(49, 'u') + "\xc3\xbcx", std::string(49, 'u') + "\xc3\xbc"},
      {2, std::string(51, '\xc3'), [] { std::string t; for (int i = 0; i < 50; ++i) t += "\xc3\x83"; return t; }()},
      {2, "M\xfcller", "M\xc3\xbcller"},
      {2, "M\xc3\xbcller", "M\xc3\xbcller"},
      {2, "x\n2026-12-18 10:00:00  -Info: gefaelscht", "x?2026-12-18"},
      {7, "job\r\nkey", "job??key"},
  };
  for (const auto& c : cases) Pruefen(c.pos, c.arg, c.want);
}

TEST(FillPrmSatz, KeysOfPlanGroupLocationAndPosition) {
  const struct {
    const char* arg;
    const char* want;
  } cases[] = {
      {"00000", ""},        // the whole plan group / location / all plan groups
      {"000001", ""},       // six characters that begin with five zeros
      {"00000X", ""},
      {"000000000", ""},
      {"0000", "0000"},     // four zeros are a key
      {"0000 1", "0000"},
      {"00001", "00001"},
      {"P1 X", "P1"},       // a blank after the second character
      {"ABCDEFG", "ABCDE"}, // seven characters: the first five
      {"ABCDE FG", "ABCDE"},
      {"AB CDEFG", "AB"},
      {" AB", ""},
      {"AB", "AB"},
      {"", ""},
  };
  for (int pos = 8; pos <= 10; ++pos) {
    for (const auto& c : cases) Pruefen(pos, c.arg, c.want);
  }
}

TEST(FillPrmSatz, AllZeroLocationLeavesThePositionAsGiven) {
  // The position is taken, but an empty location plans the whole plan group.
  std::vector<std::string> args = Basis();
  args[9] = "00000";
  args[10] = "A7";
  PrmSatz p = Fuellen(args);
  EXPECT_EQ(p.PrmEso, "");
  EXPECT_EQ(p.PrmEsa, "A7");
  args[10] = "00000";
  p = Fuellen(args);
  EXPECT_EQ(p.PrmEso, "");
  EXPECT_EQ(p.PrmEsa, "");
}

TEST(FillPrmSatz, OptimisationModes) {
  const struct {
    const char* arg;  // nullptr: absent
    int32_t want;
  } cases[] = {
      {"PLAN_OPTIM", 1}, {"AUTO_OPTIM", 2}, {"FLOW_OPTIM", 3}, {"plan_optim", 0},
      {"auto_optim", 0}, {"flow_optim", 0}, {"Plan_Optim", 0}, {"PLAN_OPTIMX", 0}, {"PLAN_OPTIM ", 0}, {" AUTO_OPTIM", 0},
      {"PLAN_OPTI", 0},  {"PLAN", 0},       {"1", 0},            {"", 0},
      {nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg ? c.arg : "(absent)");
    std::vector<std::string> args = Basis();
    if (c.arg) {
      args[11] = c.arg;
    } else {
      args.pop_back();
    }
    EXPECT_EQ(Fuellen(args).PrmOpt, c.want);
  }
}

TEST(FillPrmSatz, FurtherArgumentsAreIgnored) {
  std::vector<std::string> args = Basis();
  args[11] = "AUTO_OPTIM";
  args.push_back("PLAN_OPTIM");
  args.push_back("x");
  const PrmSatz p = Fuellen(args);
  EXPECT_EQ(p.PrmOpt, 2);
  EXPECT_EQ(p.PrmEsa, "A1");
}

TEST(FillPrmSatz, ClearsTheRequestAndTakesOnlyTheArgumentsGiven) {
  std::vector<std::string> args = Basis();
  args.resize(5);  // up to the period end
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  PrmSatz p{};
  p.PrmAkt = "AEN";
  p.PrmPlg = "X1";
  p.PrmPlanVon = "20270101";
  p.PrmJbk = "old";
  p.PrmOpt = 7;
  Fill_PrmSatz(static_cast<int>(args.size()), argv.data(), &p);
  EXPECT_EQ(p.PrmErf, "planer");
  EXPECT_EQ(p.PrmVon, "20270301");
  EXPECT_EQ(p.PrmBis, "20270307");
  EXPECT_EQ(p.PrmAkt, "");
  EXPECT_EQ(p.PrmJbk, "");
  EXPECT_EQ(p.PrmPlg, "");
  EXPECT_EQ(p.PrmPlanVon, "");
  EXPECT_EQ(p.PrmOpt, 0);
}

TEST(FillPrmSatz, RunTimestampIsTheLocalClock) {
  Text<14> vor{}, nach{};
  Jetzt_Zeitstempel(vor);
  const PrmSatz p = Fuellen(Basis());
  Jetzt_Zeitstempel(nach);
  ASSERT_EQ(p.PrmDat.size(), 14u);
  EXPECT_GE(std::string(p.PrmDat.c_str()), std::string(vor.c_str()));
  EXPECT_LE(std::string(p.PrmDat.c_str()), std::string(nach.c_str()));
}

TEST(PlanzeitraumOK, PeriodFromTodayOn) {
  const struct {
    const char* von;
    const char* bis;
    int32_t ok;
  } cases[] = {
      {"20261218", "00000000", 1},  // from today
      {"20261217", "00000000", 0},  // from yesterday
      {"00000000", "00000000", 1},  // from today to the horizon
      {"00000000", "20261218", 1},
      {"00000000", "20261217", 0},  // ends yesterday
      {"20261218", "20261218", 1},  // today only
      {"20261220", "20261231", 1},
      {"20261220", "20261219", 0},  // end before start
      {"20270101", "20261231", 0},
      {"20261220", "20261220", 1},
      {"20261217", "20261220", 0},
      {"20261218", "20261217", 0},
      {"20350101", "00000000", 1},
      // Texts that are no calendar dates make the period inadmissible.
      {"20271332", "00000000", 0},  // month 13
      {"ABCDEFGH", "00000000", 0},
      {"2027", "00000000", 0},
      {"00000000", "20270230", 0},  // 30 February
      {"00000000", "2027010", 0},
      {"20280229", "20280229", 1},  // a leap day
      {"20270229", "00000000", 0},
      {"21000229", "00000000", 0},  // 2100 is no leap year
      {"00000000", "2027 101", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.von) + " - " + c.bis);
    PrmSatz p{};
    p.PrmDat = "20261218093000";  // today is the run's date
    p.PrmVon = c.von;
    p.PrmBis = c.bis;
    EXPECT_EQ(Planzeitraum_OK(&p), c.ok);
  }
}

TEST(PlanzeitraumOK, TodayOfTheRunRequest) {
  std::vector<std::string> args = Basis();
  args[3] = "00000000";
  args[4] = "00000000";
  PrmSatz p = Fuellen(args);

  // Today and yesterday of the request's own clock reading.
  const std::string heute(p.PrmDat.c_str(), 8);
  std::tm tm{};
  tm.tm_year = std::stoi(heute.substr(0, 4)) - 1900;
  tm.tm_mon = std::stoi(heute.substr(4, 2)) - 1;
  tm.tm_mday = std::stoi(heute.substr(6, 2)) - 1;
  tm.tm_hour = 12;
  std::mktime(&tm);
  char gestern[16];
  std::strftime(gestern, sizeof gestern, "%Y%m%d", &tm);

  p.PrmVon = heute;
  EXPECT_EQ(Planzeitraum_OK(&p), 1);
  p.PrmBis = heute;
  EXPECT_EQ(Planzeitraum_OK(&p), 1);
  p.PrmVon = gestern;
  EXPECT_EQ(Planzeitraum_OK(&p), 0);
  p.PrmVon = "00000000";
  p.PrmBis = gestern;
  EXPECT_EQ(Planzeitraum_OK(&p), 0);
}

}  // namespace

// Text fields cut after their number of characters and only between two
// characters; a byte that starts no character counts as one.
TEST(TextField, CutsOnlyBetweenCharacters) {
  const struct {
    std::string in, want;
  } cases[] = {
      {"abcdef", "abcde"},
      {"\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xe2\x82\xac!", "\xc3\xa4\xc3\xb6\xc3\xbc\xc3\x9f\xe2\x82\xac"},
      {"abcd\xc3\xa4", "abcd\xc3\xa4"},
      {"abcd\xf0\x9f\x98\x80z", "abcd\xf0\x9f\x98\x80"},
      {"ab\xfc" "cde", "ab\xfc" "cd"},  // a Latin-1 byte is one character
      {"abcd\xc3", "abcd\xc3"},
      {"abcde\xc3\xa4", "abcde"},
  };
  for (const auto& c : cases) {
    Text<5> t{};
    t.assign(c.in);
    EXPECT_EQ(std::string(t.view()), c.want) << c.in;
  }
  EXPECT_EQ(Utf8_Reparieren("\xc4rger \xe4 \xc3\xa4"), "\xc3\x84rger \xc3\xa4 \xc3\xa4");
  EXPECT_EQ(Utf8_Reparieren("\xed\xa0\x80"), "\xc3\xad\xc2\xa0\xc2\x80");  // a surrogate is no character
}
