// Renumbering of a person's plan rows of one day.
#pragma once

// Numbers the person's rows of the day that are not dummy rows 1, 2, ...
// in ascending slot start (inactive and replaced rows included); location and
// position are not used.  Failed updates and a failed read are logged.
void BdpBnr_Upd(const char* pnr, const char* day, const char* eso, const char* esa);
