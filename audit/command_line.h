// The command line of dorvexaudit: reading the options, the password from a
// file or the environment (never from the command line), connecting and
// printing the findings with the summary line.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit codes of the audit.
inline constexpr int kAuditSauber = 0;    // no finding
inline constexpr int kAuditBefunde = 1;   // at least one finding
inline constexpr int kAuditFehler = 2;    // the audit could not run

struct AuditAufruf {
  std::string dsn, user, password_file, password_env, schema, plg, von, bis;
  bool hilfe = false;
  bool schranke = false;  // --bound: the bound on the proposals instead of the findings
};

// The usage text of --help.
const char* Audit_Hilfe();

// Reads the options of |args| (without the program name).  false with the
// reason in |fehler| when an option is unknown, lacks its value or a
// required one is missing, or a value is malformed.
bool Aufruf_Lesen(const std::vector<std::string>& args, AuditAufruf* a, std::string* fehler);

// The password: the first line of |a.password_file| (a regular file that
// only its owner may read or write), else the value of the environment
// variable |a.password_env|, else empty.  false with the reason in |fehler|
// when the file cannot be used or the variable is not set.
bool Passwort_Lesen(const AuditAufruf& a, std::string* passwort, std::string* fehler);

// Connects, audits and prints one line per finding and the summary line to
// |out| (with --bound one line per day and one for the period), failures to
// |err|.  Returns the exit code.
int Audit_Starten(const AuditAufruf& a, std::FILE* out, std::FILE* err);
