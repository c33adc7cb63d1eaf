// Repeated failures in the run log.
//
// A failure line names the failing operation and its return code
// ("-Fehler: Caller->Operation() RC: n! key fields"); its text up to the
// code is its kind.  Of each kind the first kLogGleicheFehler lines are
// written and later ones only counted, until a line of another sort comes
// (progress, a banner, the end of the run): one line per kind then says how
// many were left out, and the counting starts anew.  A failure that repeats
// for every row can so neither flood the log nor rotate its first lines
// and the start banner away.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lines of one kind written in a row before the rest is only counted.
inline constexpr unsigned kLogGleicheFehler = 5;

// Decides about |message|, the next line for the log file |path| (counting
// starts anew with another file): whether it is written.  |davor| receives
// the messages to write before it, the counts of the failures left out.
bool Log_Wiederholung(const char* path, std::string_view message, std::vector<std::string>* davor);
