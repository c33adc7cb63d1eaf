// Database tests run once per available server, each test in a fresh schema
// created from the project's schema scripts.
//
// The servers come from the environment that scripts/test sets:
//   DORVEX_TEST_SQLITE_DSN                       SQLite data source (always)
//   DORVEX_TEST_PG_DSN, _PG_USER, _PG_PASSWORD   PostgreSQL, when started
//   DORVEX_TEST_REQUIRE_PG=1                     PostgreSQL must be configured;
//                                                without it every test fails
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
  std::string name;  // "sqlite" or "postgresql"
  std::string dsn, user, password;
};

// The servers configured for this test run.
std::vector<std::string> Db_TargetNames();
const DbTarget* Db_Target(const std::string& name);

// Why the configured servers fall short of what the run requires (PostgreSQL
// required by DORVEX_TEST_REQUIRE_PG but not configured); empty when they
// do not.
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
