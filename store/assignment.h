// Assignment kinds: how plan creation places a person (PbvAwp) into the
// slots (BssAsw) of a day.  A slot is offered only to persons of its own
// kind.
#pragma once

#include <cstdint>

inline constexpr int32_t kArtBesterSlot = 1;  // the one best-covered slot of the day
inline constexpr int32_t kArtJederSlot = 2;   // every slot that fits
// Never planned by plan creation: a person of this kind gets no plan row,
// a slot of it is never filled; a re-assigned row of this kind stands for
// the slot it was moved from.
inline constexpr int32_t kArtOhnePlanung = 3;
// A second kind of slot that plan creation never fills.
inline constexpr int32_t kArtOhnePlanung2 = 4;

// Slots that plan creation never fills; their summary rows get no
// occupancy factor.
constexpr bool Art_OhnePlanung(int32_t asw) {
  return asw == kArtOhnePlanung || asw == kArtOhnePlanung2;
}
