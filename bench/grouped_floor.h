// The grouped write floor: the rows a run wrote, written again into a fresh
// schema as a program that writes in groups would write them, by INSERTs
// of many rows committed per thousand rows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "bench/tabledef.h"
#include "frame/statement.h"

// The rows of one table, kept as they were read.
struct BodenZeilen {
  const DefTabelle* tabelle = nullptr;
  ResultImagePtr bild;
  std::size_t Anzahl() const { return bild ? bild->rows.size() : 0; }
};

// Reads the rows of |t| from the configured schema, in the order of the
// table's key; with |vorher| (a schema that holds the table as it was before
// the run) only the rows that are not in it unchanged.  A NULL is kept as
// the empty value of its column's kind (text, 0, the first day of 1900),
// as the statement layer binds no NULL.  Returns 0 or the read's error.
int32_t Boden_Lesen(const DefTabelle& t, const char* vorher, BodenZeilen* out);

// The rows one INSERT of the floor carries for a table of |columns| columns:
// 100, or fewer where the server's parameter limit needs it (rounded down
// to tens: 40 for the plan detail rows on SQL Server).
std::size_t Boden_ZeilenJeInsert(std::size_t columns);

// Writes |zeilen| into the tables of the configured schema, which must be
// empty: Boden_ZeilenJeInsert rows an INSERT, a commit after every 1,000
// rows and at the end.  |seconds| gets the time of the executions and the
// transactions' begins and ends (not the filling of the parameters between
// them).  Returns false with |error| set when a statement fails.
bool Boden_Gruppiert(const std::vector<BodenZeilen>& zeilen, double* seconds, std::string* error);
