// Database tests run once per available server, each test in a fresh schema
// created from the project's schema scripts.
//
// The servers come from the environment that scripts/test sets:
//   DORVEX_TEST_SQLITE_DSN                       SQLite data source (always)
//   DORVEX_TEST_PG_DSN, _PG_USER, _PG_PASSWORD   PostgreSQL, when started
//   DORVEX_TEST_REQUIRE_PG=1                     PostgreSQL must be configured;
//                                                without it every test fails
//   DORVEX_TEST_PG_SS=1                          PostgreSQL once more, as the
//                                                target "postgresql_ss": the
//                                                schemas' texts compare as on
//                                                SQL Server (db/postgresql-ss)
// Write a test as
//   DB_TEST(Suite, Name) { ... }
// and instantiate the suite once with DB_SUITE(Suite).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/session.h"
#include "frame/statement.h"

struct DbTarget {
  std::string name;  // "sqlite", "postgresql" or "postgresql_ss"
  Dialect dialect;
  std::string dsn, user, password;
  // The folder under db/ whose schema.sql makes the test schemas; null: the
  // server's own.
  const char* folder = nullptr;
  bool compares_like_sql_server = false;
};

// The servers configured for this test run.
std::vector<std::string> Db_TargetNames();
const DbTarget* Db_Target(const std::string& name);

// Why the configured servers fall short of what the run requires (PostgreSQL
// required by DORVEX_TEST_REQUIRE_PG or DORVEX_TEST_PG_SS but not
// configured); empty when they do not.
std::string Db_TargetsMissing();

// Folder of the project's schema scripts.
std::string Db_ScriptDir();

// The fixed range of the base calendar that the test setup creates.
inline constexpr const char* kBasisFirst = "20200101";
inline constexpr const char* kBasisLast = "20351231";

class DbTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Whether the schema is created without the newer columns.
  virtual bool NewerColumns() const { return true; }

  // Whether the test's schemas compare texts as SQL Server does: case
  // ignored, blanks ignorable (the target "postgresql_ss").
  bool ComparesLikeSqlServer() const;

  // Creates the schema |name| from the scripts of the test's target.
  int32_t CreateSchema(const std::string& name, bool newer_columns, std::string* error);

  // Runs plain SQL in the test's schema ("{S}" and "{B}" are replaced);
  // fails the test on an error.
  void Sql(const std::string& sql);
  // Runs a query that gives one integer (e.g. a count).
  int64_t SqlInt(const std::string& sql);
  // Runs a query that gives one text (NULL gives "<null>").
  std::string SqlText(const std::string& sql);

  Dialect dialect() const { return Session_Dialect(); }
  std::string schema_;
};

// A variant whose schema lacks the newer columns.
class DbLegacyTest : public DbTest {
 protected:
  bool NewerColumns() const override { return false; }
};

#define DB_TEST(Suite, Name) TEST_P(Suite, Name)
#define DB_SUITE(Suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Db, Suite, ::testing::ValuesIn(Db_TargetNames()), \
                           [](const ::testing::TestParamInfo<std::string>& i) { return i.param; })
