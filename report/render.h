// The two renderings of the occupancy report.  Both show the same content:
// the heading with plan group, period and last planning stamp; the
// overview with the count of each class of a slot day (as written and with
// the open proposals), the bound of the proposals per day and for the
// period (or why there is none), the heat map of the worst class of each location,
// position and day, the days without a plan and the lists below the
// minimum and above the maximum; the legend of the figures; per location
// and position the day × slot grid with the counts and both classes of
// each cell; the error-log rows by error number with its meaning; and the
// open re-assignment proposals by day and location with their from and to
// slots.  Every text from the database is escaped (HTML) or cleared of
// control characters (text); the report's own texts are in the planner's
// language (report/sprache.h).
#pragma once

#include <string>

struct BerichtDaten;

// One self-contained HTML document: inline CSS, no script, and a content
// security policy that lets the browser load nothing else; the error log
// and the proposals folded (<details>), wide tables in boxes of their own
// that scroll, colours and marks kept in print.
std::string Bericht_Html(const BerichtDaten& d);

// The same content as plain UTF-8 text for a terminal.
std::string Bericht_Text(const BerichtDaten& d);
