#include "frame/session.h"

#include <cstdio>
#include <cstring>
#include <string>

DiagSatz g_Diag;
Text<20> DbSchema;

namespace {

SQLHENV g_env = SQL_NULL_HENV;
SQLHDBC g_dbc = SQL_NULL_HDBC;
Dialect g_dialect = Dialect::SqlServer;
uint32_t g_generation = 0;
std::string g_catalog_folder;  // SQLite: folder of the data source's catalog file

void ReleaseConnection() {
  if (g_dbc != SQL_NULL_HDBC) {
    SQLDisconnect(g_dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, g_dbc);
    g_dbc = SQL_NULL_HDBC;
  }
  if (g_env != SQL_NULL_HENV) {
    SQLFreeHandle(SQL_HANDLE_ENV, g_env);
    g_env = SQL_NULL_HENV;
  }
  ++g_generation;
}

// Reads the file of the SQLite main database; its folder holds the schemas.
std::string SqliteCatalogFolder() {
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, g_dbc, &h) != SQL_SUCCESS) return ".";
  std::string folder = ".";
  if (SQL_SUCCEEDED(SQLExecDirect(h, (SQLCHAR*)"PRAGMA database_list", SQL_NTS))) {
    char name[256], file[4096];
    SQLLEN ind = 0;
    while (SQL_SUCCEEDED(SQLFetch(h))) {
      name[0] = file[0] = '\0';
      SQLGetData(h, 2, SQL_C_CHAR, name, sizeof name, &ind);
      if (ind == SQL_NULL_DATA) name[0] = '\0';
      SQLGetData(h, 3, SQL_C_CHAR, file, sizeof file, &ind);
      if (ind == SQL_NULL_DATA) file[0] = '\0';
      if (std::strcmp(name, "main") == 0 && file[0] != '\0') {
        char* slash = std::strrchr(file, '/');
        if (slash == file) {
          folder.assign("/");
        } else if (slash) {
          folder.assign(file, static_cast<std::size_t>(slash - file));
        }
      }
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return folder;
}

// Sets a new connection up for its server.
void SetUpSession() {
  if (g_dialect != Dialect::Sqlite) return;
  g_catalog_folder = SqliteCatalogFolder();
  Session_ExecDirect("PRAGMA busy_timeout = 10000");
  Session_ExecDirect("PRAGMA journal_mode = WAL");
  Session_ExecDirect("PRAGMA synchronous = NORMAL");
  Session_AttachSchema(kBasisSchema);
  if (!DbSchema.empty()) Session_AttachSchema(DbSchema.c_str());
}

}  // namespace

void Diag_Holen(SQLSMALLINT handle_type, SQLHANDLE handle, DiagSatz* diag) {
  std::memset(diag, 0, sizeof *diag);
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLCHAR state[6] = {0};
  SQLGetDiagRec(handle_type, handle, 1, state, &native, (SQLCHAR*)diag->Msg,
                sizeof diag->Msg, &len);
  std::memcpy(diag->SqlState, state, sizeof state);
  diag->Msg[sizeof diag->Msg - 1] = '\0';
  if (native == 0 && state[0] == '\0' && diag->Msg[0] == '\0') {
    diag->Native = 0;  // no diagnostic at all
    return;
  }
  int32_t mapped = Dialect_ErrorNumber(g_dialect, diag->SqlState, native, diag->Msg);
  diag->Native = mapped == -1 ? 0 : mapped;
}

int32_t dbConnect(const char* user, const char* password, const char* dsn) {
  ReleaseConnection();
  if (SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &g_env) == SQL_ERROR) {
    g_env = SQL_NULL_HENV;
    return -1;
  }
  SQLSetEnvAttr(g_env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  if (SQLAllocHandle(SQL_HANDLE_DBC, g_env, &g_dbc) == SQL_ERROR) {
    g_dbc = SQL_NULL_HDBC;
    return -1;
  }
  SQLRETURN rc = SQLConnect(g_dbc, (SQLCHAR*)(dsn ? dsn : ""), SQL_NTS,
                            (SQLCHAR*)(user ? user : ""), SQL_NTS,
                            (SQLCHAR*)(password ? password : ""), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    DiagSatz d;
    std::memset(&d, 0, sizeof d);
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLCHAR state[6] = {0};
    SQLGetDiagRec(SQL_HANDLE_DBC, g_dbc, 1, state, &native, (SQLCHAR*)d.Msg, sizeof d.Msg, &len);
    std::memcpy(d.SqlState, state, sizeof state);
    d.Native = native;
    g_Diag = d;
    std::printf("Connect Error: SQLCode: %ld sqlState: %s Msg: %s\n", (long)d.Native, d.SqlState, d.Msg);
    std::fflush(stdout);
    SQLFreeHandle(SQL_HANDLE_DBC, g_dbc);
    g_dbc = SQL_NULL_HDBC;
    return -1;
  }
  char dbms[256] = {0};
  SQLSMALLINT len = 0;
  SQLGetInfo(g_dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &len);
  g_dialect = Dialect_FromDbmsName(dbms);
  SetUpSession();
  return 0;
}

SQLHDBC Session_Connection() { return g_dbc; }
Dialect Session_Dialect() { return g_dialect; }
uint32_t Session_Generation() { return g_generation; }

int32_t Session_ExecDirect(const char* sql) {
  if (g_dbc == SQL_NULL_HDBC) return -1;
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, g_dbc, &h) != SQL_SUCCESS) return -1;
  SQLRETURN rc = SQLExecDirect(h, (SQLCHAR*)sql, SQL_NTS);
  int32_t result = 0;
  if (rc == SQL_NO_DATA) {
    result = 100;
  } else if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_STMT, h, &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  } else {
    while (SQL_SUCCEEDED(SQLFetch(h))) {
    }  // drain results such as those of PRAGMA
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  return result;
}

int32_t Session_AttachSchema(const char* schema) {
  if (g_dialect != Dialect::Sqlite || g_dbc == SQL_NULL_HDBC || !schema || !*schema) return 0;
  // Already attached (the same schema named twice, or a reconnect)?
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, g_dbc, &h) != SQL_SUCCESS) return -1;
  bool attached = false;
  if (SQL_SUCCEEDED(SQLExecDirect(h, (SQLCHAR*)"PRAGMA database_list", SQL_NTS))) {
    char name[256];
    SQLLEN ind = 0;
    while (SQL_SUCCEEDED(SQLFetch(h))) {
      name[0] = '\0';
      SQLGetData(h, 2, SQL_C_CHAR, name, sizeof name, &ind);
      if (ind != SQL_NULL_DATA && strcasecmp(name, schema) == 0) attached = true;
    }
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  if (attached) return 0;

  std::string file = Dialect_SqliteSchemaFile(g_catalog_folder, schema);
  std::string sql("ATTACH DATABASE ? AS ");
  sql.append(Dialect_QuoteIdent(Dialect::Sqlite, schema));
  if (SQLAllocHandle(SQL_HANDLE_STMT, g_dbc, &h) != SQL_SUCCESS) return -1;
  SQLLEN ind = SQL_NTS;
  SQLBindParameter(h, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, file.size(), 0,
                   (SQLPOINTER)file.c_str(), file.size() + 1, &ind);
  SQLRETURN rc = SQLExecDirect(h, (SQLCHAR*)sql.c_str(), SQL_NTS);
  int32_t result = 0;
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    Diag_Holen(SQL_HANDLE_STMT, h, &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, h);
  if (result == 0) {
    std::string wal("PRAGMA ");
    wal.append(Dialect_QuoteIdent(Dialect::Sqlite, schema)).append(".journal_mode = WAL");
    Session_ExecDirect(wal.c_str());
    // In WAL mode NORMAL keeps the file consistent and spares one disk
    // flush per statement (every statement is its own transaction).
    std::string sync("PRAGMA ");
    sync.append(Dialect_QuoteIdent(Dialect::Sqlite, schema)).append(".synchronous = NORMAL");
    Session_ExecDirect(sync.c_str());
  }
  return result;
}

std::string Session_SqliteSchemaFile(const char* schema) {
  if (g_dialect != Dialect::Sqlite) return std::string();
  return Dialect_SqliteSchemaFile(g_catalog_folder, schema ? schema : "");
}

int32_t Session_Begin() {
  if (g_dbc == SQL_NULL_HDBC) return -1;
  SQLRETURN rc = SQLSetConnectAttr(g_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, SQL_IS_UINTEGER);
  if (SQL_SUCCEEDED(rc)) return 0;
  Diag_Holen(SQL_HANDLE_DBC, g_dbc, &g_Diag);
  return g_Diag.Native != 0 ? g_Diag.Native : -1;
}

int32_t Session_Commit() {
  if (g_dbc == SQL_NULL_HDBC) return -1;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, g_dbc, SQL_COMMIT);
  int32_t result = 0;
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_DBC, g_dbc, &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  }
  SQLSetConnectAttr(g_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, SQL_IS_UINTEGER);
  return result;
}

int32_t Session_Rollback() {
  if (g_dbc == SQL_NULL_HDBC) return -1;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, g_dbc, SQL_ROLLBACK);
  int32_t result = 0;
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_DBC, g_dbc, &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  }
  SQLSetConnectAttr(g_dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, SQL_IS_UINTEGER);
  return result;
}
