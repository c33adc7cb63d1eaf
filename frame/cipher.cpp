// Blowfish cipher of the configuration values (see cipher.h for the format).
#include "frame/cipher.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The low-level BF_* calls are deprecated in OpenSSL 3 but are exactly the
// raw block operation this format needs (our own half order, no padding).
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/blowfish.h>
#include <openssl/crypto.h>

#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/secret.h"

namespace {

constexpr std::size_t kBlockDigits = 16;
constexpr std::size_t kMaxKey = 56;

// Value of one digit: "A".."F" are 10..15, every other character counts its
// code minus 48 (the arithmetic wraps modulo 256 when the byte is formed).
unsigned DigitValue(char c) {
  unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'A' && u <= 'F') return u - 'A' + 10u;
  return u - 48u;
}

// Packs 4 bytes into a word, first byte least significant.
BF_LONG LoadHalf(const unsigned char* b) {
  return static_cast<BF_LONG>(b[0]) | static_cast<BF_LONG>(b[1]) << 8 |
         static_cast<BF_LONG>(b[2]) << 16 | static_cast<BF_LONG>(b[3]) << 24;
}

void StoreHalf(BF_LONG w, unsigned char* b) {
  b[0] = static_cast<unsigned char>(w & 0xff);
  b[1] = static_cast<unsigned char>((w >> 8) & 0xff);
  b[2] = static_cast<unsigned char>((w >> 16) & 0xff);
  b[3] = static_cast<unsigned char>((w >> 24) & 0xff);
}

// Reads the first line of |path| into |key|; see Cipher_KeyFromEnvironment.
int KeyFromFile(const char* path, CipherKey* key) {
  std::string text;
  DateiArt art{};
  if (Datei_Lesen(path, kMaxZeilenDatei, &text, &art) != kRcOk) return 2;
  int rc = 0;
  // A key that others may read, or that another account could change,
  // protects nothing: refuse it.
  if (art.mode & (S_IRWXG | S_IRWXO)) {
    rc = 4;
  } else if (!Datei_Eigene(art)) {
    rc = 5;
  } else {
    const std::string_view line = Erste_Zeile(text);
    if (line.empty() || line.size() > kMaxKey || line.find('\0') != std::string_view::npos) {
      rc = 3;
    } else {
      key->assign(line);
    }
  }
  Geheim_Loeschen(&text);
  return rc;
}

}  // namespace

int Cipher_KeyFromEnvironment(CipherKey* key) {
  key->clear();
  const char* file = std::getenv("DORVEXRUN_KEY_FILE");
  if (file && *file) return KeyFromFile(file, key);
  const char* value = std::getenv("DORVEXRUN_KEY");
  if (!value || !*value) return 1;
  if (std::strlen(value) > kMaxKey) return 3;
  key->assign(value);
  return 0;
}

void Cipher_KeyClear(CipherKey* key) { OPENSSL_cleanse(key->s, sizeof key->s); }

std::size_t Cipher_Decipher(const CipherKey& key, std::string_view hex,
                            char* plain, std::size_t cap) {
  std::size_t len = 0;
  plain[0] = '\0';
  std::size_t keylen = key.size();
  if (keylen == 0) return 0;

  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(keylen),
             reinterpret_cast<const unsigned char*>(key.s));
  unsigned char block[8];
  bool ended = false;
  for (std::size_t at = 0; !ended && at + kBlockDigits <= hex.size(); at += kBlockDigits) {
    for (std::size_t i = 0; i < 8; ++i) {
      unsigned hi = DigitValue(hex[at + 2 * i]);
      unsigned lo = DigitValue(hex[at + 2 * i + 1]);
      block[i] = static_cast<unsigned char>((16u * hi + lo) & 0xffu);
    }
    BF_LONG data[2] = {LoadHalf(block), LoadHalf(block + 4)};
    BF_decrypt(data, &schedule);
    StoreHalf(data[0], block);
    StoreHalf(data[1], block + 4);
    OPENSSL_cleanse(data, sizeof data);
    for (std::size_t i = 0; i < 8; ++i) {
      if (block[i] == 0 || len + 1 >= cap) {
        ended = true;
        break;
      }
      plain[len++] = static_cast<char>(block[i]);
    }
  }
  plain[len] = '\0';
  OPENSSL_cleanse(block, sizeof block);
  OPENSSL_cleanse(&schedule, sizeof schedule);
  return len;
}

int Cipher_Encipher(const CipherKey& key, std::string_view plain, Text<200>* hex) {
  hex->clear();
  if (key.empty()) return 3;
  if (plain.size() > kCipherMaxPlain) return 1;
  if (plain.find('\0') != std::string_view::npos) return 2;

  static const char kDigits[] = "0123456789ABCDEF";
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(key.s));
  char out[2 * kCipherMaxPlain + 1];
  std::size_t n = 0;
  unsigned char block[8];
  for (std::size_t at = 0; at < plain.size(); at += 8) {
    std::memset(block, 0, sizeof block);
    std::size_t take = plain.size() - at < 8 ? plain.size() - at : 8;
    std::memcpy(block, plain.data() + at, take);
    BF_LONG data[2] = {LoadHalf(block), LoadHalf(block + 4)};
    BF_encrypt(data, &schedule);
    StoreHalf(data[0], block);
    StoreHalf(data[1], block + 4);
    OPENSSL_cleanse(data, sizeof data);
    for (unsigned char b : block) {
      out[n++] = kDigits[b >> 4];
      out[n++] = kDigits[b & 0x0f];
    }
  }
  out[n] = '\0';
  hex->assign(std::string_view(out, n));
  OPENSSL_cleanse(block, sizeof block);
  OPENSSL_cleanse(&schedule, sizeof schedule);
  return 0;
}
