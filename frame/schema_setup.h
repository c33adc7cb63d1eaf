// Creating and removing schemas from the project's schema scripts, and
// filling the base calendar.  Used by the deployment tool, the demo and the
// database tests; the planning run itself never changes a schema.
//
// The scripts live in <db_dir>/<dialect>/ (sqlserver, postgresql, sqlite):
// schema.sql holds the tables of a configured schema, basis.sql the base
// calendar.  "{S}" and "{B}" stand for the quoted schema names; a line that
// ends with "-- newer" declares a newer column and is left out when the
// older column list is asked for.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Folder name of the scripts of the session's server.
const char* Schema_DialectFolder();

// Replaces "{S}" by |schema| and "{B}" by the base calendar schema, both
// quoted for the session's server.
std::string Schema_Substitute(std::string sql, const char* schema);

// Reads a script and splits it into statements for the session's server,
// with |schema| for "{S}"; drops the "-- newer" lines unless |newer|.
// Returns false when the file cannot be read.
bool Schema_ReadScript(const std::string& path, const char* schema, bool newer,
                       std::string* error, std::vector<std::string>* out);

// Creates |schema| (PostgreSQL: CREATE SCHEMA; SQLite: attaches its file)
// and runs schema.sql in it.  Returns 0 or the first failing statement's
// error number; |error| then names the statement.
int32_t Schema_Create(const std::string& db_dir, const char* schema, bool newer_columns,
                      std::string* error);

// Removes |schema| with everything in it (SQLite: detaches and deletes the
// file).  Returns 0 or an error number.
int32_t Schema_Drop(const char* schema);

// Creates the base calendar table when it is missing and fills the days
// from |from| to |to| (YYYYMMDD) that it does not hold yet, in one
// transaction.  Returns 0 or an error number.
int32_t Basis_Create(const std::string& db_dir, const char* from, const char* to,
                     std::string* error);
