/*
 * Reads a definition file line by line into table records, in one forward pass. Two things carry
 * over from line to line: whether the current script is the wanted one, and the table that column
 * and key lines are added to. The first word decides what a line is, and inside an open table a
 * word that is no keyword names a column. Key lists go through a helper that cuts the text between
 * the parentheses at its commas.
 */
#include "bench/tabledef.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The names between the parentheses of "primary key (A, B)".
std::vector<std::string> Liste(const std::string& line) {
  std::vector<std::string> out;
  const std::size_t open = line.find('('), close = line.find(')');
  // A line without usable parentheses gives an empty list, which reads the same as a table without
  // a key.
  if (open == std::string::npos || close == std::string::npos || close < open) return out;
  std::stringstream in(line.substr(open + 1, close - open - 1));
  std::string name;
  while (std::getline(in, name, ',')) {
    const std::size_t a = name.find_first_not_of(' '), e = name.find_last_not_of(' ');
    if (a != std::string::npos) out.push_back(name.substr(a, e - a + 1));
  }
  return out;
}

}  // namespace

bool Tabellen_Lesen(const std::string& path, std::vector<DefTabelle>* out, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  out->clear();
  bool schema = false;  // inside the script of the configured schema
  DefTabelle* t = nullptr;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string first, second;
    words >> first >> second;
    if (first.empty() || first[0] == '#' || first == "note") continue;
    if (first == "script") {
      schema = second == "schema.sql";
      // Lines up to the next table line have no table to go to and are skipped.
      t = nullptr;
    } else if (!schema) {
      continue;
    } else if (first == "table") {
      out->push_back(DefTabelle{second, {}, {}});
      // Growing the list may move its elements, so the pointer is taken anew after each push_back.
      t = &out->back();
    } else if (t == nullptr || first == "index" || first == "clustered") {
      continue;
    } else if (first == "primary") {
      t->key = Liste(line);
    } else {
      DefSpalte s{first};
      if (second == "text") {
        std::string width;
        words >> width;
        s.kind = ColumnKind::Text;
        s.width = std::atoi(width.c_str());
      } else if (second == "integer") {
        s.kind = ColumnKind::Integer;
      } else if (second == "double") {
        s.kind = ColumnKind::Double;
      } else if (second == "date") {
        s.kind = ColumnKind::Date;
      } else if (second == "timestamp") {
        s.kind = ColumnKind::Timestamp;
      } else {
        *error = path + ": column " + first + " of " + t->name + " has the unknown kind " + second;
        return false;
      }
      t->spalten.push_back(s);
    }
  }
  return true;
}
