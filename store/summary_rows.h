// Inside the summary store: the full-row statements of store/summary.cpp
// and cursors over them, for the day in memory (store/summary_day.cpp) and
// the paging through under-occupied rows (store/summary_paging.cpp).
#pragma once

#include <cstdint>

#include "frame/statement.h"
#include "store/summary.h"

// The full-row reads that the other two files open.
enum class BsmLesung {
  Tag,         // the plan group's rows of a day, the first piece
  TagNach,     // ... the piece after a row
  TagGruppen,  // ... its positions: rows, location's rank, in the scope
  PlgUntC, EsoUntC, EsaUntC,              // under-occupied rows
  PlgUntCErst, EsoUntCErst, EsaUntCErst,  // ... their first piece
  PlgUntCAb, EsoUntCAb, EsaUntCAb,        // ... the piece from a row on
  EsaUebC, EsoUebC, PlgUebC,              // over-occupied rows
};

// The statement of |welche| with the newer (true) or older column list.
const Statement& Bsm_Lesung(BsmLesung welche, bool neu);

// The rows of one piece of the piecewise reads.
int32_t Bsm_Stueckzeilen();
// The rows of a full piece of the day's rows (BsmLesung::Tag, TagNach).
int32_t Bsm_Tagstueck();

// The factor of a slot at its target: under-occupied rows lie below it,
// over-occupied ones above.
constexpr int32_t kBsmFaktorZiel = 0;

// A cursor over full rows, reading with the column list it was opened with.
struct BsmCursor {
  Cursor slot;
  bool neu = true;
};

// Opens |welche| (falling back to the older list on a 207).
int32_t BsmCursor_Open(BsmCursor& c, BsmLesung welche, Params params);
// The next row; 100 after the last.
int32_t BsmCursor_Read(BsmCursor& c, BsmSatz* rec);
int32_t BsmCursor_Close(BsmCursor& c);
