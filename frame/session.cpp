#include "frame/session.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/odbc_handle.h"
#include "frame/rc.h"
#include "frame/statement.h"
#include "frame/watchdog.h"

DiagSatz g_Diag;
Text<20> DbSchema;

namespace {

EnvHandle g_env;
DbcHandle g_dbc;
Dialect g_dialect = Dialect::SqlServer;
uint32_t g_generation = 0;
SessionLimits g_limits;
uint32_t g_query_timeout = 0;  // seconds; 0: statement handles get none
std::string g_catalog_folder;  // schemas as files: folder of the data source's catalog
void (*g_abbruch)(const DiagSatz& diag) = nullptr;  // see Session_BeiAbbruch
bool g_commit_keeps_statements = false;               // see Session_CommitBehaeltAnweisungen
bool g_manual_commit = false;  // automatic commit switched off

void ReleaseConnection() {
  g_manual_commit = false;
  g_dbc.reset();
  g_env.reset();
  g_catalog_folder.clear();
  // Prepared statements, open cursors and newer-column flags of the old
  // connection are stale from here on.
  ++g_generation;
}

// Whether |schema| is attached to the session already; fills |folder| with
// the folder of the main file when asked.
bool ListFiles(const char* schema, std::string* folder) {
  Anfrage_Wache wache;
  StmtHandle h;
  if (!h.Allocate(g_dbc.get())) return false;
  bool found = false;
  Stmt_Rundreise();
  if (SQL_SUCCEEDED(SQLExecDirect(h.get(), (SQLCHAR*)kDialectFileListSql, SQL_NTS))) {
    char name[256], file[4096];
    SQLLEN ind = 0;
    while (SQL_SUCCEEDED(SQLFetch(h.get()))) {
      name[0] = file[0] = '\0';
      SQLGetData(h.get(), 2, SQL_C_CHAR, name, sizeof name, &ind);
      if (ind == SQL_NULL_DATA) name[0] = '\0';
      SQLGetData(h.get(), 3, SQL_C_CHAR, file, sizeof file, &ind);
      if (ind == SQL_NULL_DATA) file[0] = '\0';
      if (schema && strcasecmp(name, schema) == 0) found = true;
      if (folder && std::strcmp(name, "main") == 0 && file[0] != '\0') {
        char* slash = std::strrchr(file, '/');
        if (slash == file) {
          folder->assign("/");
        } else if (slash) {
          folder->assign(file, static_cast<std::size_t>(slash - file));
        }
      }
    }
  }
  return found;
}

// Whether a schema file missing at connect is left for the caller to create
// (the set-up tools) rather than a connect failure (a planning run).
bool g_allow_missing_files = false;

// Writes the connect error line for a failure found after the connect.
void ConnectError(const char* state, const std::string& msg) {
  std::memset(&g_Diag, 0, sizeof g_Diag);
  std::snprintf(g_Diag.SqlState, sizeof g_Diag.SqlState, "%s", state);
  std::snprintf(g_Diag.Msg, sizeof g_Diag.Msg, "%s", msg.c_str());
  std::printf("Connect Error: SQLCode: %ld sqlState: %s Msg: %s\n", 0L, g_Diag.SqlState,
              g_Diag.Msg);
  std::fflush(stdout);
}

// Attaches the file of |schema| when it exists.  A missing file is never
// created here: a deleted or mistyped database must not be replaced by an
// empty one.  Returns false when the connect has to fail.
bool AttachExisting(const char* schema) {
  const std::string file = Dialect_SqliteSchemaFile(g_catalog_folder, schema);
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    if (g_allow_missing_files) return true;
    ConnectError("08001", "schema file " + file + " does not exist");
    return false;
  }
  const int32_t rc = Session_AttachSchema(schema);
  if (rc != kRcOk) {
    const std::string state = g_Diag.SqlState[0] ? g_Diag.SqlState : "08001";
    ConnectError(state.c_str(), "schema file " + file + " cannot be attached: " + g_Diag.Msg);
    return false;
  }
  return true;
}

// Sets a new connection up for its server; false when it cannot be used.
bool SetUpSession() {
  g_query_timeout = Dialect_QueryTimeout(g_dialect, g_limits);
  for (const std::string& sql : Dialect_SessionSetUp(g_dialect, g_limits)) {
    Session_ExecDirect(sql.c_str());
  }
  if (!Dialect_SchemasAreFiles(g_dialect)) return true;
  g_catalog_folder = ".";
  ListFiles(nullptr, &g_catalog_folder);
  if (!AttachExisting(kBasisSchema)) return false;
  return DbSchema.empty() || AttachExisting(DbSchema.c_str());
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
  if (Rc_EndsRun(mapped) && g_abbruch != nullptr) g_abbruch(*diag);
}

void Session_BeiAbbruch(void (*handler)(const DiagSatz& diag)) { g_abbruch = handler; }

void Session_Abbrechen(const DiagSatz& diag) {
  if (g_abbruch != nullptr) g_abbruch(diag);
}

int32_t dbConnect(const char* user, const char* password, const char* dsn) {
  ReleaseConnection();
  if (!g_env.Allocate(SQL_NULL_HANDLE)) return kRcFailed;
  SQLSetEnvAttr(g_env.get(), SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  if (!g_dbc.Allocate(g_env.get())) {
    g_env.reset();
    return kRcFailed;
  }
  // A server that does not answer must not hold the batch for ever.
  SQLSetConnectAttr(g_dbc.get(), SQL_ATTR_LOGIN_TIMEOUT,
                    (SQLPOINTER)(SQLULEN)Session_Timeout("DORVEXRUN_LOGIN_TIMEOUT", kLoginTimeout), 0);
  const uint32_t request_timeout =
      Session_Timeout("DORVEXRUN_CONNECTION_TIMEOUT", kConnectionTimeout);
  SQLSetConnectAttr(g_dbc.get(), SQL_ATTR_CONNECTION_TIMEOUT,
                    (SQLPOINTER)(SQLULEN)request_timeout, 0);
  // Not every driver keeps the connection timeout (psqlODBC does not): the
  // program watches each request itself as well.
  Wache_Einstellen(request_timeout);
  g_limits = Session_Limits(request_timeout, Session_Timeout("DORVEXRUN_LOCK_TIMEOUT", kLockTimeout));
  g_query_timeout = 0;
  SQLRETURN rc = SQLConnect(g_dbc.get(), (SQLCHAR*)(dsn ? dsn : ""), SQL_NTS,
                            (SQLCHAR*)(user ? user : ""), SQL_NTS,
                            (SQLCHAR*)(password ? password : ""), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    DiagSatz d;
    std::memset(&d, 0, sizeof d);
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    SQLCHAR state[6] = {0};
    SQLGetDiagRec(SQL_HANDLE_DBC, g_dbc.get(), 1, state, &native, (SQLCHAR*)d.Msg, sizeof d.Msg,
                  &len);
    std::memcpy(d.SqlState, state, sizeof state);
    d.Native = native;
    g_Diag = d;
    std::printf("Connect Error: SQLCode: %ld sqlState: %s Msg: %s\n", (long)d.Native, d.SqlState, d.Msg);
    std::fflush(stdout);
    ReleaseConnection();
    return kRcFailed;
  }
  g_dbc.set_connected(true);
  char dbms[256] = {0};
  SQLSMALLINT len = 0;
  SQLGetInfo(g_dbc.get(), SQL_DBMS_NAME, dbms, sizeof dbms, &len);
  g_dialect = Dialect_FromDbmsName(dbms);
  // A driver that forgets its prepared statements at a commit cannot keep
  // them across units of work.
  SQLUSMALLINT commit_behaviour = SQL_CB_DELETE;
  SQLGetInfo(g_dbc.get(), SQL_CURSOR_COMMIT_BEHAVIOR, &commit_behaviour, sizeof commit_behaviour,
             nullptr);
  g_commit_keeps_statements = commit_behaviour != SQL_CB_DELETE;
  if (!SetUpSession()) {
    ReleaseConnection();
    return kRcFailed;
  }
  return kRcOk;
}

SQLHDBC Session_Connection() { return g_dbc.get(); }

uint32_t Session_Timeout(const char* variable, uint32_t fallback) {
  const char* v = std::getenv(variable);
  if (v == nullptr || *v == '\0') return fallback;
  char* end = nullptr;
  const unsigned long n = std::strtoul(v, &end, 10);
  if (*end != '\0' || n > 86400) return fallback;
  return static_cast<uint32_t>(n);
}

SessionLimits Session_Limits(uint32_t request_s, uint32_t lock_s) {
  SessionLimits l;
  l.lock_wait_ms = lock_s * 1000;
  // A tenth below the watch, at most 10 seconds: the failed request is
  // logged and the run goes on, where the watch would end it.
  const uint32_t watch_ms = request_s * 1000;
  l.request_ms = watch_ms - std::min<uint32_t>(watch_ms / 10, 10000);
  return l;
}

void Session_LimitStatement(SQLHSTMT h) {
  if (g_query_timeout == 0) return;
  SQLSetStmtAttr(h, SQL_ATTR_QUERY_TIMEOUT, (SQLPOINTER)(SQLULEN)g_query_timeout, SQL_IS_UINTEGER);
}

void Session_AllowMissingSchemaFiles(bool allow) { g_allow_missing_files = allow; }
Dialect Session_Dialect() { return g_dialect; }
uint32_t Session_Generation() { return g_generation; }

int32_t Session_ExecDirect(const char* sql) {
  // Watched as a whole: the execution, its results read to their end and
  // the release of the handle (declared after the watch, so freed first).
  Anfrage_Wache wache;
  StmtHandle h;
  if (!g_dbc || !h.Allocate(g_dbc.get())) return kRcFailed;
  Session_LimitStatement(h.get());
  Stmt_Rundreise();
  const SQLRETURN rc = SQLExecDirect(h.get(), (SQLCHAR*)sql, SQL_NTS);
  if (rc == SQL_NO_DATA) return kRcNoRow;
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_STMT, h.get(), &g_Diag);
    return g_Diag.Native != 0 ? g_Diag.Native : kRcFailed;
  }
  while (SQL_SUCCEEDED(SQLFetch(h.get()))) {
  }  // drain results such as those of PRAGMA
  return kRcOk;
}

bool Session_CommitBehaeltAnweisungen() { return g_commit_keeps_statements; }

int32_t Session_StatistikAuffrischen(const char* table, bool geschrieben) {
  int32_t rc = kRcOk;
  for (const std::string& sql : Dialect_StatistikSql(g_dialect, DbSchema.view(), table, geschrieben)) {
    const int32_t r = Session_ExecDirect(sql.c_str());
    if (rc == kRcOk && r != kRcNoRow) rc = r;  // the target is reset even after a failure
  }
  return rc;
}

int32_t Session_EinheitBeginnen() {
  const std::vector<std::string> begin = Dialect_EinheitBeginn(g_dialect);
  if (begin.empty()) return Session_Begin();
  for (const std::string& neutral : begin) {
    const int32_t rc =
        Session_ExecDirect(Dialect_Render(neutral, g_dialect, DbSchema.view()).sql.c_str());
    if (rc != kRcOk && rc != kRcNoRow) {
      if (neutral != begin.front()) Session_ExecDirect("ROLLBACK");
      return rc;
    }
  }
  return kRcOk;
}

int32_t Session_EinheitCommit() {
  return Dialect_EinheitBeginn(g_dialect).empty() ? Session_Commit() : Session_ExecDirect("COMMIT");
}

int32_t Session_EinheitRollback() {
  return Dialect_EinheitBeginn(g_dialect).empty() ? Session_Rollback()
                                                  : Session_ExecDirect("ROLLBACK");
}

int32_t Session_TransaktionKennung(int64_t* kennung) {
  *kennung = 0;
  const char* sql = Dialect_TransaktionKennung(g_dialect);
  if (sql == nullptr) return kRcNoRow;
  Anfrage_Wache wache;
  StmtHandle h;
  if (!g_dbc || !h.Allocate(g_dbc.get())) return kRcFailed;
  Session_LimitStatement(h.get());
  Stmt_Rundreise();
  SQLRETURN rc = SQLExecDirect(h.get(), (SQLCHAR*)sql, SQL_NTS);
  if (SQL_SUCCEEDED(rc)) rc = SQLFetch(h.get());
  SQLBIGINT n = 0;
  SQLLEN ind = SQL_NULL_DATA;
  if (SQL_SUCCEEDED(rc)) rc = SQLGetData(h.get(), 1, SQL_C_SBIGINT, &n, 0, &ind);
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_STMT, h.get(), &g_Diag);
    return g_Diag.Native != 0 ? g_Diag.Native : kRcFailed;
  }
  if (ind != SQL_NULL_DATA) *kennung = n;
  return kRcOk;
}

int32_t Session_AttachSchema(const char* schema) {
  if (!Dialect_SchemasAreFiles(g_dialect) || !g_dbc || !schema || !*schema) return kRcOk;
  // Already attached (the same schema named twice, or a reconnect)?
  if (ListFiles(schema, nullptr)) return kRcOk;

  const std::string file = Dialect_SqliteSchemaFile(g_catalog_folder, schema);
  const std::string sql = Dialect_AttachSql(g_dialect, schema);
  Anfrage_Wache wache;
  StmtHandle h;
  if (!h.Allocate(g_dbc.get())) return kRcFailed;
  SQLLEN ind = SQL_NTS;
  SQLBindParameter(h.get(), 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, file.size(), 0,
                   (SQLPOINTER)file.c_str(), file.size() + 1, &ind);
  Stmt_Rundreise();
  SQLRETURN rc = SQLExecDirect(h.get(), (SQLCHAR*)sql.c_str(), SQL_NTS);
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    Diag_Holen(SQL_HANDLE_STMT, h.get(), &g_Diag);
    return g_Diag.Native != 0 ? g_Diag.Native : kRcFailed;
  }
  for (const std::string& s : Dialect_AttachedSetUp(g_dialect, schema)) Session_ExecDirect(s.c_str());
  return kRcOk;
}

std::string Session_SqliteSchemaFile(const char* schema) {
  if (!Dialect_SchemasAreFiles(g_dialect)) return std::string();
  return Dialect_SqliteSchemaFile(g_catalog_folder, schema ? schema : "");
}

int32_t Session_Begin() {
  if (!g_dbc) return -1;
  Anfrage_Wache wache;
  if (!g_manual_commit) Stmt_Rundreise();
  SQLRETURN rc = SQLSetConnectAttr(g_dbc.get(), SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, SQL_IS_UINTEGER);
  if (SQL_SUCCEEDED(rc)) {
    g_manual_commit = true;
    return 0;
  }
  Diag_Holen(SQL_HANDLE_DBC, g_dbc.get(), &g_Diag);
  return g_Diag.Native != 0 ? g_Diag.Native : -1;
}

int32_t Session_Commit() {
  if (!g_dbc) return -1;
  Anfrage_Wache wache;
  if (g_manual_commit) Stmt_Rundreise(2);  // the commit, then the switch back
  g_manual_commit = false;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, g_dbc.get(), SQL_COMMIT);
  int32_t result = 0;
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_DBC, g_dbc.get(), &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  }
  SQLSetConnectAttr(g_dbc.get(), SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, SQL_IS_UINTEGER);
  return result;
}

int32_t Session_Rollback() {
  if (!g_dbc) return kRcFailed;
  Anfrage_Wache wache;
  if (g_manual_commit) Stmt_Rundreise(2);  // the rollback, then the switch back
  g_manual_commit = false;
  SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, g_dbc.get(), SQL_ROLLBACK);
  int32_t result = 0;
  if (!SQL_SUCCEEDED(rc)) {
    Diag_Holen(SQL_HANDLE_DBC, g_dbc.get(), &g_Diag);
    result = g_Diag.Native != 0 ? g_Diag.Native : -1;
  }
  SQLSetConnectAttr(g_dbc.get(), SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, SQL_IS_UINTEGER);
  return result;
}
