// dorvexdb: sets a Dorvexrun database up through ODBC.
//
//   dorvexdb [options] schema NAME          create a schema (when missing) and its tables
//                                           from db/<server>/schema.sql
//   dorvexdb [options] basis FROM TO        create/extend the base calendar (YYYYMMDD)
//   dorvexdb [options] sql NAME FILE        run a SQL file in schema NAME ({S}, {B} replaced)
//   dorvexdb [options] drop NAME            remove a schema: its tables, then the schema
// Options: --dsn DSN (required), --user U, --password-env VAR (the password
// is taken from that environment variable, never from the command line),
// --db-dir DIR (folder of the schema scripts, default: ./db).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/schema_setup.h"
#include "frame/session.h"

namespace {

void Usage() {
  std::printf(
      "usage: dorvexdb --dsn DSN [--user USER] [--password-env VAR] [--db-dir DIR] COMMAND\n"
      "commands:\n"
      "  schema NAME        create schema NAME (when missing) with every table of the\n"
      "                     program\n"
      "  basis FROM TO      create the base calendar KvsBasis.Kvs133Bak and fill the\n"
      "                     days FROM..TO (YYYYMMDD) that it does not hold yet\n"
      "  sql NAME FILE      run the statements of FILE in schema NAME; {S} stands for\n"
      "                     the schema and {B} for KvsBasis, statements end with ';'\n"
      "  drop NAME          remove schema NAME: each of its tables, then the schema\n"
      "The password is read from the environment variable named by --password-env.\n"
      "On SQLite every schema is a file <NAME>.sqlite beside the DSN's database file.\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn, user, password, db_dir = "db";
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--dsn" || a == "--user" || a == "--password-env" || a == "--db-dir") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--dsn") dsn = v;
      else if (a == "--user") user = v;
      else if (a == "--db-dir") db_dir = v;
      else if (const char* p = std::getenv(v.c_str())) password = p;
    } else if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else {
      args.push_back(a);
    }
  }
  if (dsn.empty() || args.empty()) {
    Usage();
    return 2;
  }
  const std::string& cmd = args[0];
  if ((cmd == "schema" || cmd == "drop") && args.size() == 2) {
    DbSchema.assign(args[1]);
  } else if (cmd == "sql" && args.size() == 3) {
    DbSchema.assign(args[1]);
  } else if (!(cmd == "basis" && args.size() == 3)) {
    Usage();
    return 2;
  }
  if (args.size() > 1 && cmd != "basis" && args[1].size() > 20) {
    std::fprintf(stderr, "dorvexdb: a schema name has at most 20 characters\n");
    return 2;
  }
  if (dbConnect(user.c_str(), password.c_str(), dsn.c_str()) != 0) return 1;

  std::string error;
  int32_t rc = 0;
  if (cmd == "schema") {
    rc = Schema_Create(db_dir, args[1].c_str(), true, &error);
  } else if (cmd == "drop") {
    rc = Schema_Drop(args[1].c_str());
    if (rc != 0) error = g_Diag.Msg;
  } else if (cmd == "basis") {
    rc = Basis_Create(db_dir, args[1].c_str(), args[2].c_str(), &error);
  } else {
    std::vector<std::string> stmts;
    if (!Schema_ReadScript(args[2], args[1].c_str(), true, &error, &stmts)) {
      rc = -1;
    } else {
      for (const std::string& s : stmts) {
        rc = Session_ExecDirect(s.c_str());
        if (rc != 0 && rc != 100) {
          error = s + "\n" + g_Diag.Msg;
          break;
        }
        rc = 0;
      }
    }
  }
  if (rc != 0) {
    std::fprintf(stderr, "dorvexdb %s: error %ld: %s\n", cmd.c_str(), (long)rc, error.c_str());
    return 1;
  }
  return 0;
}
