#include "frame/runlock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>

#include "frame/dialect.h"
#include "frame/filename.h"
#include "frame/odbc_handle.h"
#include "frame/rc.h"
#include "frame/runlog.h"
#include "frame/session.h"
#include "frame/stop.h"
#include "frame/statement.h"
#include "frame/watchdog.h"

namespace {

// Open lock files of this process, by LockName.
std::map<std::string, int>& LockFiles() {
  static std::map<std::string, int> files;
  return files;
}

// The key of the lock of |plg| among this process's lock files.
std::string LockName(const char* plg) {
  return std::string("dorvexrun:") + DbSchema.c_str() + ":" + (plg ? plg : "");
}

// Runs the lock statement |neutral| for the schema and plan group |plg| and
// reads the integer of the first result row; statements without results
// before it are passed over.
int32_t QueryInt(const std::string& neutral, const char* plg, int32_t* out) {
  const RenderedSql sql = Dialect_Render(neutral, Session_Dialect(), DbSchema.view());
  if (!sql.ok) return kRcFailed;
  const std::string values[2] = {DbSchema.c_str(), plg ? plg : ""};
  StmtHandle h;
  if (!Session_Connection() || !h.Allocate(Session_Connection())) return kRcFailed;
  Session_LimitStatement(h.get());
  SQLLEN ind = SQL_NTS;
  for (std::size_t i = 0; i < sql.binds.size(); ++i) {
    const int32_t k = sql.binds[i].param;
    if (k < 0 || k > 1) return kRcFailed;
    const std::string& v = values[k];
    SQLBindParameter(h.get(), static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                     SQL_VARCHAR, v.empty() ? 1 : v.size(), 0, (SQLPOINTER)v.c_str(), v.size() + 1,
                     &ind);
  }
  Stmt_Rundreise();
  SQLRETURN rc = SQLExecDirect(h.get(), (SQLCHAR*)sql.sql.c_str(), SQL_NTS);
  while (SQL_SUCCEEDED(rc)) {
    SQLSMALLINT cols = 0;
    SQLNumResultCols(h.get(), &cols);
    if (cols > 0) {
      rc = SQLFetch(h.get());
      if (!SQL_SUCCEEDED(rc)) break;
      SQLINTEGER v = 0;
      SQLLEN vind = 0;
      rc = SQLGetData(h.get(), 1, SQL_C_SLONG, &v, sizeof v, &vind);
      if (!SQL_SUCCEEDED(rc) || vind == SQL_NULL_DATA) break;
      *out = v;
      return kRcOk;
    }
    rc = SQLMoreResults(h.get());
  }
  if (rc == SQL_NO_DATA) return kRcNoRow;
  Diag_Holen(SQL_HANDLE_STMT, h.get(), &g_Diag);
  return g_Diag.Native != 0 ? g_Diag.Native : kRcFailed;
}

// QueryInt as one watched request: the execution, its results and the
// release of the handle.
int32_t QueryIntWatched(const std::string& neutral, const char* plg, int32_t* out) {
  Anfrage_Wache wache;
  return QueryInt(neutral, plg, out);
}

int32_t LockFile(const std::string& name, const char* plg) {
  const std::string path =
      Session_SqliteSchemaFile(DbSchema.c_str()) + "." + Dateiname_Sicher(plg ? plg : "") + ".lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return kRcFailed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    Log_Printf("-Info: Planungsgruppe %s wird von einem anderen Lauf bearbeitet, warte!", plg);
    // A wait for another process, not for the server: not watched.  Asked
    // once a second, as the servers' lock is, so that a stop ends it.
    Wache_Ruhen();
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK && errno != EINTR) {
        ::close(fd);
        return kRcFailed;
      }
      Halt_Pruefen();
      ::sleep(1);
    }
  }
  LockFiles()[name] = fd;
  return kRcOk;
}

}  // namespace

int32_t Planlauf_Sperren(const char* plg) {
  const std::string name = LockName(plg);
  const Dialect d = Session_Dialect();
  if (Dialect_SchemasAreFiles(d)) return LockFile(name, plg);
  const RunLockSql sql = Dialect_RunLock(d);
  int32_t held = -1;
  int32_t rc = QueryIntWatched(sql.try_lock, plg, &held);
  if (rc == kRcOk && held < 0) {
    Log_Printf("-Info: Planungsgruppe %s wird von einem anderen Lauf bearbeitet, warte!", plg);
    // The wait lasts as long as the other run, a request that waits with
    // it could not be watched: ask once a second, each time watched.
    do {
      ::sleep(1);
      rc = QueryIntWatched(sql.try_lock, plg, &held);
    } while (rc == kRcOk && held < 0);
  }
  return rc;
}

void Planlauf_Freigeben(const char* plg) {
  const std::string name = LockName(plg);
  auto& files = LockFiles();
  auto it = files.find(name);
  if (it != files.end()) {
    ::close(it->second);  // closing frees the file lock
    files.erase(it);
    return;
  }
  const RunLockSql sql = Dialect_RunLock(Session_Dialect());
  if (sql.unlock.empty()) return;
  int32_t freed = 0;
  QueryIntWatched(sql.unlock, plg, &freed);
}
