// SQL pieces that the optimisation's reads of a whole plan group's day
// share (store/person, store/plandetail).
#pragma once

#include <string>
#include <string_view>

// FROM and WHERE of the plan rows in the slots of plan group |plg| on day
// |tag| whose summary row's factor lies above |faktor| (markers or
// literals).  A join, not EXISTS: every server can start from the day's
// few summary rows, found by their index, and a slot has one summary row.
std::string Tag_UeberbesetztVon_Sql(std::string_view plg, std::string_view tag,
                                    std::string_view faktor);

// The persons with a plan row in an over-occupied slot of plan group |plg|
// (a marker such as "{0}") on day {d1}, each once (column BdpPnr), as a
// subquery: those the optimisation examines on the day (any other person
// it reads by itself).
std::string Tag_Personen_Sql(std::string_view plg);

// The same persons, one for each such plan row: for IN where the planner
// may expect few outer rows.  PostgreSQL then looks each outer row's person
// up by index, where it would scan the persons (taken once each) again for
// every outer row.
std::string Tag_PersonenZeilen_Sql(std::string_view plg);
