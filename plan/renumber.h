// Renumbering of a person's plan rows of one day.
#pragma once

// Numbers the person's rows of the day that are not dummy rows 1, 2, ...
// in ascending slot start; location and position are not used.
void BdpBnr_Upd(const char* pnr, const char* day, const char* eso, const char* esa);
