// The command line of dorvexreport.
#include "report/command_line.h"

#include <cstdlib>
#include <string_view>

#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/secret.h"
#include "report/grid.h"

namespace {

constexpr std::size_t kSchemaBreite = 20;  // DbSchema
constexpr std::size_t kPlgBreite = 5;      // PlgPlg

}  // namespace

const char* Aufruf_Verwendung() {
  return "usage: dorvexreport --dsn DSN [--user USER] [--password-file FILE | --password-env VAR]\n"
         "                    --schema NAME --plg KEY --from YYYYMMDD --to YYYYMMDD\n"
         "                    [--text] [--out FILE]\n"
         "       dorvexreport --help | -h | --version\n"
         "Writes the occupancy report of plan group KEY for the days FROM..TO: an overview\n"
         "of the classes of the slot days (as written and with the open proposals), per\n"
         "location and position a day x slot grid, the error-log entries of plan creation\n"
         "and optimisation, and the open re-assignment proposals.  The report's language\n"
         "follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG (German without a catalog).\n"
         "  --out FILE         where to write the report; '-' (the default) is standard output\n"
         "  --text             plain text for a terminal instead of one HTML file\n"
         "  --password-file    the password is the first line of FILE\n"
         "  --password-env     the password is the value of the environment variable VAR\n"
         "The password is never given on the command line.  Exit code 0 when the report\n"
         "was written, 2 when it could not be made.\n";
}

bool Aufruf_Lesen(int argc, const char* const* argv, BerichtAufruf* a, std::string* fehler) {
  *a = BerichtAufruf{};
  struct Option {
    const char* name;
    std::string* ziel;
  } const optionen[] = {
      {"--dsn", &a->dsn},         {"--user", &a->user},
      {"--password-file", &a->passwort_datei}, {"--password-env", &a->passwort_env},
      {"--schema", &a->schema},   {"--plg", &a->plg},
      {"--from", &a->von},        {"--to", &a->bis},
      {"--out", &a->out},
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      a->hilfe = true;
      return true;
    }
    if (arg == "--text") {
      a->text = true;
      continue;
    }
    if (arg == "--password" || arg.substr(0, 11) == "--password=") {
      *fehler = "the password is not taken from the command line: use --password-file or "
                "--password-env";
      return false;
    }
    const Option* opt = nullptr;
    for (const Option& o : optionen) {
      if (arg == o.name) opt = &o;
    }
    if (opt == nullptr) {
      *fehler = "unknown argument '" + std::string(arg) + "'";
      return false;
    }
    if (i + 1 >= argc) {
      *fehler = std::string(opt->name) + " needs a value";
      return false;
    }
    *opt->ziel = argv[++i];
  }
  if (!a->passwort_datei.empty() && !a->passwort_env.empty()) {
    *fehler = "give either --password-file or --password-env, not both";
    return false;
  }
  for (const Option& o : optionen) {
    const std::string_view n = o.name;
    if ((n == "--dsn" || n == "--schema" || n == "--plg" || n == "--from" || n == "--to") &&
        o.ziel->empty()) {
      *fehler = std::string(o.name) + " is required";
      return false;
    }
  }
  if (a->schema.size() > kSchemaBreite) {
    *fehler = "a schema name has at most 20 characters";
    return false;
  }
  if (a->plg.size() > kPlgBreite) {
    *fehler = "a plan group key has at most 5 characters";
    return false;
  }
  for (const std::string* tag : {&a->von, &a->bis}) {
    if (!Tag_Gueltig(*tag)) {
      *fehler = "'" + *tag + "' is not a day YYYYMMDD";
      return false;
    }
  }
  if (a->bis < a->von) {
    *fehler = "the period ends (--to " + a->bis + ") before it starts (--from " + a->von + ")";
    return false;
  }
  if (a->out.empty()) {
    *fehler = "--out needs a file name or '-'";
    return false;
  }
  return true;
}

bool Aufruf_Passwort(const BerichtAufruf& a, std::string* passwort, std::string* fehler) {
  passwort->clear();
  if (!a.passwort_datei.empty()) {
    std::string text;
    if (Datei_Lesen(a.passwort_datei.c_str(), kMaxZeilenDatei, &text) != kRcOk) {
      *fehler = "cannot read the password file " + a.passwort_datei;
      return false;
    }
    passwort->assign(Erste_Zeile(text));
    Geheim_Loeschen(&text);
    return true;
  }
  if (!a.passwort_env.empty()) {
    const char* v = std::getenv(a.passwort_env.c_str());
    if (v == nullptr) {
      *fehler = "the environment variable " + a.passwort_env + " is not set";
      return false;
    }
    *passwort = v;
  }
  return true;
}
