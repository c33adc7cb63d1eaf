// The run's one database connection and its diagnostics.
//
// One environment and one connection handle serve the whole run; every
// statement uses them.  The connection is set up for its server when it
// opens (see Dialect_*): on SQLite the configured schema and the base
// calendar schema are attached as files beside the data source's catalog.
#pragma once

#include <cstdint>
#include <sql.h>
#include <sqlext.h>
#include <string>

#include "frame/dialect.h"
#include "frame/text.h"

// The diagnostics of the last failure, overwritten by each fetch.
struct DiagSatz {
  char SqlState[256];
  char Msg[5000];
  int32_t Native;  // the server's number, mapped onto the program's numbers
};

extern DiagSatz g_Diag;

// The configured schema that qualifies every table (at most 20 characters).
extern Text<20> DbSchema;

// Seconds a connect may take, any later request on the connection, and a
// wait for a lock of another session, unless the environment variables
// DORVEXRUN_LOGIN_TIMEOUT, DORVEXRUN_CONNECTION_TIMEOUT and
// DORVEXRUN_LOCK_TIMEOUT say otherwise (0 = no limit).
inline constexpr uint32_t kLoginTimeout = 30;
inline constexpr uint32_t kConnectionTimeout = 600;
inline constexpr uint32_t kLockTimeout = 30;
// The value of |variable| as seconds (0 to 86400), else |fallback|.
uint32_t Session_Timeout(const char* variable, uint32_t fallback);

// The session's limits for the connection timeout |request_s| and the lock
// timeout |lock_s|: a request is ended by the server or the driver a little
// before the watch would end the run.
SessionLimits Session_Limits(uint32_t request_s, uint32_t lock_s);

// Gives statement handle |h| the session's query timeout, where it has one.
void Session_LimitStatement(SQLHSTMT h);

// Opens the run's connection to data source |dsn|; releases an earlier one
// first.  On a failed connect writes "Connect Error: ..." to standard output.
// Returns 0 on success, -1 on failure.
int32_t dbConnect(const char* user, const char* password, const char* dsn);

// Clears g_Diag and fills it from diagnostic record 1 of the handle; the
// native number is mapped for the session's server.  A failure that ends
// the run (Rc_EndsRun) goes to the handler of Session_BeiAbbruch first.
// No result.
void Diag_Holen(SQLSMALLINT handle_type, SQLHANDLE handle, DiagSatz* diag);

// Sets what a failure that ends the run leads to: the planning run logs it
// and ends (Datenbank_Abbruch).  Without a handler (the tools, the tests)
// such a failure is returned like any other.
void Session_BeiAbbruch(void (*handler)(const DiagSatz& diag));
// Hands |diag| to that handler; returns when there is none.
void Session_Abbrechen(const DiagSatz& diag);

// The connection handle, or SQL_NULL_HDBC before a successful connect.
SQLHDBC Session_Connection();

// The server of the open connection (SQL Server before any connect).
Dialect Session_Dialect();

// Grows with every new connection; cached statement handles of an older
// generation are stale.
uint32_t Session_Generation();

// Where schemas are files (SQLite), the connect attaches the files of the
// base calendar and of DbSchema, and fails (the connect error line, -1) when
// one of them is missing, so that a run never writes into a new empty file.
// The set-up tools allow missing files: they are then not attached, and
// the tool creates them with Session_AttachSchema.
void Session_AllowMissingSchemaFiles(bool allow);

// Makes |schema| usable on the open connection: attaches its file on SQLite
// (creating it when missing), nothing elsewhere.  Returns 0 or an error.
int32_t Session_AttachSchema(const char* schema);

// File of |schema| in the SQLite catalog folder; empty on other servers.
std::string Session_SqliteSchemaFile(const char* schema);

// Switches automatic commit off (begin) or commits and switches it back on.
// Returns 0 or an error number.
int32_t Session_Begin();
int32_t Session_Commit();

// Whether the driver keeps prepared statements across a commit (else units
// of work commit statement by statement).
bool Session_CommitBehaeltAnweisungen();

// Brings the server's statistics of |table| of the configured schema up to
// date where the server does not do so by itself soon enough (|geschrieben|:
// of rows the run just wrote); 0 or an error.
int32_t Session_StatistikAuffrischen(const char* table, bool geschrieben);

// A unit of work's transaction: begun by the server's statement where it
// has one (Dialect_EinheitBeginn), else by switching automatic commit off;
// committed or rolled back and automatic commit on again.  Returns 0 or an
// error number.
int32_t Session_EinheitBeginnen();
int32_t Session_EinheitCommit();
int32_t Session_EinheitRollback();

// What names the open transaction (Dialect_TransaktionKennung; 0 for
// none).  0, 100 where the server has no such question, or an error (on
// PostgreSQL the answer of a transaction it aborted).
int32_t Session_TransaktionKennung(int64_t* kennung);

// Runs one statement text as it is (no markers, no parameters); used by the
// schema loader and the session set-up.  Returns 0, 100 or an error number.
int32_t Session_ExecDirect(const char* sql);

// Rolls the open transaction back and switches automatic commit back on.
// Returns 0 or an error number.
int32_t Session_Rollback();
