// Creating and removing schemas and filling the base calendar, as the
// deployment tool does it.
#include <string>

#include <unistd.h>

#include "frame/schema_setup.h"
#include "tests/db/db_fixture.h"

namespace {

class SchemaSetupTest : public DbTest {
 protected:
  void TearDown() override {
    DbSchema.assign(schema_);
    for (const std::string& name : created_) Schema_Drop(name.c_str());
    DbTest::TearDown();
  }

  // Runs |sql| as it is; the schema names in it are already quoted.
  void Exec(const std::string& sql) {
    int32_t rc = Session_ExecDirect(sql.c_str());
    ASSERT_TRUE(Rc_OkOrNoRow(rc)) << "rc " << rc << ": " << sql << "\n" << g_Diag.Msg;
  }

  // Whether the test's schema holds the index |name|.
  bool HasIndex(const std::string& name) {
    if (dialect() == Dialect::Sqlite) {
      return SqlInt("SELECT count(*) FROM {S}.sqlite_master WHERE type = 'index' AND name = '" +
                    name + "'") == 1;
    }
    // PostgreSQL keeps unquoted names in lower case.
    return SqlInt("SELECT count(*) FROM pg_indexes WHERE schemaname = '" + schema_ +
                  "' AND indexname = lower('" + name + "')") == 1;
  }

  std::vector<std::string> created_;
};

struct Count {
  int32_t n;
};

int32_t CountRows(const Statement& st, int32_t* n) {
  Count c{-1};
  int32_t rc = Stmt_ReadOne(st, {}, &c, [](Row& r, Count& x) { r.i32(x.n); });
  *n = c.n;
  return rc;
}

DB_TEST(SchemaSetupTest, NamesWithTokensAndQuotesGetSchemasOfTheirOwn) {
  const Statement insert(Statement::AdHoc{}, "test",
                         "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoTxt) VALUES ({0}, {1})");
  const Statement count(Statement::AdHoc{}, "test", "SELECT count(*) FROM {S}.Kvs705Eso");
  for (const char* prefix : {"x{B}y", "q\"x]y", "{S}'z"}) {
    const std::string name = prefix + schema_;
    SCOPED_TRACE(name);
    created_.push_back(name);
    DbSchema.assign(name);
    std::string error;
    ASSERT_EQ(CreateSchema(name, true, &error), 0) << error;
    ASSERT_EQ(Stmt_Execute(insert, {P("E1"), P(name)}), 0) << g_Diag.Msg;
    int32_t n = 0;
    ASSERT_EQ(CountRows(count, &n), 0);
    EXPECT_EQ(n, 1);
    // A table that the script did not create goes with the schema too.
    Exec(Schema_Substitute("CREATE TABLE {S}.Extra (a integer)", name.c_str()));

    ASSERT_EQ(Schema_Drop(name.c_str()), 0) << g_Diag.Msg;
    EXPECT_EQ(CountRows(count, &n), kRcMissingTable);
    if (dialect() == Dialect::Sqlite) {
      EXPECT_NE(access(Session_SqliteSchemaFile(name.c_str()).c_str(), F_OK), 0);
    }
    // Nothing was left behind: the schema can be created afresh, and a
    // schema that is gone drops without an error.
    ASSERT_EQ(CreateSchema(name, true, &error), 0) << error;
    ASSERT_EQ(CountRows(count, &n), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(Schema_Drop(name.c_str()), 0) << g_Diag.Msg;
    EXPECT_EQ(Schema_Drop(name.c_str()), 0) << g_Diag.Msg;
  }
  // The rows went to the schemas of the names, not to the test's own.
  DbSchema.assign(schema_);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso"), 0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs701Plg"), 0);
}

DB_TEST(SchemaSetupTest, FailedCalendarFillKeepsNoDay) {
  // A calendar of the test's own schema, so that the shared one stays as it is.
  std::string error;
  ASSERT_EQ(Basis_Create(Db_ScriptDir(), "20240101", "20240103", &error, schema_.c_str()), 0)
      << error;
  EXPECT_EQ(DbSchema, schema_);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs133Bak"), 3);
  // One weekday per row: the eighth day of a fill collides with the first.
  if (dialect() == Dialect::Sqlite) {
    Sql("CREATE UNIQUE INDEX {S}.ux_Bak_Wtg ON Kvs133Bak (BakWtg)");
  } else {
    Sql("CREATE UNIQUE INDEX ux_Bak_Wtg ON {S}.Kvs133Bak (BakWtg)");
  }

  // 04..07 fit, 08 (a Monday like 01) does not: none of them is kept.
  EXPECT_EQ(Basis_Create(Db_ScriptDir(), "20240101", "20240110", &error, schema_.c_str()),
            kRcDuplicateKey);
  EXPECT_NE(error.find("cannot fill the base calendar"), std::string::npos) << error;
  EXPECT_EQ(DbSchema, schema_);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs133Bak"), 3);
  EXPECT_EQ(SqlText("SELECT {DT:max(BakDtm)} FROM {S}.Kvs133Bak"), "20240103");

  // The connection commits again on its own: a later fill stays after a reconnect.
  Sql("DROP INDEX {S}.ux_Bak_Wtg");
  ASSERT_EQ(Basis_Create(Db_ScriptDir(), "20240101", "20240110", &error, schema_.c_str()), 0)
      << error;
  const DbTarget* t = Db_Target(GetParam());
  ASSERT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()), 0);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs133Bak"), 10);
}

DB_TEST(SchemaSetupTest, CreatingAgainCompletesAHalfBuiltSchema) {
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt) VALUES ('P1', 'stays')");
  Sql("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrLfn) VALUES ('P1', 'PLANE', 1)");
  Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkSta) VALUES ('K1', 1, 1)");
  // One table gone with its indexes, one index of another table gone.
  Sql("DROP TABLE {S}.Kvs735Bdk");
  Sql("DROP INDEX {S}.ix_Kvs725Bsm_PlgBdt");
  ASSERT_FALSE(HasIndex("ix_Kvs725Bsm_PlgBdt"));

  std::string error;
  ASSERT_EQ(CreateSchema(schema_, true, &error), 0) << error;
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk"), 0);
  EXPECT_TRUE(HasIndex("ix_Kvs735Bdk_PlgBdt"));
  EXPECT_TRUE(HasIndex("ix_Kvs725Bsm_PlgBdt"));
  // The table is back with its key; the other tables kept their rows.
  Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkSta) VALUES ('K1', 1, 1)");
  const std::string again =
      Schema_Substitute("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd) VALUES ('K1', 1)", schema_.c_str());
  EXPECT_EQ(Session_ExecDirect(again.c_str()), kRcDuplicateKey);
  EXPECT_EQ(SqlText("SELECT PlgTxt FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "stays");
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs701Plg"), 1);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrKng = 'PLANE'"), 1);

  // On a complete schema the creation changes nothing.
  ASSERT_EQ(CreateSchema(schema_, true, &error), 0) << error;
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs735Bdk"), 1);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs701Plg"), 1);
}

// The target postgresql_ss compares keys as SQL Server's default collations
// do; the others compare them byte by byte.
DB_TEST(SchemaSetupTest, KeysCompareAsTheTargetSays) {
  struct Case {
    const char* first;
    const char* second;
    bool same_on_sql_server;
  };
  const Case cases[] = {
      {"P1", "p1", true},
      {"P1", "p1 ", true},
      {"P1", "P1  ", true},
      {"", " ", true},
      // Punctuation and accents count on SQL Server too.
      {"P-1", "P1", false},
      {"P'1", "P1", false},
      {"\xc3\x84", "A", false},
  };
  const Statement insert(Statement::AdHoc{}, "test",
                         "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoTxt) VALUES ({0}, 'x')");
  const Statement count(Statement::AdHoc{}, "test",
                        "SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoEso = {0}");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.first + "' beside '" + c.second + "'");
    const bool same = ComparesLikeSqlServer() && c.same_on_sql_server;
    Sql("DELETE FROM {S}.Kvs705Eso");
    ASSERT_EQ(Stmt_Execute(insert, {P(c.first)}), 0) << g_Diag.Msg;
    Count n{-1};
    EXPECT_EQ(Stmt_ReadOne(count, {P(c.second)}, &n, [](Row& r, Count& x) { r.i32(x.n); }), 0);
    EXPECT_EQ(n.n, same ? 1 : 0);
    EXPECT_EQ(Stmt_Execute(insert, {P(c.second)}), same ? kRcDuplicateKey : 0) << g_Diag.Msg;
  }
}

DB_SUITE(SchemaSetupTest);

}  // namespace
