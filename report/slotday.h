// The class of a slot day: how the persons of one requirement slot on one
// day compare with its minimum, target and maximum.  The report, the
// terminal overview and the audit all take it from here, so that the three
// never disagree on what "short" means.
//
// Two counts are classed, each by the same rule:
//   as written       verfügbar = Ist − Htg − min(Htv, Htn): the persons the
//                    plan places into the slot, without those on a whole-day
//                    message and the smaller count of half-day messages;
//   with proposals   verfügbar + Ove − Ova: the same if every open
//                    re-assignment proposal into and away from the slot were
//                    accepted (the count the occupancy factor ranks).  Slots
//                    of assignment kinds 3 and 4 get no proposals: for them
//                    it is the count as written.
// The rule: below the minimum comes first, then above the maximum, then
// the target, so that a count below the minimum is never "at target".
#pragma once

#include <cstdint>

// The classes, from short to surplus.
enum class SlotKlasse : int32_t { UnterMin, UnterSoll, Soll, UeberSoll, UeberMax };
inline constexpr int32_t kSlotKlassen = 5;

// What the class of a slot day depends on (the fields of a summary row).
struct SlotZahlen {
  int32_t Ist = 0, Htg = 0, Htv = 0, Htn = 0;  // placed, whole-day and half-day messages
  int32_t Ova = 0, Ove = 0;                    // open proposals away and into
  int32_t Sol = 0, Min = 0, Max = 0;           // target, minimum, maximum of the day
  int32_t Asw = 0;                             // assignment kind of the slot
};

struct SlotEinordnung {
  int32_t verfuegbar = 0;       // the count as written
  int32_t mitVorschlaegen = 0;  // the count with the open proposals accepted
  SlotKlasse geschrieben = SlotKlasse::Soll;
  SlotKlasse vorgeschlagen = SlotKlasse::Soll;
  bool ohneFaktor = false;      // kinds 3 and 4: no factor, no proposals
};

// The class of |n| persons against |min|, |sol| and |max|.
SlotKlasse Slot_Klasse(int64_t n, int32_t min, int32_t sol, int32_t max);

// Both counts of a slot day and their classes.
SlotEinordnung Slot_Einordnen(const SlotZahlen& z);

// How bad a class is, for the worst class of a day: 4 below the minimum,
// 3 above the maximum, 2 below the target, 1 above it, 0 at it.
int32_t SlotKlasse_Schwere(SlotKlasse k);

// A fixed name of the class for lines that programs read, e.g.
// "below-minimum", "above-target".
const char* SlotKlasse_Kennung(SlotKlasse k);
