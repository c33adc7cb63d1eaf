#include "frame/statement.h"

#include <cmath>
#include <cstring>

#include "frame/session.h"
#include "util/timeutil.h"

namespace {

std::vector<const Statement*>& Registry() {
  static std::vector<const Statement*> all;
  return all;
}

int32_t ErrorFrom(SQLHSTMT h, SQLRETURN fallback) {
  Diag_Holen(SQL_HANDLE_STMT, h, &g_Diag);
  if (g_Diag.Native != 0) return g_Diag.Native;
  return fallback == SQL_ERROR || fallback == SQL_SUCCESS ? -1 : static_cast<int32_t>(fallback);
}

void DropHandle(const Statement& st) {
  if (st.handle != SQL_NULL_HSTMT && st.generation == Session_Generation()) {
    SQLFreeHandle(SQL_HANDLE_STMT, st.handle);
  }
  st.handle = SQL_NULL_HSTMT;
}

// Gives the prepared handle of |st| on the current connection, preparing it
// when the connection, the schema or the cursor attributes changed.
int32_t Prepare(const Statement& st, bool cursor, SQLHSTMT* out) {
  SQLHDBC dbc = Session_Connection();
  if (dbc == SQL_NULL_HDBC) return -1;
  if (st.handle != SQL_NULL_HSTMT && st.generation == Session_Generation() &&
      st.rendered_schema == DbSchema.view() && st.cursor_attrs == cursor) {
    *out = st.handle;
    return 0;
  }
  DropHandle(st);
  st.rendered = Dialect_Render(st.text, Session_Dialect(), DbSchema.view());
  st.rendered_schema.assign(DbSchema.view());
  if (!st.rendered.ok) return -1;
  SQLHSTMT h = SQL_NULL_HSTMT;
  if (SQLAllocHandle(SQL_HANDLE_STMT, dbc, &h) != SQL_SUCCESS) return -1;
  if (cursor) {
    SQLSetStmtAttr(h, SQL_ATTR_CURSOR_SCROLLABLE, (SQLPOINTER)SQL_NONSCROLLABLE, SQL_IS_INTEGER);
    if (Dialect_LockConcurrency(Session_Dialect())) {
      SQLSetStmtAttr(h, SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_LOCK, SQL_IS_INTEGER);
    }
  }
  SQLRETURN rc = SQLPrepare(h, (SQLCHAR*)st.rendered.sql.c_str(), SQL_NTS);
  if (!SQL_SUCCEEDED(rc)) {
    int32_t err = ErrorFrom(h, rc);
    SQLFreeHandle(SQL_HANDLE_STMT, h);
    return err;
  }
  st.handle = h;
  st.generation = Session_Generation();
  st.cursor_attrs = cursor;
  *out = h;
  return 0;
}

// Values of one execution, kept alive until the statement has run.
struct BoundValues {
  std::vector<std::string> texts;
  std::vector<int32_t> ints;
  std::vector<double> doubles;
  std::vector<SQLLEN> inds;
};

int32_t BindParams(SQLHSTMT h, const RenderedSql& r, Params params, BoundValues& v) {
  const std::size_t n = r.binds.size();
  v.texts.reserve(n);
  v.ints.reserve(n);
  v.doubles.reserve(n);
  v.inds.assign(n, 0);
  SQLFreeStmt(h, SQL_RESET_PARAMS);
  for (std::size_t i = 0; i < n; ++i) {
    const BindSlot& slot = r.binds[i];
    if (slot.param < 0 || static_cast<std::size_t>(slot.param) >= params.size()) return -1;
    const Param& p = params.begin()[slot.param];
    SQLUSMALLINT pos = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (p.kind == Param::kInt) {
      v.ints.push_back(p.i);
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0,
                            &v.ints.back(), 0, &v.inds[i]);
    } else if (p.kind == Param::kDouble) {
      v.doubles.push_back(p.d);
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                            &v.doubles.back(), 0, &v.inds[i]);
    } else {
      v.texts.push_back(slot.kind == BindKind::Plain
                            ? std::string(p.text)
                            : Dialect_BindValue(Session_Dialect(), slot.kind, p.text));
      const std::string& s = v.texts.back();
      v.inds[i] = SQL_NTS;
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                            s.empty() ? 1 : s.size(), 0, (SQLPOINTER)s.c_str(),
                            static_cast<SQLLEN>(s.size() + 1), &v.inds[i]);
    }
    if (!SQL_SUCCEEDED(rc)) return ErrorFrom(h, rc);
  }
  return 0;
}

// Prepares, binds and executes.  Gives the handle on success (0 or 1) and
// on 100 from a statement that touched no row.
int32_t Run(const Statement& st, Params params, bool cursor, SQLHSTMT* out) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Prepare(st, cursor, &h);
  if (rc != 0) return rc;
  SQLFreeStmt(h, SQL_CLOSE);
  BoundValues values;
  rc = BindParams(h, st.rendered, params, values);
  if (rc != 0) return rc;
  SQLRETURN x = SQLExecute(h);
  *out = h;
  if (x == SQL_NO_DATA) return 100;
  if (!SQL_SUCCEEDED(x)) {
    int32_t err = ErrorFrom(h, x);
    SQLFreeStmt(h, SQL_CLOSE);
    return err;
  }
  if (st.rendered.counts_rows) {
    SQLLEN rows = -1;
    if (SQL_SUCCEEDED(SQLRowCount(h, &rows)) && rows == 0) return 100;
  }
  return x == SQL_SUCCESS_WITH_INFO ? 1 : 0;
}

// Fetches one row into |read|; 0, 100 or the error.
int32_t FetchRow(SQLHSTMT h, bool consult_diag, void (*read)(Row&, void*), void* ctx) {
  SQLRETURN f = SQLFetch(h);
  if (SQL_SUCCEEDED(f)) {
    Row row(h);
    read(row, ctx);
    return 0;
  }
  if (f == SQL_NO_DATA) return 100;
  if (!consult_diag) return static_cast<int32_t>(f);
  return ErrorFrom(h, f);
}

}  // namespace

Statement::Statement(const char* n, std::string neutral) : name(n), text(std::move(neutral)) {
  Registry().push_back(this);
}

Statement::Statement(AdHoc, const char* n, std::string neutral)
    : name(n), text(std::move(neutral)), registered(false) {}

Statement::~Statement() {
  if (!registered) DropHandle(*this);
}

const std::vector<const Statement*>& Statement_Alle() { return Registry(); }

Param P(std::string_view s) {
  Param p{Param::kText, s};
  return p;
}
Param P(int32_t v) {
  Param p{Param::kInt, {}};
  p.i = v;
  return p;
}
Param P(double v) {
  Param p{Param::kDouble, {}};
  p.d = std::round(v * 1e6) / 1e6;
  return p;
}

void Row::ReadText(char* dst, std::size_t width) {
  char buf[1024];
  SQLLEN ind = 0;
  SQLRETURN rc = SQLGetData(h_, col_++, SQL_C_CHAR, buf, sizeof buf, &ind);
  if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) return;
  buf[sizeof buf - 1] = '\0';
  std::size_t n = std::strlen(buf);
  if (n > width) n = width;
  std::memcpy(dst, buf, n);
  dst[n] = '\0';
}

void Row::i32(int32_t& v) {
  SQLINTEGER x = 0;
  SQLLEN ind = 0;
  SQLRETURN rc = SQLGetData(h_, col_++, SQL_C_SLONG, &x, sizeof x, &ind);
  if (SQL_SUCCEEDED(rc) && ind != SQL_NULL_DATA) v = x;
}

void Row::f64(double& v) {
  double x = 0;
  SQLLEN ind = 0;
  SQLRETURN rc = SQLGetData(h_, col_++, SQL_C_DOUBLE, &x, sizeof x, &ind);
  if (SQL_SUCCEEDED(rc) && ind != SQL_NULL_DATA) v = x;
}

void Row::ts(Text<14>& f) {
  Text<19> db{};
  ReadText(db.s, 19);
  if (db.empty()) {
    // NULL keeps the field; an empty text gives an empty field.
    return;
  }
  Conv_TsDb2Satz(db.c_str(), f);
}

int32_t Stmt_Execute(const Statement& st, Params params) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, false, &h);
  if (h != SQL_NULL_HSTMT) SQLFreeStmt(h, SQL_CLOSE);
  return rc;
}

int32_t Stmt_ReadRow(const Statement& st, Params params, bool consult_diag,
                     void (*read)(Row&, void*), void* ctx) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, false, &h);
  if (rc == 0 || rc == 1) rc = FetchRow(h, consult_diag, read, ctx);
  if (h != SQL_NULL_HSTMT) SQLFreeStmt(h, SQL_CLOSE);
  return rc;
}

int32_t Cursor_Open(Cursor& c, const Statement& st, Params params) {
  Cursor_Close(c);
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, true, &h);
  if (rc == 0 || rc == 1) {
    c.st = &st;
    return rc;
  }
  if (h != SQL_NULL_HSTMT) SQLFreeStmt(h, SQL_CLOSE);
  return rc == 100 ? -1 : rc;
}

int32_t Cursor_ReadRow(Cursor& c, void (*read)(Row&, void*), void* ctx) {
  if (!Cursor_IsOpen(c)) return -1;
  return FetchRow(c.st->handle, true, read, ctx);
}

int32_t Cursor_Close(Cursor& c) {
  if (Cursor_IsOpen(c)) SQLFreeStmt(c.st->handle, SQL_CLOSE);
  c.st = nullptr;
  return 0;
}

bool Cursor_IsOpen(const Cursor& c) {
  return c.st != nullptr && c.st->handle != SQL_NULL_HSTMT &&
         c.st->generation == Session_Generation();
}

bool NewerColumns::available() const { return cleared_in_ != Session_Generation(); }

void NewerColumns::clear() { cleared_in_ = Session_Generation(); }

RenderedSql Stmt_Render(const Statement& st, Dialect d, std::string_view schema) {
  return Dialect_Render(st.text, d, schema);
}
