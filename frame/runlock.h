// The lock that lets only one run at a time plan or optimise a plan group of
// a schema.  Runs of different plan groups go on side by side.  The lock
// belongs to the run's session (a database lock; a file lock where schemas
// are files) and ends with it, however the process ends.
#pragma once

#include <cstdint>

// Takes the lock of plan group |plg|; when another run holds it, logs one
// line and waits for it.  Returns 0 when held, else the error (the run then
// goes on without the lock).
int32_t Planlauf_Sperren(const char* plg);
// Frees the lock of |plg|; harmless when it is not held.
void Planlauf_Freigeben(const char* plg);
