// The reads of the bound on the optimisation's result (optimise/bound): a
// plan group's summary rows of one day with the server's ranks of their
// location and position, and the day's open proposals of the optimisation
// with the summary rows of the two slots each one joins, as the server
// finds them, given in those rows' own spelling: a summary row holds its
// key in one spelling, so that its bytes name the row.  Read only.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/scope.h"
#include "frame/text.h"
#include "store/summary.h"

struct SchrankeSlot {
  int32_t Ort = 0;     // equal for the rows of one location
  int32_t Stelle = 0;  // equal for the rows of one location and position
  bool ImUmfang = true;  // within the scope it was read for
  BsmSatz m{};         // Ova and Ove 0: not read
};

// Location and position of a proposal's side without a summary row of the
// day (no stored key has it).
inline constexpr const char* kSchrankeOhneZeile = "\x01";

// The key of a summary row of the day, as the row spells it.
struct SchrankeSeite {
  Text<5> Eso, Esa;
  int32_t Szv = 0, Asw = 0;
};

struct SchrankeVorschlag {
  SchrankeSeite Von, Nach;  // the slot left and the slot proposed
  Text<8> Pnr;
};

// The summary rows of plan group |plg| on |day| (YYYYMMDD), by key; 0 or
// the error of the read.
int32_t Schranke_SlotsLesen(const char* plg, const char* day, std::vector<SchrankeSlot>* out);

// The same, each row marked whether it lies within scope |umfang| of
// location |eso| and position |esa| (as the server compares them; a wider
// scope ignores the narrower keys).
int32_t Schranke_SlotsImUmfang(const char* plg, const char* day, Umfang umfang, const char* eso,
                               const char* esa, std::vector<SchrankeSlot>* out);

// The open proposals of the optimisation (status 9, its creator) of plan
// group |plg| on |day|, by key, each side named as its summary row of the
// day spells it, or kSchrankeOhneZeile; 0 or the error of the read.
int32_t Schranke_VorschlaegeLesen(const char* plg, const char* day,
                                  std::vector<SchrankeVorschlag>* out);
