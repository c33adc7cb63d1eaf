// Creating and removing schemas from the project's schema scripts, and
// filling the base calendar.  Used by the deployment tool, the demo and the
// database tests; the planning run itself never changes a schema.
//
// The scripts live in <db_dir>/<dialect>/ (sqlserver, postgresql, sqlite):
// schema.sql holds the tables of a configured schema, basis.sql the base
// calendar.  They are generated from db/tables.def (db/gen).  "{S}" and "{B}"
// stand for the quoted schema names; a line that ends with "-- newer"
// declares a newer column and is left out when the older column list is
// asked for.  What each server is given (column types, CREATE SCHEMA, ...)
// comes from the Dialect_* data definition functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/dialect.h"

// Folder name of the scripts of |d|.
const char* Schema_Folder(Dialect d);

// The folder of a PostgreSQL schema.sql whose text columns compare as SQL
// Server's do, in the collation kSqlServerCollation of the configured
// schema (Dialect_CreateSqlServerCollation).  For the tests, which see there
// where the program relies on comparisons that SQL Server makes otherwise;
// the base calendar stays in the server's own scripts.
inline constexpr const char* kSqlServerComparingFolder = "postgresql-ss";
inline constexpr const char* kSqlServerCollation = "sqlserver_compare";

// Folder name of the scripts of the session's server.
const char* Schema_DialectFolder();

// Replaces "{S}" by |schema| and "{B}" by |basis|, both quoted for |d|, in
// one pass: an inserted name is never scanned again, so a name that holds
// "{B}" or "{S}" itself stays as it is.  Inside a string literal ('...') the
// quoted name has its single quotes doubled, as the literal needs them (SQL
// Server names a table as a string: OBJECT_ID(N'{S}.Kvs701Plg')).
std::string Schema_SubstituteFor(Dialect d, std::string_view sql, std::string_view schema,
                                 std::string_view basis = kBasisSchema);

// The same for the session's server, with the base calendar schema for "{B}".
std::string Schema_Substitute(std::string sql, const char* schema);

// The largest script read: the project's are some kilobytes, a file of
// data for "dorvexdb sql" may be larger.
inline constexpr long kMaxSkriptBytes = 16L << 20;

// Reads a script and splits it into statements for the session's server,
// with |schema| for "{S}" and |basis| for "{B}"; drops the "-- newer" lines
// unless |newer|.  Returns false when the file cannot be read (no regular
// file of at most kMaxSkriptBytes bytes); |error| then says why.
bool Schema_ReadScript(const std::string& path, const char* schema, bool newer,
                       std::string* error, std::vector<std::string>* out,
                       const char* basis = kBasisSchema);

// Creates |schema| when it is missing (SQLite: attaches its file) and runs
// schema.sql of |folder| in it (the session's server's folder when null).
// Returns 0 or the first failing statement's error number; |error| then
// names the statement by its head, on one line.
int32_t Schema_Create(const std::string& db_dir, const char* schema, bool newer_columns,
                      std::string* error, const char* folder = nullptr);

// Removes |schema|: drops each of its tables, then the schema itself
// (SQLite: detaches and deletes its file).  Returns 0 or an error number.
int32_t Schema_Drop(const char* schema);

// The names of the tables of |schema| as the server's catalog lists them,
// in name order (none for a schema that does not exist, and on SQLite for
// one that is not attached).  Returns 0 or an error number.
int32_t Schema_Tables(const char* schema, std::vector<std::string>* names);

// Whether |schema| exists: its file in the catalog folder on SQLite (looked
// for without attaching, which would create it), the server's catalog
// elsewhere.  Returns 0 or an error number.
int32_t Schema_Exists(const char* schema, bool* exists);

// The table of the base calendar.
inline constexpr const char* kBasisTable = "Kvs133Bak";

// Whether |schema| holds the base calendar table, as the server's catalog
// lists the tables of |schema| (for every spelling the server takes as that
// schema).  Returns 0 or an error number.
int32_t Schema_HoldsBasis(const char* schema, bool* holds);

// Creates the base calendar table when it is missing and fills the days
// from |from| to |to| (YYYYMMDD) that it does not hold yet, in one
// transaction: when one day cannot be written, none is kept.  The calendar
// lives in |schema|, the fixed base calendar schema unless a test asks for
// another.  Returns 0 or an error number.
int32_t Basis_Create(const std::string& db_dir, const char* from, const char* to,
                     std::string* error, const char* schema = kBasisSchema);
