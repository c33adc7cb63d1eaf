/*
 * Turns the arguments of dorvexaudit into one audit run and its exit status. Aufruf_Lesen fills
 * and checks an AuditAufruf without touching the database; Audit_Starten then fetches the
 * password, connects, attaches the schema and prints either the findings or, with --bound, the
 * shortage bound. Connection, schema and error text live in state shared with the session code
 * (DbSchema, g_Diag), so these steps depend on their order. Results go to out and failures to err.
 * Audit_Starten does not look at the hilfe flag, so its caller has to deal with help first.
 */
#include "audit/command_line.h"

#include <cstdlib>
#include <sys/stat.h>

#include "audit/audit.h"
#include "audit/rules.h"
#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/secret.h"
#include "frame/session.h"
#include "optimise/bound.h"

namespace {

// Both limits are inclusive and count bytes, so a character stored in two bytes uses up two.
constexpr std::size_t kMaxSchema = 20;
constexpr std::size_t kMaxPlg = 5;

// Reports a failed read of the plan group (|rc| not 0) on |err|; true then.
bool Lesefehler_Melden(const AuditAufruf& a, int32_t rc, const std::string& fehler,
                       std::FILE* err) {
  // A missing row means that the plan group itself is unknown and gets its own message. For other
  // codes fehler names the step that failed and the shared g_Diag.Msg gives the reason, so call
  // this before further database work.
  if (rc == kRcNoRow) {
    std::fprintf(err, "dorvexaudit: plan group %s does not exist in schema %s\n", a.plg.c_str(),
                 a.schema.c_str());
  } else if (rc != kRcOk) {
    std::fprintf(err, "dorvexaudit: %s failed, RC: %ld: %s\n", fehler.c_str(),
                 static_cast<long>(rc), g_Diag.Msg);
  }
  return rc != kRcOk;
}

// The bound of the connected schema's plan group, one line per day and one
// for the period.
int Schranke_Drucken(const AuditAufruf& a, std::FILE* out, std::FILE* err) {
  // Everything is computed before the first line is printed, so a failed run leaves out empty. The
  // size of the gap does not affect the result: a printed bound returns kAuditSauber.
  Schranke s;
  std::string fehler;
  const int32_t rc = Schranke_Ermitteln(a.plg.c_str(), a.von.c_str(), a.bis.c_str(), &s, &fehler);
  if (Lesefehler_Melden(a, rc, fehler, err)) return kAuditFehler;
  // Without an optimisation level there are no moves to bound, so this counts as a run that could
  // not be done, not as a bound of zero.
  if (!s.optimiert) {
    std::fprintf(err, "dorvexaudit: plan group %s has no optimisation level\n", a.plg.c_str());
    return kAuditFehler;
  }
  std::fprintf(out, "bound: plan group %s, level %s\n", a.plg.c_str(), Umfang_Text(s.ebene));
  for (const SchrankeTag& t : s.tage) {
    std::fprintf(out, "bound %s %s\n", t.Tag.c_str(), Schranke_Zahlen(t.z).c_str());
  }
  std::fprintf(out, "bound total %s\n", Schranke_Zahlen(s.summe).c_str());
  std::fflush(out);
  return kAuditSauber;
}

}  // namespace

const char* Audit_Hilfe() {
  return "usage: dorvexaudit --dsn DSN [--user USER] [--password-file FILE | --password-env VAR]\n"
         "                   --schema NAME --plg PLG --from YYYYMMDD --to YYYYMMDD [--bound]\n"
         "       dorvexaudit --help | -h | --version\n"
         "Re-reads the stored plan of plan group PLG for the days FROM..TO in schema NAME\n"
         "and prints every inconsistency as one line (kind, key fields, what disagrees),\n"
         "then the line 'audit: clean' or 'audit: N findings (kind=count ...)'.\n"
         "--bound prints instead, per day and for the period, the shortage units of the\n"
         "under-occupied slots, those the open proposals close and those that the\n"
         "optimisation's moves could close at best ('bound DAY short=.. proposed=.. best=..\n"
         "gap=.. fitting=.. fitting_best=.. fitting_gap=..'; fitting: moves whose checks pass).\n"
         "It only reads; nothing in the database is changed.\n"
         "The password is never given on the command line: --password-file names a file\n"
         "whose first line is the password (a regular file that only its owner may read,\n"
         "e.g. mode 600); --password-env names an environment variable that holds it.\n"
         "Without either the connect uses an empty password.\n"
         "Exit status: 0 no finding, 1 findings, 2 the audit could not run.\n";
}

// Resets *a first, so nothing survives from an earlier call. If an option is repeated, the last
// value wins. On false, *a may be partly filled and only *fehler is of use.
bool Aufruf_Lesen(const std::vector<std::string>& args, AuditAufruf* a, std::string* fehler) {
  *a = AuditAufruf{};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& o = args[i];
    // Returns before the required options are checked, so help works alone; arguments after it are
    // not looked at.
    if (o == "--help" || o == "-h") {
      a->hilfe = true;
      return true;
    }
    if (o == "--bound") {
      a->schranke = true;
      continue;
    }
    // rfind with position 0 is a prefix test. This must come before the unknown-option branch,
    // which repeats the argument in its message and would print the password given after the
    // equals sign.
    if (o == "--password" || o.rfind("--password=", 0) == 0) {
      *fehler = "the password is not taken from the command line: use --password-file or "
                "--password-env";
      return false;
    }
    std::string* ziel = o == "--dsn"             ? &a->dsn
                        : o == "--user"          ? &a->user
                        : o == "--password-file" ? &a->password_file
                        : o == "--password-env"  ? &a->password_env
                        : o == "--schema"        ? &a->schema
                        : o == "--plg"           ? &a->plg
                        : o == "--from"          ? &a->von
                        : o == "--to"            ? &a->bis
                                                 : nullptr;
    if (!ziel) {
      *fehler = "unknown option " + o;
      return false;
    }
    // The next argument is taken as the value whatever it looks like: "--user --schema" sets the
    // user to "--schema".
    if (i + 1 >= args.size()) {
      *fehler = o + " needs a value";
      return false;
    }
    *ziel = args[++i];
  }
  // The chain stops at the first problem, so one message is given per call. The day numbers serve
  // only to validate and to compare; the strings are what the run uses. Equal days pass and give a
  // period of one day. An option given with an empty value counts as not given.
  int64_t von = 0, bis = 0;
  if (a->dsn.empty() || a->schema.empty() || a->plg.empty() || a->von.empty() || a->bis.empty()) {
    *fehler = "--dsn, --schema, --plg, --from and --to are required";
  } else if (!a->password_file.empty() && !a->password_env.empty()) {
    *fehler = "give either --password-file or --password-env";
  } else if (a->schema.size() > kMaxSchema) {
    *fehler = "a schema name has at most 20 characters";
  } else if (a->plg.size() > kMaxPlg) {
    *fehler = "a plan group key has at most 5 characters";
  } else if (!Audit_TagNummer(a->von, &von) || !Audit_TagNummer(a->bis, &bis)) {
    *fehler = "--from and --to are days YYYYMMDD";
  } else if (von > bis) {
    *fehler = "--from lies after --to";
  } else {
    return true;
  }
  return false;
}

// The environment variable may be set but empty, which gives an empty password; only an unset one
// is an error. With neither source named, the password stays empty and the call succeeds.
bool Passwort_Lesen(const AuditAufruf& a, std::string* passwort, std::string* fehler) {
  passwort->clear();
  if (!a.password_env.empty()) {
    const char* v = std::getenv(a.password_env.c_str());
    if (!v) {
      *fehler = "the environment variable " + a.password_env + " is not set";
      return false;
    }
    *passwort = v;
    return true;
  }
  if (a.password_file.empty()) return true;
  std::string text;
  DateiArt art{};
  if (Datei_Lesen(a.password_file.c_str(), kMaxZeilenDatei, &text, &art) != kRcOk) {
    *fehler = "cannot read the password file " + a.password_file;
    return false;
  }
  // Any permission bit for group or others refuses the file, not just read: mode 640 leaves 040
  // and fails, while 600 and 400 leave 0 and pass.
  const bool privat = (art.mode & (S_IRWXG | S_IRWXO)) == 0;
  // A password that others may read protects nothing.
  if (privat) {
    passwort->assign(Erste_Zeile(text));
  } else {
    *fehler = "the password file " + a.password_file + " may be read by others (use mode 600)";
  }
  // The text is wiped whether or not the file was accepted, since it was read before its mode was
  // judged.
  Geheim_Loeschen(&text);
  return privat;
}

int Audit_Starten(const AuditAufruf& a, std::FILE* out, std::FILE* err) {
  std::string passwort, fehler;
  if (!Passwort_Lesen(a, &passwort, &fehler)) {
    std::fprintf(err, "dorvexaudit: %s\n", fehler.c_str());
    return kAuditFehler;
  }
  // Connected without a schema first: on SQLite attaching a schema creates
  // its file when it is missing, and the audit creates nothing.
  DbSchema.clear();
  const int32_t crc = dbConnect(a.user.c_str(), passwort.c_str(), a.dsn.c_str());
  // Wiped before the result is looked at, so that the failure branch does not return with the
  // password still in memory.
  Geheim_Loeschen(&passwort);
  if (crc != kRcOk) {
    std::fprintf(err, "dorvexaudit: cannot connect to %s\n", a.dsn.c_str());
    return kAuditFehler;
  }
  // An empty name means that there is no schema file to look for, and the test is skipped.
  // Otherwise the file must exist before the attach below, which would create it.
  const std::string datei = Session_SqliteSchemaFile(a.schema.c_str());
  struct stat st{};
  if (!datei.empty() && stat(datei.c_str(), &st) != 0) {
    std::fprintf(err, "dorvexaudit: schema %s does not exist (%s)\n", a.schema.c_str(),
                 datei.c_str());
    return kAuditFehler;
  }
  // The calls that read the plan take no schema argument, so the schema has to be set and attached
  // before either of them runs.
  DbSchema.assign(a.schema);
  if (Session_AttachSchema(a.schema.c_str()) != kRcOk) {
    std::fprintf(err, "dorvexaudit: cannot open schema %s: %s\n", a.schema.c_str(), g_Diag.Msg);
    return kAuditFehler;
  }

  if (a.schranke) return Schranke_Drucken(a, out, err);

  std::vector<Befund> befunde;
  // Findings are collected first and printed only after the whole check has succeeded, so a read
  // that fails midway does not leave a partial list that looks complete.
  const int32_t rc = Einsatzplan_Pruefen(a.plg, a.von, a.bis, &befunde, &fehler);
  if (Lesefehler_Melden(a, rc, fehler, err)) return kAuditFehler;
  for (const Befund& b : befunde) std::fprintf(out, "%s\n", Befund_Zeile(b).c_str());
  std::fprintf(out, "%s\n", Befund_Summe(befunde).c_str());
  std::fflush(out);
  return befunde.empty() ? kAuditSauber : kAuditBefunde;
}
