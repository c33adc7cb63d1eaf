// Removal of the plan that an earlier run wrote for the same scope and
// period, before plan creation places the persons again.
#pragma once

// Removes, for the plan group (location, position; empty or nullptr when not
// given) and the effective period of the run request, the rows of plan
// creation and the dummy rows, all summary rows and the proposals whose
// from side or to side lies in the scope; re-assignments are undone as the
// run's action code says ("AEN" keeps manual corrections at plan-group
// scope, "NEU" at location and position scope).  At a location or position
// the rows of plan creation that other units' persons hold there (an
// additional location) stay, and those of the scope's persons at their
// additional locations go, their slot days to be counted again.  Failures
// are logged and the removal goes on.
void Plandaten_Loeschen(const char* plg, const char* eso, const char* esa);
