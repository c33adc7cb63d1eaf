#include "tests/db/db_fixture.h"

#include <cstdlib>
#include <unistd.h>

#include "frame/schema_setup.h"

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

const std::vector<DbTarget>& Targets() {
  static std::vector<DbTarget> all = [] {
    std::vector<DbTarget> t;
    if (!Env("DORVEX_TEST_SQLITE_DSN").empty()) {
      t.push_back({"sqlite", Dialect::Sqlite, Env("DORVEX_TEST_SQLITE_DSN"), "", ""});
    }
    if (!Env("DORVEX_TEST_PG_DSN").empty()) {
      DbTarget pg{"postgresql", Dialect::PostgreSql, Env("DORVEX_TEST_PG_DSN"),
                  Env("DORVEX_TEST_PG_USER"), Env("DORVEX_TEST_PG_PASSWORD")};
      t.push_back(pg);
      if (Env("DORVEX_TEST_PG_SS") == "1") {
        pg.name = "postgresql_ss";
        pg.folder = kSqlServerComparingFolder;
        pg.compares_like_sql_server = true;
        t.push_back(pg);
      }
    }
    return t;
  }();
  return all;
}

struct Scalar {
  Text<200> text;
  int32_t i;
};

}  // namespace

std::vector<std::string> Db_TargetNames() {
  std::vector<std::string> names;
  for (const DbTarget& t : Targets()) names.push_back(t.name);
  return names;
}

const DbTarget* Db_Target(const std::string& name) {
  for (const DbTarget& t : Targets()) {
    if (t.name == name) return &t;
  }
  return nullptr;
}

std::string Db_TargetsMissing() {
  const bool required = Env("DORVEX_TEST_REQUIRE_PG") == "1";
  if (!required && Env("DORVEX_TEST_PG_SS") != "1") return "";
  std::string missing;
  for (const char* v : {"DORVEX_TEST_PG_DSN", "DORVEX_TEST_PG_USER"}) {
    if (Env(v).empty()) missing += std::string(missing.empty() ? "" : ", ") + v;
  }
  if (missing.empty()) return "";
  return std::string("PostgreSQL is required (") +
         (required ? "DORVEX_TEST_REQUIRE_PG=1" : "DORVEX_TEST_PG_SS=1") +
         ") but not configured: " + missing + " not set";
}

std::string Db_ScriptDir() { return std::string(DORVEX_SOURCE_DIR) + "/db"; }

void DbTest::SetUp() {
  // A run that expects PostgreSQL must not pass on SQLite alone.
  const std::string missing = Db_TargetsMissing();
  ASSERT_TRUE(missing.empty()) << missing;
  const DbTarget* t = Db_Target(GetParam());
  ASSERT_NE(t, nullptr);
  static int counter = 0;
  schema_ = "t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
  DbSchema.assign(schema_);
  Session_AllowMissingSchemaFiles(true);  // the test creates its schema
  ASSERT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()), 0);
  Schema_Drop(schema_.c_str());
  std::string error;
  ASSERT_EQ(CreateSchema(schema_, NewerColumns(), &error), 0) << error;
}

void DbTest::TearDown() {
  if (Session_Connection() != SQL_NULL_HDBC && !schema_.empty()) {
    // A fresh connection: cached statements of the test hold no locks then.
    const DbTarget* t = Db_Target(GetParam());
    if (t && dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()) == 0) {
      Schema_Drop(schema_.c_str());
    }
  }
}

bool DbTest::ComparesLikeSqlServer() const {
  const DbTarget* t = Db_Target(GetParam());
  return t && t->compares_like_sql_server;
}

int32_t DbTest::CreateSchema(const std::string& name, bool newer_columns, std::string* error) {
  const DbTarget* t = Db_Target(GetParam());
  return Schema_Create(Db_ScriptDir(), name.c_str(), newer_columns, error, t ? t->folder : nullptr);
}

void DbTest::Sql(const std::string& sql) {
  std::string s = Schema_Substitute(sql, schema_.c_str());
  int32_t rc = Session_ExecDirect(s.c_str());
  ASSERT_TRUE(rc == 0 || rc == 100) << "rc " << rc << ": " << s << "\n" << g_Diag.Msg;
}

int64_t DbTest::SqlInt(const std::string& sql) {
  Statement st(Statement::AdHoc{}, "test", Schema_Substitute(sql, schema_.c_str()));
  Scalar v{};
  v.i = -424242;
  int32_t rc = Stmt_ReadOne(st, {}, &v, [](Row& r, Scalar& x) { r.i32(x.i); });
  EXPECT_EQ(rc, 0) << sql << "\n" << g_Diag.Msg;
  return v.i;
}

std::string DbTest::SqlText(const std::string& sql) {
  Statement st(Statement::AdHoc{}, "test", Schema_Substitute(sql, schema_.c_str()));
  Scalar v{};
  v.text.assign("<null>");
  int32_t rc = Stmt_ReadOne(st, {}, &v, [](Row& r, Scalar& x) { r.text(x.text); });
  EXPECT_EQ(rc, 0) << sql << "\n" << g_Diag.Msg;
  return v.text.c_str();
}
