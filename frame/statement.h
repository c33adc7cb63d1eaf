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
// (207 missing column, 208 missing table, 2627 duplicate key), or -1 when no
// handle could be had or no number is known.
//
// Reads hand each row to a binder that names the record's fields in column
// order; the row is read into a copy of the caller's record, and the copy is
// handed back only when a row arrived.  A NULL column leaves its field as the
// caller had it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <sql.h>
#include <sqlext.h>

#include "frame/dialect.h"
#include "frame/rc.h"
#include "frame/text.h"

struct BoundParam;

// A statement of the program, defined once at namespace scope.
struct Statement {
  Statement(const char* name, std::string neutral_text);
  // A statement made at run time (tests, tools): not registered, and its
  // handle is released with it.
  struct AdHoc {};
  Statement(AdHoc, const char* name, std::string neutral_text);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  const char* name;  // the operation that runs it, e.g. "Plg_PKey_Read"
  std::string text;  // neutral text with markers

  // Prepared handle of the current connection, the rendering it holds and
  // the parameter buffers bound to it (bound once, refilled per execution).
  mutable SQLHSTMT handle = SQL_NULL_HSTMT;
  mutable uint32_t generation = 0;
  mutable bool cursor_attrs = false;
  mutable RenderedSql rendered;
  mutable std::string rendered_schema;
  mutable std::vector<BoundParam> bound;
  bool registered = true;
};

// Every statement defined in the program, in the order of their definition.
const std::vector<const Statement*>& Statement_Alle();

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

// The buffer of one parameter marker, owned by its prepared statement.
struct BoundParam {
  Param::Kind kind = Param::kText;
  BindKind bind_kind = BindKind::Plain;
  std::vector<char> text;  // capacity + 1 bytes
  int32_t i = 0;
  double d = 0;
  SQLLEN ind = 0;
};

using Params = std::initializer_list<Param>;

// Reads the columns of one fetched row, left to right.
class Row {
 public:
  explicit Row(SQLHSTMT h) : h_(h) {}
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

 private:
  // Reads the next column as text into the row's buffer; false for NULL or
  // a failed read.
  bool ReadText(std::string_view* out);
  char buf_[1024];
  SQLHSTMT h_;
  SQLUSMALLINT col_ = 1;
};

int32_t Stmt_Execute(const Statement& st, Params params);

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

// A cursor slot: one per cursor kind, empty while closed.
struct Cursor {
  const Statement* st = nullptr;  // the statement whose handle is open
};

int32_t Cursor_Open(Cursor& c, const Statement& st, Params params);
int32_t Cursor_ReadRow(Cursor& c, void (*read)(Row&, void*), void* ctx);
int32_t Cursor_Close(Cursor& c);
bool Cursor_IsOpen(const Cursor& c);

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

// The run-wide newer-column flag of one table: set while the table is taken
// to have its newer columns.  A 207 clears it for the rest of the
// connection; every new connection starts with it set again.
class NewerColumns {
 public:
  bool available() const;
  void clear();

 private:
  uint32_t cleared_in_ = 0;  // connection generation of the clear; 0 = never
};

// Runs |run(newer)| with the newer column list while |flag| is set; when
// that fails with 207 (missing column) clears the flag and runs the older
// list in the same call.  Any other error is returned as it is.
template <class Run>
int32_t Stmt_NewerFallback(NewerColumns& flag, Run run) {
  if (flag.available()) {
    int32_t rc = run(true);
    if (rc != kRcMissingColumn) return rc;
    flag.clear();
  }
  return run(false);
}

// Renders |st| for a dialect without a connection (tools and tests).
RenderedSql Stmt_Render(const Statement& st, Dialect d, std::string_view schema);
