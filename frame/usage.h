// The two requests of dorvexrun that start no run: "dorvexrun --help" and
// "dorvexrun --version".  A planning run always has ten or more arguments,
// so a single argument of this form never collides with one.
#pragma once

// When the command line is exactly one "--help" or "--version", prints the
// short usage or the version on standard output and returns 1; the caller
// then ends with exit code 0 before it reads a configuration or writes a
// log line.  Returns 0 for every other command line.
int Hilfe_Ausgeben(int argc, char** argv);
