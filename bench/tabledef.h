// The tables of the configured schema as db/tables.def defines them, read
// at run time by the benchmark, which copies rows of whatever tables a run
// wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/dialect.h"

struct DefSpalte {
  std::string name;
  ColumnKind kind = ColumnKind::Integer;
  int32_t width = 0;  // texts: characters
};

struct DefTabelle {
  std::string name;
  std::vector<DefSpalte> spalten;  // in the table's order
  std::vector<std::string> key;    // the primary key's columns; empty without key
};

// Reads the tables of the script schema.sql (the configured schema) from
// the definition file at |path|.  False with |error| set when it cannot be
// read or a column's kind is unknown.
bool Tabellen_Lesen(const std::string& path, std::vector<DefTabelle>* out, std::string* error);
