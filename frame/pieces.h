// Reading a long result a piece of rows at a time: the first piece, then
// each piece after the row delivered last, both in the order of a key
// (`{TOPn}` ... `ORDER BY` key `{LIMITn}`), the server comparing the keys.
// Neither the driver nor the kept result of a piece then holds more than
// a piece, whatever the size of the whole.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "frame/rc.h"

// The condition that a row comes after the key values given: "(A >= a AND
// (A > a OR (A = a AND (B > b ...))))" for the pairs (column, placeholder)
// in the key's order (the first comparison alone lets an index begin
// there).
std::string Stueck_Nach(const std::vector<std::pair<std::string, std::string>>& schluessel);

// The rows read from the current piece of a piecewise cursor.
struct Stueckweise {
  int32_t im_stueck = 0;
};

// The next row: |lesen()| reads one from the current piece; where a piece
// ends, |weiter(rows of that piece)| opens the next one, or gives 100 when
// no piece follows, and reading goes on.  Returns the read's result, or
// the failed open's.
template <class Lesen, class Weiter>
int32_t Stueck_Lesen(Stueckweise& s, Lesen lesen, Weiter weiter) {
  for (;;) {
    int32_t rc = lesen();
    if (rc == kRcOk) {
      ++s.im_stueck;
      return rc;
    }
    if (rc != kRcNoRow) return rc;
    rc = weiter(s.im_stueck);
    s.im_stueck = 0;
    if (rc != kRcOk && rc != kRcInfo) return rc;
  }
}
