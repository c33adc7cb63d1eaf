// Rendering of neutral statement text for the three servers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/dialect.h"
#include "frame/rc.h"

namespace {

struct Case {
  const char* neutral;
  Dialect d;
  const char* sql;
  std::vector<BindSlot> binds;
};

TEST(DialectRender, MarkersPerServer) {
  const Case cases[] = {
      {"SELECT a FROM {S}.T WHERE k = {0}", Dialect::SqlServer, "SELECT a FROM [s].T WHERE k = ?", {{0, BindKind::Plain}}},
      {"SELECT a FROM {S}.T WHERE k = {0}", Dialect::PostgreSql, "SELECT a FROM \"s\".T WHERE k = ?", {{0, BindKind::Plain}}},
      {"SELECT {DT:d} FROM {B}.Kvs133Bak WHERE d = {d0+1}", Dialect::SqlServer,
       "SELECT convert(char(8), d, 112) FROM [KvsBasis].Kvs133Bak WHERE d = dateadd(day, ?, convert(datetime, ?, 112))",
       {{1, BindKind::Plain}, {0, BindKind::Date}}},
      {"SELECT {DT:d} FROM {B}.Kvs133Bak WHERE d = {d0+1}", Dialect::PostgreSql,
       "SELECT to_char(d, 'YYYYMMDD') FROM \"KvsBasis\".Kvs133Bak WHERE d = (CAST(? AS date) + CAST(? AS integer))",
       {{0, BindKind::Date}, {1, BindKind::Plain}}},
      {"SELECT {DT:d} FROM {B}.Kvs133Bak WHERE d = {d0+1}", Dialect::Sqlite,
       "SELECT strftime('%Y%m%d', d) FROM \"KvsBasis\".Kvs133Bak WHERE d = date(?, CAST(? AS TEXT) || ' days')",
       {{0, BindKind::Date}, {1, BindKind::Plain}}},
      {"SELECT {TOP1} {TS:x} FROM {S}.T WHERE t = {t1} AND k = {0} {LIMIT1}", Dialect::SqlServer,
       "SELECT TOP 1 convert(char(19), x, 120) FROM [s].T WHERE t = convert(datetime, ?, 120) AND k = ? ",
       {{1, BindKind::Timestamp}, {0, BindKind::Plain}}},
      {"SELECT {TOP1} {TS:x} FROM {S}.T WHERE t = {t1} AND k = {0} {LIMIT1}", Dialect::PostgreSql,
       "SELECT  to_char(x, 'YYYY-MM-DD HH24:MI:SS') FROM \"s\".T WHERE t = CAST(? AS timestamp) AND k = ? LIMIT 1",
       {{1, BindKind::Timestamp}, {0, BindKind::Plain}}},
      // A text by its bytes: spellings that the collation takes as one differ.
      {"SELECT count(DISTINCT {BYTES:k}) FROM {S}.T WHERE k <> {0}", Dialect::SqlServer,
       "SELECT count(DISTINCT CAST(k AS varbinary(256))) FROM [s].T WHERE k <> ?", {{0, BindKind::Plain}}},
      {"SELECT count(DISTINCT {BYTES:k}) FROM {S}.T WHERE k <> {0}", Dialect::PostgreSql,
       "SELECT count(DISTINCT convert_to(k, 'UTF8')) FROM \"s\".T WHERE k <> ?", {{0, BindKind::Plain}}},
      {"SELECT count(DISTINCT {BYTES:k}) FROM {S}.T WHERE k <> {0}", Dialect::Sqlite,
       "SELECT count(DISTINCT CAST(k AS BLOB)) FROM \"s\".T WHERE k <> ?", {{0, BindKind::Plain}}},
      {"SELECT {TOP8} a FROM {S}.T ORDER BY a {LIMIT8}", Dialect::SqlServer,
       "SELECT TOP 8 a FROM [s].T ORDER BY a ", {}},
      {"SELECT {TOP8} a FROM {S}.T ORDER BY a {LIMIT8}", Dialect::Sqlite,
       "SELECT  a FROM \"s\".T ORDER BY a LIMIT 8", {}},
      // The SQLite driver keeps an INSERT compiled only behind a WITH.
      {"INSERT INTO {S}.T (a) VALUES ({0})", Dialect::Sqlite,
       "WITH v(x) AS (VALUES (1)) INSERT INTO \"s\".T (a) VALUES (?)", {{0, BindKind::Plain}}},
      {"INSERT INTO {S}.T (a) VALUES ({0})", Dialect::PostgreSql,
       "INSERT INTO \"s\".T (a) VALUES (?)", {{0, BindKind::Plain}}},
      // UPDATE and DELETE too, with a row per touched row in place of the
      // row count that the driver does not give behind a WITH.
      {"UPDATE {S}.T SET d = {NOW} WHERE s = '{0}' AND k = {0}", Dialect::Sqlite,
       "WITH v(x) AS (VALUES (1)) UPDATE \"s\".T SET d = datetime('now', 'localtime') WHERE s = '{0}'"
       " AND k = ? RETURNING 1", {{0, BindKind::Plain}}},
      {"DELETE FROM {S}.T WHERE k = {0}", Dialect::Sqlite,
       "WITH v(x) AS (VALUES (1)) DELETE FROM \"s\".T WHERE k = ? RETURNING 1", {{0, BindKind::Plain}}},
      {"DELETE FROM {S}.T WHERE k = {0}", Dialect::PostgreSql,
       "DELETE FROM \"s\".T WHERE k = ?", {{0, BindKind::Plain}}},
      {"UPDATE {S}.T SET a = 1 WHERE k = {0}", Dialect::SqlServer,
       "UPDATE [s].T SET a = 1 WHERE k = ?", {{0, BindKind::Plain}}},
      // A text that an appended clause could miss stays as it is.
      {"UPDATE {S}.T SET a = ';' WHERE k = {0}", Dialect::Sqlite,
       "UPDATE \"s\".T SET a = ';' WHERE k = ?", {{0, BindKind::Plain}}},
      {"DELETE FROM {S}.T WHERE k = {0} -- all", Dialect::Sqlite,
       "DELETE FROM \"s\".T WHERE k = ? -- all", {{0, BindKind::Plain}}},
  };
  for (const Case& c : cases) {
    RenderedSql r = Dialect_Render(c.neutral, c.d, "s");
    ASSERT_TRUE(r.ok) << c.neutral;
    EXPECT_EQ(r.sql, c.sql) << Dialect_Name(c.d);
    ASSERT_EQ(r.binds.size(), c.binds.size()) << c.neutral;
    for (std::size_t i = 0; i < c.binds.size(); ++i) {
      EXPECT_EQ(r.binds[i].param, c.binds[i].param) << c.neutral;
      EXPECT_EQ(r.binds[i].kind, c.binds[i].kind) << c.neutral;
    }
  }
}

TEST(DialectRender, UpdatesAndDeletesCountRowsAndBadMarkersFail) {
  EXPECT_TRUE(Dialect_Render(" update {S}.T SET a = 1", Dialect::Sqlite, "s").counts_rows);
  EXPECT_TRUE(Dialect_Render("DELETE FROM {S}.T", Dialect::Sqlite, "s").counts_rows);
  EXPECT_FALSE(Dialect_Render("SELECT 1", Dialect::Sqlite, "s").counts_rows);
  // Only SQLite counts the rows that come back, and only where it added them.
  EXPECT_TRUE(Dialect_Render("DELETE FROM {S}.T", Dialect::Sqlite, "s").touched_as_rows);
  EXPECT_FALSE(Dialect_Render("DELETE FROM {S}.T; ", Dialect::Sqlite, "s").touched_as_rows);
  EXPECT_FALSE(Dialect_Render("DELETE FROM {S}.T", Dialect::PostgreSql, "s").touched_as_rows);
  EXPECT_FALSE(Dialect_Render("INSERT INTO {S}.T (a) VALUES (1)", Dialect::Sqlite, "s").touched_as_rows);
  EXPECT_FALSE(Dialect_Render("SELECT {X} FROM t", Dialect::Sqlite, "s").ok);
  EXPECT_FALSE(Dialect_Render("SELECT {0 FROM t", Dialect::Sqlite, "s").ok);
  EXPECT_FALSE(Dialect_Render("SELECT {TOP0} a FROM t", Dialect::Sqlite, "s").ok);
  EXPECT_FALSE(Dialect_Render("SELECT a FROM t {LIMITx}", Dialect::Sqlite, "s").ok);
}

TEST(DialectQuoting, EmbeddedQuotesAreDoubled) {
  EXPECT_EQ(Dialect_QuoteIdent(Dialect::SqlServer, "a]b[c"), "[a]]b[c]");
  EXPECT_EQ(Dialect_QuoteIdent(Dialect::PostgreSql, "a\"b"), "\"a\"\"b\"");
  EXPECT_EQ(Dialect_QuoteIdent(Dialect::Sqlite, "x\"; DROP TABLE t; --"), "\"x\"\"; DROP TABLE t; --\"");
}

TEST(DialectValues, DatesAndTimestampsOnTheWire) {
  EXPECT_EQ(Dialect_BindValue(Dialect::Sqlite, BindKind::Date, "20240229"), "2024-02-29");
  EXPECT_EQ(Dialect_BindValue(Dialect::Sqlite, BindKind::Date, ""), "1900-01-01");
  EXPECT_EQ(Dialect_BindValue(Dialect::PostgreSql, BindKind::Date, ""), "19000101");
  EXPECT_EQ(Dialect_BindValue(Dialect::SqlServer, BindKind::Timestamp, ""), "1900-01-01 00:00:00");
  EXPECT_EQ(Dialect_BindValue(Dialect::Sqlite, BindKind::Plain, "x"), "x");
}

TEST(DialectErrors, EveryServerSpeaksTheSameNumbers) {
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::SqlServer, "42S22", 207, "Invalid column name"), 207);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::SqlServer, "HY000", 0, ""), -1);
  // A duplicate key refused by a unique index is a duplicate key as well.
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::SqlServer, "23000", 2627, "Violation of PRIMARY KEY"), kRcDuplicateKey);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::SqlServer, "23000", 2601, "Cannot insert duplicate key row"),
            kRcDuplicateKey);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "42703", 7, "column does not exist"), 207);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "42P01", 7, ""), 208);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "23505", 7, ""), 2627);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "22007", 7, "invalid date"), -1);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::Sqlite, "HY000", 1, "no such column: X"), 207);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::Sqlite, "HY000", 1, "no such table: s.T"), 208);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::Sqlite, "23000", 19, "UNIQUE constraint failed: T.a"), 2627);
  // A lock wait past the session's limit reads as SQL Server's 1222.
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::SqlServer, "HY000", 1222, "Lock request time out period exceeded."),
            kRcLockTimeout);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "55P03", 7,
                                "ERROR: canceling statement due to lock timeout"), kRcLockTimeout);
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::Sqlite, "HY000", 5, "[SQLite]database is locked (5)"), kRcLockTimeout);
  // A statement ended by the statement timeout has no number of its own.
  EXPECT_EQ(Dialect_ErrorNumber(Dialect::PostgreSql, "57014", 7,
                                "ERROR: canceling statement due to statement timeout"), -1);
}

// The diagnostics of a lost connection and of a full database, as the
// drivers give them, end the run; a statement ended by a limit does not.
TEST(DialectErrors, LostConnectionsAndFullDatabasesEndTheRun) {
  const struct {
    Dialect d;
    const char* state;
    int32_t native;
    const char* msg;
    int32_t rc;
  } cases[] = {
      // psqlODBC: the request that meets the end of the session, then every later one.
      {Dialect::PostgreSql, "57P01", 35,
       "FATAL: terminating connection due to administrator command;\nThe connection has been lost",
       kRcConnectionLost},
      {Dialect::PostgreSql, "57P01", 35, "server closed the connection unexpectedly", kRcConnectionLost},
      {Dialect::PostgreSql, "08S01", 35, "SQLExecDirect unable due to the connection lost", kRcConnectionLost},
      {Dialect::PostgreSql, "57P03", 35, "FATAL: the database system is starting up", kRcConnectionLost},
      {Dialect::PostgreSql, "53100", 1,
       "ERROR: could not extend file \"base/16384/16385\": No space left on device", kRcOutOfSpace},
      {Dialect::PostgreSql, "53400", 1, "ERROR: temporary file size exceeds temp_file_limit", kRcOutOfSpace},
      {Dialect::PostgreSql, "57014", 7, "ERROR: canceling statement due to statement timeout", -1},
      // The vendor's driver and FreeTDS.
      {Dialect::SqlServer, "08S01", 10054, "TCP Provider: An existing connection was forcibly closed",
       kRcConnectionLost},
      {Dialect::SqlServer, "08S01", 20006, "Write to the server failed", kRcConnectionLost},
      {Dialect::SqlServer, "IMC06", 0,
       "The connection is broken and recovery is not possible. The connection is marked by the "
       "client driver as unrecoverable.",
       kRcConnectionLost},
      {Dialect::SqlServer, "42000", 1105, "Could not allocate space for object because the 'PRIMARY' "
       "filegroup is full.", kRcOutOfSpace},
      {Dialect::SqlServer, "42000", 9002, "The transaction log for database 'plan' is full.", kRcOutOfSpace},
      {Dialect::SqlServer, "HYT00", 0, "Query timeout expired", -1},
      // sqliteodbc, also for a database at its max_page_count.
      {Dialect::Sqlite, "HY000", 13, "[SQLite]database or disk is full (13)", kRcOutOfSpace},
  };
  for (const auto& c : cases) {
    const int32_t rc = Dialect_ErrorNumber(c.d, c.state, c.native, c.msg);
    EXPECT_EQ(rc, c.rc) << Dialect_Name(c.d) << " " << c.state << " " << c.msg;
    EXPECT_EQ(Rc_EndsRun(rc), c.rc != -1) << c.state;
  }
}

// Whether |stmts| holds |sql| as one of its statements.
bool Holds(const std::vector<std::string>& stmts, const std::string& sql) {
  return std::find(stmts.begin(), stmts.end(), sql) != stmts.end();
}

TEST(DialectSession, SqlServerAssertsItsOptionsAndTakesTheLimits) {
  const std::vector<std::string> set = Dialect_SessionSetUp(Dialect::SqlServer, {30000, 590000});
  EXPECT_TRUE(Holds(set, "SET NOCOUNT OFF"));
  EXPECT_TRUE(Holds(set, "SET IMPLICIT_TRANSACTIONS OFF"));
  EXPECT_TRUE(Holds(set, "SET CURSOR_CLOSE_ON_COMMIT OFF"));
  EXPECT_TRUE(Holds(set, "SET LOCK_TIMEOUT 30000"));
  // No limit is -1 there (0 would not wait at all).
  EXPECT_TRUE(Holds(Dialect_SessionSetUp(Dialect::SqlServer, {0, 590000}), "SET LOCK_TIMEOUT -1"));
  // A running statement is ended by the driver's query timeout, in seconds.
  EXPECT_EQ(Dialect_QueryTimeout(Dialect::SqlServer, {30000, 590000}), 590u);
  EXPECT_EQ(Dialect_QueryTimeout(Dialect::SqlServer, {30000, 0}), 0u);
}

TEST(DialectSession, PostgreSqlEndsLockWaitsAndStatementsItself) {
  const std::vector<std::string> set = Dialect_SessionSetUp(Dialect::PostgreSql, {2000, 54000});
  EXPECT_TRUE(Holds(set, "SET lock_timeout = 2000"));
  EXPECT_TRUE(Holds(set, "SET statement_timeout = 54000"));
  EXPECT_TRUE(Holds(Dialect_SessionSetUp(Dialect::PostgreSql, {0, 0}), "SET statement_timeout = 0"));
  // psqlODBC would reset the session's statement_timeout after each query.
  EXPECT_EQ(Dialect_QueryTimeout(Dialect::PostgreSql, {2000, 54000}), 0u);
  EXPECT_EQ(Dialect_QueryTimeout(Dialect::Sqlite, {2000, 54000}), 0u);
}

TEST(DialectFiles, SchemaFileNamesStayInTheCatalogFolder) {
  EXPECT_EQ(Dialect_SqliteSchemaFile("/d", "plan"), "/d/plan.sqlite");
  EXPECT_EQ(Dialect_SqliteSchemaFile("/d", "../etc/x"), "/d/_._etc_x.sqlite");
  EXPECT_EQ(Dialect_SqliteSchemaFile("/d/", "a\\b"), "/d/a_b.sqlite");
}

TEST(DialectParameterVerschieben, MovesEveryParameterMarkerAndNoOther) {
  const struct {
    const char* neutral;
    const char* moved;  // by 10
    std::size_t anzahl;
  } cases[] = {
      {"({0}, {1})", "({10}, {11})", 2},
      {"({d0}, {t2}, {d1+3})", "({d10}, {t12}, {d11+13})", 4},
      {"({DT:{d4}}, {BYTES:{0}})", "({DT:{d14}}, {BYTES:{10}})", 5},
      {"({NOW}, {S}, '{7}', {t1+2})", "({NOW}, {S}, '{7}', {t1+2})", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.neutral);
    std::size_t anzahl = 0;
    EXPECT_EQ(Dialect_ParameterVerschieben(c.neutral, 10, &anzahl), c.moved);
    EXPECT_EQ(anzahl, c.anzahl);
  }
}

}  // namespace
