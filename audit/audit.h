// The plan audit: re-reads the stored plan of one plan group and period and
// reports every inconsistency between the plan rows, the occupancy
// summaries, the correction proposals and the data they were built from.
// It writes nothing; its statements are all SELECTs, and its arithmetic is
// its own (audit/rules.h), not the planner's.
//
// What it checks:
//   row-status      a plan row's status is none of " ", "D", "M", "U", "O".
//   row-slot        an active plan row (BdpAkt not 9999, status neither "O"
//                   nor "D") has no slot of its plan group, location,
//                   position, the day's planning day type, slot start and
//                   assignment kind; for a plan-creation row also when its
//                   slot end, slot code or day type differ from the slot.
//   row-person      a plan-creation row whose person has no assignment
//                   (Kvs710Pbv, assignment kind not 3) valid on the day to a
//                   group assignment of the plan group with the row's
//                   position at the row's location or with the row's
//                   location among the person's additional locations
//                   (Kvs711Peo) of the day.
//   row-double      a person has two active rows for one slot and day.
//   row-number      on a day with plan-creation rows of the plan group, the
//                   person's rows other than dummies (of any plan group) are
//                   not numbered 1..n in the order of their slot starts; of
//                   rows with the same slot start one must carry the number.
//   pair-partner    a replaced row ("O") without its replacing row ("U" or
//                   "M") by the partner key of the source columns, or one
//                   whose partner does not name it in return; the same for
//                   every "U" row and every "M" row with a source location.
//   check-*         the indicators of plan-creation rows against the checks
//                   at level 1 switched on now in the plan group row
//                   (PlgQu1, PlgAr1, PlgRu1, PlgMe1), as far
//                   as the stored rows decide them; see audit/check_indicators.cpp.
//   sum-slot        a summary row without its slot, or with a day type other
//                   than the day's planning day type.
//   sum-missing     a slot of a group assignment without its summary row on
//                   a day on which its unit has summary rows, or with counted
//                   plan rows on a day without any.
//   sum-count       Ist, Htg, Htv, Htn, Kor, Kos, Ko2 of a summary row differ
//                   from the counts over the plan rows of its slot and day
//                   (with the slot day's class as written by the stored
//                   counts and by the rows', report/slotday.h, where they
//                   differ).
//   sum-factor      Fkt does not follow from those counts, the stored target,
//                   minimum, maximum and Ova/Ove (0 for kinds 3 and 4).
//   sum-proposals   Ova/Ove differ from the open proposals away from and into
//                   the slot (only where the table has the two columns).
//   prop-slot       an open proposal (BdkSta 9) of the plan group whose to
//                   side is no slot of the day's planning day type.
//   prop-row        ... whose from side is no active plan row of the person.
//   prop-person     ... whose person has no assignment valid on the day.
//   prop-double     a person has two open proposals away from one slot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audit/finding.h"

// Audits plan group |plg| for the days |von| to |bis| (YYYYMMDD, |von| not
// after |bis|) and appends the findings to |befunde|.  0 when the audit ran
// (with or without findings); 100 when the plan group does not exist; -1
// with |fehler| "period" for a period that is no valid pair of days;
// otherwise the error number of the read that failed, with its name in
// |fehler|.
int32_t Einsatzplan_Pruefen(const std::string& plg, const std::string& von,
                            const std::string& bis, std::vector<Befund>* befunde,
                            std::string* fehler);
