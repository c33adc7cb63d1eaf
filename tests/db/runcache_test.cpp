// The run's caches and the statements they spare change no result: the
// benchmark's data set (bench/dataset.h), planned and optimised once with
// the caches switched off (every statement as it is without them) and once
// with them, in two schemas, gives the same plan rows, summaries,
// proposals, error log, stamps and mean values, and the same run log.
// A day of more summary rows than the day in memory may hold plans as the
// day held whole.  Where texts compare as on SQL Server, a key spelled otherwise in one of
// the tables the run reads (case, a trailing blank) plans as the key
// spelled alike everywhere.
#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bench/dataset.h"
#include "bench/tabledef.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "frame/schema_setup.h"
#include "plan/plangroup.h"
#include "store/errlog.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "store/summary_day.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_bench.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_tables.h"

namespace {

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
    BsmTag_Grenze(0);
    DbSchema.assign(schema_);
    if (!zweites_.empty()) Schema_Drop(zweites_.c_str());
    DbTest::TearDown();
  }

  // Fills |schema| with the data set.
  void Fuellen(const std::string& schema, const BenchGroesse& g) {
    DbSchema.assign(schema);
    ASSERT_NO_FATAL_FAILURE(Bench_Fuellen(g));
  }

  // The test's schema and a second one (zweites_), both filled with the
  // data set of size |g|.
  void ZweiGefuellte(const BenchGroesse& g) {
    ASSERT_NO_FATAL_FAILURE(Fuellen(schema_, g));
    zweites_ = schema_ + "c";
    Schema_Drop(zweites_.c_str());
    std::string error;
    ASSERT_EQ(CreateSchema(zweites_, true, &error), 0) << error;
    ASSERT_NO_FATAL_FAILURE(Fuellen(zweites_, g));
  }

  // Plans and optimises the plan group of |schema| (the location |eso|, or
  // all) as the run driver does, with the caches on or off, on the run day
  // of |prmdat|, and reads what the run left.
  Ergebnis Planen(const std::string& schema, const BenchGroesse& g, bool caches, const char* eso,
                  const char* prmdat) {
    Ergebnis e;
    DbSchema.assign(schema);
    RunCache_Schalten(caches);
    e.log = Bench_PlanenUndOptimieren(g, eso, prmdat);
    RunCache_Schalten(true);
    const auto spalten = Spalten();
    for (const char* t : kTabellen) e.tabellen[t] = Inhalt(t, spalten.at(t));
    return e;
  }

  // |gleich_geschrieben| compares rows as a server that ignores case and
  // trailing blanks: keys may come out spelled as either table had them.
  void Vergleichen(const Ergebnis& ohne, const Ergebnis& mit, bool gleich_geschrieben = false) {
    for (const char* t : kTabellen) {
      std::vector<std::string> a = ohne.tabellen.at(t);
      std::vector<std::string> b = mit.tabellen.at(t);
      if (gleich_geschrieben) {
        for (auto* rows : {&a, &b}) {
          for (std::string& r : *rows) r = OhneSchreibweise(r);
          std::sort(rows->begin(), rows->end());
        }
      }
      EXPECT_EQ(a.size(), b.size()) << t;
      if (gleich_geschrieben) {
        // Rows of one run that the other lacks, a few of each.
        std::vector<std::string> nur_a, nur_b;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(nur_a));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(nur_b));
        nur_a.resize(std::min<std::size_t>(nur_a.size(), 3));
        nur_b.resize(std::min<std::size_t>(nur_b.size(), 3));
        for (const std::string& r : nur_a) ADD_FAILURE() << t << " only in the first: " << r;
        for (const std::string& r : nur_b) ADD_FAILURE() << t << " only in the second: " << r;
        continue;
      }
      for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
          ADD_FAILURE() << t << " row " << i << "\n without: " << a[i] << "\n with:    " << b[i];
          break;
        }
      }
    }
    if (!gleich_geschrieben) {
      EXPECT_EQ(ohne.log, mit.log);
    }
  }

  // A row of Inhalt upper-cased, each value without its trailing blanks.
  static std::string OhneSchreibweise(std::string row) {
    std::string out;
    for (char c : row) {
      if (c == '|') {
        while (!out.empty() && out.back() == ' ') out.pop_back();
      }
      out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
  }

  // Rows that a later plan keeps, in |schema|: of the rows of the first run
  // (the same in both schemas) one becomes a manual correction (its day is
  // then left as it is), one re-assigned (its key collides with the row
  // planned anew), one re-assigned a minute later (numbered after the row
  // planned anew), one replaced and inactive, and one of the next location
  // re-assigned.
  void Korrekturen(const std::string& schema) {
    DbSchema.assign(schema);
    auto nte = [&](const char* eso, int n) {
      Statement st(Statement::AdHoc{}, "test",
                   "SELECT BdpPnr, {DT:BdpBdt}, BdpSzv FROM {S}.Kvs730Bdp WHERE BdpEso = '" +
                       std::string(eso) + "' AND BdpSts = ' ' ORDER BY BdpPnr, BdpBdt, BdpSzv");
      struct K { Text<8> pnr; Text<8> bdt; int32_t szv; } k{};
      Cursor c;
      EXPECT_EQ(Cursor_Open(c, st, {}), 0);
      for (int i = 0; i <= n; ++i) {
        k = K{};
        EXPECT_EQ(Cursor_Read(c, &k, [](Row& r, K& x) {
                    r.text(x.pnr);
                    r.text(x.bdt);
                    r.i32(x.szv);
                  }), 0);
      }
      Cursor_Close(c);
      std::string d(k.bdt.c_str());
      return " WHERE BdpPnr = '" + std::string(k.pnr.c_str()) + "' AND BdpBdt = '" +
             d.substr(0, 4) + "-" + d.substr(4, 2) + "-" + d.substr(6, 2) +
             "' AND BdpSzv = " + std::to_string(k.szv);
    };
    const std::string manuell = nte("O0001", 3), umgesetzt = nte("O0001", 40),
                      verschoben = nte("O0001", 60), ersetzt = nte("O0001", 77),
                      nachbar = nte("O0002", 5);
    for (const std::string& sql :
         {"UPDATE {S}.Kvs730Bdp SET BdpSts = 'M'" + manuell,
          "UPDATE {S}.Kvs730Bdp SET BdpSts = 'U'" + umgesetzt,
          "UPDATE {S}.Kvs730Bdp SET BdpSts = 'U', BdpSzv = BdpSzv + 1, BdpAkt = BdpAkt + 1" +
              verschoben,
          "UPDATE {S}.Kvs730Bdp SET BdpSts = 'O', BdpAkt = 9999" + ersetzt,
          "UPDATE {S}.Kvs730Bdp SET BdpSts = 'U'" + nachbar}) {
      const std::string text = Schema_Substitute(sql, schema.c_str());
      EXPECT_EQ(Session_ExecDirect(text.c_str()), 0) << text << "\n" << g_Diag.Msg;
    }
  }

  // The data set of size |g| in two schemas, planned and optimised without
  // the caches in the first and with them in the second.
  void OhneUndMit(const BenchGroesse& g, Ergebnis* ohne, Ergebnis* mit) {
    ASSERT_NO_FATAL_FAILURE(ZweiGefuellte(g));
    *ohne = Planen(schema_, g, false, "", "20270228120000");
    *mit = Planen(zweites_, g, true, "", "20270228120000");
  }

  std::string zweites_;
};

DB_TEST(RunCacheTest, TheBenchmarkDataSetPlansAlikeWithAndWithoutCaches) {
  Ergebnis ohne, mit;
  ASSERT_NO_FATAL_FAILURE(OhneUndMit(BenchGroesse{100, 21, 4}, &ohne, &mit));
  // The data set gives every step something to do.
  EXPECT_GT(ohne.tabellen.at("Kvs730Bdp").size(), 1000u);
  EXPECT_GT(ohne.tabellen.at("Kvs735Bdk").size(), 0u);
  EXPECT_GT(ohne.tabellen.at("Kvs746Err").size(), 0u);
  Vergleichen(ohne, mit);
}

// One location of 600 persons: units of some 120 persons, more than a piece
// of the persons read at once (100), so that a unit's later persons come
// from a second piece.
DB_TEST(RunCacheTest, AUnitOfMoreThanAPieceOfPersonsPlansAlikeWithAndWithoutCaches) {
  Ergebnis ohne, mit;
  ASSERT_NO_FATAL_FAILURE(OhneUndMit(BenchGroesse{600, 7, 1}, &ohne, &mit));
  EXPECT_GT(ohne.tabellen.at("Kvs730Bdp").size(), 2000u);
  Vergleichen(ohne, mit);
}

// Committed by units of work (rows written in batches) or statement by
// statement, the same plan, also where statements fail inside a unit: a
// second error-log entry of a number for one location and position breaks
// a unique index, a person's number is too wide for the error log, the
// target overrides are missing, and a summary's key update without open
// proposals is refused (plan creation's recounts fail, the optimisation's
// stand).
DB_TEST(RunCacheTest, TheBenchmarkDataSetPlansAlikeCommittedByUnitOrByStatement) {
  const BenchGroesse g{100, 14, 4};
  // On PostgreSQL once more through a data source whose driver sets no
  // savepoint of its own and leaves a failed transaction as it is: the
  // program's own savepoints and the repetition of a unit's writes.
  const char* rb1 = std::getenv("DORVEX_TEST_PG_RB0_DSN");
  const bool auch_rb1 = dialect() == Dialect::PostgreSql && rb1 != nullptr;
  zweites_ = schema_ + "c";
  const std::string drittes = schema_ + "r";
  std::vector<std::string> schemas = {schema_, zweites_};
  if (auch_rb1) schemas.push_back(drittes);
  std::string error;
  for (const std::string& s : schemas) {
    if (s != schema_) {
      Schema_Drop(s.c_str());
      ASSERT_EQ(CreateSchema(s, true, &error), 0) << error;
    }
    ASSERT_NO_FATAL_FAILURE(Fuellen(s, g));
    DbSchema.assign(s);
    // SQLite names the schema at the index, the others at the table.
    const char* index = dialect() == Dialect::Sqlite
        ? "CREATE UNIQUE INDEX {S}.XErrEinmal ON Kvs746Err (ErrKng, ErrFnr, ErrEso, ErrEsa)"
        : "CREATE UNIQUE INDEX XErrEinmal ON {S}.Kvs746Err (ErrKng, ErrFnr, ErrEso, ErrEsa)";
    ASSERT_EQ(Session_ExecDirect(Dialect_Render(index, dialect(), s).sql.c_str()), 0);
    ASSERT_EQ(Session_ExecDirect(Dialect_Render("DROP TABLE {S}.Kvs724Bsa", dialect(), s).sql.c_str()), 0);
    const std::vector<std::string> verweigert =
        dialect() == Dialect::Sqlite
            ? std::vector<std::string>{"CREATE TRIGGER {S}.tr_bsm BEFORE UPDATE ON Kvs725Bsm"
                                       " WHEN NEW.BsmOva = 0 AND NEW.BsmOve = 0"
                                       " BEGIN SELECT RAISE(ABORT, 'refused'); END"}
            : std::vector<std::string>{
                  "CREATE FUNCTION {S}.bsm_refused() RETURNS trigger AS $$ BEGIN"
                  " IF NEW.BsmOva = 0 AND NEW.BsmOve = 0 THEN RAISE EXCEPTION 'refused'; END IF;"
                  " RETURN NEW; END $$ LANGUAGE plpgsql",
                  "CREATE TRIGGER tr_bsm BEFORE UPDATE ON {S}.Kvs725Bsm FOR EACH ROW"
                  " EXECUTE FUNCTION {S}.bsm_refused()"};
    for (const std::string& sql : verweigert) {
      ASSERT_EQ(Session_ExecDirect(Dialect_Render(sql, dialect(), s).sql.c_str()), 0) << g_Diag.Msg;
    }
    // Where the server holds texts to their width, a person's number no
    // longer fits the error log: the entries of persons and placements
    // fail, those of summaries stand (SQLite takes any text).
    if (dialect() != Dialect::Sqlite) {
      ASSERT_EQ(Session_ExecDirect(
                    Dialect_Render("ALTER TABLE {S}.Kvs746Err ALTER COLUMN ErrPnr TYPE varchar(7)",
                                   dialect(), s).sql.c_str()), 0);
    }
  }

  setenv("DORVEXRUN_COMMIT", "statement", 1);
  const Ergebnis einzeln = Planen(schema_, g, true, "", "20270228120000");
  unsetenv("DORVEXRUN_COMMIT");
  const Ergebnis einheiten = Planen(zweites_, g, true, "", "20270228120000");
  // Both kinds of failure happened.
  auto hat = [&](const char* text) {
    for (const std::string& l : einzeln.log) {
      if (l.find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_TRUE(hat("Err_Insert() RC: 2627"));
  EXPECT_TRUE(hat("RC: 208"));
  EXPECT_TRUE(hat("Bsm_PKeyUpd() RC: -1"));
  if (dialect() != Dialect::Sqlite) {
    EXPECT_TRUE(hat("Err_Insert() RC: -1"));
  }
  Vergleichen(einzeln, einheiten);
  if (auch_rb1) {
    const DbTarget* t = Db_Target(GetParam());
    ASSERT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), rb1), 0);
    const Ergebnis wiederholt = Planen(drittes, g, true, "", "20270228120000");
    ASSERT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()), 0);
    Vergleichen(einzeln, wiederholt);
  }
  Schema_Drop(drittes.c_str());
}

DB_TEST(RunCacheTest, ADayBeyondTheMemoryBoundPlansAsTheDayInMemory) {
  const BenchGroesse g{100, 7, 4};
  ASSERT_NO_FATAL_FAILURE(ZweiGefuellte(g));

  const Ergebnis ganz = Planen(schema_, g, true, "", "20270228120000");
  // Some 100 summary rows a day, with under- and over-occupied ones.
  BsmTag_Grenze(30);
  const Ergebnis geteilt = Planen(zweites_, g, true, "", "20270228120000");
  BsmTag_Grenze(0);
  EXPECT_GT(ganz.tabellen.at("Kvs725Bsm").size(), 7u * 30u);
  EXPECT_GT(ganz.tabellen.at("Kvs735Bdk").size(), 0u);
  Vergleichen(ganz, geteilt);
}

// Ten locations of ten persons: over-occupied slots whose movable persons
// all have their proposal stay over-occupied, so that a pass starts at the
// row of the last proposal with the draws of the rows before it made at
// once.  Then, in two more schemas, a proposal of the last day meets its key
// in the table: its insert is drawn again, a write beyond the proposal's,
// and the pass after it examines the rows before it once more.
DB_TEST(RunCacheTest, PassesFromTheLastProposalPlanAlikeWithAndWithoutCaches) {
  const BenchGroesse g{100, 7, 10};
  Ergebnis ohne, mit;
  ASSERT_NO_FATAL_FAILURE(OhneUndMit(g, &ohne, &mit));
  EXPECT_GT(ohne.tabellen.at("Kvs735Bdk").size(), 50u);
  Vergleichen(ohne, mit);

  struct Key { Text<32> key; } k{};
  Statement letzter(Statement::AdHoc{}, "test",
                    "SELECT MAX(BdkKey) FROM {S}.Kvs735Bdk WHERE BdkEso = BdkOso"
                    " AND BdkEsa <> BdkOsa AND BdkBdt = (SELECT MAX(BdkBdt) FROM {S}.Kvs735Bdk)");
  ASSERT_EQ(Stmt_ReadOne(letzter, {}, &k, [](Row& r, Key& x) { r.text(x.key); }), 0);
  std::vector<Ergebnis> besetzt;
  for (const char* endung : {"d", "e"}) {
    const std::string s = schema_ + endung;
    Schema_Drop(s.c_str());
    std::string error;
    ASSERT_EQ(CreateSchema(s, true, &error), 0) << error;
    ASSERT_NO_FATAL_FAILURE(Fuellen(s, g));
    const std::string sql = Schema_Substitute(
        "INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPlg, BdkSta) VALUES ('" +
            std::string(k.key.c_str()) + "', 1, 'ZZZZZ', 0)",
        s.c_str());
    ASSERT_EQ(Session_ExecDirect(sql.c_str()), 0) << sql << "\n" << g_Diag.Msg;
    const bool caches = !besetzt.empty();
    besetzt.push_back(Planen(s, g, caches, "", "20270228120000"));
  }
  Vergleichen(besetzt[0], besetzt[1]);
  // The run drew its later keys elsewhere.
  EXPECT_NE(besetzt[0].tabellen.at("Kvs735Bdk"), ohne.tabellen.at("Kvs735Bdk"));
  for (const char* endung : {"d", "e"}) Schema_Drop((schema_ + endung).c_str());
}

// A second plan of one location over kept corrections, on a run day within
// the period (mean values over the first plan's summaries).
DB_TEST(RunCacheTest, APlanOverKeptCorrectionsPlansAlikeWithAndWithoutCaches) {
  const BenchGroesse g{100, 21, 4};
  ASSERT_NO_FATAL_FAILURE(ZweiGefuellte(g));
  Planen(schema_, g, false, "", "20270228120000");
  Planen(zweites_, g, false, "", "20270228120000");
  Korrekturen(schema_);
  Korrekturen(zweites_);

  const Ergebnis ohne = Planen(schema_, g, false, "O0001", "20270318120000");
  const Ergebnis mit = Planen(zweites_, g, true, "O0001", "20270318120000");
  Vergleichen(ohne, mit);
}

// One key of the data set spelled otherwise in one table.
struct Schreibung {
  const char* was;
  const char* sql;
};
const Schreibung kSchreibungen[] = {
    {"a person in its working days, lower case",
     "UPDATE {S}.Kvs329Ztg SET ZtgPnr = LOWER(ZtgPnr) WHERE ZtgPnr IN ('P0000003', 'P0000011')"},
    {"a person in its assignments and qualifications, lower case",
     "UPDATE {S}.Kvs710Pbv SET PbvPnr = LOWER(PbvPnr) WHERE PbvPnr = 'P0000004';"
     " UPDATE {S}.Kvs716Qzp SET QzpPnr = LOWER(QzpPnr) WHERE QzpPnr = 'P0000005'"},
    {"a person in its daily messages and employment periods, lower case",
     "UPDATE {S}.Kvs327Tag SET TagPnr = LOWER(TagPnr) WHERE TagPnr < 'P0000020';"
     " UPDATE {S}.Kvs310Bsv SET BsvPnr = LOWER(BsvPnr) WHERE BsvPnr >= 'P0000020'"
     " AND BsvPnr < 'P0000025'"},
    {"some qualifications held, lower case with a trailing blank",
     "UPDATE {S}.Kvs716Qzp SET QzpQfk = LOWER(QzpQfk) || ' ' WHERE QzpPnr < 'P0000040'"},
    {"a location in its slots, lower case",
     "UPDATE {S}.Kvs720Bss SET BssEso = LOWER(BssEso) WHERE BssEso = 'O0002'"},
    {"a location in its group assignment, lower case",
     "UPDATE {S}.Kvs712Pgz SET PgzEso = LOWER(PgzEso) WHERE PgzEso = 'O0001'"},
    {"the locations of some persons' assignments, lower case",
     "UPDATE {S}.Kvs710Pbv SET PbvEso = LOWER(PbvEso) WHERE PbvPnr < 'P0000030'"},
    {"the positions of some persons' assignments, trailing blank",
     "UPDATE {S}.Kvs710Pbv SET PbvEsa = PbvEsa || ' ' WHERE PbvPnr >= 'P0000030'"},
    {"a location in one of its group assignments and its slots, lower case",
     "UPDATE {S}.Kvs712Pgz SET PgzEso = LOWER(PgzEso) WHERE PgzEso = 'O0002' AND PgzEsa = 'P2';"
     " UPDATE {S}.Kvs720Bss SET BssEso = LOWER(BssEso) WHERE BssEso = 'O0002' AND BssEsa = 'P2'"},
    {"a position in the qualification needs and the slots, trailing blank",
     "UPDATE {S}.Kvs717Qea SET QeaEsa = QeaEsa || ' ' WHERE QeaEsa = 'P1';"
     " UPDATE {S}.Kvs720Bss SET BssEsa = BssEsa || ' ' WHERE BssEsa = 'P1' AND BssEso = 'O0001'"},
};

DB_TEST(RunCacheTest, AKeySpelledOtherwisePlansAsTheKeySpelledAlike) {
  if (!ComparesLikeSqlServer()) GTEST_SKIP() << "texts compare by their bytes here";
  const BenchGroesse g{60, 14, 3};
  ASSERT_NO_FATAL_FAILURE(Fuellen(schema_, g));
  const Ergebnis alike = Planen(schema_, g, true, "", "20270228120000");
  EXPECT_GT(alike.tabellen.at("Kvs735Bdk").size(), 0u);
  int n = 0;
  for (const Schreibung& f : kSchreibungen) {
    SCOPED_TRACE(f.was);
    // A schema of its own for each case (prepared statements name it).
    if (!zweites_.empty()) Schema_Drop(zweites_.c_str());
    zweites_ = schema_ + "s" + std::to_string(++n);
    std::string error;
    ASSERT_EQ(CreateSchema(zweites_, true, &error), 0) << error;
    ASSERT_NO_FATAL_FAILURE(Fuellen(zweites_, g));
    const std::string text = Schema_Substitute(f.sql, zweites_.c_str());
    ASSERT_EQ(Session_ExecDirect(text.c_str()), 0) << text << "\n" << g_Diag.Msg;
    const Ergebnis otherwise = Planen(zweites_, g, true, "", "20270228120000");
    Vergleichen(alike, otherwise, /*gleich_geschrieben=*/true);
  }
}

DB_SUITE(RunCacheTest);

}  // namespace
