// Where the tools find the schema scripts (db/<server>/schema.sql and
// basis.sql).
//
// In this order: the folder given on the command line; the folder named by
// the environment variable DORVEXRUN_DB_DIR; the installed scripts,
// share/dorvexrun/db beside the bin folder of the running program (so an
// installation under any prefix or unpacked root finds its own); and "db"
// in the working directory, where the scripts lie in the source tree.  The
// first two are taken as given; the other two only when they hold the
// scripts of at least one server.
#pragma once

#include <string>
#include <vector>

// Name of the environment variable that overrides the installed scripts.
inline constexpr const char kScriptDirVariable[] = "DORVEXRUN_DB_DIR";

// The script folder for a |given| folder (empty: none given), the value of
// the environment variable (|env|, null or empty: unset) and the path of the
// running program (|exe|, empty: unknown).  Returns an empty text when no
// folder is found; |tried| (optional) then lists the folders looked at.
std::string Schema_ScriptDir(const std::string& given, const char* env, const std::string& exe,
                             std::vector<std::string>* tried);

// The path of the running program, empty when it cannot be read.
std::string Schema_ProgramPath();
