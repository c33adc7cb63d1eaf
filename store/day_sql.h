// SQL pieces that the optimisation's reads of a whole plan group's day
// share (store/person, store/plandetail).
#pragma once

#include <string>
#include <string_view>

// The persons with a plan row of plan group |plg| (a marker such as "{0}")
// on day {d1}, as a subquery for IN.  The index of a plan group's day gives
// them without reading the rows.
std::string Tag_Personen_Sql(std::string_view plg);

// FROM and WHERE of the plan rows in the slots of plan group |plg| on day
// |tag| whose summary row's factor lies above |faktor| (markers or
// literals).  A join, not EXISTS: every server can start from the day's
// few summary rows, found by their index, and a slot has one summary row.
std::string Tag_UeberbesetztVon_Sql(std::string_view plg, std::string_view tag,
                                    std::string_view faktor);
