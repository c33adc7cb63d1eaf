// The requests that start no run: "dorvexrun --help" (or "-h") and
// "--version", and the version of every program.  A planning run always
// has ten or more arguments, so a single argument of this form never
// collides with one.
#pragma once

// When the command line is exactly one "--help", "-h" or "--version",
// prints the short usage or the version on standard output and returns 1;
// the caller then ends with exit code 0 before it reads a configuration or
// writes a log line.  Returns 0 for every other command line.
int Hilfe_Ausgeben(int argc, char** argv);

// When the command line is exactly one "--version", prints "|program|
// <version>" on standard output and returns 1 (the tools' --version);
// else returns 0.
int Version_Ausgeben(const char* program, int argc, char** argv);
