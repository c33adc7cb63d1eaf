#include "frame/dialect.h"

#include "frame/filename.h"
#include "frame/rc.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

constexpr const char* kSqliteKeepCompiled = "WITH v(x) AS (VALUES (1)) ";
constexpr const char* kSqliteTouchedRows = " RETURNING 1";

bool StartsWithWord(std::string_view sql, std::string_view word) {
  std::size_t i = 0;
  while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
  if (sql.size() - i < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (std::toupper(static_cast<unsigned char>(sql[i + k])) != word[k]) return false;
  }
  return true;
}

// The closing quote of the string literal that opens at |i|, or the last
// character when it is not closed.
std::size_t LiteralEnde(std::string_view s, std::size_t i) {
  const std::size_t j = s.find('\'', i + 1);
  return j == std::string_view::npos ? s.size() - 1 : j;
}

// The brace that closes the marker opening at |i| (markers nest), or
// s.size() when none does.
std::size_t PassendeKlammer(std::string_view s, std::size_t i) {
  int depth = 0;
  for (std::size_t j = i; j < s.size(); ++j) {
    if (s[j] == '{') ++depth;
    if (s[j] == '}' && --depth == 0) return j;
  }
  return s.size();
}

// Parses "<digits>" at the start of |s|; returns the number of characters used.
std::size_t ParseIndex(std::string_view s, int32_t* out) {
  std::size_t i = 0;
  int32_t v = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    v = v * 10 + (s[i] - '0');
    ++i;
  }
  *out = v;
  return i;
}

void RenderDateExpr(Dialect d, RenderedSql& r, int32_t k) {
  r.binds.push_back({k, BindKind::Date});
  switch (d) {
    case Dialect::SqlServer: r.sql += "convert(datetime, ?, 112)"; break;
    case Dialect::PostgreSql: r.sql += "CAST(? AS date)"; break;
    case Dialect::Sqlite: r.sql += "?"; break;
  }
}

void RenderDatePlus(Dialect d, RenderedSql& r, int32_t k, int32_t m) {
  switch (d) {
    case Dialect::SqlServer:
      r.binds.push_back({m, BindKind::Plain});
      r.binds.push_back({k, BindKind::Date});
      r.sql += "dateadd(day, ?, convert(datetime, ?, 112))";
      break;
    case Dialect::PostgreSql:
      r.binds.push_back({k, BindKind::Date});
      r.binds.push_back({m, BindKind::Plain});
      r.sql += "(CAST(? AS date) + CAST(? AS integer))";
      break;
    case Dialect::Sqlite:
      r.binds.push_back({k, BindKind::Date});
      r.binds.push_back({m, BindKind::Plain});
      r.sql += "date(?, CAST(? AS TEXT) || ' days')";
      break;
  }
}

// Renders one marker (the text between the braces); false when unknown.
bool RenderMarker(std::string_view m, Dialect d, std::string_view schema, RenderedSql& r) {
  if (m == "S") { r.sql += Dialect_QuoteIdent(d, schema); return true; }
  if (m == "B") { r.sql += Dialect_QuoteIdent(d, kBasisSchema); return true; }
  if (m == "NOW") {
    switch (d) {
      case Dialect::SqlServer: r.sql += "CURRENT_TIMESTAMP"; break;
      case Dialect::PostgreSql: r.sql += "LOCALTIMESTAMP(0)"; break;
      case Dialect::Sqlite: r.sql += "datetime('now', 'localtime')"; break;
    }
    return true;
  }
  // {TOPn} and {LIMITn}: the first n rows (n a positive literal).
  for (const std::string_view art : {std::string_view("TOP"), std::string_view("LIMIT")}) {
    if (m.substr(0, art.size()) != art || m.size() == art.size()) continue;
    int32_t n = 0;
    const std::string_view zahl = m.substr(art.size());
    if (ParseIndex(zahl, &n) != zahl.size() || n < 1) return false;
    const bool top = art == "TOP";
    if (top == (d == Dialect::SqlServer)) {
      r.sql += top ? "TOP " : "LIMIT ";
      r.sql += std::to_string(n);
    }
    return true;
  }
  if (m.substr(0, 6) == "BYTES:") {
    RenderedSql sub = Dialect_Render(m.substr(6), d, schema);
    if (!sub.ok) return false;
    for (const BindSlot& b : sub.binds) r.binds.push_back(b);
    switch (d) {
      // varbinary keeps trailing blanks, which every comparison of SQL
      // Server's texts ignores, whatever the collation.
      case Dialect::SqlServer: r.sql += "CAST(" + sub.sql + " AS varbinary(256))"; break;
      case Dialect::PostgreSql: r.sql += "convert_to(" + sub.sql + ", 'UTF8')"; break;
      case Dialect::Sqlite: r.sql += "CAST(" + sub.sql + " AS BLOB)"; break;
    }
    return true;
  }
  if (m.substr(0, 3) == "DT:" || m.substr(0, 3) == "TS:") {
    bool date = m[0] == 'D';
    std::string inner;
    RenderedSql sub = Dialect_Render(m.substr(3), d, schema);
    if (!sub.ok) return false;
    for (const BindSlot& b : sub.binds) r.binds.push_back(b);
    inner = sub.sql;
    switch (d) {
      case Dialect::SqlServer:
        r.sql += date ? "convert(char(8), " + inner + ", 112)" : "convert(char(19), " + inner + ", 120)";
        break;
      case Dialect::PostgreSql:
        r.sql += date ? "to_char(" + inner + ", 'YYYYMMDD')"
                      : "to_char(" + inner + ", 'YYYY-MM-DD HH24:MI:SS')";
        break;
      case Dialect::Sqlite:
        r.sql += date ? "strftime('%Y%m%d', " + inner + ")"
                      : "strftime('%Y-%m-%d %H:%M:%S', " + inner + ")";
        break;
    }
    return true;
  }
  // Parameters: {k}, {dk}, {tk}, {dk+m}
  BindKind kind = BindKind::Plain;
  std::string_view rest = m;
  if (!rest.empty() && (rest[0] == 'd' || rest[0] == 't')) {
    kind = rest[0] == 'd' ? BindKind::Date : BindKind::Timestamp;
    rest.remove_prefix(1);
  }
  int32_t k = 0;
  std::size_t used = ParseIndex(rest, &k);
  if (used == 0) return false;
  rest.remove_prefix(used);
  if (rest.empty()) {
    if (kind == BindKind::Date) {
      RenderDateExpr(d, r, k);
    } else if (kind == BindKind::Timestamp) {
      r.binds.push_back({k, BindKind::Timestamp});
      switch (d) {
        case Dialect::SqlServer: r.sql += "convert(datetime, ?, 120)"; break;
        case Dialect::PostgreSql: r.sql += "CAST(? AS timestamp)"; break;
        case Dialect::Sqlite: r.sql += "?"; break;
      }
    } else {
      r.binds.push_back({k, BindKind::Plain});
      r.sql += "?";
    }
    return true;
  }
  if (kind == BindKind::Date && rest[0] == '+') {
    rest.remove_prefix(1);
    int32_t n = 0;
    std::size_t used2 = ParseIndex(rest, &n);
    if (used2 == 0 || used2 != rest.size()) return false;
    RenderDatePlus(d, r, k, n);
    return true;
  }
  return false;
}

}  // namespace

RenderedSql Dialect_Render(std::string_view neutral, Dialect d, std::string_view schema) {
  RenderedSql r;
  r.counts_rows = StartsWithWord(neutral, "UPDATE") || StartsWithWord(neutral, "DELETE");
  r.sql.reserve(neutral.size() + 64);
  // The SQLite driver compiles an INSERT anew at every execution of its
  // prepared handle, but keeps a statement that begins with WITH compiled;
  // a one-row WITH that the INSERT does not use changes nothing else.
  if (d == Dialect::Sqlite && StartsWithWord(neutral, "INSERT")) r.sql += kSqliteKeepCompiled;
  // The same holds for UPDATE and DELETE, but behind a WITH the driver
  // answers 0 for the row count; RETURNING 1 gives one row per touched row
  // instead (all changes are made at the first step, SQLite 3.35 or later),
  // and the statement layer counts them.  A text with a semicolon or a
  // comment, which the appended clause could miss, stays as it is.
  if (d == Dialect::Sqlite && r.counts_rows && neutral.find(';') == std::string_view::npos &&
      neutral.find("--") == std::string_view::npos && neutral.find("/*") == std::string_view::npos) {
    r.sql += kSqliteKeepCompiled;
    r.touched_as_rows = true;
  }
  std::size_t i = 0;
  while (i < neutral.size()) {
    char c = neutral[i];
    if (c == '\'') {  // string literals pass unchanged
      const std::size_t j = LiteralEnde(neutral, i);
      r.sql.append(neutral.substr(i, j - i + 1));
      i = j + 1;
      continue;
    }
    if (c != '{') {
      r.sql += c;
      ++i;
      continue;
    }
    // {DT:...} may hold markers of its own.
    const std::size_t j = PassendeKlammer(neutral, i);
    if (j >= neutral.size() || !RenderMarker(neutral.substr(i + 1, j - i - 1), d, schema, r)) {
      r.ok = false;
      return r;
    }
    i = j + 1;
  }
  if (r.touched_as_rows) r.sql += kSqliteTouchedRows;
  return r;
}

std::string Dialect_ParameterVerschieben(std::string_view neutral, int32_t versatz,
                                        std::size_t* anzahl) {
  std::string out;
  for (std::size_t i = 0; i < neutral.size();) {
    const char c = neutral[i];
    if (c == '\'') {  // string literals pass unchanged
      const std::size_t j = LiteralEnde(neutral, i);
      out.append(neutral.substr(i, j - i + 1));
      i = j + 1;
      continue;
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    const std::size_t j = PassendeKlammer(neutral, i);
    if (j >= neutral.size()) {
      out.append(neutral.substr(i));
      break;
    }
    const std::string_view m = neutral.substr(i + 1, j - i - 1);
    i = j + 1;
    // Expressions hold markers of their own.
    bool ausdruck = false;
    for (std::string_view kopf : {"BYTES:", "DT:", "TS:"}) {
      if (!ausdruck && m.substr(0, kopf.size()) == kopf) {
        out += "{" + std::string(kopf) +
               Dialect_ParameterVerschieben(m.substr(kopf.size()), versatz, anzahl) + "}";
        ausdruck = true;
      }
    }
    if (ausdruck) continue;
    // Parameters: {k}, {dk}, {tk}, {dk+m}; any other marker stays.
    std::string_view rest = m;
    const bool datum = !rest.empty() && rest[0] == 'd';
    const std::string_view prefix =
        datum || (!rest.empty() && rest[0] == 't') ? m.substr(0, 1) : std::string_view();
    rest.remove_prefix(prefix.size());
    int32_t k = 0, plus = -1;
    std::size_t used = ParseIndex(rest, &k);
    if (used > 0 && datum && used < rest.size() && rest[used] == '+') {
      const std::size_t used2 = ParseIndex(rest.substr(used + 1), &plus);
      used = used2 > 0 ? used + 1 + used2 : 0;
    }
    if (used == 0 || used != rest.size()) {
      out += "{" + std::string(m) + "}";
      continue;
    }
    *anzahl = std::max<std::size_t>(*anzahl, static_cast<std::size_t>(std::max(k, plus)) + 1);
    out += "{" + std::string(prefix) + std::to_string(k + versatz);
    if (plus >= 0) out += "+" + std::to_string(plus + versatz);
    out += "}";
  }
  return out;
}

std::string Dialect_QuoteIdent(Dialect d, std::string_view name) {
  char open = d == Dialect::SqlServer ? '[' : '"';
  char close = d == Dialect::SqlServer ? ']' : '"';
  std::string q;
  q.reserve(name.size() + 2);
  q += open;
  for (char c : name) {
    if (c == '\0') break;
    q += c;
    if (c == close) q += close;
  }
  q += close;
  return q;
}

std::string Dialect_BindValue(Dialect d, BindKind kind, std::string_view v) {
  if (kind == BindKind::Date) {
    if (v.empty()) v = "19000101";
    if (d == Dialect::Sqlite && v.size() == 8) {
      std::string s;
      s.reserve(10);
      s.append(v.substr(0, 4)).append("-").append(v.substr(4, 2)).append("-").append(v.substr(6, 2));
      return s;
    }
    return std::string(v);
  }
  if (kind == BindKind::Timestamp && v.empty()) return "1900-01-01 00:00:00";
  return std::string(v);
}

int32_t Dialect_ErrorNumber(Dialect d, std::string_view sqlstate, int32_t native,
                            std::string_view message) {
  // Class 08 is the connection's on every driver: psqlODBC's 08S01 once the
  // connection is gone, SQL Server's "Communication link failure" (08S01,
  // FreeTDS's read and write failures among them).
  if (sqlstate.substr(0, 2) == "08") return kRcConnectionLost;
  switch (d) {
    case Dialect::SqlServer:
      // A duplicate in a unique index without a key constraint (2601) is
      // the same refusal as a duplicate primary key.
      if (native == 2601) return kRcDuplicateKey;
      // The vendor's driver: a broken connection it did not (or may not)
      // restore, IMC01 to IMC06 ("The connection is broken and recovery is
      // not possible").
      if (sqlstate.substr(0, 3) == "IMC" ||
          message.find("connection is broken") != std::string_view::npos)
        return kRcConnectionLost;
      // A full filegroup (1105), no page left on the disk (1101), a full
      // transaction log (9002).
      if (native == 1101 || native == 9002) return kRcOutOfSpace;
      return native != 0 ? native : -1;
    case Dialect::PostgreSql:
      // 57P01 to 57P05: the server ended the session (shut down, crashed,
      // starting up, database dropped, idle too long); psqlODBC reports
      // 57P01 for a connection the server closed unexpectedly too.
      if (sqlstate.substr(0, 3) == "57P") return kRcConnectionLost;
      // Class 53: disk full, out of memory or another resource exhausted.
      if (sqlstate.substr(0, 2) == "53") return kRcOutOfSpace;
      if (sqlstate == "42703") return kRcMissingColumn;
      if (sqlstate == "42P01") return kRcMissingTable;
      if (sqlstate == "23505") return kRcDuplicateKey;
      if (sqlstate == "55P03") return kRcLockTimeout;  // lock_timeout
      // psqlODBC may report the server's state only in the message text.
      if (message.find("42703") != std::string_view::npos) return kRcMissingColumn;
      if (message.find("42P01") != std::string_view::npos) return kRcMissingTable;
      if (message.find("23505") != std::string_view::npos) return kRcDuplicateKey;
      if (message.find("55P03") != std::string_view::npos) return kRcLockTimeout;
      return -1;
    case Dialect::Sqlite:
      // SQLITE_FULL, as sqliteodbc reports it: "database or disk is full"
      // with the result code as native number (also past max_page_count).
      if (native == 13 || message.find("database or disk is full") != std::string_view::npos)
        return kRcOutOfSpace;
      if (message.find("no such column") != std::string_view::npos) return kRcMissingColumn;
      if (message.find("has no column named") != std::string_view::npos) return kRcMissingColumn;
      if (message.find("no such table") != std::string_view::npos) return kRcMissingTable;
      if (message.find("UNIQUE constraint failed") != std::string_view::npos ||
          message.find("PRIMARY KEY must be unique") != std::string_view::npos ||
          message.find("not unique") != std::string_view::npos)
        return kRcDuplicateKey;
      // Another process kept its write lock past the busy timeout.
      if (message.find("database is locked") != std::string_view::npos) return kRcLockTimeout;
      return -1;
  }
  return -1;
}

Dialect Dialect_FromDbmsName(std::string_view dbms) {
  if (dbms.find("PostgreSQL") != std::string_view::npos) return Dialect::PostgreSql;
  if (dbms.find("SQLite") != std::string_view::npos) return Dialect::Sqlite;
  return Dialect::SqlServer;
}

uint32_t Dialect_MaxParameters(Dialect d) {
  switch (d) {
    case Dialect::SqlServer: return 2100;
    case Dialect::PostgreSql: return 65535;
    case Dialect::Sqlite: return 32766;
  }
  return 2100;
}

namespace {

// |s| cut at each |sep| outside parentheses, markers and literals.
std::vector<std::string_view> Teilen(std::string_view s, std::string_view sep) {
  std::vector<std::string_view> out;
  int tiefe = 0;
  std::size_t anfang = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\'') {
      i = LiteralEnde(s, i);
    } else if (c == '{') {
      i = PassendeKlammer(s, i);
    } else if (c == '(') {
      ++tiefe;
    } else if (c == ')') {
      --tiefe;
    } else if (tiefe == 0 && s.compare(i, sep.size(), sep) == 0) {
      out.push_back(s.substr(anfang, i - anfang));
      anfang = i + sep.size();
      i = anfang - 1;
    }
  }
  out.push_back(s.substr(anfang));
  return out;
}

bool Bezeichner(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  }
  return true;
}

// "col = value" into its two halves; false when it is not of that form.
bool Zuweisung(std::string_view s, std::pair<std::string, std::string>* out) {
  const std::size_t gleich = s.find(" = ");
  if (gleich == std::string_view::npos || !Bezeichner(s.substr(0, gleich))) return false;
  *out = {std::string(s.substr(0, gleich)), std::string(s.substr(gleich + 3))};
  return true;
}

// The parameter of a value that is one marker {k} or {dk} alone, else -1.
int32_t EinParameter(std::string_view v) {
  if (v.size() < 3 || v.front() != '{' || v.back() != '}') return -1;
  std::string_view m = v.substr(1, v.size() - 2);
  if (m[0] == 'd') m.remove_prefix(1);
  int32_t k = -1;
  return !m.empty() && ParseIndex(m, &k) == m.size() ? k : -1;
}

bool HatParameter(std::string_view v) {
  std::size_t n = 0;
  Dialect_ParameterVerschieben(v, 0, &n);
  return n > 0;
}

}  // namespace

UpdateTeile Dialect_UpdateTeilen(std::string_view update) {
  UpdateTeile u;
  constexpr std::string_view kKopf = "UPDATE ", kSet = " SET ", kWhere = " WHERE ";
  const std::size_t set = update.find(kSet), where = update.find(kWhere);
  if (update.substr(0, kKopf.size()) != kKopf || set == std::string_view::npos ||
      where == std::string_view::npos || where < set ||
      update.find(';') != std::string_view::npos) {
    return u;
  }
  u.tabelle = std::string(update.substr(kKopf.size(), set - kKopf.size()));
  const std::string_view zuweisungen = update.substr(set + kSet.size(), where - set - kSet.size());
  for (const std::string_view z : Teilen(zuweisungen, ", ")) {
    std::pair<std::string, std::string> teil;
    if (!Zuweisung(z, &teil)) return u;
    u.set.push_back(std::move(teil));
  }
  for (const std::string_view b : Teilen(update.substr(where + kWhere.size()), " AND ")) {
    std::pair<std::string, std::string> teil;
    if (!Zuweisung(b, &teil)) return u;
    const int32_t k = EinParameter(teil.second);
    if (k < 0) return u;
    u.schluessel_params.push_back(k);
    u.schluessel.push_back(std::move(teil));
  }
  Dialect_ParameterVerschieben(update, 0, &u.params);
  u.ok = !u.tabelle.empty() && u.tabelle.find(' ') == std::string::npos && !u.set.empty();
  return u;
}

std::string Dialect_StapelUpdate(Dialect d, const UpdateTeile& u, std::size_t rows,
                                 const std::vector<ColumnKind>& arten) {
  if (!u.ok || rows == 0) return "";
  // A column of the VALUES list for every value that holds parameters,
  // each once (the key's columns the SET list writes back share theirs).
  std::vector<std::string> werte;
  auto spalte = [&](const std::string& v) {
    std::size_t i = 0;
    while (i < werte.size() && werte[i] != v) ++i;
    if (i == werte.size()) werte.push_back(v);
    return d == Dialect::Sqlite ? "w.column" + std::to_string(i + 1) : "w.c" + std::to_string(i);
  };
  std::string set, on;
  for (const auto& [col, v] : u.set) {
    if (!set.empty()) set += ", ";
    set += col + " = " + (HatParameter(v) ? spalte(v) : v);
  }
  for (const auto& [col, v] : u.schluessel) {
    if (!on.empty()) on += " AND ";
    on += "t." + col + " = " + spalte(v);
  }
  // PostgreSQL takes a parameter of a VALUES list for text unless told.
  auto zelle = [&](const std::string& v, std::size_t r) {
    std::size_t n = 0;
    const std::string moved =
        Dialect_ParameterVerschieben(v, static_cast<int32_t>(r * u.params), &n);
    const int32_t k = v.size() > 2 && v[1] != 'd' ? EinParameter(v) : -1;
    if (d != Dialect::PostgreSql || k < 0 || static_cast<std::size_t>(k) >= arten.size()) {
      return moved;
    }
    const char* typ = arten[k] == ColumnKind::Integer  ? "integer"
                      : arten[k] == ColumnKind::Double ? "double precision"
                                                       : "varchar";
    return "CAST(" + moved + " AS " + typ + ")";
  };
  std::string liste;
  for (std::size_t r = 0; r < rows; ++r) {
    liste += r == 0 ? "(" : ", (";
    for (std::size_t i = 0; i < werte.size(); ++i) liste += (i ? ", " : "") + zelle(werte[i], r);
    liste += ")";
  }
  std::string namen;
  for (std::size_t i = 0; i < werte.size(); ++i) namen += (i ? ", c" : "c") + std::to_string(i);
  switch (d) {
    case Dialect::SqlServer:
      return "UPDATE t SET " + set + " FROM " + u.tabelle + " AS t JOIN (VALUES " + liste +
             ") AS w (" + namen + ") ON " + on;
    case Dialect::PostgreSql:
      return "UPDATE " + u.tabelle + " AS t SET " + set + " FROM (VALUES " + liste + ") AS w (" +
             namen + ") WHERE " + on;
    case Dialect::Sqlite:
      // SQLite names the columns of a VALUES list column1, column2, ...
      return "UPDATE " + u.tabelle + " AS t SET " + set + " FROM (VALUES " + liste +
             ") AS w WHERE " + on;
  }
  return "";
}

uint32_t Dialect_StapelZeilen(Dialect d, uint32_t binds) {
  const uint32_t eigene = d == Dialect::SqlServer ? 3 : 0;
  const uint32_t zeilen = (Dialect_MaxParameters(d) - eigene) / (binds == 0 ? 1 : binds);
  return zeilen < 1 ? 1 : zeilen > kStapelZeilenMax ? kStapelZeilenMax : zeilen;
}

const char* Dialect_Name(Dialect d) {
  switch (d) {
    case Dialect::SqlServer: return "Microsoft SQL Server";
    case Dialect::PostgreSql: return "PostgreSQL";
    case Dialect::Sqlite: return "SQLite";
  }
  return "?";
}

std::vector<std::string> Dialect_SessionSetUp(Dialect d, const SessionLimits& limits) {
  switch (d) {
    case Dialect::SqlServer:
      // Asserted rather than left to the server's user options or a login
      // trigger: "no row touched" rests on the row counts, a statement
      // outside a unit of work commits by itself, no commit closes a
      // cursor, and a failed statement inside a unit leaves the unit's
      // other statements standing.  A lock wait past the limit fails with
      // 1222.
      return {"SET NOCOUNT OFF", "SET IMPLICIT_TRANSACTIONS OFF", "SET CURSOR_CLOSE_ON_COMMIT OFF",
              "SET XACT_ABORT OFF",
              "SET LOCK_TIMEOUT " +
                  (limits.lock_wait_ms ? std::to_string(limits.lock_wait_ms) : std::string("-1"))};
    case Dialect::PostgreSql:
      // psqlODBC has no timeout of its own for a running statement: the
      // server ends it (0 switches a limit off).
      return {"SET lock_timeout = " + std::to_string(limits.lock_wait_ms),
              "SET statement_timeout = " + std::to_string(limits.request_ms)};
    case Dialect::Sqlite:
      return {"PRAGMA busy_timeout = 10000", "PRAGMA journal_mode = WAL",
              "PRAGMA synchronous = NORMAL"};
  }
  return {};
}

std::vector<std::string> Dialect_EinheitBeginn(Dialect d) {
  // A deferred transaction that reads before it writes meets a writer of
  // another run that committed meanwhile with SQLITE_BUSY at once, without
  // the busy wait: the unit takes the write lock of the configured schema's
  // file at its start, by a write that touches no row, and a second run
  // waits for the unit as it waits for a single statement.  (BEGIN
  // IMMEDIATE would lock the base calendar's file as well, which every
  // schema of the catalog shares.)
  if (d != Dialect::Sqlite) return {};
  return {"BEGIN", "DELETE FROM {S}.Kvs746Err WHERE 1 = 0"};
}

std::vector<std::string> Dialect_StatistikSql(Dialect d, std::string_view schema,
                                              std::string_view table, bool geschrieben) {
  // SQL Server keeps its statistics up to date by itself, and SQLite plans
  // these statements by their indexes alone.  PostgreSQL's autovacuum
  // analyses a table some time after many rows arrived, which may be after
  // the optimisation read it with plans made for an empty table.
  if (d != Dialect::PostgreSql) return {};
  const std::string analyse = "ANALYZE " + Dialect_QuoteIdent(d, schema) + "." + std::string(table);
  if (!geschrieben) return {analyse};
  // Of rows the run just wrote the planner needs to know how many there
  // are and how the keys spread, not fine histograms: a sample of 3,000
  // rows (target 10) costs a tenth of the default's 30,000.  Autovacuum
  // samples at the server's own target once enough of the table changed.
  return {"SET default_statistics_target = 10", analyse, "RESET default_statistics_target"};
}

SicherungspunktSql Dialect_Sicherungspunkt(Dialect d) {
  if (d != Dialect::PostgreSql) return {};
  return {"SAVEPOINT dorvex_anweisung", "ROLLBACK TO SAVEPOINT dorvex_anweisung",
          "RELEASE SAVEPOINT dorvex_anweisung"};
}

const char* Dialect_TransaktionKennung(Dialect d) {
  switch (d) {
    case Dialect::SqlServer:
      // A deadlock victim (1205) and a few severe errors roll the whole
      // transaction back: the count of open transactions drops to 0.
      return "SELECT @@TRANCOUNT";
    case Dialect::PostgreSql:
      // psqlODBC rolls a failed statement back to a savepoint of its own
      // (the default level of rollback on errors); a data source set to
      // roll the transaction back gets a new transaction number, one set to
      // do nothing refuses the question (25P02).
      return "SELECT txid_current_if_assigned()";
    case Dialect::Sqlite:
      // A failed statement rolls back itself only; what rolls a
      // transaction back (a full disk) ends the run anyway.
      return nullptr;
  }
  return nullptr;
}

uint32_t Dialect_QueryTimeout(Dialect d, const SessionLimits& limits) {
  // Only the SQL Server drivers keep a query timeout per statement.
  // psqlODBC sets it as the server's statement_timeout around each query
  // and resets that to 0 afterwards, which would undo the session's limit;
  // sqliteodbc accepts it and does nothing.
  if (d != Dialect::SqlServer) return 0;
  return limits.request_ms / 1000;
}

bool Dialect_SchemasAreFiles(Dialect d) { return d == Dialect::Sqlite; }

std::string Dialect_AttachSql(Dialect d, std::string_view schema) {
  if (d != Dialect::Sqlite) return std::string();
  return "ATTACH DATABASE ? AS " + Dialect_QuoteIdent(d, schema);
}

std::vector<std::string> Dialect_AttachedSetUp(Dialect d, std::string_view schema) {
  if (d != Dialect::Sqlite) return {};
  // In WAL mode NORMAL keeps the file consistent and spares one disk flush
  // per statement (every statement is its own transaction).
  const std::string q = Dialect_QuoteIdent(d, schema);
  return {"PRAGMA " + q + ".journal_mode = WAL", "PRAGMA " + q + ".synchronous = NORMAL"};
}

std::string Dialect_SqliteSchemaFile(std::string_view folder, std::string_view schema) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  return path + Dateiname_Sicher(schema) + ".sqlite";
}

namespace {

// |text| as a T-SQL Unicode string literal: N'...' with embedded quotes doubled.
std::string SqlServerLiteral(std::string_view text) {
  std::string lit("N'");
  for (char c : text) {
    if (c == '\0') break;
    lit += c;
    if (c == '\'') lit += '\'';
  }
  lit += '\'';
  return lit;
}

// IF SCHEMA_ID(N'name') IS [NOT] NULL EXEC(N'<statement>'): CREATE SCHEMA must
// be the only statement of its batch, so it runs through EXEC; the name is
// quoted once as an identifier and then, with the whole statement, once as a
// string literal.
std::string SqlServerIfSchema(std::string_view name, const char* condition, const char* verb) {
  std::string inner = std::string(verb) + " SCHEMA " + Dialect_QuoteIdent(Dialect::SqlServer, name);
  return "IF SCHEMA_ID(" + SqlServerLiteral(name) + ") " + condition + " EXEC(" +
         SqlServerLiteral(inner) + ")";
}

}  // namespace

std::string Dialect_ColumnType(Dialect d, ColumnKind kind, int32_t width) {
  switch (kind) {
    case ColumnKind::Text:
      return d == Dialect::Sqlite ? "TEXT" : "varchar(" + std::to_string(width) + ")";
    case ColumnKind::Integer:
      return d == Dialect::SqlServer ? "int" : d == Dialect::PostgreSql ? "integer" : "INTEGER";
    case ColumnKind::Double:
      return d == Dialect::SqlServer ? "float" : d == Dialect::PostgreSql ? "double precision" : "REAL";
    case ColumnKind::Date:
      return d == Dialect::SqlServer ? "datetime" : d == Dialect::PostgreSql ? "date" : "TEXT";
    case ColumnKind::Timestamp:
      return d == Dialect::SqlServer ? "datetime" : d == Dialect::PostgreSql ? "timestamp(0)" : "TEXT";
  }
  return "?";
}

const char* Dialect_ColumnTypesNote(Dialect d) {
  switch (d) {
    case Dialect::SqlServer:
      return "Dates and date-times are datetime columns. Texts are varchar so that blank values"
             " stay exact; varchar(n) holds n bytes.";
    case Dialect::PostgreSql:
      return "Dates are date, date-times timestamp(0). Texts are varchar so that blank values"
             " stay exact.";
    case Dialect::Sqlite:
      return "Dates are stored as text YYYY-MM-DD, date-times as text YYYY-MM-DD HH:MM:SS;"
             " a schema is an attached database file.";
  }
  return "";
}

std::string Dialect_CreateTableIfMissing(Dialect d, std::string_view qualifier,
                                         std::string_view table) {
  const std::string name = std::string(qualifier) + "." + std::string(table);
  // CREATE TABLE may stand in an IF of T-SQL; the object is named as a string.
  if (d == Dialect::SqlServer) {
    return "IF OBJECT_ID(" + SqlServerLiteral(name) + ", N'U') IS NULL\nCREATE TABLE " + name;
  }
  return "CREATE TABLE IF NOT EXISTS " + name;
}

std::string Dialect_CreateIndex(Dialect d, std::string_view qualifier, std::string_view index,
                                std::string_view table, std::string_view columns,
                                bool clustered) {
  const std::string on = std::string(qualifier) + "." + std::string(table);
  std::string sql;
  switch (d) {
    case Dialect::SqlServer:
      // Index names are per table: sys.indexes knows them by the table's id.
      sql = "IF NOT EXISTS (SELECT 1 FROM sys.indexes WHERE name = " + SqlServerLiteral(index) +
            " AND object_id = OBJECT_ID(" + SqlServerLiteral(on) + "))\n";
      sql.append(clustered ? "CREATE CLUSTERED INDEX " : "CREATE INDEX ")
          .append(index).append(" ON ").append(on);
      break;
    case Dialect::PostgreSql:
      sql.append("CREATE INDEX IF NOT EXISTS ").append(index).append(" ON ").append(on);
      break;
    case Dialect::Sqlite:
      // SQLite names the schema at the index and takes the table unqualified.
      sql.append("CREATE INDEX IF NOT EXISTS ").append(qualifier).append(".").append(index)
          .append(" ON ").append(table);
      break;
  }
  sql.append(" (").append(columns).append(")");
  return sql;
}

std::string Dialect_CreateSqlServerCollation(Dialect d, std::string_view qualifier,
                                             std::string_view name) {
  if (d != Dialect::PostgreSql) return std::string();
  // ICU: strength 2 ignores case, "shifted" up to "space" makes blanks (and
  // only them, not punctuation) ignorable; equality follows the collation
  // only when it is not deterministic.
  return "CREATE COLLATION IF NOT EXISTS " + std::string(qualifier) + "." + std::string(name) +
         " (provider = icu, locale = 'und-u-ks-level2-ka-shifted-kv-space', deterministic = false)";
}

std::string Dialect_CreateSchema(Dialect d, std::string_view name) {
  switch (d) {
    case Dialect::SqlServer: return SqlServerIfSchema(name, "IS NULL", "CREATE");
    case Dialect::PostgreSql: return "CREATE SCHEMA IF NOT EXISTS " + Dialect_QuoteIdent(d, name);
    case Dialect::Sqlite: return std::string();
  }
  return std::string();
}

std::string Dialect_DropTable(Dialect d, std::string_view schema, std::string_view table) {
  return "DROP TABLE " + Dialect_QuoteIdent(d, schema) + "." + Dialect_QuoteIdent(d, table);
}

std::string Dialect_DropSchema(Dialect d, std::string_view name) {
  switch (d) {
    case Dialect::SqlServer: return SqlServerIfSchema(name, "IS NOT NULL", "DROP");
    // CASCADE takes along what is not a table (views, sequences).
    case Dialect::PostgreSql: return "DROP SCHEMA IF EXISTS " + Dialect_QuoteIdent(d, name) + " CASCADE";
    case Dialect::Sqlite: return "DETACH DATABASE " + Dialect_QuoteIdent(d, name);
  }
  return std::string();
}

const char* Dialect_SchemaTablesQuery(Dialect d) {
  switch (d) {
    case Dialect::SqlServer:
      return "SELECT name FROM sys.tables WHERE schema_id = SCHEMA_ID({0}) ORDER BY name";
    case Dialect::PostgreSql:
      return "SELECT tablename FROM pg_catalog.pg_tables WHERE schemaname = {0} ORDER BY tablename";
    case Dialect::Sqlite:  // pragma_table_list: SQLite 3.37 or later
      return "SELECT name FROM pragma_table_list WHERE schema = {0} AND type = 'table'"
             " AND name NOT LIKE 'sqlite!_%' ESCAPE '!' ORDER BY name";
  }
  return "";
}

const char* Dialect_SchemaExistsQuery(Dialect d) {
  switch (d) {
    case Dialect::SqlServer: return "SELECT 1 FROM sys.schemas WHERE name = {0}";
    case Dialect::PostgreSql: return "SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = {0}";
    case Dialect::Sqlite: break;
  }
  return "";
}

RunLockSql Dialect_RunLock(Dialect d) {
  switch (d) {
    case Dialect::PostgreSql: {
      // Session-level advisory locks: released by the unlock, or when the
      // connection ends, however the process ends.  A quoted schema name is
      // exact; the key is spelled as SQL Server would compare it.
      const std::string key =
          "hashtext('dorvexrun:' || CAST({0} AS text) || ':' || upper(rtrim(CAST({1} AS text))))";
      return {"SELECT CASE WHEN pg_try_advisory_lock(" + key + ") THEN 0 ELSE -1 END",
              "SELECT CASE WHEN pg_advisory_unlock(" + key + ") THEN 0 ELSE -1 END"};
    }
    case Dialect::SqlServer: {
      // An application lock owned by the session; whether it is held is
      // asked with APPLOCK_MODE (a refused request returns without error).
      // Lock names are compared byte by byte, schema names and keys by
      // collation: the name holds the schema's id and the key in upper case
      // without trailing blanks, one name for every spelling of the two.
      const std::string name =
          "DECLARE @n nvarchar(255) = CONCAT(N'dorvexrun:', SCHEMA_ID({0}), N':', UPPER(RTRIM({1})));";
      const std::string get =
          " EXEC sp_getapplock @Resource = @n, @LockMode = 'Exclusive', @LockOwner = 'Session',"
          " @LockTimeout = 0;"
          " SELECT CASE WHEN APPLOCK_MODE('public', @n, 'Session') = 'Exclusive' THEN 0 ELSE -1 END";
      return {name + get,
              name + " EXEC sp_releaseapplock @Resource = @n, @LockOwner = 'Session'; SELECT 0"};
    }
    case Dialect::Sqlite:
      break;
  }
  return {};
}
