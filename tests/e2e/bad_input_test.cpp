// Bad input of every kind the program meets: configuration files, command
// lines and database rows.  Each run ends by itself with exit code 0, says
// what was wrong in its run log (or does what the rules say for the input),
// and writes nothing but its run log and the database.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>

#include "tests/e2e/fault_fixture.h"

namespace {

namespace fs = std::filesystem;

// Whether |s| begins with |prefix|, ends with |suffix| and holds between
// them only letters, digits and "_.-".
bool NameOf(std::string_view s, std::string_view prefix, std::string_view suffix) {
  if (s.size() < prefix.size() + suffix.size() || !s.starts_with(prefix) || !s.ends_with(suffix)) {
    return false;
  }
  const std::string_view mid = s.substr(prefix.size(), s.size() - prefix.size() - suffix.size());
  return std::all_of(mid.begin(), mid.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
  });
}

// Whether |line| is time, two blanks, "-" or "*" and a text: a run log line
// ("YYYY-MM-DD HH:MM:SS  ", no line break in it).
bool LogZeile(std::string_view line) {
  constexpr std::string_view kMuster = "dddd-dd-dd dd:dd:dd  ";
  if (line.size() <= kMuster.size()) return false;
  for (std::size_t i = 0; i < kMuster.size(); ++i) {
    const char c = line[i];
    if (kMuster[i] == 'd' ? c < '0' || c > '9' : c != kMuster[i]) return false;
  }
  const char art = line[kMuster.size()];
  return (art == '-' || art == '*') && line.find_first_of("\r\n") == std::string_view::npos;
}

class BadInputTest : public PlanFaultTest {
 protected:
  std::string Cfg() const { return dir_ + "/run/dorvexrun.cfg"; }
  std::string LogFolder() const { return dir_ + "/velumetra_php/log"; }

  // Files below the test folder, relative to it.
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir_)) {
      if (e.is_regular_file()) out.insert(fs::relative(e.path(), dir_).string());
    }
    return out;
  }

  // What a run that must end within 30 s left: its exit code, every run log
  // of the log folder, standard output and error.  It may add nothing to the
  // test folder but run logs and its two output files, and leaves the
  // configuration file as it was.
  RunResult RunChecked(std::vector<std::string> args, const char* key = kKey) {
    const std::set<std::string> vorher = Files();
    const std::string cfg_vorher = ReadFile(Cfg());
    const pid_t pid = Start(DORVEXRUN_BINARY, std::move(args), key, "x");
    RunResult r = Collect(pid, WaitAtMost(pid, 30));
    r.log.clear();
    for (const std::string& f : Files()) {
      if (vorher.count(f)) continue;
      const bool erlaubt = f == "stdoutx.txt" || f == "stderrx.txt" ||
                           NameOf(f, "velumetra_php/log/dorvexrun_", ".log");
      EXPECT_TRUE(erlaubt) << "written by the run: " << f;
    }
    for (const auto& e : fs::directory_iterator(LogFolder())) r.log += ReadFile(e.path().string());
    EXPECT_EQ(ReadFile(Cfg()), cfg_vorher);
    return r;
  }

  // Every line of the log is one line of the program: time, two blanks, text.
  static void ExpectOnlyLogLines(const std::string& log) {
    std::size_t at = 0;
    while (at < log.size()) {
      const std::size_t end = log.find('\n', at);
      ASSERT_NE(end, std::string::npos) << "a line without its end: " << log.substr(at);
      const std::string line = log.substr(at, end - at);
      EXPECT_TRUE(LogZeile(line)) << line;
      at = end + 1;
    }
  }

  // The error lines of a log, one a line.
  static std::string Fehler(const std::string& log) {
    std::string out;
    for (std::size_t at = log.find("  -Fehler"); at != std::string::npos; at = log.find("  -Fehler", at + 1)) {
      out += log.substr(at + 2, log.find('\n', at) - at - 1);
    }
    return out;
  }

  std::string Pair(int n, const char* key, const std::string& hex) {
    return ";DORVEXRUN;\n" + std::to_string(n) + ";" + key + ";" + hex + "\n";
  }
  // The four settings of the test's data source, enciphered as |hex| gives.
  std::string Settings(std::string (*hex)(const char*)) {
    const DbTarget* t = Db_Target(GetParam());
    return Pair(1, "DATABASE", hex(t->dsn.c_str())) + Pair(2, "SCHEMA", hex((schema_ + " ").c_str())) +
           Pair(3, "LOGIN", hex(t->user.c_str())) + Pair(4, "PASS", hex(t->password.c_str()));
  }
};

std::string Upper(const char* plain) { return Hex(plain); }
std::string Lower(const char* plain) {
  std::string h = Hex(plain);
  for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return h;
}
std::string OneDigitLess(const char* plain) {
  std::string h = Hex(plain);
  if (!h.empty()) h.pop_back();
  return h;
}
std::string OneDigitMore(const char* plain) { return *plain ? Hex(plain) + "7" : ""; }
std::string OtherKey(const char* plain) {
  CipherKey key{};
  key.assign("Anderer");
  Text<200> hex{};
  Cipher_Encipher(key, plain, &hex);
  return hex.c_str();
}

constexpr const char* kConnectFailed = "-Fehler: Main()->dbConnect() Fehlerhafter Connect mit der DB! RC: -1";
constexpr const char* kDamaged = "-Fehler: Main()->Konfig_Lesen(): wrong key or damaged configuration!";

DB_TEST(BadInputTest, ConfigurationFiles) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('P1', 'x', '001', 1)");
  std::string binary;
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919 + 13) % 256);
  const std::string good = Settings(Upper);
  // Cut in the middle of the value of SCHEMA, the last line without its end.
  const std::string cut = good.substr(0, good.find("2;SCHEMA;") + 20);
  const struct {
    const char* name;
    std::string content;
    bool present;
    bool connects;
    const char* line;  // a line the log must hold
  } cases[] = {
      {"missing", "", false, false, kConnectFailed},
      {"empty", "", true, false, kConnectFailed},
      {"binary", binary, true, false, kConnectFailed},
      {"truncated in a pair", cut, true, GetParam() == "sqlite", nullptr},
      {"overlong line A", std::string(300, 'A') + "\n" + good, true, false, kConnectFailed},
      {"overlong line B", ";DORVEXRUN;\n1;DATABASE;" + std::string(1000, 'F') + "\n" + good, true, false,
       kConnectFailed},
      {"odd length, one digit less", Settings(OneDigitLess), true, false, kConnectFailed},
      {"odd length, one digit more", Settings(OneDigitMore), true, true, "*** Programmende Dorvexrun ***"},
      {"lower-case hexadecimal", Settings(Lower), true, false, kDamaged},
      {"enciphered with another key", Settings(OtherKey), true, false, kDamaged},
      // Its random bytes may hold no control byte, but they are no text.
      {"the data source alone enciphered with another key",
       Pair(1, "DATABASE", OtherKey(Db_Target(GetParam())->dsn.c_str())) + good.substr(good.find(";DORVEXRUN;\n2;")),
       true, false, kDamaged},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove(Cfg().c_str());
    if (c.present) std::ofstream(Cfg(), std::ios::binary) << c.content;
    for (const auto& e : fs::directory_iterator(LogFolder())) fs::remove(e.path());
    const RunResult r = RunChecked(Args("P1"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(Has(r.log, "*** Programmstart Dorvexrun ***")) << r.log;
    if (c.line) {
      EXPECT_TRUE(Has(r.log, c.line)) << r.log;
    }
    if (c.connects) {
      EXPECT_EQ(r.out, "");
    } else {
      EXPECT_EQ(r.out.rfind("Connect Error: SQLCode: ", 0), 0u) << r.out;
      EXPECT_TRUE(Has(r.log, kConnectFailed)) << r.log;
    }
    ExpectOnlyLogLines(r.log);
  }
}

// A configuration or key file that is no plain file (a FIFO without a
// writer, an endless device, a folder) is not read: the run ends at once.
DB_TEST(BadInputTest, FilesThatAreNoPlainFiles) {
  const std::string fifo = dir_ + "/run/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string keine_datei = "the key file named by DORVEXRUN_KEY_FILE cannot be read as a file";
  const struct {
    std::string cfg, key_file;
    const char* err;  // standard error
  } cases[] = {
      {fifo, "", ""},
      {"/dev/zero", "", ""},
      {dir_ + "/run", "", ""},
      {"dorvexrun.cfg", fifo, keine_datei.c_str()},
      {"dorvexrun.cfg", "/dev/zero", keine_datei.c_str()},
      {"dorvexrun.cfg", dir_, keine_datei.c_str()},
  };
  WriteConfig(Db_Target(GetParam())->dsn, schema_, Db_Target(GetParam())->user, Db_Target(GetParam())->password);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cfg + " " + c.key_file);
    extra_env_.clear();
    if (!c.key_file.empty()) extra_env_.push_back("DORVEXRUN_KEY_FILE=" + c.key_file);
    std::vector<std::string> args = Args("P1");
    args[0] = c.cfg;
    const RunResult r = RunChecked(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, *c.err ? "dorvexrun: " + std::string(c.err) + "\n" : "");
    EXPECT_EQ(r.out.rfind("Connect Error: ", 0), 0u) << r.out;
    EXPECT_TRUE(Has(r.log, kConnectFailed)) << r.log;
  }
}

// Arguments as a careless or hostile caller may pass them.
DB_TEST(BadInputTest, CommandLines) {
  FillPlanData();
  const std::string lang(100000, 'x');
  const std::string forged = "\n2026-12-18 12:00:00  *** Programmende Dorvexrun ***\n";
  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* line;  // a line the log must hold
    const char* user;  // PlgPlr of P1 afterwards; nullptr: P1 not planned
  } cases[] = {
      {"empty arguments", {"dorvexrun.cfg", "", "", "", "", "", "", "", "", ""},
       "-Fehler: Main()->Planzeitraum_OK(): Planbeginn/-Ende unzulaessig!", nullptr},
      {"overlong arguments",
       {"dorvexrun.cfg", "planer" + lang, kVon + lang, kBis + lang, "NEU" + lang, "20261218120000" + lang,
        "JOB" + lang, "P1   " + lang, "00000" + lang, "00000" + lang, "PLAN_OPTIM" + lang},
       "*** Programmende Dorvexrun ***", "planerxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"},
      {"a line break in the user", {"dorvexrun.cfg", "pl" + forged, kVon, kBis, "NEU", "1", "J", "P1", "00000", "00000"},
       "*** Programmende Dorvexrun ***", "pl?2026-12-18"},
      {"a line break in a key", {"dorvexrun.cfg", "planer", kVon, kBis, "NEU", "1", "J", "P" + forged, "00000", "00000"},
       "-Fehler: Plangruppen_Ermitteln->Plg_PKey_Read() RC: 100! PLG: P?202", nullptr},
      {"a line break in the period", {"dorvexrun.cfg", "planer", "2034" + forged, kBis, "NEU", "1", "J", "P1", "00000", "00000"},
       "-Fehler: Main()->Planzeitraum_OK(): Planbeginn/-Ende unzulaessig!", nullptr},
      {"quotes", {"dorvexrun.cfg", "o'Br\"ien", kVon, kBis, "N'\"", "1'", "J\"'--", "P'1", "00000", "00000"},
       "-Fehler: Plangruppen_Ermitteln->Plg_PKey_Read() RC: 100! PLG: P'1", nullptr},
      {"quotes in the user", {"dorvexrun.cfg", "o'Br\"ien;--", kVon, kBis, "NEU", "1", "J", "P1", "00000", "00000"},
       "*** Programmende Dorvexrun ***", "o'Br\"ien;--"},
      // The first blank ends the user and the keys: a key that begins with
      // a blank is empty and means every plan group.
      {"blanks", {"dorvexrun.cfg", " planer", kVon, kBis, "NEU", "1", "J", "P1 x", "  ", "   "},
       "*** Programmende Dorvexrun ***", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("UPDATE {S}.Kvs701Plg SET PlgPlr = NULL");
    std::remove((LogFolder() + "/dorvexrun_" + schema_ + ".log").c_str());
    const RunResult r = RunChecked(c.args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Has(r.log, c.line)) << r.log;
    EXPECT_EQ(r.log.find("\n2026-12-18 12:00:00"), std::string::npos) << r.log;
    ExpectOnlyLogLines(r.log);
    EXPECT_EQ(SqlText("SELECT COALESCE(PlgPlr, '<null>') FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"),
              c.user ? c.user : "<null>");
  }
}

// Rows that hold NULL in every column that may be NULL, beside rows of a
// working unit: the run reads them as empty texts and zeros.
DB_TEST(BadInputTest, RowsWithNullInEveryNullableColumn) {
  FillPlanData();
  for (const char* sql : {
           "INSERT INTO {S}.Kvs701Plg (PlgPlg) VALUES ('PN')",
           "INSERT INTO {S}.Kvs705Eso (EsoEso) VALUES ('NN')",
           "INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('PN', 'NN', 'A1')",
           "INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('P1', 'NN', 'A1')",
           "INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm) VALUES ('K2', '2034-03-06')",
           "INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm) VALUES ('P1', 'K1', '2034-03-07')",
           "INSERT INTO {S}.Kvs710Pbv (PbvPnr) VALUES (NULL)",
           "INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvEso, PbvEsa) VALUES ('NX', '2034-01-01', 'N1', 'A1')",
           "INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvEso, PbvEsa) VALUES ('NY', '2034-01-01', 'NN', 'A1')",
           "INSERT INTO {S}.Kvs310Bsv (BsvPnr) VALUES ('NX')",
           "INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon) VALUES ('NX', '2034-03-06')",
           "INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt) VALUES ('NY', '2034-03-06', 'MN')",
           "INSERT INTO {S}.Kvs329Ztg (ZtgPnr) VALUES (NULL)",
           "INSERT INTO {S}.Kvs140Azv (AzvNum, AzvGvo) VALUES ('MN', '2020-01-01')",
           "INSERT INTO {S}.Kvs140Azv (AzvNum) VALUES (NULL)",
           "INSERT INTO {S}.Kvs162Ers (ErsAgr) VALUES (NULL)",
           "INSERT INTO {S}.Kvs143Pse (PseNum) VALUES ('B1')",
           "INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag) VALUES ('N1X1', '2034-03-06')",
           "INSERT INTO {S}.Kvs708Pss (PssKss) VALUES (NULL)",
           "INSERT INTO {S}.Kvs716Qzp (QzpPnr) VALUES ('N1X1')",
           "INSERT INTO {S}.Kvs717Qea (QeaEsa) VALUES ('A1')",
           "INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw) VALUES ('P1', 'N1', 'A1', 'WT', 600, 1)",
           "INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw) VALUES ('PN', 'NN', 'A1', '', 0, 0)",
           "INSERT INTO {S}.Kvs724Bsa (BsaPlg) VALUES (NULL)",
           "INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso) VALUES ('N1X1', NULL)",
           "INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd) VALUES ('K', 1)",
           "INSERT INTO {S}.Kvs746Err (ErrPlg) VALUES (NULL)",
       }) {
    Sql(sql);
  }
  for (const char* optim : {"", "PLAN_OPTIM"}) {
    SCOPED_TRACE(optim);
    std::vector<std::string> args = Request("00000");
    if (*optim) args.push_back(optim);
    const RunResult r = RunChecked(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
    ExpectOnlyLogLines(r.log);
    EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = 'PN'"), "planer");
    EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPlg = 'P1'"), 0);
  }
}

// Texts at their full width, with umlauts, are read and written back as
// they were; the user is kept to its 50 characters.
DB_TEST(BadInputTest, TextsAtFullWidth) {
  FillPlanData();
  std::string txt50, user50;
  for (int i = 0; i < 50; ++i) txt50 += i % 2 ? "ä" : "Ü";
  for (int i = 0; i < 50; ++i) user50 += "ß";
  Sql("UPDATE {S}.Kvs701Plg SET PlgTxt = '" + txt50 + "'");
  Sql("UPDATE {S}.Kvs705Eso SET EsoTxt = '" + txt50 + "'");
  Sql("UPDATE {S}.Kvs712Pgz SET PgzTxt = '" + txt50 + "', PgzKst = 'ÄÖÜäöüßÄÖÜ'");
  Sql("UPDATE {S}.Kvs720Bss SET BssTxt = '" + txt50 + "', BssBsz = 'ÄÖÜ'");
  Sql("UPDATE {S}.Kvs329Ztg SET ZtgKst = 'ÄÖÜäöüßÄÖÜ'");
  std::vector<std::string> args = Request("P1", user50 + "ß");
  args.push_back("PLAN_OPTIM");
  const RunResult r = RunChecked(args);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Fehler(r.log), "") << r.log;
  EXPECT_EQ(SqlText("SELECT PlgTxt FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), txt50);
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), user50);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoTxt = '" + txt50 + "' AND EsoPlr = '" + user50 + "'"), 4);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzTxt = '" + txt50 + "' AND PgzKst = 'ÄÖÜäöüßÄÖÜ'"), 6);
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpKst = 'ÄÖÜäöüßÄÖÜ' AND BdpBsz = 'ÄÖÜ'"
                   " AND BdpErf = '" + user50 + "'"), 0);
  EXPECT_GT(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrErf = '" + user50 + "' AND ErrKnz = 'ÄÖÜ'"), 0);
}

// Keys and texts with conversion directions of printf reach the log
// literally.
DB_TEST(BadInputTest, PercentDirectionsInTextsOfLogLines) {
  for (const char* sql : {
           "INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('%n%s', '%n%n%n%s', 'K%n', 1)",
           "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt) VALUES ('%s%n', '%n%s', '%n')",
           "INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa) VALUES ('%n%s', '%s%n', '%x%n')",
       }) {
    Sql(sql);
  }
  const struct {
    std::vector<std::string> args;
    const char* line;
  } cases[] = {
      {{"dorvexrun.cfg", "%n%s", kVon, kBis, "NEU", "1", "%s%n", "%n%s", "%s%n", "%n%n", "PLAN_OPTIM"},
       "-Fehler: PlgEsoEsa_Planen->Pgz_PKey_Read() RC: 100! PLG: %n%s ESO: %s%n ESA: %n%n"},
      {{"dorvexrun.cfg", "%n%s", kVon, kBis, "NEU", "1", "%s%n", "%n%s", "00000", "00000", "PLAN_OPTIM"},
       "-Info: Starte Optimierung Planungsgruppe %n%s!"},
      {{"dorvexrun.cfg", "%n%s", kVon, kBis, "NEU", "1", "%s%n", "%s%n", "00000", "00000"},
       "-Fehler: Plangruppen_Ermitteln->Plg_PKey_Read() RC: 100! PLG: %s%n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const RunResult r = RunChecked(c.args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(Has(r.log, c.line)) << r.log;
    EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
    ExpectOnlyLogLines(r.log);
  }
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg"), "%n%s");
}

// Days the base calendar does not hold: a requested period beyond it, and
// dates of the data far before and after it.
DB_TEST(BadInputTest, DatesOutsideTheBaseCalendar) {
  FillPlanData();
  Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp) VALUES"
      " ('FERN', '0001-01-01', '9999-12-31', 'N1', 'A1', 1, 1)");
  Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('FERN', '1800-01-01', 'M1', 'K', 'AG')");
  Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('FERN', '9999-12-31', 'M1', 'K', 'AG')");
  Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb)"
      " VALUES ('M1', 480, '0001-01-01', '9999-12-31', 480, 960, 480, 960)");
  Sql("UPDATE {S}.Kvs701Plg SET PlgHzt = 2000000000");
  const struct {
    const char *von, *bis;
  } cases[] = {{"20360101", "20360110"}, {"20351230", "20360102"}, {kVon, "00000000"}, {"99991231", "99991231"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.von) + "-" + c.bis);
    // Each run replaces the error log of its own period only.
    Sql("DELETE FROM {S}.Kvs746Err");
    const RunResult r = RunChecked(
        {"dorvexrun.cfg", "planer", c.von, c.bis, "NEU", "1", "J", "P1", "N1", "A1", "PLAN_OPTIM"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(Has(r.log, "*** Programmende Dorvexrun ***")) << r.log;
    ExpectOnlyLogLines(r.log);
    EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  }
}

// A slot and a working time that begin when they end.
DB_TEST(BadInputTest, SlotsWithEqualStartAndEnd) {
  FillPlanData();
  Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
      " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES"
      " ('P1', 'N1', 'A1', 'WT', 'G', 600, 600, 'Gleich', 1, 1, 2, 0, 0, 0, 0, 0, 2)");
  Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
      " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) VALUES"
      " ('P1', 'N2', 'A1', 'WT', 'Z', 0, 0, 'Null', 1, 1, 2, 0, 0, 0, 0, 0, 1)");
  Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm)"
      " VALUES ('M0', 480, '2020-01-01', NULL, 480, 480, 480, 480, 'B1')");
  Sql("UPDATE {S}.Kvs329Ztg SET ZtgAzt = 'M0' WHERE ZtgPnr = 'N3X1'");
  std::vector<std::string> args = Request("P1");
  args.push_back("PLAN_OPTIM");
  const RunResult r = RunChecked(args);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(Fehler(r.log), "") << r.log;
  EXPECT_EQ(Inconsistencies("P1"), std::vector<std::string>{});
  // The working time of equal start and end is reported, once per day.
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrFnr = 1412 AND ErrPnr = 'N3X1'"), 3);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm WHERE BsmSzv = BsmSzb AND BsmPlg = 'P1'"), 6);
}

DB_SUITE(BadInputTest);

}  // namespace
