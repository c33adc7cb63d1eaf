// Error log Kvs746Err: the rows that tell the calling application about
// problems in the data.  Return codes: 0 done, 100 no row deleted,
// otherwise the error number.
#pragma once

#include <cstdint>
#include <string>

#include "frame/batch.h"
#include "frame/text.h"

class Row;

struct ErrSatz {
  Text<5> ErrPlg;
  Text<5> ErrKng;
  Text<14> ErrDat;  // YYYYMMDDHHMMSS as read; the server's time on insert
  int32_t ErrLfn;
  Text<8> ErrPnr;
  Text<5> ErrEso;
  Text<5> ErrEsa;
  Text<5> ErrKnz;
  Text<8> ErrBdt;
  int32_t ErrZtv, ErrZtb, ErrFnr;
  Text<50> ErrErf;
  Text<14> ErrJbd;
  Text<32> ErrJbk;
};

int32_t Err_Insert(const ErrSatz* rec);
// The same, queued inside a unit of work (frame/batch.h): |fertig| gets
// Err_Insert's result once the row has been sent.
void Err_Einreihen(const ErrSatz* rec, StapelFertig fertig);
// The select list of a whole error-log row and its reader, for readers with
// statements of their own.
std::string Err_SelectListe();
void Err_Lesen(Row& r, ErrSatz& e);
// The error numbers of the entries that a placement writes: von..bis but
// for |ausser|.
struct ErrNummern {
  int32_t von, bis, ausser;
};
// Deletes the rows of plan group and kind whose day lies in von..bis, that
// have no day, or whose day lies before now; narrowed to location |eso|
// when it is not empty, and further to position |esa| when both are given.
// A narrower delete follows the removal of the plan rows: it keeps the
// entries of the period of the placements (numbers |platzierung|) that the
// planning of another unit made in the scope, and takes those of the
// placements at the additional locations of the persons whom a unit of the
// scope plans on the entry's day.
int32_t Err_Delete(const char* plg, const char* kind, const char* von, const char* bis,
                   const char* eso, const char* esa, const ErrNummern& platzierung);
