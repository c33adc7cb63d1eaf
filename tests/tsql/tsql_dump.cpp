// Writes every statement of the program, rendered for SQL Server, into one
// file for the T-SQL grammar check (statements separated by "-- next"), an
// insert whose rows are queued also as its largest batch, and the
// statements that set a new session up.
// The schema name carries a closing bracket, so its quoting is checked too.
//
// With DBDIR it also writes the statements of the schema set-up as SQL Server
// is given them: CREATE and DROP SCHEMA, the table list and DROP TABLE of the
// drop, and the statements of DBDIR/sqlserver/schema.sql and basis.sql as the
// loader splits and fills them (both column layouts), for a schema name that
// holds a bracket, a quote and "{B}".
#include <cstdio>
#include <string>
#include <vector>

#include "frame/batch.h"
#include "frame/schema_setup.h"
#include "frame/session.h"
#include "frame/statement.h"

namespace {

const char* const kOddSchema = "dor]v'e\"{B}x";

void Put(std::FILE* out, const char* name, const std::string& sql) {
  std::fprintf(out, "-- %s\n%s\n-- next\n", name, sql.c_str());
}

// What a new session is given, with the default limits and with none.
void PutSessionSetUp(std::FILE* out) {
  for (const SessionLimits& l : {Session_Limits(kConnectionTimeout, kLockTimeout), SessionLimits{}}) {
    for (const std::string& sql : Dialect_SessionSetUp(Dialect::SqlServer, l)) {
      Put(out, "Dialect_SessionSetUp", sql);
    }
  }
}

// The set-up statements; false when a script cannot be read or rendered.
bool PutSchemaSetup(std::FILE* out, const std::string& db_dir) {
  const Dialect d = Dialect::SqlServer;
  Put(out, "Schema_Create", Dialect_CreateSchema(d, kOddSchema));
  Put(out, "Schema_Drop", Dialect_DropSchema(d, kOddSchema));
  Put(out, "Schema_Drop", Dialect_DropTable(d, kOddSchema, "Kvs701Plg"));
  RenderedSql list = Dialect_Render(Dialect_SchemaTablesQuery(d), d, kOddSchema);
  if (!list.ok) return false;
  Put(out, "Schema_Tables", list.sql);
  RenderedSql exists = Dialect_Render(Dialect_SchemaExistsQuery(d), d, kOddSchema);
  if (!exists.ok) return false;
  Put(out, "Schema_Exists", exists.sql);
  const RunLockSql lock = Dialect_RunLock(d);
  for (const std::string* sql : {&lock.try_lock, &lock.unlock}) {
    RenderedSql r = Dialect_Render(*sql, d, kOddSchema);
    if (!r.ok) return false;
    Put(out, sql == &lock.unlock ? "Planlauf_Freigeben" : "Planlauf_Sperren", r.sql);
  }
  // The loader reads the scripts for the session's server, which is SQL
  // Server while no connection is open.
  if (Session_Dialect() != d) return false;
  for (const char* file : {"schema.sql", "basis.sql"}) {
    for (bool newer : {true, false}) {
      std::vector<std::string> stmts;
      std::string error;
      if (!Schema_ReadScript(db_dir + "/sqlserver/" + file, kOddSchema, newer, &error, &stmts,
                             kOddSchema)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
      }
      for (const std::string& sql : stmts) Put(out, file, sql);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: tsql_dump FILE [DBDIR]\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (!out) return 1;
  int bad = 0;
  for (const Statement* st : Statement_Alle()) {
    RenderedSql r = Stmt_Render(*st, Dialect::SqlServer, "dor]vex");
    if (!r.ok) {
      std::fprintf(stderr, "%s: bad marker in: %s\n", st->name, st->text.c_str());
      ++bad;
      continue;
    }
    Put(out, st->name, r.sql);
    // An insert or an update by key, whose rows may be queued, goes also as
    // its largest batch.
    const std::size_t rows = Stapel_ZeilenJe(*st, Dialect::SqlServer);
    const std::string batch = Stapel_Text(*st, rows, Dialect::SqlServer);
    if (batch != st->text) {
      Put(out, (std::string(st->name) + "[" + std::to_string(rows) + "]").c_str(),
          Dialect_Render(batch, Dialect::SqlServer, "dor]vex").sql);
    }
  }
  PutSessionSetUp(out);
  if (argc == 3 && !PutSchemaSetup(out, argv[2])) {
    std::fprintf(stderr, "tsql_dump: cannot write the schema set-up statements\n");
    ++bad;
  }
  std::fclose(out);
  std::printf("%zu statements written\n", Statement_Alle().size());
  return bad ? 1 : 0;
}
