// Occupancy summaries Kvs725Bsm: the record (statements come with the
// occupancy summaries).
#pragma once

#include <cstdint>

#include "frame/text.h"

struct BsmSatz {
  Text<10> Bdt;  // YYYYMMDD
  Text<5> Eso, Esa;
  int32_t Szv, Szb;
  Text<3> Bsz;
  int32_t Jhr, Mon, Woc, Jwc, Tag;
  Text<3> Ttp;
  int32_t Sol, Min, Max, Ist;
  Text<5> Plg;
  int32_t Htg, Htv, Htn, Kng, Fkt, Asw, Sta;
  Text<14> Dat;
  Text<50> Erf;
  int32_t Id1, Id2, Id3, Id4, Id5, Id6, Id7, Id8;
  int32_t Kor;
  double Kos, Ko2;
  int32_t Ova, Ove;
};
