// The choice of moves of the flow mode (optimise/flowmode): as many moves
// as the net allows, and of those the cheapest, by LEMON's network simplex.
// A plan row leaves its over-occupied slot once and reaches under-occupied
// slots through hubs, each standing for the moves to all slots of a group.
// The k-th move away from (into) a slot has a cost of its own, so that the
// cheapest flow spreads the moves over the slots as their factors change.
#pragma once

#include <cstdint>
#include <vector>

struct ZugNetz {
  std::vector<std::vector<int64_t>> ueber;  // per over-occupied slot: the cost of each move away
  std::vector<std::vector<int64_t>> unter;  // per under-occupied slot: the cost of each move into
  struct Zeile {
    int32_t ueber;   // its over-occupied slot
    int64_t kosten;  // of moving it at all
  };
  std::vector<Zeile> zeilen;
  int32_t knoten = 0;  // the number of hubs
  struct Bogen {
    int32_t zeile, knoten;
    int64_t kosten;
  };
  std::vector<Bogen> boegen;  // row to hub
  struct Verteilung {
    int32_t knoten, unter;
  };
  std::vector<Verteilung> von_knoten;  // hub to under-occupied slot
};

// Per row of |n| the under-occupied slot it moves to, or -1: a flow of
// the most moves, and the cheapest of those.
std::vector<int32_t> Zuege_Waehlen(const ZugNetz& n);
