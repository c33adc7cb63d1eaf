#include "store/day_sql.h"

std::string Tag_UeberbesetztVon_Sql(std::string_view plg, std::string_view tag,
                                    std::string_view faktor) {
  return " FROM {S}.Kvs725Bsm, {S}.Kvs730Bdp WHERE BsmPlg = " + std::string(plg) +
         " AND BsmBdt = " + std::string(tag) + " AND BsmFkt > " + std::string(faktor) +
         " AND BdpPlg = BsmPlg AND BdpEso = BsmEso AND BdpEsa = BsmEsa AND BdpBdt = BsmBdt"
         " AND BdpSzv = BsmSzv AND BdpAsw = BsmAsw";
}

std::string Tag_Personen_Sql(std::string_view plg) {
  return "(SELECT DISTINCT BdpPnr" + Tag_UeberbesetztVon_Sql(plg, "{d1}", "0") + ")";
}

std::string Tag_PersonenZeilen_Sql(std::string_view plg) {
  return "(SELECT BdpPnr" + Tag_UeberbesetztVon_Sql(plg, "{d1}", "0") + ")";
}
