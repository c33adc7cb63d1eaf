// The two renderings of the occupancy report.  Both show the same content:
// the heading with plan group, period and last planning stamp, the legend
// of the factor classes with their counts, per location and position the
// day × slot grid with the counts of each cell, the error-log rows with
// their meanings, and the open re-assignment proposals with their from and
// to slots.  Every text from the database is escaped (HTML) or cleared of
// control characters (text).
#pragma once

#include <string>

struct BerichtDaten;

// One self-contained HTML document: inline CSS, no script, and a content
// security policy that lets the browser load nothing else.
std::string Bericht_Html(const BerichtDaten& d);

// The same content as plain UTF-8 text for a terminal.
std::string Bericht_Text(const BerichtDaten& d);
