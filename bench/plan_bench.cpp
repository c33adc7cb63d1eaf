// Measures a planning run against its write floors.  Builds the benchmark's
// data set (bench/dataset.h) in a fresh schema, plans it in-process as the
// run driver does, with or without the optimisation, then times two floors,
// each in a fresh schema of its own on the same connection: the single
// floor (as many plan detail and summary rows written with the program's
// own inserts, one execution and commit per row) and the grouped floor
// (every row the run wrote, taken from the tables after the run, written by
// many-row INSERTs committed per 1,000 rows: bench/grouped_floor.h).
// Prints one line:
//
//   bench server=<sqlite|postgresql> persons=<n> days=<d> mode=<plan|optim|flow>
//     rows=<plan rows> statements=<executed> roundtrips=<as SQL Server's>
//     seconds=<run> floor_seconds=<single floor>
//     grouped_floor_seconds=<grouped floor> grouped_rows=<its rows>
//     ratio=<run/grouped floor> ratio_single=<run/single floor> rss_mb=<peak>
//
// (on one line); "flow" optimises by the flow's moves (optimise/flowmode.h),
// "--scarce 1" gives each position a qualification of its own (bench/dataset.h).
// With the optimisation first the bound on its proposals
// (optimise/bound.h) over the period, found within the optimisation's days
// (its seconds not in optim_seconds) or, with "--bound after", read after
// the run:
//
//   bound server=.. persons=.. days=.. mode=.. short=.. proposed=.. best=.. gap=..
//     fitting=.. fitting_best=.. fitting_gap=.. statements=<the bound's> seconds=<bound>
//     optim_seconds=<the run's optimisation alone>
//
// Not a test: scripts/bench runs it (docs/benchmark.md).
//
//   plan_bench --dsn DSN [--user U] [--password-env VAR] [--db-dir DIR]
//              [--persons N] [--days D] [--locations L] [--mode plan|optim|flow]
//              [--scarce 1] [--bound run|after] [--caches on|off] [--batches on|off]
//              [--stats N] [--log FILE] [--keep 1] [--schema NAME]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "bench/dataset.h"
#include "bench/grouped_floor.h"
#include "bench/tabledef.h"
#include "frame/batch.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "frame/schema_setup.h"
#include "frame/session.h"
#include "frame/statement.h"
#include "optimise/bound.h"
#include "plan/plangroup.h"
#include "store/errlog.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "util/timeutil.h"

namespace {

// The run's schema (--schema), the floor's and the data set as it was
// before the run: two benchmarks on one server need names of their own.
std::string g_Schema = "bench", g_BodenSchema, g_VorherSchema;

double Sekunden(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int64_t Anzahl(const std::string& table, const char* schema = nullptr) {
  const std::string sql = Schema_Substitute("SELECT count(*) FROM {S}." + table,
                                            schema != nullptr ? schema : g_Schema.c_str());
  Statement st(Statement::AdHoc{}, "bench count", sql);
  int32_t n = 0;
  Stmt_ReadOne(st, {}, &n, [](Row& r, int32_t& x) { r.i32(x); });
  return n;
}

bool Schema_Frisch(const std::string& db_dir, const char* schema, std::string* error) {
  Schema_Drop(schema);
  return Schema_Create(db_dir, schema, true, error) == 0;
}

// The statements run most often, by name, with their share of the time.
void Statistik(int n, int64_t rows) {
  struct Summe { uint64_t executions = 0, nanos = 0; };
  std::map<std::string, Summe> by_name;
  uint64_t total_ns = 0;
  std::vector<const Statement*> alle = Statement_Alle();
  alle.insert(alle.end(), Stapel_Anweisungen().begin(), Stapel_Anweisungen().end());
  for (const Statement* st : alle) {
    if (st->executions == 0) continue;
    // The batches of an insert, whatever their rows, under one name.
    std::string name = st->name;
    if (st->stapel_zeilen > 0) name = name.substr(0, name.find('[')) + " (batches)";
    Summe& s = by_name[name];
    s.executions += st->executions;
    s.nanos += st->nanos;
    total_ns += st->nanos;
  }
  std::vector<std::pair<std::string, Summe>> list(by_name.begin(), by_name.end());
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
    return a.second.executions != b.second.executions ? a.second.executions > b.second.executions
                                                      : a.first < b.first;
  });
  std::printf("  %-28s %10s %9s %9s %7s\n", "statement", "executions", "per row", "us each", "time%");
  for (int i = 0; i < n && i < static_cast<int>(list.size()); ++i) {
    const Summe& s = list[i].second;
    std::printf("  %-28s %10llu %9.3f %9.1f %6.1f%%\n", list[i].first.c_str(),
                static_cast<unsigned long long>(s.executions),
                rows > 0 ? static_cast<double>(s.executions) / rows : 0.0,
                s.executions ? s.nanos / 1000.0 / s.executions : 0.0,
                total_ns ? 100.0 * s.nanos / total_ns : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn, user, password, db_dir = "db", mode = "plan", log;
  BenchGroesse g;
  bool caches = true;
  bool batches = true;
  bool keep = false;
  bool nachher = false;  // the bound read after the run, not within its days
  int stats = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--dsn") dsn = v;
    else if (a == "--user") user = v;
    else if (a == "--password-env") password = std::getenv(v.c_str()) ? std::getenv(v.c_str()) : "";
    else if (a == "--db-dir") db_dir = v;
    else if (a == "--persons") g.persons = std::atoi(v.c_str());
    else if (a == "--days") g.days = std::atoi(v.c_str());
    else if (a == "--locations") g.locations = std::atoi(v.c_str());
    else if (a == "--mode") mode = v;
    else if (a == "--scarce") g.knapp = v == "1";
    else if (a == "--bound") nachher = v == "after";
    else if (a == "--caches") caches = v != "off";
    else if (a == "--batches") batches = v != "off";
    else if (a == "--stats") stats = std::atoi(v.c_str());
    else if (a == "--log") log = v;
    else if (a == "--keep") keep = v == "1";
    else if (a == "--schema") g_Schema = v;
    else {
      std::fprintf(stderr, "plan_bench: unknown option %s\n", a.c_str());
      return 2;
    }
  }
  g_BodenSchema = g_Schema + "floor";
  g_VorherSchema = g_Schema + "before";
  const bool name_ok = !g_Schema.empty() && g_Schema.size() <= 20 &&
                       std::all_of(g_Schema.begin(), g_Schema.end(), [](char c) {
                         return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
                       });
  if (!name_ok || dsn.empty() || g.persons < 1 || g.days < 1 || g.locations < 1 ||
      (mode != "plan" && mode != "optim" && mode != "flow")) {
    std::fprintf(stderr,
                 "usage: plan_bench --dsn DSN [--user U] [--password-env VAR] [--db-dir DIR]\n"
                 "                  [--persons N] [--days D] [--locations L]\n"
                 "                  [--mode plan|optim|flow] [--scarce 1] [--bound run|after]\n"
                 "                  [--caches on|off] [--batches on|off] [--stats N] [--log FILE] [--keep 1]\n"
                 "                  [--schema NAME (a-z, 0-9, _)]\n");
    return 2;
  }
  if (!log.empty()) {
    LogPfad.assign(log);
    LogPfadBak.assign(log + ".bak");
  }

  DbSchema.assign(g_Schema.c_str());
  Session_AllowMissingSchemaFiles(true);  // the set-up creates the schema files
  if (dbConnect(user.c_str(), password.c_str(), dsn.c_str()) != 0) return 1;
  const char* server = Session_Dialect() == Dialect::Sqlite ? "sqlite" : "postgresql";
  std::string error;
  if (!Schema_Frisch(db_dir, g_Schema.c_str(), &error) ||
      Basis_Create(db_dir, "20200101", "20351231", &error) != 0) {
    std::fprintf(stderr, "plan_bench: %s\n", error.c_str());
    return 1;
  }
  Session_Begin();
  const bool ok = Bench_Daten(g, &error);
  Session_Commit();
  std::vector<DefTabelle> tabellen;
  if (!ok || !Tabellen_Lesen(db_dir + "/tables.def", &tabellen, &error)) {
    std::fprintf(stderr, "plan_bench: %s\n", error.c_str());
    return 1;
  }
  // Which tables hold rows before the run, and where their write counters
  // stand: the grouped floor takes the rows of the tables the run wrote.
  std::vector<int64_t> zeilen_vorher;
  std::vector<uint32_t> stand_vorher;
  for (const DefTabelle& t : tabellen) {
    zeilen_vorher.push_back(Anzahl(t.name));
    stand_vorher.push_back(*Tabelle_Zaehler(t.name));
  }

  // The run as the driver makes it.
  g_Prm = PrmSatz{};
  g_Prm.PrmPlg = kBenchPlg;
  g_Prm.PrmVon = kBenchVon;
  g_Prm.PrmBis.assign(Bench_Bis(g.days));
  g_Prm.PrmAkt = "NEU";
  g_Prm.PrmErf = "bench";
  Jetzt_Zeitstempel(g_Prm.PrmDat);
  g_Prm.PrmJbd = g_Prm.PrmDat;
  g_Prm.PrmJbk = "BENCH";
  g_Prm.PrmOpt = mode == "optim" ? 1 : mode == "flow" ? kPrmOptFluss : 0;
  Zufall_Starten(4711);
  RunCache_Schalten(caches);
  Stapel_Schalten(batches);

  SchrankeLauf lauf;
  if (!nachher) Schranke_ImLauf(&lauf);
  Stmt_Zaehler_Zuruecksetzen();
  auto t0 = std::chrono::steady_clock::now();
  Plangruppen_Ermitteln(&g_Prm);
  double optimierung = 0;  // of the run, the optimisation alone
  for (int32_t i = 0; i < PlgAnzahl; ++i) {
    Einsatzplan_Erstellen(&PlgListe[i], g_Prm.PrmEso.c_str(), g_Prm.PrmEsa.c_str());
    if (g_Prm.PrmOpt == 0) continue;
    const auto t1 = std::chrono::steady_clock::now();
    Optimierung_Starten(&g_Prm, &PlgListe[i]);
    optimierung += Sekunden(t1);
  }
  Schranke_ImLauf(nullptr);
  optimierung -= lauf.sekunden;
  const double run = Sekunden(t0) - lauf.sekunden;
  const uint64_t statements = Stmt_Ausfuehrungen() - lauf.anweisungen;
  const uint64_t roundtrips = Stmt_Rundreisen() - lauf.rundreisen;
  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);  // the run's peak, before the floors copy its rows
  std::vector<bool> beschrieben;  // by the run, per table
  for (std::size_t i = 0; i < tabellen.size(); ++i) {
    beschrieben.push_back(*Tabelle_Zaehler(tabellen[i].name) != stand_vorher[i]);
  }
  if (PlgAnzahl == 0) {
    std::fprintf(stderr, "plan_bench: the plan group was not read\n");
    return 1;
  }
  if (g_Prm.PrmOpt != 0) {
    Schranke schranke = lauf.schranke;
    t0 = std::chrono::steady_clock::now();
    const std::string bis = Bench_Bis(g.days);
    const int32_t src =
        nachher ? Schranke_Ermitteln(kBenchPlg, kBenchVon, bis.c_str(), &schranke, &error) : lauf.rc;
    if (!nachher) error = lauf.fehler;
    const double sekunden = nachher ? Sekunden(t0) : lauf.sekunden;
    const uint64_t anweisungen = nachher ? Stmt_Ausfuehrungen() - statements - lauf.anweisungen
                                         : lauf.anweisungen;
    if (src != 0) {
      std::fprintf(stderr, "plan_bench: the bound failed: %s RC %d\n", error.c_str(), src);
      return 1;
    }
    std::printf("bound server=%s persons=%d days=%d mode=%s %s statements=%llu seconds=%.2f "
                "optim_seconds=%.2f\n",
                server, g.persons, g.days, mode.c_str(), Schranke_Zahlen(schranke.summe).c_str(),
                static_cast<unsigned long long>(anweisungen), sekunden, optimierung);
  }
  const int64_t rows = Anzahl("Kvs730Bdp");
  const int64_t summaries = Anzahl("Kvs725Bsm");
  if (stats > 0) {
    std::printf("statements of the run (%lld plan rows, %lld summary rows, %lld error-log rows, "
                "%lld proposals):\n",
                static_cast<long long>(rows), static_cast<long long>(summaries),
                static_cast<long long>(Anzahl("Kvs746Err")),
                static_cast<long long>(Anzahl("Kvs735Bdk")));
    Statistik(stats, rows);
  }

  // The rows the run wrote: all rows of a table it wrote that was empty
  // before, and of one that held rows those that differ from a second copy
  // of the data set (the same sizes give the same rows).
  bool vergleichen = false;
  for (std::size_t i = 0; i < tabellen.size(); ++i) {
    vergleichen = vergleichen || (beschrieben[i] && zeilen_vorher[i] > 0);
  }
  bool copy_ok = true;
  if (vergleichen) {
    DbSchema.assign(g_VorherSchema.c_str());
    copy_ok = Schema_Frisch(db_dir, g_VorherSchema.c_str(), &error);
    Session_Begin();
    copy_ok = copy_ok && Bench_Daten(g, &error);
    Session_Commit();
    DbSchema.assign(g_Schema.c_str());
  }
  std::vector<BodenZeilen> geschrieben;
  int64_t grouped_rows = 0;
  for (std::size_t i = 0; copy_ok && i < tabellen.size(); ++i) {
    if (!beschrieben[i]) continue;
    BodenZeilen z;
    const int32_t rc = Boden_Lesen(tabellen[i], zeilen_vorher[i] > 0 ? g_VorherSchema.c_str() : nullptr, &z);
    if (rc != 0) {
      error = "reading the rows of " + tabellen[i].name + " RC " + std::to_string(rc) + ": " +
              g_Diag.Msg;
      copy_ok = false;
    }
    grouped_rows += static_cast<int64_t>(z.Anzahl());
    geschrieben.push_back(std::move(z));
  }
  if (vergleichen) Schema_Drop(g_VorherSchema.c_str());
  if (!keep) Schema_Drop(g_Schema.c_str());
  if (stats > 0) {
    std::printf("rows the run wrote (the grouped floor's):");
    for (const BodenZeilen& z : geschrieben) {
      std::printf(" %s %zu", z.tabelle->name.c_str(), z.Anzahl());
    }
    std::printf("\n");
  }

  // The floors, each in a fresh schema of its own on the same connection.
  DbSchema.assign(g_BodenSchema.c_str());
  bool floor_ok = copy_ok && Schema_Frisch(db_dir, g_BodenSchema.c_str(), &error);
  t0 = std::chrono::steady_clock::now();
  floor_ok = floor_ok && Bench_Boden(rows, summaries, g.days, &error);
  const double floor = Sekunden(t0);
  double grouped = 0;
  floor_ok = floor_ok && Schema_Frisch(db_dir, g_BodenSchema.c_str(), &error) &&
             Boden_Gruppiert(geschrieben, &grouped, &error);
  for (const BodenZeilen& z : geschrieben) {
    if (floor_ok && Anzahl(z.tabelle->name, g_BodenSchema.c_str()) != static_cast<int64_t>(z.Anzahl())) {
      error = "the grouped floor did not write every row of " + z.tabelle->name;
      floor_ok = false;
    }
  }
  Schema_Drop(g_BodenSchema.c_str());
  DbSchema.assign(g_Schema.c_str());
  if (!floor_ok) {
    std::fprintf(stderr, "plan_bench: %s\n", error.c_str());
    return 1;
  }

  std::printf("bench server=%s persons=%d days=%d mode=%s rows=%lld statements=%llu "
              "roundtrips=%llu seconds=%.2f floor_seconds=%.2f grouped_floor_seconds=%.2f "
              "grouped_rows=%lld ratio=%.2f ratio_single=%.2f rss_mb=%.1f\n",
              server, g.persons, g.days, mode.c_str(), static_cast<long long>(rows),
              static_cast<unsigned long long>(statements),
              static_cast<unsigned long long>(roundtrips), run, floor, grouped,
              static_cast<long long>(grouped_rows), grouped > 0 ? run / grouped : 0.0,
              floor > 0 ? run / floor : 0.0, ru.ru_maxrss / 1024.0);
  return 0;
}
