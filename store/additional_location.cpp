// Which unit's planning placed a row at an additional location.
#include "store/additional_location.h"

namespace {

// Whether the person of the row is planned on the row's day at its position
// by a group assignment of the row's plan group at a location that |ort|
// names (a condition on PbvEso): the assignments the scope walk plans.
std::string Geplant(const PlatzSpalten& s, const std::string& ort) {
  const std::string pnr = s.pnr, plg = s.plg, esa = s.esa, bdt = s.bdt;
  return " EXISTS (SELECT 1 FROM {S}.Kvs710Pbv, {S}.Kvs712Pgz WHERE PbvPnr = " + pnr +
         " AND PbvEsa = " + esa + " AND " + ort + " AND PbvAwp <> 3 AND PbvGvo <= " + bdt +
         " AND (PbvGbi >= " + bdt + " OR PbvGbi IS NULL) AND PgzPlg = " + plg +
         " AND PgzEso = PbvEso AND PgzEsa = PbvEsa)";
}

// Whether the row's location is an additional location of its person on
// the row's day, as the slot cursor takes them.
std::string Zusatzort(const PlatzSpalten& s) {
  const std::string pnr = s.pnr, eso = s.eso, bdt = s.bdt;
  return " EXISTS (SELECT 1 FROM {S}.Kvs711Peo WHERE PeoPnr = " + pnr + " AND PeoEso = " + eso +
         " AND PeoVon <= " + bdt + " AND (PeoBis >= " + bdt + " OR PeoBis IS NULL))";
}

}  // namespace

std::string Zusatzort_AusAndererEinheit(const PlatzSpalten& s) {
  const std::string eso = s.eso;
  return Zusatzort(s) + " AND" + Geplant(s, "PbvEso <> " + eso) + " AND NOT" +
         Geplant(s, "PbvEso = " + eso);
}

std::string Zusatzort_VonEinheit(const PlatzSpalten& s, const std::string& einheit) {
  return Zusatzort(s) + " AND" + Geplant(s, einheit);
}
