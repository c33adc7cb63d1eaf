// The columns of a record that is read or written whole, listed once.
//
// A record's list is a struct that names the record and hands every column,
// in the table's order, to a visitor together with its field:
//
//   struct BdpSpalten {
//     using Satz = BdpSatz;
//     template <class R, class F> static void Jede(R& b, F&& f) {
//       f(Spalte{"BdpPnr"}, b.Pnr);
//       f(Spalte{"BdpBdt", Spalte::kDatum}, b.Bdt);
//       ...
//     }
//   };
//
// The select list, the insert and the update text, the binder and the
// parameters are all made from that list, so that no column can move in
// one of them alone.  In the texts column i of the list is parameter {i}
// (a date {di}); a column written with the server's time takes its place
// in the parameters without being bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frame/statement.h"
#include "frame/text.h"

struct Spalte {
  enum Art : uint8_t {
    kWert,       // a value as it is
    kDatum,      // a YYYYMMDD field, a date column
    kZeitpunkt,  // a 14-digit field, a timestamp column written as the server's time
  };
  const char* name;
  Art art = kWert;
  bool fest = false;   // part of the row's identity: the update by key never sets it
  bool neuer = false;  // a newer column, which an older schema lacks
};

// The columns of list |L| in their order.  Safe to call while statements
// of other files are made: the list is made on first use.
template <class L>
const std::vector<Spalte>& Spalten() {
  static const std::vector<Spalte> list = [] {
    std::vector<Spalte> v;
    typename L::Satz probe{};
    L::Jede(probe, [&v](const Spalte& s, auto&) { v.push_back(s); });
    return v;
  }();
  return list;
}

// The select list of |cols| ({DT:..} and {TS:..} for dates and times);
// without |neuere| the newer columns are left out.
std::string Spalten_Select(const std::vector<Spalte>& cols, bool neuere = true);
// INSERT INTO {S}.|table| of every column of |cols|.
std::string Spalten_Insert(std::string_view table, const std::vector<Spalte>& cols,
                           bool neuere = true);
// "A = {i}, B = {dj}, ..." over the columns that are not part of the row's
// identity, for the update by key.
std::string Spalten_Set(const std::vector<Spalte>& cols, bool neuere = true);
// " WHERE A = {i} AND B = {dj} ..." over the columns |key| of |cols|, in
// the row's own parameters.
std::string Spalten_Where(const std::vector<Spalte>& cols,
                          std::initializer_list<std::string_view> key);

namespace spalten_detail {
template <std::size_t N>
void Lesen(Row& r, const Spalte&, Text<N>& f) { r.text(f); }
inline void Lesen(Row& r, const Spalte& s, Text<14>& f) {
  if (s.art == Spalte::kZeitpunkt) r.ts(f); else r.text(f);
}
inline void Lesen(Row& r, const Spalte&, int32_t& v) { r.i32(v); }
inline void Lesen(Row& r, const Spalte&, double& v) { r.f64(v); }
}  // namespace spalten_detail

// Reads the columns of Spalten_Select(Spalten<L>(), neuere) into |rec|.
template <class L>
void Spalten_Lesen(Row& r, typename L::Satz& rec, bool neuere = true) {
  L::Jede(rec, [&r, neuere](const Spalte& s, auto& field) {
    if (s.neuer && !neuere) return;
    spalten_detail::Lesen(r, s, field);
  });
}

// A binder of list |L| for the cursor and read shapes (every column).
template <class L>
struct SpaltenBinder {
  void operator()(Row& r, typename L::Satz& rec) const { Spalten_Lesen<L>(r, rec, true); }
};
// The same without the newer columns.
template <class L>
struct SpaltenBinderAelter {
  void operator()(Row& r, typename L::Satz& rec) const { Spalten_Lesen<L>(r, rec, false); }
};

// The record's values as the parameters {0} .. {n-1} of the texts above.
class SpaltenWerte {
 public:
  template <class L>
  static SpaltenWerte Von(const typename L::Satz& rec) {
    SpaltenWerte w;
    L::Jede(rec, [&w](const Spalte& s, const auto& field) {
      if (w.n_ < kMax) w.p_[w.n_++] = s.art == Spalte::kZeitpunkt ? P("") : P(field);
    });
    return w;
  }
  Params params() const { return Params(p_, n_); }

 private:
  static constexpr std::size_t kMax = 64;  // a longer list fails to bind
  Param p_[kMax];
  std::size_t n_ = 0;
};
