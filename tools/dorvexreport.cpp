// dorvexreport: the planner's occupancy report of one plan group and period,
// as one self-contained HTML file or as plain text (report/command_line.h has the
// command line).  It only reads: the summary rows, the error-log entries
// and the open proposals that plan creation and optimisation wrote.
//
// Exit code 0 when the report was written, 2 when it could not be made
// (wrong arguments, no connection, a failed read, a file that cannot be
// written).
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "frame/rc.h"
#include "frame/secret.h"
#include "frame/session.h"
#include "frame/usage.h"
#include "report/command_line.h"
#include "report/render.h"
#include "report/report.h"
#include "report/sprache.h"
#include "util/timeutil.h"

namespace {

constexpr int kFehlgeschlagen = 2;

int Fehler(const std::string& text) {
  std::fprintf(stderr, "dorvexreport: %s\n", text.c_str());
  return kFehlgeschlagen;
}

// Writes |inhalt| to |pfad| through a temporary file beside it, so that a
// failed write never leaves half a report under the final name.
bool Schreiben(const std::string& pfad, const std::string& inhalt, std::string* fehler) {
  if (pfad == "-") {
    if (std::fwrite(inhalt.data(), 1, inhalt.size(), stdout) != inhalt.size() ||
        std::fflush(stdout) != 0) {
      *fehler = "cannot write to standard output";
      return false;
    }
    return true;
  }
  const std::string tmp = pfad + ".tmp";
  std::FILE* f = std::fopen(tmp.c_str(), "wb");
  if (f == nullptr) {
    *fehler = "cannot create " + tmp;
    return false;
  }
  const bool ok = std::fwrite(inhalt.data(), 1, inhalt.size(), f) == inhalt.size();
  if (std::fclose(f) != 0 || !ok || std::rename(tmp.c_str(), pfad.c_str()) != 0) {
    std::remove(tmp.c_str());
    *fehler = "cannot write " + pfad;
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Prozess_Abschirmen();
  if (Version_Ausgeben("dorvexreport", argc, argv)) return 0;
  Sprache_Einrichten();
  BerichtAufruf a;
  std::string fehler;
  if (!Aufruf_Lesen(argc, argv, &a, &fehler)) {
    std::fprintf(stderr, "dorvexreport: %s\n%s", fehler.c_str(), Aufruf_Verwendung());
    return kFehlgeschlagen;
  }
  if (a.hilfe) {
    std::fputs(Aufruf_Verwendung(), stdout);
    return 0;
  }
  std::string passwort;
  if (!Aufruf_Passwort(a, &passwort, &fehler)) return Fehler(fehler);

  // Connect without the schema first: on SQLite attaching a schema creates
  // its file, and a report must not leave an empty schema behind.
  DbSchema.clear();
  const int32_t verbunden = dbConnect(a.user.c_str(), passwort.c_str(), a.dsn.c_str());
  Geheim_Loeschen(&passwort);
  if (verbunden != 0) return Fehler("cannot connect to data source " + a.dsn);
  const std::string datei = Session_SqliteSchemaFile(a.schema.c_str());
  struct stat st;
  if (!datei.empty() && stat(datei.c_str(), &st) != 0) {
    return Fehler("schema " + a.schema + " does not exist (no file " + datei + ")");
  }
  DbSchema.assign(a.schema);
  int32_t rc = Session_AttachSchema(DbSchema.c_str());
  if (rc != 0) return Fehler("cannot open schema " + a.schema + ": " + g_Diag.Msg);

  BerichtDaten d;
  d.Schema.assign(a.schema);
  Jetzt_Zeitstempel(d.Erstellt);
  std::string was;
  rc = Bericht_Lesen(a.plg.c_str(), a.von.c_str(), a.bis.c_str(), &d, &was);
  if (rc == kRcNoRow) return Fehler("plan group " + a.plg + " does not exist in schema " + a.schema);
  if (rc == kRcMissingTable) {
    return Fehler("schema " + a.schema + " lacks a table of the program (" + was + "): " +
                  g_Diag.Msg);
  }
  if (rc != kRcOk) {
    return Fehler("reading the report failed in " + was + " RC: " + std::to_string(rc) + ": " +
                  g_Diag.Msg);
  }

  const std::string inhalt = a.text ? Bericht_Text(d) : Bericht_Html(d);
  if (!Schreiben(a.out, inhalt, &fehler)) return Fehler(fehler);
  return 0;
}
