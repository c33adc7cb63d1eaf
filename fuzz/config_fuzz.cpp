// Fuzzes the configuration reader (Konfig_Lesen, Konfig_Einstellungen_Lesen)
// with the deciphering of its values and the key setting.
//
// Input: the key up to the first line feed (at most 56 bytes are used, a CR
// before the line feed is not part of it), then the contents of the
// configuration file.  The file is written to a private temporary folder
// and read as a run reads it: the four settings with the key given
// directly, the same through a key file named by DORVEXRUN_KEY_FILE, and
// one lookup by section, key and number.  Every value taken must encipher
// and decipher back to itself.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/cipher.h"
#include "frame/config.h"
#include "fuzz/fuzz_check.h"

namespace {

std::string g_dir;

void RemoveFolder() {
  if (g_dir.empty()) return;
  std::remove((g_dir + "/dorvexrun.cfg").c_str());
  std::remove((g_dir + "/key").c_str());
  rmdir(g_dir.c_str());
}

const std::string& Folder() {
  if (g_dir.empty()) {
    // Every input is written twice: a memory file system keeps the disk out
    // of the loop when there is one.
    const char* tmp = std::getenv("TMPDIR");
    if (!tmp || !*tmp) tmp = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(tmp) + "/dorvex_fuzz_config_XXXXXX";
    FUZZ_CHECK(mkdtemp(tmpl.data()) != nullptr);
    g_dir = tmpl;
    std::atexit(RemoveFolder);
  }
  return g_dir;
}

// Writes |content| to |path|, readable by the owner only (as a key file must be).
void WriteFile(const std::string& path, std::string_view content) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(f != nullptr);
  FUZZ_CHECK(std::fwrite(content.data(), 1, content.size(), f) == content.size());
  FUZZ_CHECK(std::fclose(f) == 0);
  FUZZ_CHECK(chmod(path.c_str(), 0600) == 0);
}

// A value taken enciphers and deciphers back to itself.
void CheckRoundTrip(const CipherKey& key, std::string_view plain) {
  if (key.empty() || plain.size() > kCipherMaxPlain) return;
  Text<200> hex;
  FUZZ_CHECK(Cipher_Encipher(key, plain, &hex) == 0);
  char back[201];
  FUZZ_CHECK(Cipher_Decipher(key, hex.view(), back, sizeof back) == plain.size());
  FUZZ_CHECK(std::string_view(back) == plain);
}

bool Empty(const KonfigEinstellungen& k) {
  return k.Database.empty() && k.Schema.empty() && k.Login.empty() && k.Pass.empty();
}

bool Same(const KonfigEinstellungen& a, const KonfigEinstellungen& b) {
  return a.Database == b.Database && a.Schema == b.Schema && a.Login == b.Login && a.Pass == b.Pass;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t eol = input.find('\n');
  const std::string_view key_line = input.substr(0, eol);
  const std::string_view file =
      eol == std::string_view::npos ? std::string_view() : input.substr(eol + 1);

  const std::string path = Folder() + "/dorvexrun.cfg";
  WriteFile(path, file);
  // The key as a key file's first line gives it: a CR before the line
  // feed is part of the line end.
  std::string_view key_text = key_line;
  if (!key_text.empty() && key_text.back() == '\r') key_text.remove_suffix(1);
  CipherKey key;
  key.assign(key_text.substr(0, 56));

  // The settings of a run, key given directly.
  KonfigEinstellungen direkt;
  Konfig_Einstellungen_Lesen(path.c_str(), key, &direkt);
  CheckRoundTrip(key, direkt.Database.view());
  CheckRoundTrip(key, direkt.Login.view());
  CheckRoundTrip(key, direkt.Pass.view());
  if (key.empty()) FUZZ_CHECK(Empty(direkt));

  // The same through the key file; a key the file cannot hold is refused.
  const std::string key_path = Folder() + "/key";
  WriteFile(key_path, key_line.substr(0, 200));
  setenv("DORVEXRUN_KEY_FILE", key_path.c_str(), 1);
  KonfigEinstellungen ueber_datei;
  const int key_rc = Konfig_Einstellungen_Lesen(path.c_str(), &ueber_datei);
  unsetenv("DORVEXRUN_KEY_FILE");
  if (key_rc == 0) {
    FUZZ_CHECK(key.view() == key_text);
    FUZZ_CHECK(Same(direkt, ueber_datei));
  } else {
    FUZZ_CHECK(key_rc == 3);
    FUZZ_CHECK(Empty(ueber_datei));
  }

  // One lookup by section, key and number, as other callers may ask.
  KonfigErgebnis erg;
  const int rc = Konfig_Lesen("DORVEXRUN", "PASS", 4, path.c_str(), key, &erg);
  FUZZ_CHECK(rc == 0 || rc == 100);
  if (rc == 100) {
    FUZZ_CHECK(erg.Sektion.empty() && erg.Schluessel.empty() && erg.Nummer == 0 && erg.Wert.empty());
  } else {
    FUZZ_CHECK(erg.Sektion == "DORVEXRUN" || erg.Schluessel == "PASS" || erg.Nummer == 4);
    CheckRoundTrip(key, erg.Wert.view());
  }
  return 0;
}
