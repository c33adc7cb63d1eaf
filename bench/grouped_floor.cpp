/*
 * Copies table rows from one schema to another and times only the database calls of the writing
 * side. Boden_Lesen selects a table's rows as one result image, and Boden_Gruppiert later turns
 * slices of that image into parameters for INSERTs of many rows. Both sides rest on the column
 * order of the DefTabelle: the select list, the markers and the reading of each row walk the same
 * list. The table definitions must outlive the rows read, which keep a pointer to them.
 */
#include "bench/grouped_floor.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <string_view>

#include "frame/session.h"

namespace {

constexpr std::size_t kZeilenJeInsert = 100;
constexpr std::size_t kZeilenJeCommit = 1000;

// The select list of |t|: dates as YYYYMMDD, timestamps as
// YYYY-MM-DD HH:MM:SS, the forms the inserts' markers take.
std::string Auswahl(const DefTabelle& t) {
  std::string list;
  for (const DefSpalte& s : t.spalten) {
    if (!list.empty()) list += ", ";
    if (s.kind == ColumnKind::Date) list += "{DT:" + s.name + "}";
    else if (s.kind == ColumnKind::Timestamp) list += "{TS:" + s.name + "}";
    else list += s.name;
  }
  return list;
}

// The positions of the key's columns in the select list, for ORDER BY.
std::string Ordnung(const DefTabelle& t) {
  // Positions count from 1 in key order: a key of the second and then the first column gives "
  // ORDER BY 2, 1". A key name without a matching column is skipped, and with no match there is no
  // ORDER BY at all.
  std::string order;
  for (const std::string& k : t.key) {
    for (std::size_t i = 0; i < t.spalten.size(); ++i) {
      if (t.spalten[i].name != k) continue;
      order += order.empty() ? " ORDER BY " : ", ";
      order += std::to_string(i + 1);
    }
  }
  return order;
}

// INSERT INTO {S}.table of |rows| rows; parameter row * columns + column.
std::string Einfuegen(const DefTabelle& t, std::size_t rows) {
  std::string sql = "INSERT INTO {S}." + t.name + " (";
  for (std::size_t i = 0; i < t.spalten.size(); ++i) sql += (i ? ", " : "") + t.spalten[i].name;
  sql += ") VALUES ";
  // Runs on across the rows and is not reset. For a date and a text column, two rows give ({d0},
  // {1}), ({d2}, {3}), the order in which Werte fills the parameters.
  std::size_t k = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    sql += r ? ", (" : "(";
    for (std::size_t i = 0; i < t.spalten.size(); ++i, ++k) {
      const ColumnKind kind = t.spalten[i].kind;
      sql += i ? ", {" : "{";
      if (kind == ColumnKind::Date) sql += "d";
      if (kind == ColumnKind::Timestamp) sql += "t";
      sql += std::to_string(k) + "}";
    }
    sql += ")";
  }
  return sql;
}

// The values of rows [first, first + rows) of |z| as parameters; |texts|
// holds the texts they refer to.
void Werte(const BodenZeilen& z, std::size_t first, std::size_t rows,
           std::vector<std::string>* texts, std::vector<Param>* params) {
  const std::vector<DefSpalte>& cols = z.tabelle->spalten;
  texts->assign(rows * cols.size(), std::string());  // not moved while referred to
  params->clear();
  for (std::size_t r = 0; r < rows; ++r) {
    Row row(*z.bild, first + r);
    for (const DefSpalte& s : cols) {
      if (s.kind == ColumnKind::Integer) {
        int32_t v = 0;
        row.i32(v);
        params->push_back(P(v));
      } else if (s.kind == ColumnKind::Double) {
        double v = 0;
        row.f64(v);
        params->push_back(P(v));
      } else {
        Text<255> v{};
        row.text(v);
        // The parameter's own number picks its text, so the places of numeric columns stay empty.
        // Dates and timestamps also come this way, as Auswahl selects them as text.
        std::string& text = (*texts)[params->size()];
        text.assign(v.view());
        Param p = P(std::string_view(text));
        p.capacity = static_cast<uint32_t>(s.width);
        params->push_back(p);
      }
    }
  }
}

}  // namespace

int32_t Boden_Lesen(const DefTabelle& t, const char* vorher, BodenZeilen* out) {
  std::string sql = "SELECT " + Auswahl(t) + " FROM {S}." + t.name;
  if (vorher != nullptr) {
    sql += " EXCEPT SELECT " + Auswahl(t) + " FROM " +
           Dialect_QuoteIdent(Session_Dialect(), vorher) + "." + t.name;
  }
  sql += Ordnung(t);
  Statement st(Statement::AdHoc{}, "bench floor read", sql);
  Cursor c;
  const int32_t rc = Cursor_Open(c, st, {});
  // Both 0 and 1 count as success here; on other codes |out| is left untouched.
  if (rc != 0 && rc != 1) return rc;
  out->tabelle = &t;
  out->bild = c.image;
  Cursor_Close(c);
  return 0;
}

std::size_t Boden_ZeilenJeInsert(std::size_t columns) {
  std::size_t rows = std::min(kZeilenJeInsert, Dialect_MaxParameters(Session_Dialect()) /
                                                   std::max<std::size_t>(columns, 1));
  // With a limit of 1000 parameters and 30 columns, 33 rows fit and 30 are taken. Below ten rows
  // nothing is rounded, and the result is at least 1, so the caller's loop advances.
  return rows >= 10 ? rows / 10 * 10 : std::max<std::size_t>(rows, 1);
}

bool Boden_Gruppiert(const std::vector<BodenZeilen>& zeilen, double* seconds,
                     std::string* error) {
  using Uhr = std::chrono::steady_clock;
  Uhr::duration zeit{};
  auto gemessen = [&zeit](auto&& request) {
    const Uhr::time_point t0 = Uhr::now();
    const int32_t rc = request();
    zeit += Uhr::now() - t0;
    return rc;
  };
  std::size_t offen = 0;  // rows since the last commit
  bool ok = gemessen([] { return Session_Begin(); }) == 0;
  std::vector<std::string> texts;
  std::vector<Param> params;
  for (const BodenZeilen& z : zeilen) {
    if (!ok) break;
    const std::size_t je = Boden_ZeilenJeInsert(z.tabelle->spalten.size());
    // A table of 250 rows at 100 an INSERT runs voll twice and rest once with 50. Each is built on
    // first use, outside the measured time.
    std::unique_ptr<Statement> voll, rest;  // of |je| rows, of the last fewer
    for (std::size_t first = 0; ok && first < z.Anzahl(); first += je) {
      const std::size_t rows = std::min(je, z.Anzahl() - first);
      std::unique_ptr<Statement>& st = rows == je ? voll : rest;
      if (!st) {
        st = std::make_unique<Statement>(Statement::AdHoc{}, "bench grouped floor",
                                         Einfuegen(*z.tabelle, rows));
      }
      Werte(z, first, rows, &texts, &params);
      const Params werte(params.data(), params.size());
      const int32_t rc = gemessen([&] { return Stmt_Execute(*st, werte); });
      if (rc != 0 && rc != 1) {
        *error = "grouped floor: INSERT INTO " + z.tabelle->name + " RC " + std::to_string(rc) +
                 ": " + g_Diag.Msg;
        ok = false;
        break;
      }
      offen += rows;
      // The count carries over from table to table and is checked only after a whole INSERT: at 30
      // rows each, the commit comes at 1020.
      if (offen >= kZeilenJeCommit) {
        ok = gemessen([] { return Session_Commit(); }) == 0 &&
             gemessen([] { return Session_Begin(); }) == 0;
        offen = 0;
      }
    }
  }
  ok = ok && gemessen([] { return Session_Commit(); }) == 0;
  if (!ok) {
    // A failed INSERT has already set its message. The test relies on the caller passing |error|
    // in empty.
    if (error->empty()) *error = std::string("grouped floor: begin or commit: ") + g_Diag.Msg;
    // Undoes only the rows since the last commit; groups committed earlier stay in the tables.
    Session_Rollback();
  }
  *seconds = std::chrono::duration<double>(zeit).count();
  return ok;
}
