// Hourly-rate check of a slot and day: 1 when nothing was to be examined, else 0.
#pragma once

#include <cstdint>

struct BssInfo;
struct ErrSatz;

int32_t checkStundensaetze(const BssInfo* info, ErrSatz* err);
