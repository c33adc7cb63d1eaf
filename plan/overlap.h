// Arithmetic of a requirement slot against a working time: overlap kind and
// coverage, working and break minutes within the slot, slot length and cost.
//
// All times are minutes since midnight of the day; an end smaller than its
// start lies on the following day.  SV/SB are the slot's start and end, WV/WB
// the working time's start and end.
#pragma once

#include <cstddef>
#include <cstdint>

// Overlap kinds of Zeitraum_Vergleichen (slot S against working time W):
//   1 same start and end            5 S starts later and ends earlier
//   2 S starts earlier, ends later  6 same start, S ends earlier
//   3 same start, S ends later      7 S starts later, same end
//   4 S starts earlier, same end    8 S starts inside W and ends after it
//                                   9 S starts before W and ends inside it
// In kinds 2, 3, 4, 8 and 9 the working time does not cover the whole slot.

// Classifies slot SV-SB against working time WV-WB.  Sets *kind (1-9, or 0
// when the two clearly do not meet) and *percent (covered share of the slot,
// truncated).  Kinds 8 and 9 fit only when the working time reaches at least
// half of the slot length; all other kinds fit.  Kind and percent may be null.
// Returns 1 when the slot fits the working time, else 0.
int32_t Zeitraum_Vergleichen(int32_t SV, int32_t SB, int32_t WV, int32_t WB,
                             int32_t* kind, int32_t* percent);

// Whether overlap |kind| leaves part of the slot uncovered (2, 3, 4, 8, 9).
bool Teilabdeckung(int32_t kind);

// Minutes of the working time within the slot; 0 when the working time is
// empty (WV == WB).  Meant for slots that fit.  A slot with SV == SB is the
// 24 hours from SV on: the result is the working minutes from max(WV, SV) to
// min(working end, SV + 1440), at least 0.
int32_t Ueberlappung_Minuten(int32_t SV, int32_t SB, int32_t WV, int32_t WB);

// Length of the slot in minutes: SB - SV when SB > SV, else SB + 1440 - SV
// (a slot with equal start and end is 1440 minutes long).
int32_t Slot_Laenge(int32_t SV, int32_t SB);

// Minutes of the break PV-PB within the slot SV-SB.  A break that ends, after
// its own midnight wrap, no later than a midnight-crossing slot starts lies on
// the slot's following day.  A slot with equal start and end lasts a day.
int32_t Pause_Anteil(int32_t SV, int32_t SB, int32_t PV, int32_t PB);

// Sum of Pause_Anteil over |n| breaks {start, end}.  No breaks give 0.
int32_t Pausen_Minuten(int32_t SV, int32_t SB, const int32_t (*breaks)[2],
                       std::size_t n);

// Cost of |minutes| at an hourly |rate|, rounded half up to two decimals.
double Kosten_Berechnen(int32_t minutes, double rate);
