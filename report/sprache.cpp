/*
 * Binds gettext to a catalog folder near the running program and supplies the translated texts.
 * Sprache_Einrichten has to run first: until it has set LC_MESSAGES, T and TN return the German
 * text they are given. Satz then fills the values into a pattern, translated or not.
 */
#include "report/sprache.h"

#include <dirent.h>
#include <libintl.h>
#include <sys/stat.h>

#include <clocale>
#include <vector>

#include "frame/script_dir.h"

// Set by the build: the catalogs' folder relative to the programs' folder.
#ifndef DORVEX_BIN_TO_LOCALE
#define DORVEX_BIN_TO_LOCALE "../share/locale"
#endif

namespace {

constexpr const char* kDomain = "dorvexrun";

// Whether |dir| holds a catalog of the program in any language.
bool HoldsCatalog(const std::string& dir) {
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return false;
  bool found = false;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.') continue;
    struct stat st {};
    const std::string mo = dir + "/" + e->d_name + "/LC_MESSAGES/" + kDomain + ".mo";
    if (stat(mo.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      found = true;
      break;
    }
  }
  closedir(d);
  return found;
}

}  // namespace

void Sprache_Einrichten() {
  std::setlocale(LC_MESSAGES, "");
  const std::string exe = Schema_ProgramPath();
  const std::size_t slash = exe.rfind('/');
  if (slash != std::string::npos) {
    const std::string bin = exe.substr(0, slash + 1);
    // The first folder with a catalog wins; if neither has one, gettext keeps its default folder.
    for (const std::string& dir : {bin + DORVEX_BIN_TO_LOCALE, bin + "locale"}) {
      if (HoldsCatalog(dir)) {
        bindtextdomain(kDomain, dir.c_str());
        break;
      }
    }
  }
  // Texts come back as UTF-8 whatever the locale's own character set.
  bind_textdomain_codeset(kDomain, "UTF-8");
}

const char* T(const char* deutsch) { return dgettext(kDomain, deutsch); }

const char* TN(const char* eins, const char* mehr, unsigned long n) {
  return dngettext(kDomain, eins, mehr, n);
}

std::string Satz(const char* muster, std::initializer_list<std::string_view> werte) {
  const std::vector<std::string_view> w(werte);
  std::string out;
  for (const char* p = muster; *p != '\0'; ++p) {
    if (p[0] == '{' && p[1] >= '1' && p[1] <= '9' && p[2] == '}') {
      // "{2}" becomes index 1. A number beyond the values is dropped from the output, and after p
      // += 2 the loop's own step passes the closing brace.
      const std::size_t i = static_cast<std::size_t>(p[1] - '1');
      if (i < w.size()) out += w[i];
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}
