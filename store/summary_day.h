// Inside the summary store: the day in memory (store/summary_day.cpp), as
// the paging through under-occupied rows and the key update use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <vector>

#include "frame/scope.h"
#include "store/summary.h"

// A cursor answered from the day.  It walks one of the day's orders (an
// entry holds a row's order and, in its low 32 bits, its position); before
// the day changes it takes the rows still to come as a list, so that it
// gives the rows it stood for when it was opened.
struct TagCursor {
  bool an = false;
  const std::set<uint64_t>* ordnung = nullptr;
  std::set<uint64_t>::const_iterator weiter{};  // the next entry of |ordnung|
  std::vector<uint32_t> rest;
  std::size_t naechste = 0;
};

// Answers |c| from the day when the day of plan group |plg| and |tag|
// (scope |eso|, |esa|) is in memory, read now if it is not: the
// under-occupied rows of scope |stufe|, most under-occupied first, from the row |ab| on when it is
// given.  False (and |c| off) when the cursor must read the server.
bool BsmTag_Unter(TagCursor& c, Umfang stufe, const char* plg, const char* eso, const char* esa,
                  const char* tag, const BsmSatz* ab);

// The next row of |c|: the row as it is now, as the cursor's column list
// would leave the caller's record; 100 after the last.
int32_t BsmTag_Lesen(TagCursor& c, BsmSatz* rec);

// Around a key update of |rec|: the writes of the summaries before it, and
// after it the update's result and whether it ran with the newer columns.
uint32_t BsmTag_VorUpdate();
void BsmTag_NachUpdate(const BsmSatz& rec, uint32_t vorher, int32_t rc, bool neu);

// The most rows a day keeps in memory; a bigger day is read from the
// server.  For tests: 0 sets it back to the program's bound.
void BsmTag_Grenze(std::size_t zeilen);
