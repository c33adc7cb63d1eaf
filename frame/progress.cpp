#include "frame/progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "frame/runlog.h"
#include "frame/statement.h"

namespace {

// The tables whose new rows the line after a plan group counts, in its order.
enum Geschrieben { kPlan, kSumme, kFehler, kVorschlag, kTabellen };
constexpr const char* kTabelle[kTabellen] = {"Kvs730Bdp", "Kvs725Bsm", "Kvs746Err", "Kvs735Bdk"};

LaufStand g_stand;
bool g_lauf = false;      // the run's plan groups are known
bool g_terminal = false;  // standard error is a terminal, and the run shows its progress there
std::chrono::steady_clock::time_point g_beginn;
uint64_t g_vorher[kTabellen] = {};

// Rows inserted into table |t| since the plan group began.
unsigned long long Neu(Geschrieben t) {
  return static_cast<unsigned long long>(Tabelle_Eingefuegt(kTabelle[t]) - g_vorher[t]);
}

// Writes |text| over the progress line; |bleibt| ends the line, so that the
// next one starts below it.
void Zeile(const char* text, bool bleibt) {
  std::fprintf(stderr, "\r%s\033[K%s", text, bleibt ? "\n" : "");
  std::fflush(stderr);
}

// The progress line of the plan group in progress.
void Zeigen() {
  if (!g_terminal) return;
  char text[256];
  const LaufStand& s = g_stand;
  if (!s.Optimierung && s.Einheiten == 0 && s.EinheitenAlle == 0) {
    std::snprintf(text, sizeof text, "dorvexrun: plan group %s (%d of %d): starting", s.Plg.c_str(),
                  (int)s.PlgFertig + 1, (int)s.PlgAnzahl);
  } else if (s.Optimierung) {
    std::snprintf(text, sizeof text, "dorvexrun: plan group %s (%d of %d): optimising day %s, %llu proposals",
                  s.Plg.c_str(), (int)s.PlgFertig + 1, (int)s.PlgAnzahl, s.Tag.c_str(), Neu(kVorschlag));
  } else {
    std::snprintf(text, sizeof text, "dorvexrun: plan group %s (%d of %d): %d of %d units, %llu plan rows",
                  s.Plg.c_str(), (int)s.PlgFertig + 1, (int)s.PlgAnzahl, (int)s.Einheiten,
                  (int)s.EinheitenAlle, Neu(kPlan));
  }
  Zeile(text, false);
}

}  // namespace

const LaufStand& Stand() { return g_stand; }

void Stand_Lauf(int32_t plangruppen) {
  g_stand = LaufStand{};
  g_stand.PlgAnzahl = plangruppen;
  g_lauf = true;
  g_terminal = ::isatty(STDERR_FILENO) == 1;
}

void Stand_Plangruppe(const char* plg) {
  const int32_t fertig = g_stand.PlgFertig, anzahl = g_stand.PlgAnzahl;
  g_stand = LaufStand{};
  g_stand.PlgFertig = fertig;
  g_stand.PlgAnzahl = anzahl;
  g_stand.Plg.assign(plg);
  g_beginn = std::chrono::steady_clock::now();
  for (int t = 0; t < kTabellen; ++t) g_vorher[t] = Tabelle_Eingefuegt(kTabelle[t]);
  Zeigen();
}

void Stand_Einheiten(int32_t alle) {
  g_stand.EinheitenAlle = alle;
  Zeigen();
}

void Stand_Einheit(const char* eso, const char* esa) {
  ++g_stand.Einheiten;
  g_stand.Eso.assign(eso);
  g_stand.Esa.assign(esa);
  Zeigen();
}

void Stand_Optimierung(const char* tag) {
  g_stand.Optimierung = true;
  g_stand.Tag.assign(tag);
  Zeigen();
}

void Stand_PlangruppeFertig() {
  const long long ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - g_beginn).count();
  Log_Printf("-Info: Ende Planungsgruppe %s: %llu Planzeilen, %llu Besetzungssummen, "
             "%llu Fehlerprotokolleintraege, %llu Umbesetzungsvorschlaege geschrieben, "
             "Dauer %lld,%lld s!",
             g_stand.Plg.c_str(), Neu(kPlan), Neu(kSumme), Neu(kFehler), Neu(kVorschlag), ms / 1000,
             ms % 1000 / 100);
  if (g_terminal) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "dorvexrun: plan group %s (%d of %d): %llu plan rows, %llu summaries, "
                  "%llu error-log entries, %llu proposals in %lld.%lld s",
                  g_stand.Plg.c_str(), (int)g_stand.PlgFertig + 1, (int)g_stand.PlgAnzahl, Neu(kPlan),
                  Neu(kSumme), Neu(kFehler), Neu(kVorschlag), ms / 1000, ms % 1000 / 100);
    Zeile(text, true);
  }
  ++g_stand.PlgFertig;
  g_stand.Plg.clear();
}

void Stand_ZeileBeenden() {
  if (!g_terminal || g_stand.Plg.empty()) return;
  std::fputs("\n", stderr);
  std::fflush(stderr);
}

std::string Stand_Text() {
  const LaufStand& s = g_stand;
  if (!g_lauf) return "Planungsgruppen noch nicht ermittelt.";
  char text[256];
  int n = std::snprintf(text, sizeof text, "Planungsgruppen fertig: %d von %d", (int)s.PlgFertig,
                        (int)s.PlgAnzahl);
  std::string t(text, n > 0 ? static_cast<std::size_t>(n) : 0);
  if (s.Plg.empty()) return t + ".";
  if (s.Optimierung) {
    std::snprintf(text, sizeof text, "; PLG: %s in Optimierung, DAT: %s begonnen.", s.Plg.c_str(),
                  s.Tag.c_str());
    return t + text;
  }
  if (s.Einheiten == 0 && s.EinheitenAlle == 0) {
    std::snprintf(text, sizeof text, "; PLG: %s begonnen, keine Einheit fertig.", s.Plg.c_str());
    return t + text;
  }
  std::snprintf(text, sizeof text, "; PLG: %s in Planung, Einheiten fertig: %d von %d", s.Plg.c_str(),
                (int)s.Einheiten, (int)s.EinheitenAlle);
  t += text;
  if (s.Einheiten == 0) return t + ".";
  std::snprintf(text, sizeof text, ", zuletzt ESO: %s ESA: %s.", s.Eso.c_str(), s.Esa.c_str());
  return t + text;
}
