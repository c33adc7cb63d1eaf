/*
 * Turns the head counts of a slot day into two classes, as written and with open proposals:
 * Slot_Einordnen does the arithmetic and passes each count through Slot_Klasse, while the other
 * two functions map a class to a severity and a fixed name.
 */
#include "report/slotday.h"

#include <algorithm>

#include "store/assignment.h"

SlotKlasse Slot_Klasse(int64_t n, int32_t min, int32_t sol, int32_t max) {
  // The limits are tested before the target: with sol 5 above max 3, n = 4 is UeberMax.
  if (n < min) return SlotKlasse::UnterMin;
  if (n > max) return SlotKlasse::UeberMax;
  if (n < sol) return SlotKlasse::UnterSoll;
  if (n > sol) return SlotKlasse::UeberSoll;
  return SlotKlasse::Soll;
}

SlotEinordnung Slot_Einordnen(const SlotZahlen& z) {
  SlotEinordnung e;
  e.ohneFaktor = Art_OhnePlanung(z.Asw);
  // Computed in 64 bits so that the sums cannot overflow; Ist 10, Htg 1, Htv 2, Htn 3 give 10 - 1
  // - 2 = 7.
  const int64_t verfuegbar = int64_t{z.Ist} - z.Htg - std::min(z.Htv, z.Htn);
  const int64_t mit = e.ohneFaktor ? verfuegbar : verfuegbar + z.Ove - z.Ova;
  e.verfuegbar = static_cast<int32_t>(std::clamp<int64_t>(verfuegbar, INT32_MIN, INT32_MAX));
  e.mitVorschlaegen = static_cast<int32_t>(std::clamp<int64_t>(mit, INT32_MIN, INT32_MAX));
  e.geschrieben = Slot_Klasse(verfuegbar, z.Min, z.Sol, z.Max);
  e.vorgeschlagen = Slot_Klasse(mit, z.Min, z.Sol, z.Max);
  return e;
}

int32_t SlotKlasse_Schwere(SlotKlasse k) {
  switch (k) {
    case SlotKlasse::UnterMin: return 4;
    case SlotKlasse::UeberMax: return 3;
    case SlotKlasse::UnterSoll: return 2;
    case SlotKlasse::UeberSoll: return 1;
    case SlotKlasse::Soll: break;
  }
  return 0;
}

const char* SlotKlasse_Kennung(SlotKlasse k) {
  switch (k) {
    case SlotKlasse::UnterMin: return "below-minimum";
    case SlotKlasse::UnterSoll: return "below-target";
    case SlotKlasse::Soll: return "at-target";
    case SlotKlasse::UeberSoll: return "above-target";
    case SlotKlasse::UeberMax: return "above-maximum";
  }
  return "?";
}
