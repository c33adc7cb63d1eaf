// Writes every statement of the program, rendered for SQL Server, into one
// file for the T-SQL grammar check (statements separated by "-- next").
// The schema name carries a closing bracket, so its quoting is checked too.
#include <cstdio>

#include "frame/statement.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tsql_dump FILE\n");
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
    std::fprintf(out, "-- %s\n%s\n-- next\n", st->name, r.sql.c_str());
  }
  std::fclose(out);
  std::printf("%zu statements written\n", Statement_Alle().size());
  return bad ? 1 : 0;
}
