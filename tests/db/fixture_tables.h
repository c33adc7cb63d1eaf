// Every row of a table as text, for tests that compare what two runs left.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "bench/tabledef.h"
#include "frame/statement.h"
#include "tests/db/db_fixture.h"

// The columns of every table of the schema script's definition.
inline std::map<std::string, std::vector<std::string>> Spalten() {
  std::map<std::string, std::vector<std::string>> out;
  std::vector<DefTabelle> tabellen;
  std::string error;
  EXPECT_TRUE(Tabellen_Lesen(std::string(DORVEX_SOURCE_DIR) + "/db/tables.def", &tabellen, &error))
      << error;
  for (const DefTabelle& t : tabellen) {
    for (const DefSpalte& s : t.spalten) out[t.name].push_back(s.name);
  }
  return out;
}

// Columns that hold the time a row was written: they differ between runs.
inline bool Schreibzeit(const std::string& column) {
  return column == "BdpDat" || column == "BsmDat" || column == "BdkDat" || column == "ErrDat" ||
         column == "PlgPdt";
}

struct InhaltZeile {
  std::vector<std::string> werte;
  std::size_t n = 0;
};

// Every row of |table| in the configured schema as text, in one order.
inline std::vector<std::string> Inhalt(const std::string& table, const std::vector<std::string>& cols) {
  std::string list;
  std::size_t n = 0;
  for (const std::string& c : cols) {
    if (Schreibzeit(c)) continue;
    if (!list.empty()) list += ", ";
    list += c;
    ++n;
  }
  Statement st(Statement::AdHoc{}, "test",
               "SELECT " + list + " FROM {S}." + table + " ORDER BY " + list);
  Cursor c;
  std::vector<std::string> out;
  if (Cursor_Open(c, st, {}) != 0) {
    ADD_FAILURE() << table << ": " << g_Diag.Msg;
    return out;
  }
  InhaltZeile z;
  z.n = n;
  while (Cursor_Read(c, &z, [](Row& r, InhaltZeile& x) {
           x.werte.clear();
           for (std::size_t i = 0; i < x.n; ++i) {
             Text<255> t{};
             t.assign("<null>");
             r.text(t);
             x.werte.push_back(t.c_str());
           }
         }) == 0) {
    std::string s;
    for (const std::string& w : z.werte) s += w + "|";
    out.push_back(s);
  }
  Cursor_Close(c);
  return out;
}

