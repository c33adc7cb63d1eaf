// The one way to run a statement.
//
// A store module defines each statement once, as a named `Statement` with
// neutral text (markers: see frame/dialect.h).  The statement layer renders
// it for the server of the session, prepares it once per connection and
// re-executes the prepared handle with new parameter values.  Every
// statement registers itself, so that tools and tests can list them all.
//
// Four shapes, with the program's return codes:
//   Stmt_Execute  single statement: 0 done, 1 done with information,
//                 100 an UPDATE or DELETE touched no row, else the error number.
//   Stmt_ReadOne  single-row read: 0 row read, 100 no row, else the error.
//   Cursor_Open   0 open, 1 open with information, else the error.
//   Cursor_Read   0 row read, 100 no further row, -1 when the cursor is not
//                 open, else the error.
//   Cursor_Close  always 0.
// An error number is the server's error mapped onto the program's numbers
// (207 missing column, 208 missing table, 1222 lock timeout, 2627 duplicate
// key), or -1 when no handle could be had or no number is known.
//
// Every statement runs as a plain result set (forward-only, read-only), and
// a cursor is read to its end when it opens and then replayed: no server
// cursor, no row lock, no result left pending on the connection while the
// program runs other statements between its reads.
//
// Reads hand each row to a binder that names the record's fields in column
// order; the row is read into a copy of the caller's record, and the copy is
// handed back only when a row arrived.  A NULL column leaves its field as the
// caller had it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <sql.h>
#include <sqlext.h>

#include "frame/dialect.h"
#include "frame/newer_columns.h"
#include "frame/rc.h"
#include "frame/text.h"
#include "frame/watchdog.h"

struct BoundParam;
struct ResultImage;

// A statement of the program, defined once at namespace scope.
struct Statement {
  Statement(const char* name, std::string neutral_text);
  // A statement made at run time (tests, tools): not registered, and its
  // handle is released with it.
  struct AdHoc {};
  Statement(AdHoc, const char* name, std::string neutral_text);
  // A read whose rows vary by the thousand with its values (a day's
  // persons): planned anew for each execution (see mit_werten_planen).
  struct MitWerten {};
  Statement(MitWerten, const char* name, std::string neutral_text);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const char* name;  // the operation that runs it, e.g. "Plg_PKey_Read"
  std::string text;  // neutral text with markers

  // The write counter of the table the statement writes (INSERT INTO,
  // UPDATE, DELETE FROM of {S}.X), or nullptr; and those of every table it
  // names.  Read from the text when the statement is made.
  uint32_t* writes = nullptr;
  std::vector<const uint32_t*> tables;
  // The inserted-row counter of the table an INSERT writes, or nullptr.
  uint64_t* inserts = nullptr;

  // Prepared handle of the current connection, the rendering it holds and
  // the parameter buffers bound to it (bound once, refilled per execution).
  mutable SQLHSTMT handle = SQL_NULL_HSTMT;
  mutable uint32_t generation = 0;
  // Kinds of the result columns ('I', 'D', 'T'), for reads kept without a
  // binder; asked once per prepared handle.
  mutable std::string column_kinds;
  mutable bool column_kinds_known = false;
  mutable RenderedSql rendered;
  mutable std::string rendered_schema;
  mutable std::vector<BoundParam> bound;
  bool registered = true;

  // Executions since the last Stmt_Zaehler_Zuruecksetzen, and the time
  // spent in them (execute and fetches), for the benchmark's statistics.
  mutable uint64_t executions = 0;
  mutable uint64_t nanos = 0;
  // Whether an execution of it has failed in this run (see
  // Einheit_SicherungVor).
  mutable bool failed_before = false;
  // The handle was executed: the server holds its prepared plan.
  mutable bool on_server = false;
  // Planned anew with the values of each execution (executed directly):
  // for a read whose rows depend on its values by the thousand, where a
  // plan the server keeps for any value (PostgreSQL's generic plan after a
  // few executions) may expect one row and loop over all of them.
  bool mit_werten_planen = false;
  // A batch of queued rows (frame/batch.h): how many rows one execution
  // writes; their writes were counted when they were queued.  0 for every
  // other statement.
  uint32_t stapel_zeilen = 0;
};

// The write counter of |table| (a table of the configured or the base
// calendar's schema, by name): the statement layer moves it on after every
// execution of a statement that writes the table, failed ones included,
// since what they did is not known.  The pointer stays valid.
uint32_t* Tabelle_Zaehler(std::string_view table);

// Rows that INSERT statements added to |table| in this process: each
// execution of an "INSERT INTO {S}.table" that succeeds counts its rows
// (one, or a batch's).
uint64_t Tabelle_Eingefuegt(std::string_view table);

// Every statement defined in the program, in the order of their definition.
const std::vector<const Statement*>& Statement_Alle();

// Executions of all statements (made at run time ones included) since the
// last reset; the reset also clears every statement's own counts.
uint64_t Stmt_Ausfuehrungen();
void Stmt_Zaehler_Zuruecksetzen();

// Round trips to the server since the last reset, counted as SQL Server
// would see the same calls through its drivers (Microsoft's and FreeTDS),
// whatever the server of the session:
//   - an execution: one.  SQLPrepare sends nothing (the first execution
//     prepares and executes in one request, sp_prepexec; later ones
//     sp_execute), and a prepare that fails counts as the execution that
//     would have failed.  One more before an execution whose parameters
//     were bound anew since the last: the driver drops the old plan first.
//   - fetches and closes: none.  Every result is a default result set
//     (forward-only, read-only, read to its end as it opens), whose rows
//     come with the execution's answer; a server cursor would cost one per
//     fetched block and one to close.
//   - releasing a statement the server holds a plan of (sp_unprepare): one.
//   - a batch of rows (one multi-row INSERT or UPDATE, frame/batch.h): one, as any
//     execution, whatever the number of its rows and parameters (the
//     request may fill several packets, answered once).
//   - a text run as it is (the session's set-up, a SAVEPOINT, the run
//     lock): one.
//   - switching automatic commit off or back on: one each (SET
//     IMPLICIT_TRANSACTIONS; FreeTDS sends a begin or a rollback); a commit
//     or rollback of an open transaction: one.
// Savepoints that psqlODBC adds on its own are PostgreSQL's and not
// counted.
uint64_t Stmt_Rundreisen();
// Counts |n| round trips of a request sent outside a statement.
void Stmt_Rundreise(uint32_t n = 1);

// One bound value.  Texts are bound as character data with their field's
// capacity as column size (so the server sees the same declared length on
// every execution), integers as 32-bit, doubles as 64-bit floating point
// rounded to six decimal places.
struct Param {
  enum Kind : uint8_t { kText, kInt, kDouble } kind;
  std::string_view text;
  int32_t i = 0;
  double d = 0;
  uint32_t capacity = 0;  // texts: the field's width in characters
};
Param P(std::string_view s);
inline Param P(const char* s) { return P(std::string_view(s ? s : "")); }
template <std::size_t N>
Param P(const Text<N>& t) {
  Param p = P(t.view());
  p.capacity = static_cast<uint32_t>(N);
  return p;
}
Param P(int32_t v);
Param P(double v);
// The value P(v) passes: rounded to six decimal places.
double Param_Gerundet(double v);

// The buffer of one parameter marker, owned by its prepared statement.
struct BoundParam {
  Param::Kind kind = Param::kText;
  BindKind bind_kind = BindKind::Plain;
  std::vector<char> text;  // capacity + 1 bytes
  int32_t i = 0;
  double d = 0;
  SQLLEN ind = 0;
};

// The parameters of one execution, {0} first: a braced list at the call,
// or an array that outlives the call.  It refers to them and copies
// nothing, so a named Params must not be made from a braced list (the
// list would end with its statement); name an array of Param instead.
class Params {
 public:
  Params() = default;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winit-list-lifetime"  // a view of the list, as said above
#endif
  Params(std::initializer_list<Param> list) : data_(list.begin()), size_(list.size()) {}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  Params(const Param* data, std::size_t size) : data_(data), size_(size) {}
  template <std::size_t N>
  Params(const Param (&array)[N]) : data_(array), size_(N) {}
  const Param* begin() const { return data_; }
  const Param* end() const { return data_ + size_; }
  std::size_t size() const { return size_; }

 private:
  const Param* data_ = nullptr;
  std::size_t size_ = 0;
};

// A copy of an execution's parameters that owns their texts, for a write
// run later (a queued row, a unit's write kept to run again).  Not to be
// copied or moved: its parameters refer to its own texts.
class ParamKopie {
 public:
  explicit ParamKopie(Params params);
  ParamKopie(const ParamKopie&) = delete;
  ParamKopie& operator=(const ParamKopie&) = delete;
  Params params() const { return Params(params_.data(), params_.size()); }
  const std::vector<Param>& liste() const { return params_; }

 private:
  std::string texte_;  // every text, one after the other
  std::vector<Param> params_;
};

// Reads the columns of one fetched row, left to right.  A row is read from
// the statement handle (and, when |record| is given, kept there as the
// columns arrived), or replayed from a kept row (see ResultImage).
class Row {
 public:
  // A row read live holds one watch for all its columns: arming it per
  // column cost more than many a driver's column read.
  explicit Row(SQLHSTMT h, std::string* record = nullptr)
      : h_(h), record_(record), wache_(h != SQL_NULL_HSTMT) {}
  // Replays the kept row at |image|.rows[index]; a column beyond its end
  // reads as NULL, as a live read of a missing column fails.
  Row(const ResultImage& image, std::size_t index);
  template <std::size_t N>
  void text(Text<N>& f) {
    std::string_view v;
    if (ReadText(&v)) f.assign(v);
  }
  void i32(int32_t& v);
  void f64(double& v);
  // A 19-character YYYY-MM-DD HH:MM:SS column into its 14-digit field.
  void ts(Text<14>& f);
  void skip() { ++col_; }
  // Reads the next column as text only to keep it (a row kept without a
  // binder).
  void keep_text() {
    std::string_view v;
    ReadText(&v);
  }

 private:
  // Reads the next column as text into the row's buffer (or gives the kept
  // text); false for NULL or a failed read.
  bool ReadText(std::string_view* out);
  char buf_[1024];
  SQLHSTMT h_ = SQL_NULL_HSTMT;
  std::string* record_ = nullptr;
  const std::string* replay_ = nullptr;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  SQLUSMALLINT col_ = 1;
  Anfrage_Wache wache_{false};
};

// What one execution of a read delivered, kept so that its rows can be
// handed out without the server: every column of every row as the binder
// read it (NULL, integer, double or the text the driver gave), replayed
// later through the same binder.  An open cursor replays the image of its
// own execution; a ResultCache keeps images to answer the same read again.
// Without a binder each column is kept by its type, and the replay
// converts numbers and texts as a driver would.
struct ResultImage {
  int32_t rc = 0;              // the read's result; of a cursor: the open's
  int32_t end_rc = kRcNoRow;   // a cursor's result after its last row
  std::string cells;           // the columns of all rows, one after another
  std::vector<uint32_t> rows;  // where each row starts in |cells|
};
using ResultImagePtr = std::shared_ptr<const ResultImage>;

// Kept results of one kind of read |st|, by the values of their
// parameters.  A result is kept only when a repetition would give it again:
// rows or no row, never an error.  The cache empties itself when any table
// that a statement it served names was written since (its write counter
// moved), so that it never answers what the server would not.  Beyond
// |limit| results it starts afresh.
class ResultCache {
 public:
  explicit ResultCache(std::size_t limit = 4096) : limit_(limit) {}
  ResultImagePtr Find(const Statement& st, Params params);
  void Put(const Statement& st, Params params, ResultImagePtr image);
  // For writes of the table of |zaehler| that its results do not depend on:
  // the counter's value before them.  The results stay when they were
  // current at that value.
  void Nachziehen(const uint32_t* zaehler, uint32_t vorher);

 private:
  // Empties the cache when a table it depends on was written; adds the
  // tables of |st| to those it depends on.
  void Pruefen(const Statement& st);
  std::size_t limit_;
  std::unordered_map<std::string, ResultImagePtr> map_;
  std::vector<std::pair<const uint32_t*, uint32_t>> stand_;  // counter, value when filled
};

int32_t Stmt_Execute(const Statement& st, Params params);
// The same, with the rows an UPDATE or DELETE touched in |*beruehrt| (0
// when it failed or the driver does not tell).
int32_t Stmt_Execute(const Statement& st, Params params, uint64_t* beruehrt);

// Shape-2 core: executes, fetches one row and calls |read(row)| on success.
// |consult_diag| decides whether a failed fetch reports the server's error
// number or the fetch's own result (-1).
int32_t Stmt_ReadRow(const Statement& st, Params params, bool consult_diag,
                     void (*read)(Row&, void*), void* ctx);

template <class R, class Bind>
int32_t Stmt_ReadOne(const Statement& st, Params params, R* rec, Bind bind,
                     bool consult_diag = true) {
  struct Ctx { R copy; Bind* bind; } ctx{*rec, &bind};
  int32_t rc = Stmt_ReadRow(st, params, consult_diag,
                            [](Row& row, void* p) {
                              Ctx* c = static_cast<Ctx*>(p);
                              (*c->bind)(row, c->copy);
                            },
                            &ctx);
  if (rc == 0) *rec = ctx.copy;
  return rc;
}

// A cursor slot: one per cursor kind, empty while closed.  An open cursor
// reads from its statement's handle, or replays a kept result.
struct Cursor {
  const Statement* st = nullptr;  // the statement whose handle is open
  ResultImagePtr image;           // the result replayed instead
  std::size_t next = 0;           // the next row of |image|
};

int32_t Cursor_Open(Cursor& c, const Statement& st, Params params);
int32_t Cursor_ReadRow(Cursor& c, void (*read)(Row&, void*), void* ctx);
int32_t Cursor_Close(Cursor& c);
bool Cursor_IsOpen(const Cursor& c);
// The rows of the open cursor's result (it was read to its end when it
// opened), those read already included; 0 when it is closed.
std::size_t Cursor_Zeilen(const Cursor& c);

template <class R, class Bind>
int32_t Cursor_Read(Cursor& c, R* rec, Bind bind) {
  struct Ctx { R copy; Bind* bind; } ctx{*rec, &bind};
  int32_t rc = Cursor_ReadRow(c,
                              [](Row& row, void* p) {
                                Ctx* x = static_cast<Ctx*>(p);
                                (*x->bind)(row, x->copy);
                              },
                              &ctx);
  if (rc == 0) *rec = ctx.copy;
  return rc;
}

// ---- kept results --------------------------------------------------------
//
// The same shapes, answered from |cache| when it holds the result of a read
// with the same parameter values, else run and (when the result may be
// kept) added to it.  A cursor is read to its end when it opens and then
// replayed row by row; its rows, their order and the final code are those
// of the statement.  Without a cache (nullptr) they are the plain shapes.

int32_t Stmt_ReadRowKept(ResultCache* cache, const Statement& st, Params params,
                         bool consult_diag, void (*read)(Row&, void*), void* ctx);
int32_t Cursor_OpenKept(ResultCache* cache, Cursor& c, const Statement& st, Params params,
                        void (*read)(Row&, void*), void* ctx);

template <class R, class Bind>
int32_t Stmt_ReadOne(ResultCache* cache, const Statement& st, Params params, R* rec, Bind bind,
                     bool consult_diag = true) {
  struct Ctx { R copy; Bind* bind; } ctx{*rec, &bind};
  int32_t rc = Stmt_ReadRowKept(cache, st, params, consult_diag,
                                [](Row& row, void* p) {
                                  Ctx* c = static_cast<Ctx*>(p);
                                  (*c->bind)(row, c->copy);
                                },
                                &ctx);
  if (rc == 0) *rec = ctx.copy;
  return rc;
}

// One read for many: |batch| gives per row the key's rank first
// (DENSE_RANK() OVER (ORDER BY key), so that the server says which rows
// share a key), then the key text, then the columns of a single read, the
// rows of one key one after another and in the single read's order.  For
// each key |keep| gets the result of its rows (rows, then no row) to put
// into the single read's cache under that read's parameters.  A key
// without rows gets nothing, nor does one whose rows spell it in more than
// one way (the server takes "P1" and "p1 " as one value where texts compare
// as on SQL Server): their single reads run.  On a failure the key being
// read is left out.  Returns the batch's result.  A key of |key_texts|
// columns (all after the rank, each read as text) reaches |keep| as their
// texts joined by '\0'.  |leer|: after the key an integer column, 0 on the
// one row of a key that has none (its result is no row), 1 on every row.
int32_t Stmt_ReadGrouped(const Statement& batch, Params params, void (*read)(Row&, void*),
                         void* ctx, void (*keep)(std::string_view key, ResultImagePtr image,
                                                 void* ctx),
                         int key_texts = 1, bool leer = false);

template <class R, class Bind, class Keep>
int32_t Stmt_ReadGrouped(const Statement& batch, Params params, Bind bind, Keep keep,
                         int key_texts = 1, bool leer = false) {
  struct Ctx { R scratch; Bind* bind; Keep* keep; } ctx{R{}, &bind, &keep};
  return Stmt_ReadGrouped(
      batch, params,
      [](Row& row, void* p) {
        Ctx* x = static_cast<Ctx*>(p);
        (*x->bind)(row, x->scratch);
      },
      &ctx,
      [](std::string_view key, ResultImagePtr image, void* p) {
        (*static_cast<Ctx*>(p)->keep)(key, std::move(image));
      },
      key_texts, leer);
}

// |R| is the record that the cursor's reads fill: the rows are kept as its
// binder reads them, and read later with Cursor_Read and the same binder.
template <class R, class Bind>
int32_t Cursor_Open(ResultCache* cache, Cursor& c, const Statement& st, Params params,
                    Bind bind) {
  struct Ctx { R scratch; Bind* bind; } ctx{R{}, &bind};
  return Cursor_OpenKept(cache, c, st, params,
                         [](Row& row, void* p) {
                           Ctx* x = static_cast<Ctx*>(p);
                           (*x->bind)(row, x->scratch);
                         },
                         &ctx);
}

// |text| with each marker of |namen| (such as "{d1}") renamed, in their
// order: a grouped read written from its single read's text.
std::string Platzhalter_Ersetzen(
    std::string text, std::initializer_list<std::pair<std::string_view, std::string_view>> namen);

// Renders |st| for a dialect without a connection (tools and tests).
RenderedSql Stmt_Render(const Statement& st, Dialect d, std::string_view schema);
