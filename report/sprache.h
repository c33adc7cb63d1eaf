// The language of the planner's texts (the occupancy report and the
// terminal overview): German as the code writes them, like the data and the
// run log; another language from the GNU gettext catalog "dorvexrun" that
// LANGUAGE, LC_ALL, LC_MESSAGES or LANG choose.  The catalogs lie in
// share/locale beside the programs' bin folder, in the build tree in
// locale/ beside the programs.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Chooses the language from the environment, once at program start.  Only
// the messages follow the locale; numbers and character types stay "C".
void Sprache_Einrichten();

// |deutsch| in the chosen language (itself when the catalog lacks it).
const char* T(const char* deutsch);

// The singular |eins| or the plural |mehr| for the count |n|, in the
// chosen language (whose plural rules may differ).
const char* TN(const char* eins, const char* mehr, unsigned long n);

// Marks a text for the catalog where it is translated later, with T.
#define N_(text) text

// |muster| with {1}, {2}, ... replaced by the texts of |werte|, so that a
// translation may put them in its own order.
std::string Satz(const char* muster, std::initializer_list<std::string_view> werte);
