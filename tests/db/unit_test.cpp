// Units of work: what a unit writes commits together, a statement that
// fails inside it fails alone, and the rows that stand afterwards are those
// of one commit per statement, on every server and also through a
// PostgreSQL data source that rolls a transaction back as a whole.
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/session.h"
#include "frame/statement.h"
#include "frame/unit.h"
#include "frame/schema_setup.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_connection.h"

namespace {

const Statement kIns("test_unit_Ins",
    "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ({0}, 'G', 't', 1)");
const Statement kUpd("test_unit_Upd", "UPDATE {S}.Kvs705Eso SET EsoSta = EsoSta + 1 WHERE EsoEso = {0}");
const Statement kMissingTable("test_unit_missing_table", "SELECT 1 FROM {S}.Kvs999Xyz");

struct Eins {
  int32_t v;
};
void BindEins(Row& r, Eins& e) { r.i32(e.v); }

class UnitTest : public DbTest {
 protected:
  void TearDown() override {
    unsetenv("DORVEXRUN_COMMIT");
    if (umgestellt_) Verbinden(Db_Target(GetParam())->dsn);
    DbTest::TearDown();
  }
  // Connects the session to data source |dsn| of the test's server.
  void Verbinden(const std::string& dsn) {
    const DbTarget* t = Db_Target(GetParam());
    ASSERT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), dsn.c_str()), 0) << dsn;
    ASSERT_EQ(Session_AttachSchema(schema_.c_str()), 0);
    umgestellt_ = true;
  }
  // One unit: E1, E2 and E3 written, a failing statement between them; the
  // rows and the state of E1 after it.
  std::string Laufen(int32_t (*scheitern)()) {
    Einheit_Beginnen();
    EXPECT_EQ(Stmt_Execute(kIns, {P("E1")}), 0);
    EXPECT_EQ(Stmt_Execute(kIns, {P("E2")}), 0);
    EXPECT_NE(scheitern(), 0);
    EXPECT_EQ(Stmt_Execute(kUpd, {P("E1")}), 0);
    EXPECT_EQ(Stmt_Execute(kIns, {P("E3")}), 0);
    Einheit_Beenden();
    EXPECT_FALSE(Einheit_Offen());
    return std::to_string(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso")) + "/" +
           std::to_string(SqlInt("SELECT EsoSta FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"));
  }
  bool umgestellt_ = false;
};

int32_t DoppelterSchluessel() { return Stmt_Execute(kIns, {P("E2")}); }
int32_t FehlendeTabelle() {
  Eins e{};
  return Stmt_ReadOne(kMissingTable, {}, &e, BindEins);
}

DB_TEST(UnitTest, AFailedStatementInsideAUnitFailsAlone) {
  struct Fall {
    const char* was;
    int32_t (*scheitern)();
  };
  const Fall faelle[] = {{"duplicate key", DoppelterSchluessel}, {"missing table", FehlendeTabelle}};
  // On PostgreSQL also through data sources whose driver sets no savepoint
  // of its own: it rolls the transaction back (7.4-1) or does nothing
  // (7.4-0).
  std::vector<const char*> quellen = {nullptr};
  if (dialect() == Dialect::PostgreSql) {
    for (const char* v : {"DORVEX_TEST_PG_RB1_DSN", "DORVEX_TEST_PG_RB0_DSN"}) {
      if (std::getenv(v) != nullptr) quellen.push_back(std::getenv(v));
    }
  }
  for (const char* quelle : quellen) {
    if (quelle != nullptr) Verbinden(quelle);
    for (const char* commit : {"unit", "statement"}) {
      if (std::string(commit) == "statement") setenv("DORVEXRUN_COMMIT", "statement", 1);
      // Twice: the second failure of a statement takes another way (a
      // savepoint of the program's own where the driver sets none).
      for (int mal = 0; mal < 2; ++mal) {
        for (const Fall& f : faelle) {
          Sql("DELETE FROM {S}.Kvs705Eso");
          EXPECT_EQ(Laufen(f.scheitern), "3/2")
              << f.was << ", " << commit << ", " << (quelle ? quelle : "the data source") << ", "
              << mal;
        }
      }
      unsetenv("DORVEXRUN_COMMIT");
    }
  }
}

DB_TEST(UnitTest, AUnitCommitsAtItsEndAndAfterManyWrites) {
  Einheit_Beginnen();
  EXPECT_TRUE(Einheit_Offen() || !Session_CommitBehaeltAnweisungen());
  for (uint32_t i = 0; i < kEinheitSchreibenMax + 5; ++i) {
    ASSERT_EQ(Stmt_Execute(kIns, {P(("N" + std::to_string(i)).c_str())}), 0);
  }
  // Nested units commit with the outermost one.
  Einheit_Beginnen();
  Einheit_Beenden();
  EXPECT_TRUE(Einheit_Offen() || !Session_CommitBehaeltAnweisungen());
  Einheit_Beenden();
  EXPECT_FALSE(Einheit_Offen());
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso"), kEinheitSchreibenMax + 5);
}

// A unit holds the write locks of its own schema only: another schema's
// writer (which shares the base calendar's file on SQLite) goes on; where
// schemas are files, a writer of the same schema waits for the commit
// (servers lock rows, not the schema).
DB_TEST(UnitTest, AUnitLocksItsOwnSchemaOnly) {
  if (!Session_CommitBehaeltAnweisungen()) GTEST_SKIP() << "commits statement by statement";
  const std::string anderes = schema_ + "x";
  Schema_Drop(anderes.c_str());
  std::string error;
  ASSERT_EQ(CreateSchema(anderes, true, &error), 0) << error;
  ZweiteVerbindung fremd, gleich;
  ASSERT_TRUE(fremd.Open(*Db_Target(GetParam()), anderes));
  ASSERT_TRUE(gleich.Open(*Db_Target(GetParam()), schema_));
  Einheit_Beginnen();
  ASSERT_EQ(Stmt_Execute(kIns, {P("E1")}), 0);
  EXPECT_EQ(fremd.Exec("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ('F1', 'G', 't', 1)"), "");
  const std::string zweiter =
      "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ('F2', 'G', 't', 1)";
  const bool dateien = Dialect_SchemasAreFiles(dialect());
  if (dateien) {
    EXPECT_NE(gleich.Exec(zweiter), "");
  }
  Einheit_Beenden();
  if (dateien) {
    EXPECT_EQ(gleich.Exec(zweiter), "");
  }
  Schema_Drop(anderes.c_str());
}

DB_SUITE(UnitTest);

}  // namespace
