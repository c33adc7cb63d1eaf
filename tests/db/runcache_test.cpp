// The run's caches and the statements they spare change no result: the
// benchmark's data set (bench/dataset.h), planned and optimised once with
// the caches switched off (every statement as it is without them) and once
// with them, in two schemas, gives the same plan rows, summaries,
// proposals, error log, stamps and mean values, and the same run log.
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "frame/schema_setup.h"
#include "plan/plangroup.h"
#include "store/errlog.h"
#include "store/runcache.h"
#include "store/structure.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_logfile.h"

namespace {

// The columns of every table of the schema script's definition.
std::map<std::string, std::vector<std::string>> Spalten() {
  std::map<std::string, std::vector<std::string>> out;
  std::ifstream in(std::string(DORVEX_SOURCE_DIR) + "/db/tables.def");
  std::string line, table;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first == "table") {
      table = second;
    } else if (first == "script") {
      table.clear();
    } else if (!table.empty() && !first.empty() && first[0] != '#' && first != "primary" &&
               first != "index" && first != "note") {
      out[table].push_back(first);
    }
  }
  return out;
}

// Columns that hold the time a row was written: they differ between runs.
bool Schreibzeit(const std::string& column) {
  return column == "BdpDat" || column == "BsmDat" || column == "BdkDat" || column == "ErrDat" ||
         column == "PlgPdt";
}

struct Zeile {
  std::vector<std::string> werte;
  std::size_t n = 0;
};

// Every row of |table| in the configured schema as text, in one order.
std::vector<std::string> Inhalt(const std::string& table, const std::vector<std::string>& cols) {
  std::string list;
  std::size_t n = 0;
  for (const std::string& c : cols) {
    if (Schreibzeit(c)) continue;
    if (!list.empty()) list += ", ";
    list += c;
    ++n;
  }
  Statement st(Statement::AdHoc{}, "test",
               "SELECT " + list + " FROM {S}." + table + " ORDER BY " + list);
  Cursor c;
  std::vector<std::string> out;
  if (Cursor_Open(c, st, {}) != 0) {
    ADD_FAILURE() << table << ": " << g_Diag.Msg;
    return out;
  }
  Zeile z;
  z.n = n;
  while (Cursor_Read(c, &z, [](Row& r, Zeile& x) {
           x.werte.clear();
           for (std::size_t i = 0; i < x.n; ++i) {
             Text<255> t{};
             t.assign("<null>");
             r.text(t);
             x.werte.push_back(t.c_str());
           }
         }) == 0) {
    std::string s;
    for (const std::string& w : z.werte) s += w + "|";
    out.push_back(s);
  }
  Cursor_Close(c);
  return out;
}

// The tables a run writes or stamps.
const char* const kTabellen[] = {"Kvs730Bdp", "Kvs725Bsm", "Kvs735Bdk", "Kvs746Err",
                                 "Kvs701Plg", "Kvs705Eso", "Kvs712Pgz", "Kvs720Bss"};

struct Ergebnis {
  std::map<std::string, std::vector<std::string>> tabellen;
  std::vector<std::string> log;
};

class RunCacheTest : public DbTest {
 protected:
  void TearDown() override {
    RunCache_Schalten(true);
    DbSchema.assign(schema_);
    if (!zweites_.empty()) Schema_Drop(zweites_.c_str());
    DbTest::TearDown();
  }

  // Fills |schema| with the data set, plans and optimises it as the run
  // driver does, with the caches on or off, and reads what the run left.
  Ergebnis Planen(const std::string& schema, const BenchGroesse& g, bool caches) {
    Ergebnis e;
    DbSchema.assign(schema);
    std::string error;
    Session_Begin();
    const bool ok = Bench_Daten(g, &error);
    Session_Commit();
    EXPECT_TRUE(ok) << error;

    g_Prm = PrmSatz{};
    g_Prm.PrmPlg = kBenchPlg;
    g_Prm.PrmVon = kBenchVon;
    g_Prm.PrmBis.assign(Bench_Bis(g.days));
    g_Prm.PrmAkt = "NEU";
    g_Prm.PrmErf = "tester";
    g_Prm.PrmDat = "20270228120000";
    g_Prm.PrmJbd = "20270228115900";
    g_Prm.PrmJbk = "JOB1";
    g_Prm.PrmOpt = 1;
    Zufall_Starten(4711);
    RunCache_Schalten(caches);
    {
      LogFile log;
      PlgSatz plg{};
      plg.PlgPlg = kBenchPlg;
      EXPECT_EQ(Plg_PKey_Read(&plg, 1), 0);
      Einsatzplan_Erstellen(&plg, "", "");
      Optimierung_Starten(&g_Prm, &plg);
      e.log = log.Lines();
    }
    RunCache_Schalten(true);
    const auto spalten = Spalten();
    for (const char* t : kTabellen) e.tabellen[t] = Inhalt(t, spalten.at(t));
    return e;
  }

  std::string zweites_;
};

DB_TEST(RunCacheTest, TheBenchmarkDataSetPlansAlikeWithAndWithoutCaches) {
  const BenchGroesse g{130, 21, 4};
  const Ergebnis ohne = Planen(schema_, g, false);

  zweites_ = schema_ + "c";
  Schema_Drop(zweites_.c_str());
  std::string error;
  ASSERT_EQ(Schema_Create(Db_ScriptDir(), zweites_.c_str(), true, &error), 0) << error;
  const Ergebnis mit = Planen(zweites_, g, true);

  // The data set gives every step something to do.
  EXPECT_GT(ohne.tabellen.at("Kvs730Bdp").size(), 1000u);
  EXPECT_GT(ohne.tabellen.at("Kvs735Bdk").size(), 0u);
  EXPECT_GT(ohne.tabellen.at("Kvs746Err").size(), 0u);
  for (const char* t : kTabellen) {
    const std::vector<std::string>& a = ohne.tabellen.at(t);
    const std::vector<std::string>& b = mit.tabellen.at(t);
    EXPECT_EQ(a.size(), b.size()) << t;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      if (a[i] != b[i]) {
        ADD_FAILURE() << t << " row " << i << "\n without: " << a[i] << "\n with:    " << b[i];
        break;
      }
    }
  }
  EXPECT_EQ(ohne.log, mit.log);
}

DB_SUITE(RunCacheTest);

}  // namespace
