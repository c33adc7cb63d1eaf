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
//   {TOP1}     placed right after SELECT: only the first row
//   {LIMIT1}   placed at the end of a SELECT: only the first row
//   {DT:expr}  a date expression as 8-character text YYYYMMDD
//   {TS:expr}  a date-time expression as 19-character text YYYY-MM-DD HH:MM:SS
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
  bool ok = true;            // false when the neutral text holds a bad marker
};

// Renders |neutral| for |d| with |schema| as the configured schema.
RenderedSql Dialect_Render(std::string_view neutral, Dialect d, std::string_view schema);

// Quotes |name| as an identifier of |d|, doubling embedded quote characters.
std::string Dialect_QuoteIdent(Dialect d, std::string_view name);

// Converts a date or timestamp value into the text the server is given.
std::string Dialect_BindValue(Dialect d, BindKind kind, std::string_view value);

// Maps a server's diagnostics onto the program's error numbers: 207 missing
// column, 208 missing table, 2627 duplicate key.  SQL Server's native number
// passes as it is; an error of another server without a known number is -1,
// and so is a native number of 0.
int32_t Dialect_ErrorNumber(Dialect d, std::string_view sqlstate, int32_t native,
                            std::string_view message);

// Names the dialect of a server from its SQL_DBMS_NAME; an unknown server is
// treated as SQL Server, the production target.
Dialect Dialect_FromDbmsName(std::string_view dbms);

const char* Dialect_Name(Dialect d);

// Statements run on a new session right after the connect, in order.
std::vector<std::string> Dialect_SessionSetUp(Dialect d);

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

// File name of a schema of the SQLite catalog: characters that would change
// the path ('/', '\\', a leading '.') are replaced by '_'.
std::string Dialect_SqliteSchemaFile(std::string_view folder, std::string_view schema);
