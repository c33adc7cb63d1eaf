#include "frame/schema_setup.h"

#include <strings.h>
#include <sys/stat.h>

#include <cstdio>

#include "frame/readfile.h"
#include "frame/session.h"
#include "frame/statement.h"

namespace {

// The base calendar statements name their table with {S}: Basis_Create runs
// them with the calendar's schema as the configured one.
const Statement kBakRange("Basis_Range",
    "SELECT {DT:min(BakDtm)}, {DT:max(BakDtm)} FROM {S}.Kvs133Bak");
const Statement kBakInsert("Basis_Create",
    "INSERT INTO {S}.Kvs133Bak (BakDtm, BakJhr, BakMon, BakTag, BakWch, BakWtg, BakJtg)"
    " VALUES ({d0}, {1}, {2}, {3}, {4}, {5}, {6})");

// Days since 1970-01-01 of a civil date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int32_t* y, int32_t* m, int32_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int32_t>(static_cast<int64_t>(yoe) + era * 400 + (*m <= 2));
}

int32_t IsoWeekday(int64_t days) {  // 1 Monday .. 7 Sunday
  int64_t w = (days + 3) % 7;        // 1970-01-01 was a Thursday
  if (w < 0) w += 7;
  return static_cast<int32_t>(w + 1);
}

int32_t IsoWeeksInYear(int32_t y) {
  int32_t jan1 = IsoWeekday(DaysFromCivil(y, 1, 1));
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return (jan1 == 4 || (leap && jan1 == 3)) ? 53 : 52;
}

bool ParseDate(const char* s, int64_t* days) {
  int y = 0, m = 0, d = 0;
  if (!s || std::sscanf(s, "%4d%2d%2d", &y, &m, &d) != 3) return false;
  *days = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d));
  return true;
}

// A statement as a message names it: its text on one line, each run of
// blanks and line breaks one blank, cut after its first 100 characters.
std::string StatementHead(const std::string& sql) {
  constexpr std::size_t kHead = 100;
  std::string head;
  for (char c : sql) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank && (head.empty() || head.back() == ' ')) continue;
    if (head.size() == kHead) return head + "...";
    head += blank ? ' ' : c;
  }
  while (!head.empty() && head.back() == ' ') head.pop_back();
  return head;
}

int32_t RunScript(const std::string& path, const char* schema, const char* basis, bool newer,
                  std::string* error) {
  std::vector<std::string> stmts;
  if (!Schema_ReadScript(path, schema, newer, error, &stmts, basis)) return -1;
  for (const std::string& sql : stmts) {
    int32_t rc = Session_ExecDirect(sql.c_str());
    if (!Rc_OkOrNoRow(rc)) {
      if (error) *error = StatementHead(sql) + ": " + g_Diag.Msg;
      return rc;
    }
  }
  return 0;
}

// Makes |schema| exist on the open connection: attaches its file on SQLite,
// creates it elsewhere when it is missing.
int32_t EnsureSchema(const char* schema, std::string* error) {
  int32_t rc = Session_AttachSchema(schema);
  const std::string sql = Dialect_CreateSchema(Session_Dialect(), schema);
  if (rc == 0 && !sql.empty()) {
    rc = Session_ExecDirect(sql.c_str());
    if (rc == kRcNoRow) rc = 0;
  }
  if (rc != 0 && error) *error = std::string("cannot create schema: ") + g_Diag.Msg;
  return rc;
}

}  // namespace

int32_t Schema_Tables(const char* schema, std::vector<std::string>* names) {
  Statement list(Statement::AdHoc{}, "Schema_Tables", Dialect_SchemaTablesQuery(Session_Dialect()));
  Cursor cursor;
  int32_t rc = Cursor_Open(cursor, list, {P(schema)});
  if (rc != kRcOk && rc != kRcInfo) return rc;
  struct Name { Text<128> n; } name{};
  while ((rc = Cursor_Read(cursor, &name, [](Row& r, Name& x) { r.text(x.n); })) == kRcOk) {
    names->push_back(name.n.c_str());
    name.n.clear();
  }
  Cursor_Close(cursor);
  return rc == kRcNoRow ? kRcOk : rc;
}

int32_t Schema_Exists(const char* schema, bool* exists) {
  *exists = false;
  if (Dialect_SchemasAreFiles(Session_Dialect())) {
    struct stat st {};
    *exists = ::stat(Session_SqliteSchemaFile(schema).c_str(), &st) == 0;
    return kRcOk;
  }
  Statement probe(Statement::AdHoc{}, "Schema_Exists", Dialect_SchemaExistsQuery(Session_Dialect()));
  struct Eins { int32_t n; } eins{0};
  const int32_t rc = Stmt_ReadOne(probe, {P(schema)}, &eins, [](Row& r, Eins& x) { r.i32(x.n); });
  *exists = rc == kRcOk;
  return Rc_OkOrNoRow(rc) ? kRcOk : rc;
}

namespace {

// Fills the days |first|..|last| (days since 1970-01-01) into the base
// calendar of the configured schema, creating the table when it is missing.
int32_t FillBasis(const std::string& db_dir, int64_t first, int64_t last, const char* schema,
                  std::string* error) {
  struct Range { Text<8> min, max; } range{};
  int32_t rc = Stmt_ReadOne(kBakRange, {}, &range, [](Row& r, Range& x) {
    r.text(x.min);
    r.text(x.max);
  });
  if (rc == kRcMissingTable) {
    rc = EnsureSchema(schema, error);
    if (rc != 0) return rc;
    rc = RunScript(db_dir + "/" + Schema_DialectFolder() + "/basis.sql", schema, schema, true, error);
    if (rc != 0) return rc;
  } else if (!Rc_OkOrNoRow(rc)) {
    if (error) *error = std::string("cannot read the base calendar: ") + g_Diag.Msg;
    return rc;
  }
  int64_t have_min = 1, have_max = 0;  // empty range
  if (!range.min.empty() && !range.max.empty()) {
    ParseDate(range.min.c_str(), &have_min);
    ParseDate(range.max.c_str(), &have_max);
  }
  rc = Session_Begin();
  if (rc != 0) return rc;
  for (int64_t day = first; day <= last; ++day) {
    if (day >= have_min && day <= have_max) continue;
    int32_t y, m, d;
    CivilFromDays(day, &y, &m, &d);
    int32_t wd = IsoWeekday(day);
    int32_t doy = static_cast<int32_t>(day - DaysFromCivil(y, 1, 1)) + 1;
    int32_t week = (doy - wd + 10) / 7;
    if (week < 1) week = IsoWeeksInYear(y - 1);
    else if (week > IsoWeeksInYear(y)) week = 1;
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", y, m, d);
    rc = Stmt_Execute(kBakInsert, {P(date), P(y), P(m), P(d), P(week), P(wd), P(doy)});
    if (rc != 0) {
      if (error) *error = std::string("cannot fill the base calendar: ") + g_Diag.Msg;
      Session_Rollback();  // a calendar with a hole would mislead every day arithmetic
      return rc;
    }
  }
  return Session_Commit();
}

// |text| with each single quote doubled, as it stands inside a string literal.
std::string DoubledQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out;
}

}  // namespace

const char* Schema_Folder(Dialect d) {
  switch (d) {
    case Dialect::SqlServer: return "sqlserver";
    case Dialect::PostgreSql: return "postgresql";
    case Dialect::Sqlite: return "sqlite";
  }
  return "sqlserver";
}

const char* Schema_DialectFolder() { return Schema_Folder(Session_Dialect()); }

std::string Schema_SubstituteFor(Dialect d, std::string_view sql, std::string_view schema,
                                 std::string_view basis) {
  const std::string s = Dialect_QuoteIdent(d, schema);
  const std::string b = Dialect_QuoteIdent(d, basis);
  const std::string s_lit = DoubledQuotes(s);
  const std::string b_lit = DoubledQuotes(b);
  std::string out;
  out.reserve(sql.size() + 32);
  bool in_literal = false;  // within '...', where '' stands for one quote
  for (std::size_t i = 0; i < sql.size(); ++i) {
    if (sql.compare(i, 3, "{S}") == 0) {
      out += in_literal ? s_lit : s;
      i += 2;
    } else if (sql.compare(i, 3, "{B}") == 0) {
      out += in_literal ? b_lit : b;
      i += 2;
    } else {
      if (sql[i] == '\'') in_literal = !in_literal;
      out += sql[i];
    }
  }
  return out;
}

std::string Schema_Substitute(std::string sql, const char* schema) {
  return Schema_SubstituteFor(Session_Dialect(), sql, schema ? schema : "");
}

bool Schema_ReadScript(const std::string& path, const char* schema, bool newer,
                       std::string* error, std::vector<std::string>* out, const char* basis) {
  std::string text, why;
  if (Datei_Lesen(path.c_str(), kMaxSkriptBytes, &text, nullptr, &why) != kRcOk) {
    if (error) *error = "cannot read " + why;
    return false;
  }
  const Dialect d = Session_Dialect();
  const std::string_view s(schema ? schema : "");
  const std::string_view b(basis ? basis : kBasisSchema);
  std::string current;
  std::string_view rest(text);
  while (!rest.empty()) {
    const std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t comment = line.find("--");
    if (comment != std::string_view::npos) {
      if (!newer && line.find("-- newer", comment) != std::string_view::npos) continue;
      line = line.substr(0, comment);
    }
    current += line;
    current += '\n';
    std::size_t end = line.find_last_not_of(" \t");
    if (end != std::string_view::npos && line[end] == ';') {
      current.erase(current.find_last_of(';'));
      if (current.find_first_not_of(" \t\n") != std::string::npos) {
        out->push_back(Schema_SubstituteFor(d, current, s, b));
      }
      current.clear();
    }
  }
  if (current.find_first_not_of(" \t\n") != std::string::npos) {
    out->push_back(Schema_SubstituteFor(d, current, s, b));
  }
  return true;
}

int32_t Schema_Create(const std::string& db_dir, const char* schema, bool newer_columns,
                      std::string* error, const char* folder) {
  int32_t rc = EnsureSchema(schema, error);
  if (rc != 0) return rc;
  return RunScript(db_dir + "/" + (folder ? folder : Schema_DialectFolder()) + "/schema.sql",
                   schema, kBasisSchema, newer_columns, error);
}

int32_t Schema_Drop(const char* schema) {
  const Dialect d = Session_Dialect();
  // SQLite: a schema file that is not attached yet is attached, so that its
  // tables are listed and the detach below finds it.
  int32_t rc = Session_AttachSchema(schema);
  if (rc != 0) return rc;
  std::vector<std::string> tables;
  rc = Schema_Tables(schema, &tables);
  if (rc != 0) return rc;
  for (const std::string& table : tables) {
    rc = Session_ExecDirect(Dialect_DropTable(d, schema, table).c_str());
    if (!Rc_OkOrNoRow(rc)) return rc;
  }
  rc = Session_ExecDirect(Dialect_DropSchema(d, schema).c_str());
  const std::string file = Session_SqliteSchemaFile(schema);
  if (!file.empty()) {
    std::remove(file.c_str());
    std::remove((file + "-wal").c_str());
    std::remove((file + "-shm").c_str());
  }
  return rc == kRcNoRow ? kRcOk : rc;
}

int32_t Schema_HoldsBasis(const char* schema, bool* holds) {
  *holds = false;
  // SQLite: listed only once attached, as Schema_Drop would attach it.
  int32_t rc = Session_AttachSchema(schema);
  if (rc != 0) return rc;
  std::vector<std::string> tables;
  rc = Schema_Tables(schema, &tables);
  // Catalog names, not keys: PostgreSQL folds the unquoted name of the
  // script to lower case.
  for (const std::string& table : tables) {
    if (strcasecmp(table.c_str(), kBasisTable) == 0) *holds = true;
  }
  return rc;
}

int32_t Basis_Create(const std::string& db_dir, const char* from, const char* to,
                     std::string* error, const char* schema) {
  int64_t first = 0, last = 0;
  if (!ParseDate(from, &first) || !ParseDate(to, &last) || last < first) {
    if (error) *error = "bad calendar range";
    return -1;
  }
  const Text<20> configured = DbSchema;
  DbSchema.assign(schema);
  int32_t rc = Session_AttachSchema(schema);
  if (rc == 0) {
    rc = FillBasis(db_dir, first, last, schema, error);
  } else if (error) {
    *error = std::string("cannot attach the base calendar: ") + g_Diag.Msg;
  }
  DbSchema = configured;
  return rc;
}
