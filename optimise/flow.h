// The maximum flow under the bound on the proposals (optimise/bound), by
// LEMON's preflow: from over-occupied slots, each down to its target,
// through the plan rows that could leave them, each once, to under-occupied
// slots, each up to its target.  A row reaches a slot by an arc of its own
// or through a hub that stands for many arcs alike (to every slot of a
// group), so that a net of many rows and slots stays small.
#pragma once

#include <cstdint>
#include <vector>

// Kinds of an arc from a plan row.
inline constexpr uint32_t kBogenZug = 1;         // a move the optimisation makes
inline constexpr uint32_t kBogenPassend = 2;     // ... whose checks all pass
inline constexpr uint32_t kBogenVorschlag = 4;   // ... that an open proposal makes

struct FlussNetz {
  std::vector<int32_t> ueber;   // per over-occupied slot: the moves away it allows
  std::vector<int32_t> unter;   // per under-occupied slot: the moves into it it allows
  std::vector<int32_t> zeilen;  // per plan row: its over-occupied slot (index into ueber)
  int32_t knoten = 0;           // the number of hubs
  struct Bogen {
    int32_t zeile, ziel;  // a row; an under-occupied slot, or a hub
    uint32_t art;
  };
  std::vector<Bogen> boegen;     // row to under-occupied slot
  std::vector<Bogen> zu_knoten;  // row to hub
  struct Verteilung {
    int32_t knoten, unter;
  };
  std::vector<Verteilung> von_knoten;  // hub to under-occupied slot
};

// The most moves over the arcs from rows that have every kind of |art|.
int32_t Fluss_Maximum(const FlussNetz& n, uint32_t art);
