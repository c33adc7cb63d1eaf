// Configuration file lookup and the connection settings of a run.
#include "frame/config.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <openssl/crypto.h>

#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/secret.h"

namespace {

// Longest lines read, line end included.
constexpr std::size_t kLineA = 199;
constexpr std::size_t kLineB = 399;

// Reads one line of |rest| into |buf| as fgets with room for |limit|
// characters would on a text-mode stream: stops after the line feed or
// after |limit| characters, and CR LF arrives as a single LF.  Takes what
// it read off |rest|; false when nothing was left.
bool ReadLine(std::string_view* rest, char* buf, std::size_t limit) {
  std::size_t n = 0;
  std::size_t at = 0;
  while (n < limit && at < rest->size()) {
    char c = (*rest)[at++];
    if (c == '\r' && at < rest->size() && (*rest)[at] == '\n') {
      c = '\n';
      ++at;
    }
    buf[n++] = c;
    if (c == '\n') break;
  }
  buf[n] = '\0';
  rest->remove_prefix(at);
  return n > 0;
}

void Clear(KonfigErgebnis* erg) {
  erg->Sektion.clear();
  erg->Schluessel.clear();
  erg->Nummer = 0;
  erg->Wert.clear();
}

// Section of line A: the text between its first and second ";".
std::string_view SectionOf(std::string_view a) {
  std::size_t p1 = a.find(';');
  if (p1 == std::string_view::npos) return {};
  std::size_t p2 = a.find(';', p1 + 1);
  if (p2 == std::string_view::npos) return {};
  return a.substr(p1 + 1, p2 - p1 - 1);
}

// Splits line B into number, key and raw value (see config.h).
void SplitLineB(std::string_view b, KonfigErgebnis* erg) {
  bool has_end = !b.empty() && b.back() == '\n';
  if (has_end) b.remove_suffix(1);
  std::size_t p1 = b.find(';');
  std::size_t p2 = p1 == std::string_view::npos ? p1 : b.find(';', p1 + 1);

  char number[kLineB + 1];
  std::string_view digits = b.substr(0, p1);  // whole line without a ";"
  std::memcpy(number, digits.data(), digits.size());
  number[digits.size()] = '\0';
  erg->Nummer = std::strtol(number, nullptr, 10);

  if (p2 != std::string_view::npos) erg->Schluessel.assign(b.substr(p1 + 1, p2 - p1 - 1));
  if (!has_end) return;
  if (p2 != std::string_view::npos) {
    erg->Wert.assign(b.substr(p2 + 1));
  } else if (p1 != std::string_view::npos) {
    erg->Wert.assign(b.substr(p1 + 1));
  }
}

}  // namespace

int Konfig_Lesen(const char* sektion, const char* schluessel, long nummer,
                 const char* path, const CipherKey& key, KonfigErgebnis* erg) {
  Clear(erg);
  std::string text;
  if (Datei_Lesen(path, kMaxKonfigBytes, &text) != kRcOk) return -1;
  std::string_view rest(text);
  std::string_view want_section(sektion ? sektion : "");
  std::string_view want_key(schluessel ? schluessel : "");

  char a[kLineA + 1];
  char b[kLineB + 1];
  int rc = 100;
  while (ReadLine(&rest, a, kLineA) && ReadLine(&rest, b, kLineB)) {
    // A zero byte ends a line's text, as it would for a C string.
    erg->Sektion.assign(SectionOf(std::string_view(a, std::strlen(a))));
    SplitLineB(std::string_view(b, std::strlen(b)), erg);
    if (erg->Sektion == want_section || erg->Schluessel == want_key ||
        erg->Nummer == nummer) {
      char plain[201];
      Cipher_Decipher(key, erg->Wert.view(), plain, sizeof plain);
      erg->Wert.assign(plain);
      OPENSSL_cleanse(plain, sizeof plain);
      rc = 0;
      break;
    }
    Clear(erg);
  }
  OPENSSL_cleanse(b, sizeof b);
  Geheim_Loeschen(&text);
  if (rc != 0) Clear(erg);
  return rc;
}

void Konfig_Einstellungen_Lesen(const char* path, const CipherKey& key,
                                KonfigEinstellungen* out) {
  out->Database.clear();
  out->Schema.clear();
  out->Login.clear();
  out->Pass.clear();

  KonfigErgebnis erg;
  Konfig_Lesen("", "DATABASE", 0, path, key, &erg);
  out->Database.assign(erg.Wert);

  Konfig_Lesen("", "SCHEMA", 0, path, key, &erg);
  std::size_t n = erg.Wert.size();
  if (n >= 1 && n <= 21) out->Schema.assign(erg.Wert.view().substr(0, n - 1));

  Konfig_Lesen("", "LOGIN", 0, path, key, &erg);
  n = erg.Wert.size();
  if (n >= 1 && n <= 199) out->Login.assign(erg.Wert);

  Konfig_Lesen("", "PASS", 0, path, key, &erg);
  n = erg.Wert.size();
  if (n >= 1 && n <= 199) out->Pass.assign(erg.Wert);
  OPENSSL_cleanse(&erg, sizeof erg);
}

int Konfig_Einstellungen_Lesen(const char* path, KonfigEinstellungen* out) {
  CipherKey key;
  int rc = Cipher_KeyFromEnvironment(&key);
  if (rc != 0) key.clear();
  Konfig_Einstellungen_Lesen(path, key, out);
  Cipher_KeyClear(&key);
  return rc;
}
