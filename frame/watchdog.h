// The watch over each request to the database.
//
// A server whose process stops answering (frozen, its host still up) holds
// a blocking driver call for ever: TCP keepalive sees a live socket, and a
// timeout of the server never fires.  A request still running a connection
// timeout (and at most a second more) after it began ends the run: one line
// in its log and exit code 0, as every run ends.  The session's own limits
// end a request a little earlier (Session_Limits): the watch is the last
// resort.
#pragma once

#include <cstdint>

// Seconds one request may take; 0 switches the watch off.
void Wache_Einstellen(uint32_t seconds);

// Cancels the pending alarm before a call that may rightly wait longer and
// is not watched (another run's lock), so that no alarm interrupts it.
void Wache_Ruhen();

// Arms the watch for one request while it lives.  A watch within another
// changes nothing: the outer one holds the alarm.  Before an outermost
// request a stop asked for ends the run (Halt_Pruefen, frame/stop.h).
class Anfrage_Wache {
 public:
  Anfrage_Wache() : Anfrage_Wache(true) {}
  // Arms only when |anfrage|: for a holder that asks the server only at
  // times (a row read live or replayed).
  explicit Anfrage_Wache(bool anfrage);
  ~Anfrage_Wache();
  Anfrage_Wache(const Anfrage_Wache&) = delete;
  Anfrage_Wache& operator=(const Anfrage_Wache&) = delete;

 private:
  bool armed_ = false;
};
