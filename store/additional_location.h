// Conditions on a row that places a person (a plan row, the error-log entry
// of a placement) about the unit whose planning placed it: the person's
// additional locations (Kvs711Peo) and assignments (Kvs710Pbv) of the row's
// day and the group assignments (Kvs712Pgz) of the row's plan group.  The
// server compares the keys, as it compares the keys of a scope.
#pragma once

#include <string>

// The columns of such a row: person, plan group, location, position, day.
struct PlatzSpalten {
  const char* pnr;
  const char* plg;
  const char* eso;
  const char* esa;
  const char* bdt;
};

// Whether another unit's planning placed the row: at an additional location
// of a person whom a unit of the plan group elsewhere plans on the day, and
// none at the row's location.
std::string Zusatzort_AusAndererEinheit(const PlatzSpalten& s);
// Whether the planning of the units that |einheit| names (a condition on
// PbvEso, PbvEsa) placed the row at an additional location of its person.
std::string Zusatzort_VonEinheit(const PlatzSpalten& s, const std::string& einheit);
