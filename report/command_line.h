// The command line of dorvexreport.
//
//   dorvexreport --dsn DSN [--user USER] [--password-file FILE | --password-env VAR]
//                --schema NAME --plg KEY --from YYYYMMDD --to YYYYMMDD
//                [--text] [--out FILE]
//
// The password never travels on the command line: it is the first line of
// a file or the value of an environment variable.
#pragma once

#include <string>

struct BerichtAufruf {
  std::string dsn, user, passwort_datei, passwort_env;
  std::string schema, plg, von, bis;
  std::string out = "-";  // "-": standard output
  bool text = false;
  bool hilfe = false;
};

// The usage text.
const char* Aufruf_Verwendung();

// Reads the arguments argv[1..argc-1] into |a|.  Returns false with the
// reason in |fehler| on an unknown or incomplete option, a missing required
// one, a key or schema name that is too long, a day that is not a valid
// YYYYMMDD date, or a period that ends before it starts.  --help sets
// a->hilfe and ends the check.
bool Aufruf_Lesen(int argc, const char* const* argv, BerichtAufruf* a, std::string* fehler);

// The password of |a|: the first line of the password file (without its
// line end), the value of the environment variable, or empty when neither
// is given.  Returns false with the reason when the file cannot be read or
// the variable is not set.
bool Aufruf_Passwort(const BerichtAufruf& a, std::string* passwort, std::string* fehler);
