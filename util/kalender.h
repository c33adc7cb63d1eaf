// Day arithmetic through the base calendar.
#pragma once

#include <cstdint>

#include "frame/text.h"

// |result| := the base calendar day |n| days after |start|; 0.  When the
// calendar lacks that day |result| := |start| and 100; on a database error
// |result| := |start| and the error.  |result| may be |start| itself.
int32_t Kalender_Rechnen(const char* start, int32_t n, Text<8>* result);
