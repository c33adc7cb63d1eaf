// dorvexdb: sets a Dorvexrun database up through ODBC.
//
//   dorvexdb [options] schema NAME          create a schema (when missing) and the tables
//                                           it lacks from db/<server>/schema.sql
//   dorvexdb [options] basis FROM TO        create/extend the base calendar (YYYYMMDD)
//   dorvexdb [options] sql NAME FILE        run a SQL file in schema NAME ({S}, {B} replaced)
//   dorvexdb [options] drop NAME            remove a schema: its tables, then the schema
//                                           (never the one that holds the base calendar)
//   dorvexdb [options] drop-base-calendar   remove the base calendar schema KvsBasis
//   dorvexdb [options] overview NAME [PLG]  print the occupancy summaries per day and slot
// Options: --dsn DSN (required), --user U, --password-env VAR (the password
// is taken from that environment variable, never from the command line),
// --db-dir DIR (folder of the schema scripts; default: $DORVEXRUN_DB_DIR, else
// the installed share/dorvexrun/db, else ./db as in the source tree).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/schema_setup.h"
#include "frame/script_dir.h"
#include "frame/secret.h"
#include "frame/session.h"
#include "frame/statement.h"
#include "frame/usage.h"
#include "report/overview.h"
#include "report/sprache.h"

namespace {

// The usage on |out|: standard output when asked for, standard error after
// a wrong command line.
void Usage(FILE* out) {
  std::fprintf(out,
      "usage: dorvexdb --dsn DSN [--user USER] [--password-env VAR] [--db-dir DIR] COMMAND\n"
      "       dorvexdb --help | -h | --version\n"
      "commands:\n"
      "  schema NAME        create schema NAME (when missing) with every table and\n"
      "                     index of the program that it lacks\n"
      "  basis FROM TO      create the base calendar KvsBasis.Kvs133Bak and fill the\n"
      "                     days FROM..TO (YYYYMMDD) that it does not hold yet\n"
      "  sql NAME FILE      run the statements of FILE in schema NAME; {S} stands for\n"
      "                     the schema and {B} for KvsBasis, statements end with ';'\n"
      "  drop NAME          remove schema NAME: each of its tables, then the schema;\n"
      "                     refused for the schema that holds the base calendar\n"
      "  drop-base-calendar remove the base calendar KvsBasis, which every schema uses\n"
      "  overview NAME [PLG]  print the occupancy summaries of schema NAME (of plan\n"
      "                     group PLG) per day and slot, shortages and surpluses marked\n"
      "The password is read from the environment variable named by --password-env.\n"
      "Schema scripts: --db-dir DIR, else $DORVEXRUN_DB_DIR, else the installed\n"
      "share/dorvexrun/db beside the program's bin folder, else ./db.\n"
      "On SQLite every schema is a file <NAME>.sqlite beside the DSN's database file.\n");
}

// Connects, and wipes the password once the connection stands (or failed).
int32_t Connect(const std::string& dsn, const std::string& user, std::string* password) {
  const int32_t rc = dbConnect(user.c_str(), password->c_str(), dsn.c_str());
  Geheim_Loeschen(password);
  return rc;
}

// dorvexdb overview NAME [PLG]
int Overview_Command(const std::string& dsn, const std::string& user, std::string* password,
                     const std::vector<std::string>& args) {
  if (args.size() < 2 || args.size() > 3) {
    Usage(stderr);
    return 2;
  }
  if (args[1].size() > 20) {
    std::fprintf(stderr, "dorvexdb: a schema name has at most 20 characters\n");
    return 2;
  }
  DbSchema.assign(args[1]);
  if (Connect(dsn, user, password) != 0) return 1;
  Sprache_Einrichten();
  std::string text;
  int32_t rc = Uebersicht_Lesen(args.size() == 3 ? args[2] : "", &text);
  std::fputs(text.c_str(), stdout);
  if (rc != 0) {
    std::fprintf(stderr, "dorvexdb overview: error %ld: %s\n", (long)rc, g_Diag.Msg);
    return 1;
  }
  return 0;
}

// The commands, with how many arguments each takes and how it is called.
struct Befehl {
  const char* name;
  std::size_t min, max;
  const char* aufruf;
};
constexpr Befehl kBefehle[] = {
    {"schema", 1, 1, "schema NAME"},
    {"basis", 2, 2, "basis FROM TO"},
    {"sql", 2, 2, "sql NAME FILE"},
    {"drop", 1, 1, "drop NAME"},
    {"drop-base-calendar", 0, 0, "drop-base-calendar"},
    {"overview", 1, 2, "overview NAME [PLG]"},
};

const Befehl* Befehl_Finden(const std::string& name) {
  for (const Befehl& b : kBefehle) {
    if (name == b.name) return &b;
  }
  return nullptr;
}

// What dorvexdb schema did: the tables it added to |schema|, which held
// |vorher| of them before.
void Schema_Melden(const char* schema, std::size_t vorher, std::size_t nachher) {
  if (nachher == vorher) {
    std::printf("dorvexdb schema: the %zu tables of schema %s exist already; nothing created\n",
                nachher, schema);
  } else if (vorher == 0) {
    std::printf("dorvexdb schema: schema %s created with %zu tables\n", schema, nachher);
  } else {
    std::printf("dorvexdb schema: %zu tables added to schema %s, which held %zu\n",
                nachher - vorher, schema, vorher);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Prozess_Abschirmen();
  if (Version_Ausgeben("dorvexdb", argc, argv)) return 0;
  std::string dsn, user, password, db_dir;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--dsn" || a == "--user" || a == "--password-env" || a == "--db-dir") {
      if (i + 1 == argc) {
        std::fprintf(stderr, "dorvexdb: %s needs a value; see dorvexdb --help\n", a.c_str());
        return 2;
      }
      std::string v = argv[++i];
      if (a == "--dsn") dsn = v;
      else if (a == "--user") user = v;
      else if (a == "--db-dir") db_dir = v;
      else if (const char* p = std::getenv(v.c_str())) password = p;
    } else if (a == "--help" || a == "-h") {
      Usage(stdout);
      return 0;
    } else if (args.empty() && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "dorvexdb: unknown option '%s'; see dorvexdb --help\n", a.c_str());
      return 2;
    } else {
      args.push_back(a);
    }
  }
  if (args.empty()) {
    std::fprintf(stderr, "dorvexdb: no command; see dorvexdb --help\n");
    return 2;
  }
  const std::string& cmd = args[0];
  const Befehl* befehl = Befehl_Finden(cmd);
  if (befehl == nullptr) {
    std::fprintf(stderr, "dorvexdb: unknown command '%s'; see dorvexdb --help\n", cmd.c_str());
    return 2;
  }
  if (args.size() - 1 < befehl->min || args.size() - 1 > befehl->max) {
    std::fprintf(stderr, "dorvexdb %s: wrong number of arguments; usage: dorvexdb [options] %s\n",
                 cmd.c_str(), befehl->aufruf);
    return 2;
  }
  if (dsn.empty()) {
    std::fprintf(stderr, "dorvexdb: no data source; give --dsn DSN\n");
    return 2;
  }
  if (cmd == "overview") return Overview_Command(dsn, user, &password, args);
  if (cmd == "schema" || cmd == "drop" || cmd == "sql") DbSchema.assign(args[1]);
  if (args.size() > 1 && cmd != "basis" && args[1].size() > 20) {
    std::fprintf(stderr, "dorvexdb: a schema name has at most 20 characters\n");
    return 2;
  }
  if (cmd == "schema" || cmd == "basis") {
    std::vector<std::string> tried;
    db_dir = Schema_ScriptDir(db_dir, std::getenv(kScriptDirVariable), Schema_ProgramPath(), &tried);
    if (db_dir.empty()) {
      std::string where;
      for (const std::string& t : tried) where += (where.empty() ? "" : ", ") + t;
      std::fprintf(stderr, "dorvexdb: no schema scripts in %s; give --db-dir DIR or set %s\n",
                   where.c_str(), kScriptDirVariable);
      return 1;
    }
  }
  // Setting a database up creates the schema files it needs.
  Session_AllowMissingSchemaFiles(true);
  if (Connect(dsn, user, &password) != 0) return 1;

  std::string error;
  int32_t rc = 0;
  if (cmd == "schema") {
    std::vector<std::string> vorher, nachher;
    rc = Schema_Tables(args[1].c_str(), &vorher);
    if (rc == 0) rc = Schema_Create(db_dir, args[1].c_str(), true, &error);
    if (rc == 0) rc = Schema_Tables(args[1].c_str(), &nachher);
    if (rc == 0) Schema_Melden(args[1].c_str(), vorher.size(), nachher.size());
    if (rc != 0 && error.empty()) error = g_Diag.Msg;
  } else if (cmd == "drop" || cmd == "drop-base-calendar") {
    const char* name = cmd == "drop" ? args[1].c_str() : kBasisSchema;
    bool da = false, basis = false;
    rc = Schema_Exists(name, &da);
    if (rc == 0 && !da) {
      std::fprintf(stderr, "dorvexdb %s: schema %s does not exist; nothing dropped\n", cmd.c_str(),
                   name);
      return 1;
    }
    if (rc == 0 && cmd == "drop") rc = Schema_HoldsBasis(name, &basis);
    if (rc == 0 && basis) {
      std::fprintf(stderr,
                   "dorvexdb drop: schema %s holds the base calendar, which every schema uses; "
                   "it is not dropped (remove the calendar with drop-base-calendar)\n",
                   name);
      return 1;
    }
    if (rc == 0) rc = Schema_Drop(name);
    if (rc != 0) error = g_Diag.Msg;
  } else if (cmd == "basis") {
    rc = Basis_Create(db_dir, args[1].c_str(), args[2].c_str(), &error);
  } else {
    std::vector<std::string> stmts;
    if (!Schema_ReadScript(args[2], args[1].c_str(), true, &error, &stmts)) {
      std::fprintf(stderr, "dorvexdb sql: %s\n", error.c_str());
      return 1;
    }
    for (const std::string& s : stmts) {
      rc = Session_ExecDirect(s.c_str());
      if (rc != 0 && rc != 100) {
        error = s + "\n" + g_Diag.Msg;
        break;
      }
      rc = 0;
    }
  }
  if (rc != 0) {
    std::fprintf(stderr, "dorvexdb %s: error %ld: %s\n", cmd.c_str(), (long)rc, error.c_str());
    return 1;
  }
  return 0;
}
