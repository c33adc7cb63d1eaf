// A stop asked for from outside: SIGTERM (a service manager, kill) or
// SIGINT (Ctrl-C on a terminal).  The signal's handler only notes it; the
// run ends before its next request to the database (the watch asks,
// frame/watchdog.h), so the statement in flight is completed, never cut
// off, and the end runs where formatting, logging and a last request are
// allowed.  A statement that waits for a lock waits at most the lock
// timeout; a wait for another run of the plan group asks once a second.
#pragma once

// Installs the handler of SIGTERM and SIGINT (SIGINT only when it is not
// ignored: a job started in the background keeps ignoring it).  From then
// on such a signal notes the stop, and Halt_Pruefen calls |beenden| with
// the signal's number.
void Halt_Einrichten(void (*beenden)(int signal));

// When a stop was asked for and is not being handled yet, calls the
// handler given to Halt_Einrichten (once per process).
void Halt_Pruefen();
