// Day arithmetic: every step goes through the base calendar, so a day the
// calendar does not hold does not exist for the program.
#include "util/kalender.h"

#include "store/calendar.h"

int32_t Kalender_Rechnen(const char* start, int32_t n, Text<8>* result) {
  // |result| may be the start's own field: keep the start before writing.
  Text<8> von{};
  von.assign(start);
  BakSatz day{};
  int32_t rc = Bak_Tag_Read(von.c_str(), n, &day);
  *result = rc == 0 ? day.BakDtm : von;
  return rc;
}
