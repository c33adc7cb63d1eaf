// Tests of the value cipher: the library is standard Blowfish, our block
// layout, the digit rule, zero fill, odd texts and the key setting.
#include "frame/cipher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>

namespace {

std::vector<unsigned char> FromHex(const std::string& h) {
  std::vector<unsigned char> out;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    out.push_back(static_cast<unsigned char>(std::stoi(h.substr(i, 2), nullptr, 16)));
  }
  return out;
}

std::string ToHex(const unsigned char* b, std::size_t n) {
  static const char d[] = "0123456789ABCDEF";
  std::string s;
  for (std::size_t i = 0; i < n; ++i) {
    s += d[b[i] >> 4];
    s += d[b[i] & 15];
  }
  return s;
}

CipherKey KeyOf(const std::string& bytes) {
  CipherKey k;
  k.assign(bytes);
  return k;
}

CipherKey KeyFromHex(const std::string& h) {
  std::vector<unsigned char> b = FromHex(h);
  return KeyOf(std::string(b.begin(), b.end()));
}

std::string Decipher(const CipherKey& key, const std::string& hex) {
  char plain[201];
  std::size_t n = Cipher_Decipher(key, hex, plain, sizeof plain);
  return std::string(plain, n);
}

std::string Encipher(const CipherKey& key, const std::string& plain) {
  Text<200> hex;
  EXPECT_EQ(0, Cipher_Encipher(key, plain, &hex));
  return hex.c_str();
}

// Reverses the bytes of each 4-byte half of every block: turns the published
// big-endian form of a block into ours and back.
std::string SwapHalves(const std::string& hex) {
  std::string out;
  for (std::size_t h = 0; h + 8 <= hex.size(); h += 8) {
    for (int i = 3; i >= 0; --i) out += hex.substr(h + 2 * i, 2);
  }
  return out;
}

// Enciphers |plain| (zero-filled to whole blocks) through OpenSSL's standard
// big-endian ECB call and returns it in our layout.
std::string ReferenceEncipher(const std::string& key, std::string plain) {
  BF_KEY ks;
  BF_set_key(&ks, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(key.data()));
  plain.resize((plain.size() + 7) / 8 * 8, '\0');
  std::string out;
  for (std::size_t at = 0; at < plain.size(); at += 8) {
    // Our layout of a block is the standard layout of its half-swapped bytes.
    std::string ours = SwapHalves(ToHex(reinterpret_cast<const unsigned char*>(plain.data()) + at, 8));
    std::vector<unsigned char> in = FromHex(ours);
    unsigned char c[8];
    BF_ecb_encrypt(in.data(), c, &ks, BF_ENCRYPT);
    out += SwapHalves(ToHex(c, 8));
  }
  return out;
}

struct Vector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Eric Young's Blowfish ECB test vectors (key bytes, plain block, cipher block).
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(CipherLibrary, OpenSslIsStandardBlowfish) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.key);
    std::vector<unsigned char> key = FromHex(v.key);
    std::vector<unsigned char> plain = FromHex(v.plain);
    BF_KEY ks;
    BF_set_key(&ks, static_cast<int>(key.size()), key.data());
    unsigned char out[8];
    BF_ecb_encrypt(plain.data(), out, &ks, BF_ENCRYPT);
    EXPECT_EQ(v.cipher, ToHex(out, 8));
    std::vector<unsigned char> c = FromHex(v.cipher);
    BF_ecb_encrypt(c.data(), out, &ks, BF_DECRYPT);
    EXPECT_EQ(v.plain, ToHex(out, 8));
  }
}

// The published vectors whose key and plain bytes hold no zero byte (a zero
// key byte cannot be set, a zero plain byte ends the text), in our layout.
TEST(CipherBlock, HalvesAreLittleEndian) {
  const Vector cases[] = {
      {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
      {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
      {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
      {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
  };
  EXPECT_EQ("0FABCE0A8DA2A0C6", SwapHalves("0ACEAB0FC6A0A28D"));
  for (const Vector& v : cases) {
    SCOPED_TRACE(v.key);
    CipherKey key = KeyFromHex(v.key);
    std::string ours = SwapHalves(v.cipher);
    std::vector<unsigned char> expect = FromHex(SwapHalves(v.plain));
    EXPECT_EQ(std::string(expect.begin(), expect.end()), Decipher(key, ours));
    EXPECT_EQ(ours, Encipher(key, std::string(expect.begin(), expect.end())));
    // The big-endian spelling of the same block is a different block for us.
    EXPECT_NE(std::string(expect.begin(), expect.end()), Decipher(key, v.cipher));
  }
}

TEST(CipherBlock, SevenCharacterKeyMatchesReference) {
  const std::string key = "Kv7#pQ2";
  for (std::string plain : {"x", "plan_dsn", "SQLSERVER_PROD_01", "user name with blanks;;"}) {
    SCOPED_TRACE(plain);
    std::string hex = Encipher(KeyOf(key), plain);
    EXPECT_EQ(ReferenceEncipher(key, plain), hex);
    EXPECT_EQ((plain.size() + 7) / 8 * 16, hex.size());
    EXPECT_EQ(plain, Decipher(KeyOf(key), hex));
  }
}

TEST(CipherBlock, PlainEndsAtFirstZeroByte) {
  const std::string key = "Geheim7";
  struct Case {
    std::string block_bytes;
    std::string expect;
  } cases[] = {
      {std::string("abc\0\0\0\0\0", 8), "abc"},
      {std::string("ab\0cdefg", 8), "ab"},
      {std::string("\0bcdefgh", 8), ""},
      {std::string("abcdefgh\0ijklmno", 16), "abcdefgh"},
      {std::string("abcdefghi\0\0\0\0\0\0\0", 16), "abcdefghi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expect);
    EXPECT_EQ(c.expect, Decipher(KeyOf(key), ReferenceEncipher(key, c.block_bytes)));
  }
  // Our own encipher fills the last block with zeros the same way.
  EXPECT_EQ(ReferenceEncipher(key, std::string("abc\0\0\0\0\0", 8)), Encipher(KeyOf(key), "abc"));
}

TEST(CipherBlock, EmptyValueAndEmptyKey) {
  CipherKey key = KeyOf("Geheim7");
  EXPECT_EQ("", Decipher(key, ""));
  EXPECT_EQ("", Encipher(key, ""));

  CipherKey none;
  none.clear();
  Text<200> hex;
  EXPECT_EQ(3, Cipher_Encipher(none, "value", &hex));
  EXPECT_TRUE(hex.empty());
  EXPECT_EQ("", Decipher(none, Encipher(key, "value")));
}

TEST(CipherBlock, EncipherRejectsWhatCannotBeRead) {
  CipherKey key = KeyOf("Geheim7");
  Text<200> hex;
  EXPECT_EQ(0, Cipher_Encipher(key, std::string(kCipherMaxPlain, 'p'), &hex));
  EXPECT_EQ(2 * kCipherMaxPlain, hex.size());
  EXPECT_EQ(std::string(kCipherMaxPlain, 'p'), Decipher(key, hex.c_str()));
  EXPECT_EQ(1, Cipher_Encipher(key, std::string(kCipherMaxPlain + 1, 'p'), &hex));
  EXPECT_TRUE(hex.empty());
  EXPECT_EQ(2, Cipher_Encipher(key, std::string("ab\0cd", 5), &hex));
  EXPECT_TRUE(hex.empty());
}

TEST(CipherBlock, RoundTripsWithSevenCharacterKey) {
  CipherKey key = KeyOf("S3cr3t!");
  for (std::size_t n : {1u, 7u, 8u, 9u, 16u, 21u, 95u, 96u}) {
    std::string plain;
    for (std::size_t i = 0; i < n; ++i) plain += static_cast<char>(' ' + (i * 7 + n) % 95);
    SCOPED_TRACE(plain);
    EXPECT_EQ(plain, Decipher(key, Encipher(key, plain)));
  }
  // Bytes above 127 pass unchanged.
  EXPECT_EQ("Gr\xC3\xBC\xC3\x9F", Decipher(key, Encipher(key, "Gr\xC3\xBC\xC3\x9F")));
}

TEST(CipherBlock, OtherKeyGivesOtherText) {
  std::string hex = Encipher(KeyOf("Geheim7"), "planner_login");
  EXPECT_NE("planner_login", Decipher(KeyOf("Geheim8"), hex));
  EXPECT_NE("planner_login", Decipher(KeyOf("Geheim"), hex));
}

TEST(CipherBlock, LongerKeysUseEveryByte) {
  std::string hex = Encipher(KeyOf(std::string(56, 'k')), "value");
  EXPECT_EQ("value", Decipher(KeyOf(std::string(56, 'k')), hex));
  EXPECT_NE("value", Decipher(KeyOf(std::string(55, 'k') + "j"), hex));
}

TEST(CipherBlock, PlainIsCutToCapacity) {
  CipherKey key = KeyOf("Geheim7");
  char plain[4];
  EXPECT_EQ(3u, Cipher_Decipher(key, Encipher(key, "abcdefghij"), plain, sizeof plain));
  EXPECT_STREQ("abc", plain);
}

// "A" to "F" count 10 to 15, every other character its code minus 48, and a
// byte is 16 * high + low modulo 256; each spelling below must decode to the
// same byte as its canonical form.
TEST(CipherDigits, EveryCharacterCountsItsCodeMinus48) {
  struct Case {
    const char* spelling;
    const char* canonical;
  } cases[] = {
      {"a0", "10"},  // 'a' is 49: high digit 49 * 16 = 784 = 3 * 256 + 16
      {"0a", "31"},  // low digit 49
      {"f0", "60"},
      {"0f", "36"},
      {"G0", "70"},  // 'G' is 23: 368 - 256
      {"0G", "17"},
      {"0J", "1A"},  // low digit 26 = 16 + 10
      {"Z5", "A5"},  // 'Z' is 42: 672 mod 256 = 160
      {" 5", "05"},  // blank is -16: -256 + 5
      {"~~", "2E"},  // 78 * 16 + 78 = 1326 = 5 * 256 + 46
  };
  CipherKey key = KeyOf("Geheim7");
  const std::string rest = "9A8B7C6D5E4F31";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    std::string canonical = Decipher(key, c.canonical + rest);
    ASSERT_EQ(8u, canonical.size()) << "pick another rest: the plain holds a zero byte";
    EXPECT_EQ(canonical, Decipher(key, c.spelling + rest));
  }
}

TEST(CipherDigits, LowerCaseIsNotHex) {
  CipherKey key = KeyOf("Geheim7");
  std::string hex = Encipher(key, "LoginAB8");
  std::string lower;
  for (char c : hex) lower += static_cast<char>(c >= 'A' && c <= 'F' ? c - 'A' + 'a' : c);
  ASSERT_NE(hex, lower);
  EXPECT_NE("LoginAB8", Decipher(key, lower));
}

TEST(CipherDigits, PartialBlockIsIgnored) {
  CipherKey key = KeyOf("Geheim7");
  std::string hex = Encipher(key, "abcdefghijkl");  // two blocks
  ASSERT_EQ(32u, hex.size());
  EXPECT_EQ("", Decipher(key, hex.substr(0, 15)));
  EXPECT_EQ("abcdefgh", Decipher(key, hex.substr(0, 16)));
  EXPECT_EQ("abcdefgh", Decipher(key, hex.substr(0, 17)));
  EXPECT_EQ("abcdefgh", Decipher(key, hex.substr(0, 31)));
  EXPECT_EQ("abcdefghijkl", Decipher(key, hex + "F"));
}

TEST(CipherDigits, ArbitraryTextDoesNotCrash) {
  CipherKey key = KeyOf("Geheim7");
  const std::string texts[] = {
      "not hex at all, but long enough for two blocks!!",
      std::string("\xff\xfe\x80\x01\x7f\x00zz;;\r\n\t", 14) + std::string(50, '\xff'),
      std::string(200, 'Z'),
      std::string(1000, '0'),
  };
  for (const std::string& t : texts) {
    char plain[201];
    std::size_t n = Cipher_Decipher(key, t, plain, sizeof plain);
    EXPECT_LE(n, t.size() / 16 * 8);
    EXPECT_EQ(n, std::strlen(plain));
  }
}

// The key setting comes from the environment; each case restores it.
class CipherKeySetting : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/dorvex_cipher_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(tmpl));
    dir_ = tmpl;
    Save("DORVEXRUN_KEY_FILE", &saved_file_, &had_file_);
    Save("DORVEXRUN_KEY", &saved_key_, &had_key_);
    unsetenv("DORVEXRUN_KEY_FILE");
    unsetenv("DORVEXRUN_KEY");
  }
  void TearDown() override {
    Restore("DORVEXRUN_KEY_FILE", saved_file_, had_file_);
    Restore("DORVEXRUN_KEY", saved_key_, had_key_);
    // The folder with whatever a case made in it (the FIFO too).
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& content) {
    std::string path = dir_ + "/" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(content.data(), 1, content.size(), f);
    std::fclose(f);
    return path;
  }
  static void Save(const char* name, std::string* value, bool* had) {
    const char* v = getenv(name);
    *had = v != nullptr;
    if (v) *value = v;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    if (had) setenv(name, value.c_str(), 1); else unsetenv(name);
  }

  std::string dir_;
  std::string saved_file_, saved_key_;
  bool had_file_ = false, had_key_ = false;
};

TEST_F(CipherKeySetting, NoSettingGivesNoKey) {
  CipherKey key;
  EXPECT_EQ(1, Cipher_KeyFromEnvironment(&key));
  EXPECT_TRUE(key.empty());
  setenv("DORVEXRUN_KEY", "", 1);
  setenv("DORVEXRUN_KEY_FILE", "", 1);
  EXPECT_EQ(1, Cipher_KeyFromEnvironment(&key));
}

TEST_F(CipherKeySetting, VariableHoldsKey) {
  setenv("DORVEXRUN_KEY", "Geheim7", 1);
  CipherKey key;
  EXPECT_EQ(0, Cipher_KeyFromEnvironment(&key));
  EXPECT_EQ(key, "Geheim7");
  Cipher_KeyClear(&key);
  EXPECT_TRUE(key.empty());
}

TEST_F(CipherKeySetting, KeyFileFirstLineWins) {
  struct Case {
    std::string content;
    int rc;
    std::string key;
  } cases[] = {
      {"Geheim7\n", 0, "Geheim7"},
      {"Geheim7\r\nsecond line\n", 0, "Geheim7"},
      {"Geheim7", 0, "Geheim7"},
      {" Ge im7 \n", 0, " Ge im7 "},
      {std::string(56, 'k') + "\r\n", 0, std::string(56, 'k')},
      {std::string(57, 'k') + "\n", 3, ""},
      {"\nGeheim7\n", 3, ""},
      {"", 3, ""},
  };
  setenv("DORVEXRUN_KEY", "FromVar", 1);
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    std::string path = Write("key" + std::to_string(i++), c.content);
    chmod(path.c_str(), 0600);
    setenv("DORVEXRUN_KEY_FILE", path.c_str(), 1);
    CipherKey key;
    EXPECT_EQ(c.rc, Cipher_KeyFromEnvironment(&key));
    EXPECT_EQ(key, c.key);
  }
}

// Only a plain file of the service account holds a key: one that group or
// others may read is refused, and what is no regular file (a FIFO without
// writer, an endless device, a folder) is refused at once, without reading.
TEST_F(CipherKeySetting, KeyFileMustBeAPrivateRegularFile) {
  const std::string readable = Write("readable", "Geheim7\n");
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    mode_t mode;  // 0: leave as it is
    int rc;
  } cases[] = {
      {readable, 0644, 4}, {readable, 0640, 4}, {readable, 0604, 4}, {readable, 0400, 0},
      {fifo, 0, 2},        {"/dev/zero", 0, 2}, {dir_, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.mode));
    if (c.mode) chmod(c.path.c_str(), c.mode);
    setenv("DORVEXRUN_KEY_FILE", c.path.c_str(), 1);
    CipherKey key;
    EXPECT_EQ(c.rc, Cipher_KeyFromEnvironment(&key));
    EXPECT_EQ(key.empty(), c.rc != 0);
  }
}

TEST_F(CipherKeySetting, UnreadableKeyFileIsNotReplacedByVariable) {
  setenv("DORVEXRUN_KEY", "FromVar", 1);
  setenv("DORVEXRUN_KEY_FILE", (dir_ + "/missing").c_str(), 1);
  CipherKey key;
  EXPECT_EQ(2, Cipher_KeyFromEnvironment(&key));
  EXPECT_TRUE(key.empty());
}

TEST_F(CipherKeySetting, OverlongVariableIsRefused) {
  setenv("DORVEXRUN_KEY", std::string(57, 'k').c_str(), 1);
  CipherKey key;
  EXPECT_EQ(3, Cipher_KeyFromEnvironment(&key));
  EXPECT_TRUE(key.empty());
}

}  // namespace
