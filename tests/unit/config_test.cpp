// Tests of the configuration file lookup and the connection settings.
#include "frame/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

const char kKey[] = "Geheim7";

CipherKey Key(const char* k = kKey) {
  CipherKey key;
  key.assign(k);
  return key;
}

std::string Hex(const std::string& plain) {
  Text<200> hex;
  EXPECT_EQ(0, Cipher_Encipher(Key(), plain, &hex));
  return hex.c_str();
}

class KonfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dorvex_config_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
  }
  void TearDown() override {
    for (const std::string& f : files_) unlink(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string Write(const std::string& content) {
    std::string path = dir_ + "/cfg" + std::to_string(files_.size());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  // A file as deployments write it: a section and a number for every pair.
  std::string WorkingFile(const std::string& schema_plain, const std::string& eol = "\n") {
    return Write(";DORVEXRUN;" + eol + "1;DATABASE;" + Hex("plan_dsn") + eol +
                 ";DORVEXRUN;" + eol + "2;SCHEMA;" + Hex(schema_plain) + eol +
                 ";DORVEXRUN;" + eol + "3;LOGIN;" + Hex("planner") + eol +
                 ";DORVEXRUN;" + eol + "4;PASS;" + Hex("pa;ss word") + eol);
  }

  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(KonfigTest, WorkingFileGivesFourSettings) {
  for (const char* eol : {"\n", "\r\n"}) {
    SCOPED_TRACE(eol[0] == '\r' ? "CR LF" : "LF");
    std::string path = WorkingFile("plan01 ", eol);
    KonfigEinstellungen s;
    Konfig_Einstellungen_Lesen(path.c_str(), Key(), &s);
    EXPECT_EQ(s.Database, "plan_dsn");
    EXPECT_EQ(s.Schema, "plan01");
    EXPECT_EQ(s.Login, "planner");
    EXPECT_EQ(s.Pass, "pa;ss word");
  }
}

TEST_F(KonfigTest, ResultsNameThePairTaken) {
  std::string path = WorkingFile("plan01 ");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Sektion, "DORVEXRUN");
  EXPECT_EQ(erg.Schluessel, "LOGIN");
  EXPECT_EQ(3, erg.Nummer);
  EXPECT_EQ(erg.Wert, "planner");

  // Section, key and number each select a pair by themselves.
  EXPECT_EQ(0, Konfig_Lesen("none", "none", 4, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Schluessel, "PASS");
  EXPECT_EQ(0, Konfig_Lesen("DORVEXRUN", "none", -1, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Schluessel, "DATABASE");

  // Keys compare case-sensitively; nothing taken leaves all results empty.
  EXPECT_EQ(100, Konfig_Lesen("none", "login", -1, path.c_str(), Key(), &erg));
  EXPECT_TRUE(erg.Sektion.empty());
  EXPECT_TRUE(erg.Schluessel.empty());
  EXPECT_EQ(0, erg.Nummer);
  EXPECT_TRUE(erg.Wert.empty());
}

// A first pair with an empty section or a number 0 answers every key.
TEST_F(KonfigTest, CatchAllFirstPairIsTakenForEveryKey) {
  const std::string line_a[] = {"no separator", ";one separator", ";;", "x;;y"};
  for (const std::string& a : line_a) {
    SCOPED_TRACE(a);
    std::string path = Write(a + "\n1;DATABASE;" + Hex("first_value") + "\n" +
                             ";DORVEXRUN;\n2;LOGIN;" + Hex("planner") + "\n");
    KonfigEinstellungen s;
    Konfig_Einstellungen_Lesen(path.c_str(), Key(), &s);
    EXPECT_EQ(s.Database, "first_value");
    EXPECT_EQ(s.Schema, "first_valu");
    EXPECT_EQ(s.Login, "first_value");
    EXPECT_EQ(s.Pass, "first_value");
  }
  for (std::string number : {"0", "", "x1", " +0", "-0"}) {
    SCOPED_TRACE(number);
    std::string path = Write(";DORVEXRUN;\n" + number + ";DATABASE;" + Hex("first_value") +
                             "\n;DORVEXRUN;\n2;LOGIN;" + Hex("planner") + "\n");
    KonfigErgebnis erg;
    EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key(), &erg));
    EXPECT_EQ(erg.Schluessel, "DATABASE");
    EXPECT_EQ(erg.Wert, "first_value");
  }
}

TEST_F(KonfigTest, NumberIsLeadingDecimalInteger) {
  struct Case {
    const char* field;
    long number;
  } cases[] = {{"17", 17}, {"  42abc", 42}, {"-5", -5}, {"+8", 8}, {"\t9", 9}, {"12 3", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::string path = Write(";S;\n" + std::string(c.field) + ";K;" + Hex("v") + "\n");
    KonfigErgebnis erg;
    EXPECT_EQ(0, Konfig_Lesen("none", "none", c.number, path.c_str(), Key(), &erg));
    EXPECT_EQ(c.number, erg.Nummer);
    EXPECT_EQ(erg.Wert, "v");
  }
}

TEST_F(KonfigTest, LineBFieldsAsSplit) {
  std::string h = Hex("value");
  struct Case {
    std::string line_b;
    long number;
    const char* key;
    const char* plain;
  } cases[] = {
      {"7;" + h, 7, "", "value"},              // single ";": no key, value after it
      {"7;KEY;" + h, 7, "KEY", "value"},
      {"7;KEY;" + h + ";more", 7, "KEY", "value"},  // further ";" belong to the value
      {"42", 42, "", ""},                      // no ";": the whole line is the number
      {"7;;" + h, 7, "", "value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line_b);
    std::string path = Write(";S;\n" + c.line_b + "\n");
    KonfigErgebnis erg;
    EXPECT_EQ(0, Konfig_Lesen("none", "none", c.number, path.c_str(), Key(), &erg));
    EXPECT_EQ(erg.Schluessel, c.key);
    EXPECT_EQ(erg.Wert, c.plain);
  }
}

TEST_F(KonfigTest, FirstPairTakenEndsSearch) {
  std::string path = Write(";A;\n1;LOGIN;" + Hex("first") + "\n;B;\n2;LOGIN;" + Hex("second") +
                           "\n");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Wert, "first");
  EXPECT_EQ(erg.Sektion, "A");
  // Every call starts again from the top.
  EXPECT_EQ(0, Konfig_Lesen("B", "none", -1, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Wert, "second");
  EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Wert, "first");
}

// The line end is no part of the value: 15 digits plus CR or LF stay a
// partial block, which deciphers to nothing.
TEST_F(KonfigTest, LineEndIsNotPartOfValue) {
  std::string h15 = Hex("abcdefgh").substr(0, 15);
  for (const char* eol : {"\n", "\r\n"}) {
    std::string path = Write(std::string(";S;") + eol + "1;K;" + h15 + eol);
    KonfigErgebnis erg;
    EXPECT_EQ(0, Konfig_Lesen("", "K", 0, path.c_str(), Key(), &erg));
    EXPECT_TRUE(erg.Wert.empty());
    EXPECT_EQ(erg.Sektion, "S");
  }
  // A lone CR is no line end; it stays in the field.
  std::string path = Write(";S\r;\n1;K;x\n");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("S\r", "none", -1, path.c_str(), Key(), &erg));
}

TEST_F(KonfigTest, LastLineWithoutLineEndHasEmptyValue) {
  std::string path = Write(";S;\n1;DATABASE;" + Hex("plan_dsn"));
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("", "DATABASE", 0, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Schluessel, "DATABASE");
  EXPECT_EQ(1, erg.Nummer);
  EXPECT_TRUE(erg.Wert.empty());
}

TEST_F(KonfigTest, IncompleteLastPairIsIgnored) {
  std::string path = Write(";S;\n1;LOGIN;" + Hex("planner") + "\n;T;\n");
  KonfigErgebnis erg;
  EXPECT_EQ(100, Konfig_Lesen("T", "none", -1, path.c_str(), Key(), &erg));
  EXPECT_EQ(100, Konfig_Lesen("", "", 0, Write("").c_str(), Key(), &erg));
}

// Line A holds 199 characters with its line end (CR LF counting as one);
// the rest of a longer line is read as line B and shifts every later pair.
TEST_F(KonfigTest, LongLineAShiftsPairs) {
  struct Case {
    std::size_t length;
    const char* eol;
    bool found;
  } cases[] = {{198, "\n", true}, {198, "\r\n", true}, {199, "\n", false}, {199, "\r\n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string a = ";S1;" + std::string(c.length - 4, 'x');
    std::string path = Write(a + c.eol + "1;DATABASE;" + Hex("plan_dsn") + c.eol + ";S2;" +
                             c.eol + "2;LOGIN;" + Hex("planner") + c.eol);
    KonfigErgebnis erg;
    int rc = Konfig_Lesen("none", "LOGIN", -1, path.c_str(), Key(), &erg);
    if (c.found) {
      EXPECT_EQ(0, rc);
      EXPECT_EQ(erg.Wert, "planner");
    } else {
      EXPECT_EQ(100, rc);
      // The run's own request takes the shifted pair: its line B is only
      // the line end, number 0, no key, no value.
      EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key(), &erg));
      EXPECT_EQ(erg.Sektion, "S1");
      EXPECT_TRUE(erg.Schluessel.empty());
      EXPECT_TRUE(erg.Wert.empty());
    }
  }
}

// Line B holds 399 characters with its line end; a longer one loses its
// line end, so its value is empty, and its rest becomes the next line.
TEST_F(KonfigTest, LongLineBLosesItsValue) {
  std::string h = Hex("planner");
  for (std::size_t length : {398u, 399u}) {
    SCOPED_TRACE(length);
    std::string tail = ";LOGIN;" + h;
    std::string b = "5" + std::string(length - 1 - tail.size(), 'x') + tail;
    ASSERT_EQ(length, b.size());
    std::string path = Write(";S;\n" + b + "\n;T;\n6;DATABASE;" + h + "\n");
    KonfigErgebnis erg;
    EXPECT_EQ(0, Konfig_Lesen("none", "none", 5, path.c_str(), Key(), &erg));
    EXPECT_EQ(erg.Schluessel, "LOGIN");
    EXPECT_EQ(erg.Wert, length == 398 ? "planner" : "");
    EXPECT_EQ(length == 398 ? 0 : 100, Konfig_Lesen("T", "none", -1, path.c_str(), Key(), &erg));
  }
}

TEST_F(KonfigTest, ValueIsCutTo200Characters) {
  std::string plain(96, 'p');
  std::string h = Hex(plain);
  ASSERT_EQ(192u, h.size());
  // Eight more digits make a 13th block that no longer fits: it is cut to a
  // partial block and ignored.
  std::string path = Write(";S;\n1;K;" + h + Hex("abcdefgh") + "\n");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("", "K", 0, path.c_str(), Key(), &erg));
  EXPECT_EQ(erg.Wert, plain);
}

TEST_F(KonfigTest, MissingFileLeavesEverythingEmpty) {
  KonfigErgebnis erg;
  EXPECT_EQ(-1, Konfig_Lesen("", "DATABASE", 0, (dir_ + "/missing").c_str(), Key(), &erg));
  EXPECT_TRUE(erg.Sektion.empty());
  EXPECT_TRUE(erg.Wert.empty());
  EXPECT_EQ(-1, Konfig_Lesen("", "DATABASE", 0, nullptr, Key(), &erg));

  KonfigEinstellungen s;
  s.Database.assign("stale");
  s.Pass.assign("stale");
  Konfig_Einstellungen_Lesen((dir_ + "/missing").c_str(), Key(), &s);
  EXPECT_TRUE(s.Database.empty());
  EXPECT_TRUE(s.Schema.empty());
  EXPECT_TRUE(s.Login.empty());
  EXPECT_TRUE(s.Pass.empty());
}

TEST_F(KonfigTest, WrongOrNoKeyGivesOtherValues) {
  std::string path = WorkingFile("plan01 ");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("", "LOGIN", 0, path.c_str(), Key("Geheim8"), &erg));
  EXPECT_EQ(erg.Schluessel, "LOGIN");
  EXPECT_NE(erg.Wert, "planner");

  CipherKey none;
  none.clear();
  KonfigEinstellungen s;
  Konfig_Einstellungen_Lesen(path.c_str(), none, &s);
  EXPECT_TRUE(s.Database.empty());
  EXPECT_TRUE(s.Schema.empty());
  EXPECT_TRUE(s.Login.empty());
  EXPECT_TRUE(s.Pass.empty());
}

TEST_F(KonfigTest, OddValueTextsDoNotCrash) {
  std::string path = Write(";S;\n1;A;ABC\n;S;\n2;B;zz\xff\x80;;;;;;;;;;;;;;;\n;S;\n3;C;" +
                           std::string(300, 'G') + "\n");
  KonfigErgebnis erg;
  EXPECT_EQ(0, Konfig_Lesen("none", "A", -1, path.c_str(), Key(), &erg));
  EXPECT_TRUE(erg.Wert.empty());
  EXPECT_EQ(0, Konfig_Lesen("none", "B", -1, path.c_str(), Key(), &erg));
  EXPECT_EQ(0, Konfig_Lesen("none", "C", -1, path.c_str(), Key(), &erg));
  EXPECT_LE(erg.Wert.size(), 96u);
}

TEST_F(KonfigTest, SchemaDropsLastCharacterOfOneTo21) {
  struct Case {
    std::size_t plain_length;
    std::size_t schema_length;
  } cases[] = {{21, 20}, {22, 0}, {2, 1}, {1, 0}, {0, 0}, {40, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.plain_length);
    std::string plain;
    for (std::size_t i = 0; i < c.plain_length; ++i) plain += static_cast<char>('a' + i % 26);
    KonfigEinstellungen s;
    Konfig_Einstellungen_Lesen(WorkingFile(plain).c_str(), Key(), &s);
    EXPECT_EQ(s.Schema, plain.substr(0, c.schema_length));
    EXPECT_EQ(s.Login, "planner");
  }
}

TEST_F(KonfigTest, LoginPassAndDatabaseTakenWhole) {
  std::string longest(96, 'q');
  std::string path = Write(";S;\n1;DATABASE;" + Hex(longest) + "\n;S;\n2;SCHEMA;" + Hex("s ") +
                           "\n;S;\n3;LOGIN;" + Hex(longest) + "\n;S;\n4;PASS;\n");
  KonfigEinstellungen s;
  Konfig_Einstellungen_Lesen(path.c_str(), Key(), &s);
  EXPECT_EQ(s.Database, longest);
  EXPECT_EQ(s.Schema, "s");
  EXPECT_EQ(s.Login, longest);
  EXPECT_TRUE(s.Pass.empty());  // empty value: no password
}

class KonfigKeySettingTest : public KonfigTest {
 protected:
  void SetUp() override {
    KonfigTest::SetUp();
    for (int i = 0; i < 2; ++i) {
      const char* v = getenv(kNames[i]);
      had_[i] = v != nullptr;
      if (v) saved_[i] = v;
      unsetenv(kNames[i]);
    }
  }
  void TearDown() override {
    for (int i = 0; i < 2; ++i) {
      if (had_[i]) setenv(kNames[i], saved_[i].c_str(), 1); else unsetenv(kNames[i]);
    }
    KonfigTest::TearDown();
  }
  static constexpr const char* kNames[2] = {"DORVEXRUN_KEY_FILE", "DORVEXRUN_KEY"};
  std::string saved_[2];
  bool had_[2] = {false, false};
};

TEST_F(KonfigKeySettingTest, SettingsUseKeyOfEnvironment) {
  std::string path = WorkingFile("plan01 ");
  KonfigEinstellungen s;
  EXPECT_EQ(1, Konfig_Einstellungen_Lesen(path.c_str(), &s));
  EXPECT_TRUE(s.Database.empty());
  EXPECT_TRUE(s.Login.empty());

  std::string key_file = Write(std::string(kKey) + "\n");
  chmod(key_file.c_str(), 0600);
  setenv("DORVEXRUN_KEY_FILE", key_file.c_str(), 1);
  EXPECT_EQ(0, Konfig_Einstellungen_Lesen(path.c_str(), &s));
  EXPECT_EQ(s.Database, "plan_dsn");
  EXPECT_EQ(s.Schema, "plan01");
  EXPECT_EQ(s.Pass, "pa;ss word");

  unsetenv("DORVEXRUN_KEY_FILE");
  setenv("DORVEXRUN_KEY", kKey, 1);
  EXPECT_EQ(0, Konfig_Einstellungen_Lesen(path.c_str(), &s));
  EXPECT_EQ(s.Login, "planner");
}

}  // namespace
