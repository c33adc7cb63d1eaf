/*
 * Builds the SQL text of a record from its column list: select list, insert, and the SET and WHERE
 * parts of an update. Parameters are numbered by position in the full list, not in the text, so
 * one SpaltenWerte array serves insert, SET and WHERE alike. The functions keep no state.
 */
#include "frame/columns.h"

namespace {

// The value of column |i| in an insert or update.
std::string Wert(const Spalte& s, std::size_t i) {
  switch (s.art) {
    case Spalte::kDatum: return "{d" + std::to_string(i) + "}";
    case Spalte::kZeitpunkt: return "{NOW}";
    case Spalte::kWert: break;
  }
  return "{" + std::to_string(i) + "}";
}

}  // namespace

std::string Spalten_Select(const std::vector<Spalte>& cols, bool neuere) {
  std::string s;
  for (const Spalte& c : cols) {
    // Spalten_Lesen skips by the same test; with a different |neuere| there, fields would read the
    // wrong columns.
    if (c.neuer && !neuere) continue;
    if (!s.empty()) s += ", ";
    switch (c.art) {
      case Spalte::kDatum: s += std::string("{DT:") + c.name + "}"; break;
      case Spalte::kZeitpunkt: s += std::string("{TS:") + c.name + "}"; break;
      case Spalte::kWert: s += c.name; break;
    }
  }
  return s;
}

std::string Spalten_Insert(std::string_view table, const std::vector<Spalte>& cols,
                           bool neuere) {
  std::string names, values;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    // Skipped columns still use up their index: A, B (newer), C without the newer ones gives
    // VALUES ({0}, {2}).
    if (cols[i].neuer && !neuere) continue;
    if (!names.empty()) {
      names += ", ";
      values += ", ";
    }
    names += cols[i].name;
    values += Wert(cols[i], i);
  }
  return "INSERT INTO {S}." + std::string(table) + " (" + names + ") VALUES (" + values + ")";
}

std::string Spalten_Set(const std::vector<Spalte>& cols, bool neuere) {
  std::string set;
  for (std::size_t i = 0; i < cols.size(); ++i) {
    if (cols[i].fest || (cols[i].neuer && !neuere)) continue;
    if (!set.empty()) set += ", ";
    set += cols[i].name;
    set += " = ";
    set += Wert(cols[i], i);
  }
  // Empty when every column is fixed or skipped.
  return set;
}

std::string Spalten_Where(const std::vector<Spalte>& cols,
                          std::initializer_list<std::string_view> key) {
  std::string where;
  // Conditions follow the order of |key|; a name not in |cols| adds none.
  for (std::string_view name : key) {
    for (std::size_t i = 0; i < cols.size(); ++i) {
      if (cols[i].name != name) continue;
      where += where.empty() ? " WHERE " : " AND ";
      where += cols[i].name;
      where += " = ";
      where += Wert(cols[i], i);
    }
  }
  return where;
}
