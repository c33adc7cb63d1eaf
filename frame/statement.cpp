#include "frame/statement.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

#include "frame/batch.h"
#include "frame/odbc_handle.h"
#include "frame/session.h"
#include "frame/unit.h"
#include "frame/watchdog.h"
#include "util/timeutil.h"

namespace {

uint64_t g_Ausfuehrungen = 0;
uint64_t g_Rundreisen = 0;  // as Stmt_Rundreisen counts them

uint64_t JetztNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<uint64_t>(t.tv_sec) * 1000000000u + static_cast<uint64_t>(t.tv_nsec);
}

// Adds the time since |start| to |st|'s count.
void Zeit(const Statement& st, uint64_t start) { st.nanos += JetztNs() - start; }

std::vector<const Statement*>& Registry() {
  static std::vector<const Statement*> all;
  return all;
}

int32_t ErrorFrom(SQLHSTMT h, SQLRETURN fallback) {
  Diag_Holen(SQL_HANDLE_STMT, h, &g_Diag);
  if (g_Diag.Native != 0) return g_Diag.Native;
  return fallback == SQL_ERROR || fallback == SQL_SUCCESS ? -1 : static_cast<int32_t>(fallback);
}

// Closes the open result of |h|, watched: a driver may read or cancel the
// rest of a result first (SQL Server's default result set).
void CloseResult(SQLHSTMT h) {
  Anfrage_Wache wache;
  SQLFreeStmt(h, SQL_CLOSE);
}

// SQLPrepare, watched: a driver may prepare on the server at once.
SQLRETURN PrepareText(SQLHSTMT h, const std::string& sql) {
  Anfrage_Wache wache;
  return SQLPrepare(h, (SQLCHAR*)sql.c_str(), SQL_NTS);
}

// SQLGetData, watched: a driver may read the column from the server.
SQLRETURN GetData(SQLHSTMT h, SQLUSMALLINT col, SQLSMALLINT type, void* buf, SQLLEN size,
                  SQLLEN* ind) {
  Anfrage_Wache wache;
  return SQLGetData(h, col, type, buf, size, ind);
}

void DropHandle(const Statement& st) {
  if (st.handle != SQL_NULL_HSTMT && st.generation == Session_Generation()) {
    Anfrage_Wache wache;  // the server may be told to forget the statement
    if (st.on_server) ++g_Rundreisen;
    SQLFreeHandle(SQL_HANDLE_STMT, st.handle);
  }
  st.handle = SQL_NULL_HSTMT;
  st.on_server = false;
  st.bound.clear();
}

// Whether a diagnostic of a call that succeeded is information the program
// ignores: an option the driver or the server changed (01S02: SQL Server
// converting a cursor, psqlODBC substituting a concurrency), or a NULL left
// out of an aggregate (01003: SQL Server's ANSI_WARNINGS on MIN, MAX or
// COUNT of a column with NULLs).  The statement ran as written.
bool HarmlessInfo(const char* state) {
  return std::strcmp(state, "01S02") == 0 || std::strcmp(state, "01003") == 0;
}

// Whether every diagnostic record of |h| is harmless information.
bool OnlyHarmlessInfo(SQLSMALLINT type, SQLHANDLE h) {
  SQLSMALLINT n = 0;
  for (SQLSMALLINT rec = 1;; ++rec) {
    SQLCHAR state[6] = {0};
    SQLINTEGER native = 0;
    SQLCHAR msg[16];
    SQLSMALLINT len = 0;
    SQLRETURN rc = SQLGetDiagRec(type, h, rec, state, &native, msg, sizeof msg, &len);
    if (rc == SQL_NO_DATA || !SQL_SUCCEEDED(rc)) break;
    if (!HarmlessInfo(reinterpret_cast<const char*>(state))) return false;
    ++n;
  }
  return n > 0;
}

// The program's code of a call that succeeded: 0, or 1 for success with
// information the program does not ignore.
int32_t SuccessCode(SQLRETURN rc, SQLSMALLINT type, SQLHANDLE h) {
  if (rc != SQL_SUCCESS_WITH_INFO) return kRcOk;
  return OnlyHarmlessInfo(type, h) ? kRcOk : kRcInfo;
}

// Gives the prepared handle of |st| on the current connection, preparing it
// when the connection or the schema changed.
int32_t Prepare(const Statement& st, SQLHSTMT* out) {
  SQLHDBC dbc = Session_Connection();
  if (dbc == SQL_NULL_HDBC) return kRcFailed;
  if (st.handle != SQL_NULL_HSTMT && st.generation == Session_Generation() &&
      st.rendered_schema == DbSchema.view()) {
    *out = st.handle;
    return kRcOk;
  }
  DropHandle(st);
  st.rendered = Dialect_Render(st.text, Session_Dialect(), DbSchema.view());
  st.rendered_schema.assign(DbSchema.view());
  if (!st.rendered.ok) return kRcFailed;
  StmtHandle h;
  if (!h.Allocate(dbc)) return kRcFailed;
  Session_LimitStatement(h.get());
  // Every statement is a plain result set: forward-only, read-only, one row
  // per fetch.  No driver opens a server cursor for it or locks a row it
  // reads, and SQL Server streams all rows in one round trip.  Cursors are
  // read to their end when they open (Cursor_Open), so the connection is
  // free again for the statements run while the program walks them.  The
  // results are not examined: a driver that changes a value says so with
  // 01S02.
  SQLSetStmtAttr(h.get(), SQL_ATTR_CURSOR_TYPE, (SQLPOINTER)SQL_CURSOR_FORWARD_ONLY,
                 SQL_IS_UINTEGER);
  SQLSetStmtAttr(h.get(), SQL_ATTR_CONCURRENCY, (SQLPOINTER)SQL_CONCUR_READ_ONLY,
                 SQL_IS_UINTEGER);
  SQLRETURN rc = PrepareText(h.get(), st.rendered.sql);
  if (!SQL_SUCCEEDED(rc)) {
    ++g_Rundreisen;  // SQL Server would answer the failure to the execution
    return ErrorFrom(h.get(), rc);
  }
  st.handle = h.release();
  st.generation = Session_Generation();
  st.column_kinds_known = false;
  st.bound.assign(st.rendered.binds.size(), BoundParam{});
  for (BoundParam& b : st.bound) b.ind = -2;  // not bound yet
  *out = st.handle;
  return kRcOk;
}

// Column size of a text parameter: its field's capacity, or the form the
// server is given for dates and timestamps.
std::size_t TextCapacity(const Param& p, BindKind kind, std::size_t value_size) {
  // A text without a known field width is declared as wide as the widest
  // text field, so its declared length does not change with the value.
  // A field of N characters whose value needs more than N bytes (UTF-8) is
  // declared with the N characters' greatest length in bytes.
  constexpr std::size_t kUnknownWidth = 60;
  std::size_t cap = p.capacity != 0 ? p.capacity : kUnknownWidth;
  if (value_size > cap) cap *= 4;
  if (kind == BindKind::Date) cap = 10;       // YYYYMMDD, or YYYY-MM-DD
  if (kind == BindKind::Timestamp) cap = 19;  // YYYY-MM-DD HH:MM:SS
  if (cap < value_size) cap = value_size;
  return cap == 0 ? 1 : cap;
}

// Binds parameter marker |pos| to its buffer.  Done once per prepared
// handle (again only when a longer value or another kind comes along), so
// that the driver does not prepare the statement anew.
int32_t BindOne(SQLHSTMT h, SQLUSMALLINT pos, BoundParam& b, std::size_t cap) {
  SQLRETURN rc;
  switch (b.kind) {
    case Param::kInt:
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_SLONG, SQL_INTEGER, 0, 0, &b.i, 0,
                            &b.ind);
      break;
    case Param::kDouble:
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0, &b.d, 0,
                            &b.ind);
      break;
    default:
      b.text.assign(cap + 1, '\0');
      rc = SQLBindParameter(h, pos, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, cap, 0,
                            b.text.data(), static_cast<SQLLEN>(b.text.size()), &b.ind);
      break;
  }
  if (!SQL_SUCCEEDED(rc)) {
    b.ind = -2;
    return ErrorFrom(h, rc);
  }
  return kRcOk;
}

// Fills the bound buffers of |st| with this execution's values; |rebound|
// tells whether a parameter bound before was bound anew.
int32_t BindParams(const Statement& st, Params params, bool* rebound) {
  const RenderedSql& r = st.rendered;
  for (std::size_t i = 0; i < r.binds.size(); ++i) {
    const BindSlot& slot = r.binds[i];
    if (slot.param < 0 || static_cast<std::size_t>(slot.param) >= params.size()) return kRcFailed;
    const Param& p = params.begin()[slot.param];
    BoundParam& b = st.bound[i];
    const SQLUSMALLINT pos = static_cast<SQLUSMALLINT>(i + 1);
    if (p.kind != Param::kText) {
      if (b.ind == -2 || b.kind != p.kind) {
        *rebound = *rebound || b.ind != -2;
        b.kind = p.kind;
        int32_t rc = BindOne(st.handle, pos, b, 0);
        if (rc != kRcOk) return rc;
      }
      b.i = p.i;
      b.d = p.d;
      b.ind = 0;
      continue;
    }
    const std::string value = slot.kind == BindKind::Plain
                                  ? std::string(p.text)
                                  : Dialect_BindValue(Session_Dialect(), slot.kind, p.text);
    if (b.ind == -2 || b.kind != Param::kText || b.text.size() < value.size() + 1) {
      *rebound = *rebound || b.ind != -2;
      b.kind = Param::kText;
      b.bind_kind = slot.kind;
      int32_t rc = BindOne(st.handle, pos, b, TextCapacity(p, slot.kind, value.size()));
      if (rc != kRcOk) return rc;
    }
    std::memcpy(b.text.data(), value.c_str(), value.size() + 1);
    b.ind = SQL_NTS;
  }
  return kRcOk;
}

// One fetch of |st|'s handle, watched and timed.
SQLRETURN Fetch(const Statement& st, SQLHSTMT h) {
  const uint64_t start = JetztNs();
  SQLRETURN f;
  {
    Anfrage_Wache wache;
    f = SQLFetch(h);
  }
  Zeit(st, start);
  return f;
}

// The result of an UPDATE or DELETE that gives a row per touched row: the
// rows are read to their end (so the statement holds no lock afterwards)
// and counted; none gives 100, a failed fetch its error.
int32_t CountTouched(const Statement& st, SQLHSTMT h, int32_t ok, uint64_t* beruehrt) {
  uint64_t& touched = *beruehrt;
  for (;;) {
    SQLRETURN f = Fetch(st, h);
    if (f == SQL_NO_DATA) break;
    if (!SQL_SUCCEEDED(f)) {
      int32_t err = ErrorFrom(h, f);
      CloseResult(h);
      return err;
    }
    ++touched;
  }
  return touched == 0 ? kRcNoRow : ok;
}

// Prepares, binds and executes.  Gives the handle on success (0 or 1) and
// on 100 from a statement that touched no row.
int32_t Run(const Statement& st, Params params, SQLHSTMT* out, uint64_t* beruehrt = nullptr) {
  uint64_t touched = 0;
  if (beruehrt == nullptr) beruehrt = &touched;
  *beruehrt = 0;
  Stapel_VorAnweisung(st);  // a statement sees the rows queued before it
  Einheit_VorAnweisung();
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Prepare(st, &h);
  if (rc != kRcOk) return rc;
  CloseResult(h);
  bool rebound = false;
  rc = BindParams(st, params, &rebound);
  if (rc != kRcOk) return rc;
  ++st.executions;
  ++g_Ausfuehrungen;
  const bool sicherung = Einheit_SicherungVor(st.failed_before);
  g_Rundreisen += rebound && st.on_server ? 2 : 1;
  const uint64_t start = JetztNs();
  SQLRETURN x;
  {
    Anfrage_Wache wache;
    x = st.mit_werten_planen ? SQLExecDirect(h, (SQLCHAR*)st.rendered.sql.c_str(), SQL_NTS)
                             : SQLExecute(h);
  }
  Zeit(st, start);
  if (SQL_SUCCEEDED(x) || x == SQL_NO_DATA) st.on_server = true;
  // Whatever the outcome: a failed write may have changed rows all the same.
  if (st.writes != nullptr) {
    if (st.stapel_zeilen == 0) ++*st.writes;
    if (SQL_SUCCEEDED(x) || x == SQL_NO_DATA) Einheit_Geschrieben(st, params);
  }
  if (st.inserts != nullptr && SQL_SUCCEEDED(x)) *st.inserts += st.stapel_zeilen == 0 ? 1 : st.stapel_zeilen;
  *out = h;
  if (!SQL_SUCCEEDED(x) && x != SQL_NO_DATA) {
    int32_t err = ErrorFrom(h, x);
    CloseResult(h);
    st.failed_before = true;
    Einheit_SicherungNach(sicherung, true);
    Einheit_NachFehler();
    return err;
  }
  Einheit_SicherungNach(sicherung, false);
  if (x == SQL_NO_DATA) return kRcNoRow;
  const int32_t ok = SuccessCode(x, SQL_HANDLE_STMT, h);
  if (st.rendered.touched_as_rows) return CountTouched(st, h, ok, beruehrt);
  if (st.rendered.counts_rows) {
    SQLLEN rows = -1;
    if (SQL_SUCCEEDED(SQLRowCount(h, &rows))) {
      if (rows == 0) return kRcNoRow;
      if (rows > 0) *beruehrt = static_cast<uint64_t>(rows);
    }
  }
  return ok;
}

// Fetches one row of |st| into |read|; 0, 100 or the error.
int32_t FetchRow(const Statement& st, SQLHSTMT h, bool consult_diag, void (*read)(Row&, void*),
                 void* ctx) {
  SQLRETURN f = Fetch(st, h);
  if (SQL_SUCCEEDED(f)) {
    Row row(h);
    read(row, ctx);
    return 0;
  }
  if (f == SQL_NO_DATA) return kRcNoRow;
  if (!consult_diag) return static_cast<int32_t>(f);
  return ErrorFrom(h, f);
}

// The inserted-row counter of |table|; the reference stays valid.
uint64_t& Eingefuegt(std::string_view table) {
  static std::map<std::string, uint64_t, std::less<>> zeilen;
  auto it = zeilen.find(table);
  if (it == zeilen.end()) it = zeilen.emplace(std::string(table), 0).first;
  return it->second;
}

// The tables named in |st|'s text ({S}.X or {B}.X), and the one it writes.
void TabellenLesen(Statement& st) {
  const std::string& t = st.text;
  std::size_t lead = t.find_first_not_of(" \t\n");
  const std::string_view anfang =
      lead == std::string::npos ? std::string_view() : std::string_view(t).substr(lead);
  std::size_t geschrieben = std::string::npos;
  for (const char* verb : {"INSERT INTO {S}.", "UPDATE {S}.", "DELETE FROM {S}."}) {
    if (anfang.substr(0, std::strlen(verb)) == verb) geschrieben = lead + std::strlen(verb);
  }
  for (std::size_t i = 0; (i = t.find('{', i)) != std::string::npos; ++i) {
    if (t.compare(i, 4, "{S}.") != 0 && t.compare(i, 4, "{B}.") != 0) continue;
    std::size_t e = i + 4;
    while (e < t.size() && (std::isalnum(static_cast<unsigned char>(t[e])) || t[e] == '_')) ++e;
    if (e == i + 4) continue;
    const std::string_view name = std::string_view(t).substr(i + 4, e - i - 4);
    uint32_t* z = Tabelle_Zaehler(name);
    if (i + 4 == geschrieben) {
      st.writes = z;
      if (anfang.substr(0, 7) == "INSERT ") st.inserts = &Eingefuegt(name);
    }
    bool neu = true;
    for (const uint32_t* x : st.tables) neu = neu && x != z;
    if (neu) st.tables.push_back(z);
  }
}

}  // namespace

uint32_t* Tabelle_Zaehler(std::string_view table) {
  static std::map<std::string, uint32_t, std::less<>> zaehler;
  auto it = zaehler.find(table);
  if (it == zaehler.end()) it = zaehler.emplace(std::string(table), 0).first;
  return &it->second;
}

uint64_t Tabelle_Eingefuegt(std::string_view table) { return Eingefuegt(table); }

Statement::Statement(const char* n, std::string neutral) : name(n), text(std::move(neutral)) {
  TabellenLesen(*this);
  Registry().push_back(this);
}

Statement::Statement(AdHoc, const char* n, std::string neutral)
    : name(n), text(std::move(neutral)), registered(false) {
  TabellenLesen(*this);
}

Statement::Statement(MitWerten, const char* n, std::string neutral) : Statement(n, std::move(neutral)) {
  mit_werten_planen = true;
}

Statement::~Statement() {
  if (!registered) DropHandle(*this);
}

const std::vector<const Statement*>& Statement_Alle() { return Registry(); }

uint64_t Stmt_Ausfuehrungen() { return g_Ausfuehrungen; }
uint64_t Stmt_Rundreisen() { return g_Rundreisen; }
void Stmt_Rundreise(uint32_t n) { g_Rundreisen += n; }

void Stmt_Zaehler_Zuruecksetzen() {
  g_Ausfuehrungen = 0;
  g_Rundreisen = 0;
  const std::vector<const Statement*>* listen[] = {&Registry(), &Stapel_Anweisungen()};
  for (const auto* liste : listen) {
    for (const Statement* st : *liste) {
      st->executions = 0;
      st->nanos = 0;
    }
  }
}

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
  p.d = Param_Gerundet(v);
  return p;
}

double Param_Gerundet(double v) { return std::round(v * 1e6) / 1e6; }

ParamKopie::ParamKopie(Params params) : params_(params.begin(), params.end()) {
  // One buffer for all texts (a queued row has dozens): reserved at once,
  // so that the views below never move.
  std::size_t laenge = 0;
  for (const Param& p : params_) {
    if (p.kind == Param::kText) laenge += p.text.size();
  }
  texte_.reserve(laenge);
  for (Param& p : params_) {
    if (p.kind != Param::kText) continue;
    const std::size_t von = texte_.size();
    texte_.append(p.text);
    p.text = std::string_view(texte_.data() + von, p.text.size());
  }
}

// A kept column: a tag ('N' NULL, 'I' integer, 'D' double, 'T' text),
// then the value (texts: their length as 2 bytes, then the bytes).
namespace {

void Keep(std::string* out, char tag, const void* value, std::size_t n) {
  out->push_back(tag);
  out->append(static_cast<const char*>(value), n);
}

// The next kept column at |*pos| of |cells|: its tag, its value.
char Kept(const std::string& cells, std::size_t end, std::size_t* pos, const char** value,
          std::size_t* n) {
  *value = nullptr;
  *n = 0;
  if (*pos >= end) return 'N';
  const char tag = cells[(*pos)++];
  switch (tag) {
    case 'I': *n = sizeof(int32_t); break;
    case 'D': *n = sizeof(double); break;
    case 'T': {
      uint16_t len = 0;
      std::memcpy(&len, cells.data() + *pos, sizeof len);
      *pos += sizeof len;
      *n = len;
      break;
    }
    default: *n = 0; break;
  }
  *value = cells.data() + *pos;
  *pos += *n;
  return tag;
}

// A kept column as a number, as a driver converts it: integers and doubles
// as they are, a text only when it is a number in decimal notation
// (blanks after it allowed).  False for NULL and for any other text.
bool KeptNumber(char tag, const char* src, std::size_t n, double* out) {
  if (tag == 'I') {
    int32_t v = 0;
    std::memcpy(&v, src, sizeof v);
    *out = v;
    return true;
  }
  if (tag == 'D') {
    std::memcpy(out, src, sizeof *out);
    return true;
  }
  if (tag != 'T' || n == 0 || n > 64) return false;
  char buf[65];
  std::memcpy(buf, src, n);
  buf[n] = '\0';
  char* end = nullptr;
  *out = std::strtod(buf, &end);
  if (end == buf) return false;
  while (*end == ' ') ++end;
  return *end == '\0' && std::isfinite(*out);
}

}  // namespace

Row::Row(const ResultImage& image, std::size_t index)
    : replay_(&image.cells),
      pos_(image.rows[index]),
      end_(index + 1 < image.rows.size() ? image.rows[index + 1] : image.cells.size()) {}

bool Row::ReadText(std::string_view* out) {
  if (replay_ != nullptr) {
    const char* src = nullptr;
    std::size_t n = 0;
    const char tag = Kept(*replay_, end_, &pos_, &src, &n);
    if (tag == 'T') {
      *out = std::string_view(src, n);
      return true;
    }
    // A number kept without a binder, read as text.
    double d = 0;
    if (!KeptNumber(tag, src, n, &d)) return false;
    const int len = tag == 'I' ? std::snprintf(buf_, sizeof buf_, "%.0f", d)
                               : std::snprintf(buf_, sizeof buf_, "%.17g", d);
    *out = std::string_view(buf_, len > 0 ? static_cast<std::size_t>(len) : 0);
    return true;
  }
  SQLLEN ind = 0;
  SQLRETURN rc = GetData(h_, col_++, SQL_C_CHAR, buf_, sizeof buf_, &ind);
  if (!SQL_SUCCEEDED(rc) || ind == SQL_NULL_DATA) {
    if (record_) Keep(record_, 'N', nullptr, 0);
    return false;
  }
  buf_[sizeof buf_ - 1] = '\0';
  *out = std::string_view(buf_, std::strlen(buf_));
  if (record_) {
    const uint16_t len = static_cast<uint16_t>(out->size());
    Keep(record_, 'T', &len, sizeof len);
    record_->append(out->data(), out->size());
  }
  return true;
}

void Row::i32(int32_t& v) {
  if (replay_ != nullptr) {
    const char* src = nullptr;
    std::size_t n = 0;
    const char tag = Kept(*replay_, end_, &pos_, &src, &n);
    double d = 0;
    if (tag == 'I') {
      std::memcpy(&v, src, sizeof v);
    } else if (KeptNumber(tag, src, n, &d) && d > -2147483649.0 && d < 2147483648.0) {
      v = static_cast<int32_t>(d);  // toward zero, as drivers cut fractions
    }
    return;
  }
  SQLINTEGER x = 0;
  SQLLEN ind = 0;
  SQLRETURN rc = GetData(h_, col_++, SQL_C_SLONG, &x, sizeof x, &ind);
  const bool ok = SQL_SUCCEEDED(rc) && ind != SQL_NULL_DATA;
  if (ok) v = x;
  if (record_) {
    const int32_t k = x;
    Keep(record_, ok ? 'I' : 'N', &k, ok ? sizeof k : 0);
  }
}

void Row::f64(double& v) {
  if (replay_ != nullptr) {
    const char* src = nullptr;
    std::size_t n = 0;
    const char tag = Kept(*replay_, end_, &pos_, &src, &n);
    double d = 0;
    if (KeptNumber(tag, src, n, &d)) v = d;
    return;
  }
  double x = 0;
  SQLLEN ind = 0;
  SQLRETURN rc = GetData(h_, col_++, SQL_C_DOUBLE, &x, sizeof x, &ind);
  const bool ok = SQL_SUCCEEDED(rc) && ind != SQL_NULL_DATA;
  if (ok) v = x;
  if (record_) Keep(record_, ok ? 'D' : 'N', &x, ok ? sizeof x : 0);
}

void Row::ts(Text<14>& f) {
  // Read into an empty 19-character text and converted: a NULL column
  // gives an empty field.
  Text<19> db{};
  std::string_view v;
  if (ReadText(&v)) db.assign(v);
  Conv_TsDb2Satz(db.c_str(), f);
}

namespace {

// How a column is kept when no binder reads it: 'I' integer, 'D' floating
// point (read as the binder would read them), 'T' everything else as the
// text the driver gives; the replay converts where a binder asks for
// another kind.
char ColumnKind(SQLSMALLINT type) {
  switch (type) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_BIT:
      return 'I';
    case SQL_FLOAT: case SQL_REAL: case SQL_DOUBLE:
      return 'D';
    default:
      return 'T';
  }
}

// The kinds of the result columns of |st|'s executed handle, asked once per
// prepared handle.
const std::string& ColumnKinds(const Statement& st, SQLHSTMT h) {
  if (st.column_kinds_known) return st.column_kinds;
  st.column_kinds.clear();
  SQLSMALLINT n = 0;
  if (SQL_SUCCEEDED(SQLNumResultCols(h, &n))) {
    for (SQLSMALLINT i = 1; i <= n; ++i) {
      SQLSMALLINT type = SQL_VARCHAR, digits = 0, nullable = 0, len = 0;
      SQLULEN size = 0;
      SQLDescribeCol(h, static_cast<SQLUSMALLINT>(i), nullptr, 0, &len, &type, &size, &digits,
                     &nullable);
      st.column_kinds.push_back(ColumnKind(type));
    }
  }
  st.column_kinds_known = true;
  return st.column_kinds;
}

// Keeps every column of the fetched row, each by its kind.
void KeepColumns(const std::string& kinds, Row& row) {
  for (char kind : kinds) {
    if (kind == 'I') {
      int32_t v = 0;
      row.i32(v);
    } else if (kind == 'D') {
      double v = 0;
      row.f64(v);
    } else {
      row.keep_text();
    }
  }
}

// Executes |st| and reads all its rows into |image|, each through |read| (or,
// without a binder, every column by its kind), so that no result stays
// pending on the connection.  Returns the execution's result; |image| gets
// it too, and the result after the last row.
int32_t ReadToEnd(const Statement& st, Params params, void (*read)(Row&, void*), void* ctx,
                  ResultImage* image) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, &h);
  if (rc != 0 && rc != 1) {
    if (h != SQL_NULL_HSTMT) CloseResult(h);
    return rc;
  }
  image->rc = rc;
  const std::string* kinds = read == nullptr ? &ColumnKinds(st, h) : nullptr;
  for (;;) {
    SQLRETURN f = Fetch(st, h);
    if (!SQL_SUCCEEDED(f)) {
      image->end_rc = f == SQL_NO_DATA ? kRcNoRow : ErrorFrom(h, f);
      break;
    }
    image->rows.push_back(static_cast<uint32_t>(image->cells.size()));
    Row row(h, &image->cells);
    if (kinds != nullptr) {
      KeepColumns(*kinds, row);
    } else {
      read(row, ctx);
    }
  }
  CloseResult(h);
  return rc;
}

}  // namespace

int32_t Stmt_Execute(const Statement& st, Params params) {
  uint64_t beruehrt = 0;
  return Stmt_Execute(st, params, &beruehrt);
}

int32_t Stmt_Execute(const Statement& st, Params params, uint64_t* beruehrt) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, &h, beruehrt);
  if (h != SQL_NULL_HSTMT) CloseResult(h);
  return rc;
}

int32_t Stmt_ReadRow(const Statement& st, Params params, bool consult_diag,
                     void (*read)(Row&, void*), void* ctx) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(st, params, &h);
  if (rc == 0 || rc == 1) rc = FetchRow(st, h, consult_diag, read, ctx);
  if (h != SQL_NULL_HSTMT) CloseResult(h);
  return rc;
}

int32_t Cursor_Open(Cursor& c, const Statement& st, Params params) {
  Cursor_Close(c);
  auto image = std::make_shared<ResultImage>();
  const int32_t rc = ReadToEnd(st, params, nullptr, nullptr, image.get());
  if (rc != 0 && rc != 1) return rc == kRcNoRow ? kRcFailed : rc;
  c.st = &st;
  c.image = std::move(image);
  c.next = 0;
  return rc;
}

int32_t Cursor_ReadRow(Cursor& c, void (*read)(Row&, void*), void* ctx) {
  if (c.image) {
    if (c.next >= c.image->rows.size()) return c.image->end_rc;
    Row row(*c.image, c.next++);
    read(row, ctx);
    return 0;
  }
  if (!Cursor_IsOpen(c)) return -1;
  return FetchRow(*c.st, c.st->handle, true, read, ctx);
}

int32_t Cursor_Close(Cursor& c) {
  if (!c.image && Cursor_IsOpen(c)) CloseResult(c.st->handle);
  c.st = nullptr;
  c.image.reset();
  c.next = 0;
  return 0;
}

std::size_t Cursor_Zeilen(const Cursor& c) { return c.image ? c.image->rows.size() : 0; }

bool Cursor_IsOpen(const Cursor& c) {
  if (c.image) return true;
  return c.st != nullptr && c.st->handle != SQL_NULL_HSTMT &&
         c.st->generation == Session_Generation();
}

// ---- kept results -------------------------------------------------------------

namespace {

// The parameter values as one key: kind, then the value.
std::string Key(Params params) {
  std::string k;
  for (const Param& p : params) {
    k.push_back(static_cast<char>(p.kind));
    switch (p.kind) {
      case Param::kInt: k.append(reinterpret_cast<const char*>(&p.i), sizeof p.i); break;
      case Param::kDouble: k.append(reinterpret_cast<const char*>(&p.d), sizeof p.d); break;
      default: {
        const uint32_t n = static_cast<uint32_t>(p.text.size());
        k.append(reinterpret_cast<const char*>(&n), sizeof n);
        k.append(p.text);
        break;
      }
    }
  }
  return k;
}

// Whether a repetition of the read gives the result again.
bool Bleibend(int32_t rc) { return rc == kRcOk || rc == kRcNoRow; }

}  // namespace

void ResultCache::Pruefen(const Statement& st) {
  for (const auto& [zaehler, wert] : stand_) {
    if (*zaehler != wert) {
      map_.clear();
      stand_.clear();
      break;
    }
  }
  for (const uint32_t* z : st.tables) {
    bool neu = true;
    for (const auto& s : stand_) neu = neu && s.first != z;
    if (neu) stand_.emplace_back(z, *z);
  }
}

void ResultCache::Nachziehen(const uint32_t* zaehler, uint32_t vorher) {
  for (auto& [z, wert] : stand_) {
    if (z == zaehler && wert == vorher) wert = *z;
  }
}

ResultImagePtr ResultCache::Find(const Statement& st, Params params) {
  Pruefen(st);
  auto it = map_.find(Key(params));
  return it == map_.end() ? nullptr : it->second;
}

void ResultCache::Put(const Statement& st, Params params, ResultImagePtr image) {
  Pruefen(st);
  if (map_.size() >= limit_) map_.clear();
  map_[Key(params)] = std::move(image);
}

int32_t Stmt_ReadRowKept(ResultCache* cache, const Statement& st, Params params,
                         bool consult_diag, void (*read)(Row&, void*), void* ctx) {
  if (cache == nullptr) return Stmt_ReadRow(st, params, consult_diag, read, ctx);
  ResultImagePtr image = cache->Find(st, params);
  if (!image) {
    auto fresh = std::make_shared<ResultImage>();
    SQLHSTMT h = SQL_NULL_HSTMT;
    int32_t rc = Run(st, params, &h);
    if (rc == 0 || rc == 1) {
      SQLRETURN f = Fetch(st, h);
      if (SQL_SUCCEEDED(f)) {
        fresh->rows.push_back(0);
        Row row(h, &fresh->cells);
        read(row, ctx);
        rc = 0;
      } else if (f == SQL_NO_DATA) {
        rc = kRcNoRow;
      } else {
        rc = consult_diag ? ErrorFrom(h, f) : static_cast<int32_t>(f);
      }
    }
    if (h != SQL_NULL_HSTMT) CloseResult(h);
    if (!Bleibend(rc)) return rc;
    fresh->rc = rc;
    cache->Put(st, params, fresh);
    if (rc != 0) return rc;
    // The row was read into the caller's copy while it was kept.
    return 0;
  }
  // A grouped read's key without rows kept no row.
  if (image->rc == 0 && image->rows.empty()) return kRcNoRow;
  if (image->rc == 0) {
    Row row(*image, 0);
    read(row, ctx);
  }
  return image->rc;
}

int32_t Cursor_OpenKept(ResultCache* cache, Cursor& c, const Statement& st, Params params,
                        void (*read)(Row&, void*), void* ctx) {
  if (cache == nullptr) return Cursor_Open(c, st, params);
  Cursor_Close(c);
  ResultImagePtr image = cache->Find(st, params);
  if (!image) {
    auto fresh = std::make_shared<ResultImage>();
    const int32_t rc = ReadToEnd(st, params, read, ctx, fresh.get());
    if (rc != 0 && rc != 1) return rc == kRcNoRow ? kRcFailed : rc;
    // A cursor that failed on the way is replayed this once, not kept.
    if (fresh->end_rc == kRcNoRow) cache->Put(st, params, fresh);
    image = std::move(fresh);
  }
  c.st = &st;
  c.image = std::move(image);
  c.next = 0;
  return c.image->rc;
}

int32_t Stmt_ReadGrouped(const Statement& batch, Params params, void (*read)(Row&, void*),
                         void* ctx, void (*keep)(std::string_view key, ResultImagePtr image,
                                                 void* ctx),
                         int key_texts, bool leer) {
  SQLHSTMT h = SQL_NULL_HSTMT;
  int32_t rc = Run(batch, params, &h);
  if (rc != 0 && rc != 1) {
    if (h != SQL_NULL_HSTMT) CloseResult(h);
    return rc == kRcNoRow ? kRcFailed : rc;
  }
  // The server says where a key's rows begin (the rank changes): keys it
  // takes as one value ("P1", "p1 ") stay together.  A key whose rows come
  // in more than one spelling is not kept; its single read runs.
  int32_t rank = 0;
  std::string key;
  bool one_spelling = true;
  std::shared_ptr<ResultImage> group;
  auto close_group = [&] {
    if (group && one_spelling) keep(key, std::move(group), ctx);
    group.reset();
  };
  for (;;) {
    SQLRETURN f = Fetch(batch, h);
    if (!SQL_SUCCEEDED(f)) {
      rc = f == SQL_NO_DATA ? kRcOk : ErrorFrom(h, f);
      break;
    }
    int32_t r = 0;
    std::string k;
    Row key_row(h);
    key_row.i32(r);
    for (int i = 0; i < key_texts; ++i) {
      Text<64> t{};
      key_row.text(t);
      if (i > 0) k.push_back('\0');
      k.append(t.view());
    }
    int32_t eine_zeile = 1;
    if (leer) key_row.i32(eine_zeile);
    if (!group || r != rank) {
      close_group();
      group = std::make_shared<ResultImage>();
      group->rc = kRcOk;
      group->end_rc = kRcNoRow;
      rank = r;
      key = std::move(k);
      one_spelling = true;
    } else if (key != k) {
      one_spelling = false;
    }
    if (eine_zeile == 0) continue;
    group->rows.push_back(static_cast<uint32_t>(group->cells.size()));
    Row row(h, &group->cells);
    // The rank, the key and the marker, read above.
    for (int i = 0; i <= key_texts + (leer ? 1 : 0); ++i) row.skip();
    read(row, ctx);
  }
  CloseResult(h);
  if (rc == kRcOk) close_group();
  return rc;
}

RenderedSql Stmt_Render(const Statement& st, Dialect d, std::string_view schema) {
  return Dialect_Render(st.text, d, schema);
}

std::string Platzhalter_Ersetzen(
    std::string text, std::initializer_list<std::pair<std::string_view, std::string_view>> namen) {
  for (const auto& [alt, neu] : namen) {
    for (std::size_t at = text.find(alt); at != std::string::npos;
         at = text.find(alt, at + neu.size())) {
      text.replace(at, alt.size(), neu);
    }
  }
  return text;
}
