// Prepares every configured test server before the database tests run:
// the base calendar schema, filled for the fixed test range.
#include <cstdio>

#include "frame/schema_setup.h"
#include "tests/db/db_fixture.h"

int main() {
  const std::string missing = Db_TargetsMissing();
  if (!missing.empty()) {
    std::fprintf(stderr, "db_setup: %s\n", missing.c_str());
    return 1;
  }
  if (Db_TargetNames().empty()) {
    std::fprintf(stderr, "db_setup: no test data source configured (DORVEX_TEST_SQLITE_DSN)\n");
    return 1;
  }
  for (const std::string& name : Db_TargetNames()) {
    const DbTarget* t = Db_Target(name);
    DbSchema.clear();
    Session_AllowMissingSchemaFiles(true);  // the set-up creates the schema files
    if (dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()) != 0) {
      std::fprintf(stderr, "db_setup: cannot connect to %s\n", name.c_str());
      return 1;
    }
    std::string error;
    if (Basis_Create(Db_ScriptDir(), kBasisFirst, kBasisLast, &error) != 0) {
      std::fprintf(stderr, "db_setup: %s: %s\n", name.c_str(), error.c_str());
      return 1;
    }
    std::printf("db_setup: %s ready\n", name.c_str());
  }
  return 0;
}
