// Keeping the database password and the key out of reach of other
// processes and out of memory that is no longer needed.
#pragma once

#include <cstddef>
#include <string>

// Makes the process non-dumpable: it leaves no core file, and processes of
// the same account (without privilege) can neither trace it nor read its
// memory.  Called first thing by every program that handles a password.
void Prozess_Abschirmen();

// Overwrites |n| bytes at |p| with zeros, in a way the compiler keeps.
void Geheim_Loeschen(void* p, std::size_t n);

// Overwrites the characters of |s| with zeros and empties it (the
// allocation is kept, and wiped).
void Geheim_Loeschen(std::string* s);
