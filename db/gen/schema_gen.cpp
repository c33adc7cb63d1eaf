// schema_gen: writes the schema scripts of every server from db/tables.def.
//
//   schema_gen DEF DBDIR           writes DBDIR/<server>/<file> for each script of DEF
//   schema_gen --check DEF DBDIR   writes nothing; names each script that differs
//                                  from what DEF gives (exit code 1)
//
// Besides one folder per server it writes DBDIR/postgresql-ss/schema.sql:
// the configured schema's tables on PostgreSQL with every text column in a
// collation that compares as SQL Server does (for the tests).
//
// The column types, the index statements and the header note on types come
// from the Dialect_* data definition functions, which the schema set-up uses
// too; the layout of each statement is the one frame/schema_setup.* reads:
// one statement per ";" at the end of a line, "{S}"/"{B}" for the schemas and
// "-- newer" at the end of the line of each newer column.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "frame/dialect.h"
#include "frame/rc.h"
#include "frame/readfile.h"
#include "frame/schema_setup.h"

namespace {

struct Column {
  std::string name;
  ColumnKind kind = ColumnKind::Integer;
  int32_t width = 0;
  bool not_null = false;
  bool newer = false;
};

struct Index {
  std::string name;
  std::vector<std::string> columns;
  bool clustered = false;  // orders the table's rows on SQL Server
};

struct Table {
  int line = 0;  // of the table line in the definition
  std::string name, comment;
  std::vector<Column> columns;
  std::vector<std::string> key;
  std::vector<Index> indexes;
};

struct Script {
  std::string file, token, title;
  std::vector<std::string> notes;
  std::vector<Table> tables;
};

// The scripts of one folder: the server's, with the collation of every text
// column (created in the configured schema) or none for the server's own.
// A folder with a collation holds only the scripts of the configured schema.
struct Target {
  Dialect d;
  const char* folder;
  const char* collation;
};

const Target kTargets[] = {
    {Dialect::SqlServer, Schema_Folder(Dialect::SqlServer), nullptr},
    {Dialect::PostgreSql, Schema_Folder(Dialect::PostgreSql), nullptr},
    {Dialect::Sqlite, Schema_Folder(Dialect::Sqlite), nullptr},
    {Dialect::PostgreSql, kSqlServerComparingFolder, kSqlServerCollation},
};

std::string Trim(const std::string& s) {
  std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return std::string();
  std::size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

bool IsName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

std::string Join(const std::vector<std::string>& v, const char* sep) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) out += sep;
    out += v[i];
  }
  return out;
}

// Parses "(A, B, ...)" into its names.
bool ParseList(const std::string& s, std::vector<std::string>* out) {
  std::string t = Trim(s);
  if (t.size() < 2 || t.front() != '(' || t.back() != ')') return false;
  std::string item;
  std::istringstream in(t.substr(1, t.size() - 2));
  while (std::getline(in, item, ',')) {
    item = Trim(item);
    if (!IsName(item)) return false;
    out->push_back(item);
  }
  return !out->empty();
}

const Column* FindColumn(const Table& t, const std::string& name) {
  for (const Column& c : t.columns) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Parses one column line: NAME KIND [WIDTH] [not null] [-- newer].
bool ParseColumn(const std::string& line, Column* c, std::string* why) {
  std::string body = line;
  std::size_t marker = body.find("--");
  if (marker != std::string::npos) {
    if (Trim(body.substr(marker + 2)) != "newer") {
      *why = "only \"-- newer\" may follow a column";
      return false;
    }
    c->newer = true;
    body.erase(marker);
  }
  std::vector<std::string> w = Words(body);
  if (w.size() < 2 || !IsName(w[0])) {
    *why = "expected a column: NAME KIND [not null] [-- newer]";
    return false;
  }
  c->name = w[0];
  std::size_t next = 2;
  const std::string& kind = w[1];
  if (kind == "text") {
    c->kind = ColumnKind::Text;
    if (w.size() < 3 || w[2].find_first_not_of("0123456789") != std::string::npos ||
        std::atoi(w[2].c_str()) <= 0) {
      *why = "a text column needs its width";
      return false;
    }
    c->width = std::atoi(w[2].c_str());
    next = 3;
  } else if (kind == "integer") {
    c->kind = ColumnKind::Integer;
  } else if (kind == "double") {
    c->kind = ColumnKind::Double;
  } else if (kind == "date") {
    c->kind = ColumnKind::Date;
  } else if (kind == "timestamp") {
    c->kind = ColumnKind::Timestamp;
  } else {
    *why = "unknown column kind \"" + kind + "\" (text N, integer, double, date, timestamp)";
    return false;
  }
  if (w.size() == next + 2 && w[next] == "not" && w[next + 1] == "null") {
    c->not_null = true;
  } else if (w.size() != next) {
    *why = "unexpected \"" + w[next] + "\" after the column kind";
    return false;
  }
  return true;
}

// Checks a finished table; false with |why| when the scripts would be wrong.
bool CheckTable(const Table& t, std::string* why) {
  if (t.columns.empty()) {
    *why = "table " + t.name + " has no columns";
    return false;
  }
  for (const std::string& k : t.key) {
    const Column* c = FindColumn(t, k);
    if (!c) {
      *why = "key column " + k + " is not a column of " + t.name;
      return false;
    }
    // SQLite lets NULL into a key column that is not declared NOT NULL.
    if (!c->not_null) {
      *why = "key column " + k + " of " + t.name + " must be not null";
      return false;
    }
  }
  int clustered = 0;
  for (const Index& ix : t.indexes) {
    if (ix.clustered && (++clustered > 1 || !t.key.empty())) {
      // SQL Server clusters a table by its primary key, and only once.
      *why = "table " + t.name + " may have one clustered index, and only without a primary key";
      return false;
    }
    for (const std::string& col : ix.columns) {
      if (!FindColumn(t, col)) {
        *why = "index column " + col + " is not a column of " + t.name;
        return false;
      }
    }
  }
  // Dropping the newer lines must not leave a comma before the ")".
  if (t.key.empty() && t.columns.back().newer) {
    *why = "the last column of " + t.name + " is newer and no key follows it";
    return false;
  }
  return true;
}

bool ParseDef(const std::string& path, std::vector<Script>* scripts, std::string* error) {
  std::string def, unreadable;
  if (Datei_Lesen(path.c_str(), kMaxSkriptBytes, &def, nullptr, &unreadable) != kRcOk) {
    *error = "cannot read " + unreadable;
    return false;
  }
  std::istringstream in(def);
  std::string raw, why;
  int number = 0;
  Script* script = nullptr;
  Table* table = nullptr;
  auto fail = [&](const std::string& text) {
    *error = path + ":" + std::to_string(number) + ": " + text;
    return false;
  };
  auto finish_table = [&]() {
    if (table && !CheckTable(*table, &why)) {
      number = table->line;
      return false;
    }
    table = nullptr;
    return true;
  };
  while (std::getline(in, raw)) {
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> w = Words(line);
    if (w[0] == "script") {
      if (!finish_table()) return fail(why);
      if (w.size() < 4 || (w[2] != "{S}" && w[2] != "{B}")) {
        return fail("expected: script FILE {S}|{B} TITLE");
      }
      scripts->push_back(Script{});
      script = &scripts->back();
      script->file = w[1];
      script->token = w[2];
      script->title = Trim(line.substr(line.find(w[2]) + w[2].size()));
    } else if (!script) {
      return fail("a script line must come first");
    } else if (w[0] == "note") {
      if (table) return fail("notes belong before the first table of a script");
      script->notes.push_back(Trim(line.substr(4)));
    } else if (w[0] == "table") {
      if (!finish_table()) return fail(why);
      std::size_t dash = line.find("--");
      if (w.size() < 2 || !IsName(w[1]) || dash == std::string::npos ||
          Words(line.substr(0, dash)).size() != 2) {
        return fail("expected: table NAME -- COMMENT");
      }
      for (const Table& t : script->tables) {
        if (t.name == w[1]) return fail("table " + w[1] + " is defined twice");
      }
      script->tables.push_back(Table{});
      table = &script->tables.back();
      table->line = number;
      table->name = w[1];
      table->comment = Trim(line.substr(dash + 2));
    } else if (!table) {
      return fail("a column, key or index line must follow a table line");
    } else if (w[0] == "primary") {
      if (w.size() < 3 || w[1] != "key" || !table->key.empty() ||
          !ParseList(line.substr(line.find("key") + 3), &table->key)) {
        return fail("expected one: primary key (COL, ...)");
      }
    } else if (w[0] == "index" || (w[0] == "clustered" && w.size() > 1 && w[1] == "index")) {
      Index ix;
      ix.clustered = w[0] == "clustered";
      const std::size_t n = ix.clustered ? 2 : 1;
      if (w.size() < n + 2 || !IsName(w[n]) ||
          !ParseList(line.substr(line.find(w[n], line.find("index") + 5) + w[n].size()),
                     &ix.columns)) {
        return fail("expected: [clustered] index NAME (COL, ...)");
      }
      ix.name = w[n];
      table->indexes.push_back(ix);
    } else {
      Column c;
      if (!ParseColumn(line, &c, &why)) return fail(why);
      if (FindColumn(*table, c.name)) return fail("column " + c.name + " is defined twice");
      if (!table->key.empty() || !table->indexes.empty()) {
        return fail("columns come before the key and the indexes");
      }
      table->columns.push_back(c);
    }
  }
  if (!finish_table()) return fail(why);
  if (scripts->empty()) return fail("no script defined");
  return true;
}

// |text| as "-- " comment lines of at most 80 characters.
void Comment(std::string* out, const std::string& text) {
  std::string line = "--";
  for (const std::string& word : Words(text)) {
    if (line.size() > 2 && line.size() + 1 + word.size() > 80) {
      *out += line + "\n";
      line = "--";
    }
    line += " " + word;
  }
  *out += line + "\n";
}

std::string Render(const Script& s, const Target& target) {
  const Dialect d = target.d;
  const std::string collate =
      target.collation ? std::string(" COLLATE ") + s.token + "." + target.collation : "";
  std::string out;
  Comment(&out, s.title + ", " + Dialect_Name(d) +
                    (target.collation ? ", texts compared as on SQL Server." : "."));
  Comment(&out, "Generated by db/gen/schema_gen from db/tables.def: change the definition"
                " there, not this file.");
  Comment(&out, Dialect_ColumnTypesNote(d));
  for (const std::string& note : s.notes) out += "-- " + note + "\n";
  std::vector<std::string> newer;
  bool only_keys_not_null = true;
  for (const Table& t : s.tables) {
    for (const Column& c : t.columns) {
      if (c.newer) newer.push_back(c.name);
      if (c.not_null &&
          std::find(t.key.begin(), t.key.end(), c.name) == t.key.end()) {
        only_keys_not_null = false;
      }
    }
  }
  if (!newer.empty()) {
    Comment(&out, "The columns of a later release (" + Join(newer, ", ") +
                      ") carry a marker comment at the end of their line: dropping exactly"
                      " those lines gives the older table layout.");
  }
  if (only_keys_not_null) Comment(&out, "Only key columns are NOT NULL.");
  Comment(&out, "Each table and index is created only when it is missing: the script may run"
                " again, and completes a schema that it built in part.");
  if (target.collation) {
    Comment(&out, std::string("Every text column is in the collation ") + s.token + "." +
                      target.collation + ", created first: case is ignored and blanks are"
                      " ignorable, so 'P1' equals 'p1 ' as on SQL Server (inner blanks are"
                      " ignored too, which SQL Server does not do). For the tests only; LIKE"
                      " cannot match such texts.");
    out += "\n" + Dialect_CreateSqlServerCollation(d, s.token, target.collation) + ";\n";
  }

  for (const Table& t : s.tables) {
    out += "\n-- " + t.comment + "\n";
    out += Dialect_CreateTableIfMissing(d, s.token, t.name) + " (\n";
    for (std::size_t i = 0; i < t.columns.size(); ++i) {
      const Column& c = t.columns[i];
      out += "  " + c.name + " " + Dialect_ColumnType(d, c.kind, c.width);
      if (c.kind == ColumnKind::Text) out += collate;
      if (c.not_null) out += " NOT NULL";
      if (i + 1 < t.columns.size() || !t.key.empty()) out += ",";
      if (c.newer) out += " -- newer";
      out += "\n";
    }
    if (!t.key.empty()) {
      out += "  CONSTRAINT pk_" + t.name + " PRIMARY KEY (" + Join(t.key, ", ") + ")\n";
    }
    out += ");\n";
    for (const Index& ix : t.indexes) {
      out += Dialect_CreateIndex(d, s.token, ix.name, t.name, Join(ix.columns, ", "),
                                 ix.clustered) + ";\n";
    }
  }
  return out;
}

bool ReadFile(const std::string& path, std::string* text) {
  return Datei_Lesen(path.c_str(), kMaxSkriptBytes, text) == kRcOk;
}

// Where |a| and |b| first differ, as "line N".
std::string FirstDifference(const std::string& a, const std::string& b) {
  int line = 1;
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) {
    if (a[i] == '\n') ++line;
    ++i;
  }
  return "line " + std::to_string(line);
}

}  // namespace

int main(int argc, char** argv) {
  bool check = argc == 4 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 3 || check)) {
    std::fprintf(stderr, "usage: schema_gen [--check] DEF DBDIR\n");
    return 2;
  }
  const std::string def = argv[check ? 2 : 1];
  const std::string db_dir = argv[check ? 3 : 2];
  std::vector<Script> scripts;
  std::string error;
  if (!ParseDef(def, &scripts, &error)) {
    std::fprintf(stderr, "schema_gen: %s\n", error.c_str());
    return 2;
  }
  int differ = 0, total = 0;
  for (const Target& target : kTargets) {
    const std::string folder = db_dir + "/" + target.folder;
    for (const Script& s : scripts) {
      if (target.collation && s.token != "{S}") continue;
      const std::string path = folder + "/" + s.file;
      const std::string text = Render(s, target);
      std::string have;
      const bool same = ReadFile(path, &have) && have == text;
      ++total;
      if (same) continue;
      if (check) {
        std::printf("%s differs from %s (%s); regenerate with the target schema_scripts\n",
                    path.c_str(), def.c_str(),
                    have.empty() ? "missing" : FirstDifference(have, text).c_str());
        ++differ;
        continue;
      }
      mkdir(folder.c_str(), 0755);  // a folder that exists stays as it is
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      if (!(out << text) || !out.flush()) {
        std::fprintf(stderr, "schema_gen: cannot write %s\n", path.c_str());
        return 1;
      }
      std::printf("schema_gen: wrote %s\n", path.c_str());
    }
  }
  if (check) {
    std::printf("%d of %d scripts up to date\n", total - differ, total);
    return differ ? 1 : 0;
  }
  return 0;
}
