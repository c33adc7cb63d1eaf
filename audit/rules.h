// The arithmetic of the plan audit, kept apart from the planner's: calendar
// days as numbers, the time spans of plan rows, the occupancy factor of a
// summary row, the minimum rest and the working minutes counted under daily
// messages.  Pure functions; the audit recomputes with them what the stored
// rows claim.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The day of a YYYYMMDD text as a running number (days since 1970-01-01 in
// the Gregorian calendar); false when the text is no calendar date.
bool Audit_TagNummer(std::string_view yyyymmdd, int64_t* tag);
// The YYYYMMDD text of a running day number.
std::string Audit_TagText(int64_t tag);

// A time span in minutes counted from the start of day 0 of the running
// day numbers.  A slot or working time whose start is greater than its end
// ends on the following day; equal start and end give an empty span.
struct AuditSpanne {
  int64_t von = 0;
  int64_t bis = 0;
};
AuditSpanne Audit_Spanne(int64_t tag, int32_t von, int32_t bis);
// Whether two spans share a moment (touching ends do not overlap).
bool Audit_Ueberschneiden(const AuditSpanne& a, const AuditSpanne& b);

// The occupancy of a summary row as far as the factor depends on it.
struct AuditBelegung {
  int32_t Ist = 0, Htg = 0, Htv = 0, Htn = 0;  // persons, whole-day and half-day messages
  int32_t Ova = 0, Ove = 0;                    // open proposals away from and into the slot
  int32_t Sol = 0, Min = 0, Max = 0;           // target, minimum, maximum of the day
};
// The signed occupancy factor: 0 at the target, -1..-99 below it, -100 and
// less below the minimum, 1..99 above it, 101 and more above the maximum.
// The effective occupancy leaves out whole-day messages and the smaller
// count of half-day messages and adds the proposals' balance.
int32_t Audit_Faktor(const AuditBelegung& b);

// Whether a gap of |luecke| minutes between two assignments is too short
// for a minimum rest of |rzk| hours: for a person of assignment kind 1 any
// gap below the minimum; for the other kinds only a gap below the minimum
// that is longer than half of it (a short break within a shift is allowed).
// A negative gap (the assignments overlap) never is.
bool Audit_RuheVerletzt(int64_t luecke, int32_t rzk, int32_t awp);

// The working minutes that count towards the daily maximum: none with a
// whole-day message (|fc1|: Fc1 holds a message code) or messages in both
// halves of the day (|fc2|, |fc3|), half with one half-day message.
int64_t Audit_ZaehlMinuten(int64_t minuten, bool fc1, bool fc2, bool fc3);
