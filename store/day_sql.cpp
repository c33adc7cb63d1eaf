#include "store/day_sql.h"

std::string Tag_Personen_Sql(std::string_view plg) {
  const std::string p(plg);
  return "(SELECT t.BdpPnr AS Pnr, DENSE_RANK() OVER (ORDER BY t.BdpPnr) AS Rang"
         " FROM {S}.Kvs730Bdp t WHERE t.BdpPlg = " + p + " AND t.BdpBdt = {d1}"
         " GROUP BY t.BdpPnr) p";
}

std::string Tag_UeberbesetztVon_Sql(std::string_view plg, std::string_view tag,
                                    std::string_view faktor) {
  return " FROM {S}.Kvs725Bsm, {S}.Kvs730Bdp WHERE BsmPlg = " + std::string(plg) +
         " AND BsmBdt = " + std::string(tag) + " AND BsmFkt > " + std::string(faktor) +
         " AND BdpPlg = BsmPlg AND BdpEso = BsmEso AND BdpEsa = BsmEsa AND BdpBdt = BsmBdt"
         " AND BdpSzv = BsmSzv AND BdpAsw = BsmAsw";
}
