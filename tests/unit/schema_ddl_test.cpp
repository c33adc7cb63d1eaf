// Data definition per server and the substitution of the schema names into
// the schema scripts.
#include <gtest/gtest.h>

#include "frame/dialect.h"
#include "frame/schema_setup.h"

namespace {

TEST(SchemaSubstitute, OnePassKeepsTokensInsideNames) {
  struct Case {
    Dialect d;
    const char* sql;
    const char* schema;
    const char* basis;
    const char* want;
  };
  const Case cases[] = {
      // A name that holds a token is inserted once and never scanned again.
      {Dialect::SqlServer, "CREATE TABLE {S}.T (a int); SELECT 1 FROM {B}.Kvs133Bak", "x{B}y",
       kBasisSchema, "CREATE TABLE [x{B}y].T (a int); SELECT 1 FROM [KvsBasis].Kvs133Bak"},
      {Dialect::PostgreSql, "{S}.T {B}.U", "x{B}y", kBasisSchema, "\"x{B}y\".T \"KvsBasis\".U"},
      {Dialect::Sqlite, "{S}.T {S}.U", "x{S}{B}", kBasisSchema, "\"x{S}{B}\".T \"x{S}{B}\".U"},
      // Quote characters of the server are doubled, the others stay.
      {Dialect::SqlServer, "{S}.T", "q\"x]y", kBasisSchema, "[q\"x]]y].T"},
      {Dialect::PostgreSql, "{S}.T", "q\"x]y", kBasisSchema, "\"q\"\"x]y\".T"},
      {Dialect::Sqlite, "{B}.Kvs133Bak", "s", "q\"x]y", "\"q\"\"x]y\".Kvs133Bak"},
      // Anything that is not exactly {S} or {B} passes unchanged.
      {Dialect::PostgreSql, "{s} {S {X} }S{ {{S}}", "n", kBasisSchema, "{s} {S {X} }S{ {\"n\"}"},
      {Dialect::SqlServer, "", "n", kBasisSchema, ""},
      // Inside a string literal the quoted name has its quotes doubled, as
      // the literal needs them; after the literal ends, the name is plain.
      {Dialect::SqlServer, "OBJECT_ID(N'{S}.T') {S}.T", "a'b]c", kBasisSchema,
       "OBJECT_ID(N'[a''b]]c].T') [a'b]]c].T"},
      {Dialect::PostgreSql, "'it''s {B}' {S}", "o'x", "b'y",
       "'it''s \"b''y\"' \"o'x\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Schema_SubstituteFor(c.d, c.sql, c.schema, c.basis), c.want)
        << Dialect_Name(c.d) << ": " << c.sql;
  }
}

TEST(SchemaDdl, CreateAndDropSchemaPerServer) {
  struct Case {
    Dialect d;
    const char* name;
    const char* create;
    const char* drop;
  };
  const Case cases[] = {
      // SQL Server: the name quoted as an identifier, then the whole statement
      // as a string literal, so a quote is doubled twice over.
      {Dialect::SqlServer, "plan01", "IF SCHEMA_ID(N'plan01') IS NULL EXEC(N'CREATE SCHEMA [plan01]')",
       "IF SCHEMA_ID(N'plan01') IS NOT NULL EXEC(N'DROP SCHEMA [plan01]')"},
      {Dialect::SqlServer, "a'b]c",
       "IF SCHEMA_ID(N'a''b]c') IS NULL EXEC(N'CREATE SCHEMA [a''b]]c]')",
       "IF SCHEMA_ID(N'a''b]c') IS NOT NULL EXEC(N'DROP SCHEMA [a''b]]c]')"},
      {Dialect::SqlServer, "o''x", "IF SCHEMA_ID(N'o''''x') IS NULL EXEC(N'CREATE SCHEMA [o''''x]')",
       "IF SCHEMA_ID(N'o''''x') IS NOT NULL EXEC(N'DROP SCHEMA [o''''x]')"},
      {Dialect::PostgreSql, "a\"b'c", "CREATE SCHEMA IF NOT EXISTS \"a\"\"b'c\"",
       "DROP SCHEMA IF EXISTS \"a\"\"b'c\" CASCADE"},
      // SQLite: a schema is a file that the session attaches.
      {Dialect::Sqlite, "a\"b", "", "DETACH DATABASE \"a\"\"b\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dialect_CreateSchema(c.d, c.name), c.create) << Dialect_Name(c.d) << " " << c.name;
    EXPECT_EQ(Dialect_DropSchema(c.d, c.name), c.drop) << Dialect_Name(c.d) << " " << c.name;
  }
  EXPECT_EQ(Dialect_DropTable(Dialect::SqlServer, "a]b", "T"), "DROP TABLE [a]]b].[T]");
  EXPECT_EQ(Dialect_DropTable(Dialect::PostgreSql, "a\"b", "T"), "DROP TABLE \"a\"\"b\".\"T\"");
}

TEST(SchemaDdl, ColumnTypesAndIndexes) {
  struct Case {
    Dialect d;
    ColumnKind kind;
    int32_t width;
    const char* type;
  };
  const Case cases[] = {
      {Dialect::SqlServer, ColumnKind::Text, 50, "varchar(50)"},
      {Dialect::SqlServer, ColumnKind::Integer, 0, "int"},
      {Dialect::SqlServer, ColumnKind::Double, 0, "float"},
      {Dialect::SqlServer, ColumnKind::Date, 0, "datetime"},
      {Dialect::SqlServer, ColumnKind::Timestamp, 0, "datetime"},
      {Dialect::PostgreSql, ColumnKind::Text, 1, "varchar(1)"},
      {Dialect::PostgreSql, ColumnKind::Integer, 0, "integer"},
      {Dialect::PostgreSql, ColumnKind::Double, 0, "double precision"},
      {Dialect::PostgreSql, ColumnKind::Date, 0, "date"},
      {Dialect::PostgreSql, ColumnKind::Timestamp, 0, "timestamp(0)"},
      {Dialect::Sqlite, ColumnKind::Text, 5, "TEXT"},
      {Dialect::Sqlite, ColumnKind::Integer, 0, "INTEGER"},
      {Dialect::Sqlite, ColumnKind::Double, 0, "REAL"},
      {Dialect::Sqlite, ColumnKind::Date, 0, "TEXT"},
      {Dialect::Sqlite, ColumnKind::Timestamp, 0, "TEXT"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dialect_ColumnType(c.d, c.kind, c.width), c.type) << Dialect_Name(c.d);
  }
}

TEST(SchemaDdl, TablesAndIndexesOnlyWhenMissing) {
  struct Case {
    Dialect d;
    const char* qualifier;
    bool clustered;
    const char* table;
    const char* index;
  };
  const Case cases[] = {
      // SQL Server names the objects as strings: a quote of the qualifier is
      // doubled there, the script token stays for the loader.
      {Dialect::SqlServer, "{S}", false, "IF OBJECT_ID(N'{S}.T', N'U') IS NULL\nCREATE TABLE {S}.T",
       "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_T_a' AND"
       " object_id = OBJECT_ID(N'{S}.T'))\nCREATE INDEX ix_T_a ON {S}.T (a, b)"},
      {Dialect::SqlServer, "[o'x]", true, "IF OBJECT_ID(N'[o''x].T', N'U') IS NULL\nCREATE TABLE [o'x].T",
       "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = N'ix_T_a' AND"
       " object_id = OBJECT_ID(N'[o''x].T'))\nCREATE CLUSTERED INDEX ix_T_a ON [o'x].T (a, b)"},
      // Elsewhere a clustered index is a plain one; SQLite names the schema
      // at the index and takes the table unqualified.
      {Dialect::PostgreSql, "{S}", true, "CREATE TABLE IF NOT EXISTS {S}.T",
       "CREATE INDEX IF NOT EXISTS ix_T_a ON {S}.T (a, b)"},
      {Dialect::Sqlite, "{S}", false, "CREATE TABLE IF NOT EXISTS {S}.T",
       "CREATE INDEX IF NOT EXISTS {S}.ix_T_a ON T (a, b)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Dialect_CreateTableIfMissing(c.d, c.qualifier, "T"), c.table) << Dialect_Name(c.d);
    EXPECT_EQ(Dialect_CreateIndex(c.d, c.qualifier, "ix_T_a", "T", "a, b", c.clustered), c.index)
        << Dialect_Name(c.d);
  }
}

TEST(SchemaDdl, TableListBindsTheSchemaName) {
  for (Dialect d : {Dialect::SqlServer, Dialect::PostgreSql, Dialect::Sqlite}) {
    RenderedSql r = Dialect_Render(Dialect_SchemaTablesQuery(d), d, "ignored");
    ASSERT_TRUE(r.ok) << Dialect_Name(d);
    ASSERT_EQ(r.binds.size(), 1u) << Dialect_Name(d);
    EXPECT_EQ(r.binds[0].param, 0);
    EXPECT_EQ(r.sql.find("ignored"), std::string::npos) << r.sql;
  }
}

}  // namespace
