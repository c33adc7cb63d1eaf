// The watch over each request to the database.
//
// A server whose process stops answering (frozen, its host still up) holds
// a blocking driver call for ever: TCP keepalive sees a live socket, and a
// timeout of the server never fires.  While a request runs, an alarm is
// armed for the connection timeout; when it goes off the run writes one
// line to its log and ends with exit code 0, as every run does.
#pragma once

#include <cstdint>

// Seconds one request may take; 0 switches the watch off.
void Wache_Einstellen(uint32_t seconds);

// Arms the watch for one request while it lives.  A watch within another
// changes nothing: the outer one holds the alarm.
class Anfrage_Wache {
 public:
  Anfrage_Wache();
  ~Anfrage_Wache();
  Anfrage_Wache(const Anfrage_Wache&) = delete;
  Anfrage_Wache& operator=(const Anfrage_Wache&) = delete;

 private:
  bool armed_ = false;
};
