// What differs between the database servers the program speaks to.
//
// Statements are written once in a neutral form with markers; this module
// renders them for one server, converts bound values where a server needs
// another form, sets a new session up and maps each server's diagnostics to
// the error numbers the program reasons about.  Nothing outside this module
// knows which server it talks to.
//
// Markers in neutral statement text:
//   {S}        the configured schema, as a quoted identifier
//   {B}        the fixed system schema of the base calendar, quoted
//   {NOW}      the server's current local date and time
//   {TOP1}     placed right after SELECT: only the first row ({TOPn}: n rows)
//   {LIMIT1}   placed at the end of a SELECT: only the first row ({LIMITn}: n)
//   {DT:expr}  a date expression as 8-character text YYYYMMDD
//   {TS:expr}  a date-time expression as 19-character text YYYY-MM-DD HH:MM:SS
//   {BYTES:expr}  a text expression as its bytes, which compare equal only
//              when spelled alike (case and trailing blanks count)
//   {k}        bound parameter k (0-based), passed as it is
//   {dk}       parameter k, a date YYYYMMDD (empty means 1900-01-01)
//   {tk}       parameter k, a timestamp YYYY-MM-DD HH:MM:SS (empty: 1900-01-01 00:00:00)
//   {dk+m}     the date parameter k plus the integer parameter m days
// A parameter may be used more than once; the renderer says in which order
// the parameters are bound.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class Dialect { SqlServer, PostgreSql, Sqlite };

// How one placeholder of a rendered statement is filled.
enum class BindKind : uint8_t { Plain, Date, Timestamp };
struct BindSlot {
  int32_t param;
  BindKind kind;
};

struct RenderedSql {
  std::string sql;
  std::vector<BindSlot> binds;
  bool counts_rows = false;  // an UPDATE or DELETE: no row touched gives 100
  // The UPDATE or DELETE gives one result row per row it touched; their
  // number stands in for the driver's row count (SQLite, see Dialect_Render).
  bool touched_as_rows = false;
  bool ok = true;            // false when the neutral text holds a bad marker
};

// Renders |neutral| for |d| with |schema| as the configured schema.
RenderedSql Dialect_Render(std::string_view neutral, Dialect d, std::string_view schema);

// Quotes |name| as an identifier of |d|, doubling embedded quote characters.
std::string Dialect_QuoteIdent(Dialect d, std::string_view name);

// Converts a date or timestamp value into the text the server is given.
std::string Dialect_BindValue(Dialect d, BindKind kind, std::string_view value);

// Maps a server's diagnostics onto the program's error numbers: 207 missing
// column, 208 missing table, 2627 duplicate key (SQL Server's 2601, a
// duplicate in a unique index, too), 1222 a lock wait past the session's
// lock timeout, -2 a lost connection (SQLSTATE class 08 everywhere,
// PostgreSQL's 57P0x, the SQL Server driver's broken connection), 1105 no
// space left (SQL Server's 1101, 1105 and 9002, PostgreSQL's class 53,
// SQLite's SQLITE_FULL).  Other native numbers of SQL Server pass as they
// are; an error of another server without a known number is -1, and so is
// a native number of 0.
int32_t Dialect_ErrorNumber(Dialect d, std::string_view sqlstate, int32_t native,
                            std::string_view message);

// Names the dialect of a server from its SQL_DBMS_NAME; an unknown server is
// treated as SQL Server, the production target.
Dialect Dialect_FromDbmsName(std::string_view dbms);

const char* Dialect_Name(Dialect d);

// Limits of a new session in milliseconds; 0 is no limit.
struct SessionLimits {
  uint32_t lock_wait_ms = 0;  // a wait for a lock that another session holds
  uint32_t request_ms = 0;    // one request, ended by the server or the driver
};

// Statements run on a new session right after the connect, in order: the
// session options the program relies on and the limits.
std::vector<std::string> Dialect_SessionSetUp(Dialect d, const SessionLimits& limits);

// Seconds for SQL_ATTR_QUERY_TIMEOUT of every statement handle; 0 where the
// handle is given none (the driver ignores it, or the session limits
// requests otherwise).
uint32_t Dialect_QueryTimeout(Dialect d, const SessionLimits& limits);

// The statements (neutral text) that begin a unit of work's transaction
// ("COMMIT" and "ROLLBACK" end it), or none where the driver's switch of
// automatic commit begins it.
std::vector<std::string> Dialect_EinheitBeginn(Dialect d);

// The statements, in order, that bring the server's statistics of |table|
// up to date (|geschrieben|: the run just wrote many of its rows, which a
// coarse sample describes well enough); none where the server needs none.
std::vector<std::string> Dialect_StatistikSql(Dialect d, std::string_view schema,
                                              std::string_view table, bool geschrieben);

// A savepoint around one statement, where a failed statement may take the
// transaction with it (PostgreSQL without the driver's own savepoints):
// set, back to it, release.  All null where a failure never does that.
struct SicherungspunktSql {
  const char* setzen = nullptr;
  const char* zurueck = nullptr;
  const char* freigeben = nullptr;
};
SicherungspunktSql Dialect_Sicherungspunkt(Dialect d);

// A query whose one value names the open transaction once it has written
// (a transaction number, or a count of open transactions), so that after a
// failed statement it shows whether the server took the transaction back
// as a whole; nullptr where a failed statement never does.
const char* Dialect_TransaktionKennung(Dialect d);

// |neutral| with the number of every parameter marker ({k}, {dk}, {tk},
// {dk+m}, inside expressions too) moved on by |versatz|, so that the text
// can follow another that uses parameters 0..versatz-1; the highest
// parameter it names plus one goes into |*anzahl| (kept if higher).
std::string Dialect_ParameterVerschieben(std::string_view neutral, int32_t versatz,
                                        std::size_t* anzahl);

// The most parameter markers one statement may hold on |d|: 2,100 on SQL
// Server, 65,535 on PostgreSQL (its protocol's count), 32,766 on SQLite
// (its default since 3.32).
uint32_t Dialect_MaxParameters(Dialect d);

// Rows one multi-row INSERT (VALUES (...), (...)) of |binds| parameter
// markers a row holds on |d|: within the parameters of a statement (SQL
// Server's request carries three of sp_prepexec's own beside them) and its
// 1,000 rows of one VALUES list, and at most kStapelZeilenMax.
inline constexpr uint32_t kStapelZeilenMax = 100;
uint32_t Dialect_StapelZeilen(Dialect d, uint32_t binds);

enum class ColumnKind : uint8_t;

// An UPDATE of one row by its key in neutral text, "UPDATE {S}.T SET a =
// x, ... WHERE k = y AND ...", each value a parameter marker or a text
// without parameters ({NOW}), taken apart for its multi-row form.
struct UpdateTeile {
  bool ok = false;
  std::string tabelle;  // "{S}.T"
  std::vector<std::pair<std::string, std::string>> set, schluessel;  // column, value
  std::vector<int32_t> schluessel_params;  // the parameters of the key
  std::size_t params = 0;                  // the parameters of a row (highest + 1)
};
UpdateTeile Dialect_UpdateTeilen(std::string_view update);

// The UPDATE of |rows| rows of |u| in one statement on |d|, in neutral
// text: the rows' values a VALUES list, row r's parameters after those of
// rows 0..r-1, joined to the table by the key's columns as the server
// compares them (PostgreSQL and SQLite UPDATE ... FROM, SQL Server UPDATE
// ... FROM ... JOIN).  |arten| gives the kind of each parameter (Text,
// Integer or Double) where the server types a VALUES list by its own
// (PostgreSQL: casts); empty gives no casts.  A target row that two rows
// of the list match is written once and counted once on every server.
std::string Dialect_StapelUpdate(Dialect d, const UpdateTeile& u, std::size_t rows,
                                 const std::vector<ColumnKind>& arten);

// Whether each schema is a database file of its own, attached to the
// session under the schema's name (SQLite), rather than a schema of one
// database.
bool Dialect_SchemasAreFiles(Dialect d);
// Lists the files of the session: column 2 the name, column 3 the file.
inline constexpr const char* kDialectFileListSql = "PRAGMA database_list";
// Attaches the file given as the one parameter under |schema|'s name.
std::string Dialect_AttachSql(Dialect d, std::string_view schema);
// Statements run on a schema file right after it was attached.
std::vector<std::string> Dialect_AttachedSetUp(Dialect d, std::string_view schema);

// The fixed system schema that holds the base calendar.
inline constexpr const char* kBasisSchema = "KvsBasis";

// File name of a schema of the SQLite catalog: every byte outside letters,
// digits, '_', '-' and a '.' that does not lead is replaced by '_'.
std::string Dialect_SqliteSchemaFile(std::string_view folder, std::string_view schema);

// ---------------------------------------------------------------------------
// Data definition: what the schema scripts (generated by db/gen from
// db/tables.def) and the schema set-up (frame/schema_setup.*) write for each
// server.  A planning run never uses these.

// Kinds of column of the table definitions.
enum class ColumnKind : uint8_t { Text, Integer, Double, Date, Timestamp };

// The column type of |kind| on |d|; a text column holds |width| characters
// (on SQL Server varchar(n) holds n bytes of the database's code page).
std::string Dialect_ColumnType(Dialect d, ColumnKind kind, int32_t width);

// One comment sentence on how |d| keeps dates, date-times and texts.
const char* Dialect_ColumnTypesNote(Dialect d);

// The head of a CREATE TABLE of |table| in the schema |qualifier| (a quoted
// identifier or a script token such as "{S}") that does nothing when the
// table exists; the column list follows it.
std::string Dialect_CreateTableIfMissing(Dialect d, std::string_view qualifier,
                                         std::string_view table);

// CREATE INDEX |index| on |table| of the schema |qualifier|, |columns| as
// listed, that does nothing when the table has an index of that name.  A
// clustered index orders the table's rows on SQL Server; elsewhere it is a
// plain index.
std::string Dialect_CreateIndex(Dialect d, std::string_view qualifier, std::string_view index,
                                std::string_view table, std::string_view columns,
                                bool clustered = false);

// The statement that creates, when it is missing, the collation |name| of
// the schema |qualifier| that compares texts as SQL Server's default
// collations do: case ignored and blanks ignorable, so 'P1' equals 'p1 '
// (inner blanks too, which SQL Server does not ignore; punctuation counts).
// Empty where the server has no such collation (only PostgreSQL with ICU
// has one).  Texts in it cannot be matched with LIKE.
std::string Dialect_CreateSqlServerCollation(Dialect d, std::string_view qualifier,
                                             std::string_view name);

// The statement that creates the schema |name| when it is missing.  Empty on
// SQLite, where a schema is a file that the session attaches.
std::string Dialect_CreateSchema(Dialect d, std::string_view name);

// DROP TABLE of the table |table| of the schema |schema|, both quoted.
std::string Dialect_DropTable(Dialect d, std::string_view schema, std::string_view table);

// The statement that removes the schema |name| once its tables are dropped
// (SQLite: detaches its file); a missing schema is no error.
std::string Dialect_DropSchema(Dialect d, std::string_view name);

// A query in neutral text (markers as above) that lists the names of the
// tables of the schema named by parameter {0}, in name order.
const char* Dialect_SchemaTablesQuery(Dialect d);

// A query in neutral text that gives one row when the schema named by
// parameter {0} exists, none when not.  Empty where schemas are files.
const char* Dialect_SchemaExistsQuery(Dialect d);

// Statements of the lock that serialises runs of one plan group, held by
// the session and freed with it, in neutral text: {0} is the schema's name,
// {1} the plan group key, and the lock is the same for every spelling of
// them that the server takes as the same.  Each gives one integer row, 0 or
// more when the lock was taken (or freed), negative when not.  Empty where
// the session locks a file instead (schemas as files).
struct RunLockSql {
  std::string try_lock;  // takes the lock only when it is free
  std::string unlock;
};
RunLockSql Dialect_RunLock(Dialect d);
