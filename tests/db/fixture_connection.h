// A second connection to the test's server, as the calling application has
// one beside the run: it sees the test's schema under its name (SQLite:
// the schema file attached), with a short busy timeout so that a lock the
// run left behind shows as a failed write at once.
#pragma once

#include <string>

#include "frame/odbc_handle.h"
#include "frame/schema_setup.h"
#include "frame/session.h"
#include "tests/db/db_fixture.h"

struct ZweiteVerbindung {
  EnvHandle env;
  DbcHandle dbc;
  std::string schema;

  bool Open(const DbTarget& t, const std::string& name) {
    schema = name;
    if (!env.Allocate(SQL_NULL_HANDLE)) return false;
    SQLSetEnvAttr(env.get(), SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    if (!dbc.Allocate(env.get())) return false;
    const bool sqlite = t.dialect == Dialect::Sqlite;
    const std::string cs = "DSN=" + t.dsn + (sqlite ? ";Timeout=200" : "") +
                           (t.user.empty() ? "" : ";UID=" + t.user) +
                           (t.password.empty() ? "" : ";PWD=" + t.password);
    const SQLRETURN rc = SQLDriverConnect(dbc.get(), nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS,
                                          nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    dbc.set_connected(SQL_SUCCEEDED(rc));
    if (!SQL_SUCCEEDED(rc)) return false;
    return !sqlite || Exec("ATTACH DATABASE '" + Session_SqliteSchemaFile(name.c_str()) +
                           "' AS {S}").empty();
  }

  // Runs |sql| ("{S}" is the test's schema); the driver's message on
  // failure, else empty.
  std::string Exec(const std::string& sql) {
    StmtHandle h;
    if (!h.Allocate(dbc.get())) return "no handle";
    const std::string s = Schema_Substitute(sql, schema.c_str());
    const SQLRETURN rc = SQLExecDirect(h.get(), (SQLCHAR*)s.c_str(), SQL_NTS);
    if (SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA) return "";
    SQLCHAR state[6] = {0}, msg[512] = {0};
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLGetDiagRec(SQL_HANDLE_STMT, h.get(), 1, state, &native, msg, sizeof msg, &len);
    return "failed: " + std::string(reinterpret_cast<const char*>(msg));
  }
};
