// Plan creation and the optimisation over integer columns that hold the
// limits of their 32-bit range: times, targets, weights, limits of the
// group assignment and minutes of rows written by others.  Each case stores
// its values in the base data, plans and optimises the plan group, and
// expects the values the rules give; the audit, with its own arithmetic,
// finds nothing.  Under the sanitizer build no computation may overflow.
#include <string>
#include <utility>
#include <vector>

#include "audit/audit.h"
#include "optimise/driver.h"
#include "plan/plangroup.h"
#include "store/structure.h"
#include "tests/db/fixture_audit.h"
#include "tests/db/fixture_logfile.h"

namespace {

// The limits of a 32-bit column as SQL literals.
const std::string kMin = "-2147483648";
const std::string kMax = "2147483647";

class ExtremeValuesTest : public PlanDbTest {
 protected:
  // Plan group G1 with every check switched on and optimised at the plan
  // group level; persons P1 and P2 of E1/A1 work 08:00-16:00 with a break
  // 12:00-12:30 on 03-01 and 03-02.  Slot F (08:00-16:00, target 1, band 1
  // to 2) at E1/A1 takes both, slot G at E1/A2 (the same times and band)
  // none; the optimisation proposes one of them from F to G each day.
  void Grundlage() {
    for (const char* t : {"Kvs705Eso", "Kvs712Pgz", "Kvs140Azv", "Kvs143Pse", "Kvs710Pbv",
                          "Kvs708Pss", "Kvs329Ztg", "Kvs720Bss", "Kvs724Bsa", "Kvs730Bdp",
                          "Kvs725Bsm", "Kvs735Bdk", "Kvs746Err"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
    Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Gwt = 100");
    Sql("UPDATE {S}.Kvs701Plg SET PlgHzt = 0, PlgQu1 = 1, PlgAr1 = 1, PlgRu1 = 1, PlgMe1 = 1, "
        "PlgQu2 = 1, PlgAr2 = 1, PlgRu2 = 1, PlgMe2 = 1, PlgOpt = 1, PlgOpl = 1");
    Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg) VALUES ('E1', 'G1')");
    for (const char* esa : {"A1", "A2"}) {
      Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
                      "VALUES ('G1', 'E1', '") + esa + "', 10, 11)");
    }
    Modell("TAG", 480, 960, "PS");
    Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PS', 720, 750)");
    Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES ('S1', '2020-01-01', "
        "NULL, 20)");
    for (const char* pnr : {"P1", "P2"}) {
      Person(pnr, "E1", "2027-01-01", "NULL", 1, 1, "S1");
      for (const char* day : {"2027-03-01", "2027-03-02"}) Arbeitstag(pnr, day, "TAG");
    }
    for (const char* slot : {"'A1', 'WT', 'F'", "'A2', 'WT', 'G'"}) {
      Sql(std::string("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, "
                      "BssBis, BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, "
                      "BssKmw, BssAsw) VALUES ('G1', 'E1', ") +
          slot + ", 480, 960, 'Slot', 1, 1, 2, 0, 0, 0, 0, 0, 1)");
    }
  }

  // Plans and optimises G1 for 03-01..03-02, as a run does.
  void Planen() {
    Periode("20270301", "20270302");
    PlgSatz plg{};
    plg.PlgPlg = "G1";
    ASSERT_EQ(Plg_PKey_Read(&plg, 1), 0);
    Einsatzplan_Erstellen(&plg, "", "");
    PrmSatz kopie = g_Prm;
    Einsatzplan_Optimieren(&kopie, "G1", "", "", &g_Err);
  }
};

// A value the rules give: a query for one integer and the integer.
using Wert = std::pair<std::string, int64_t>;

// Column |col| of the summary row of the slot at |esa| on 03-0|tag|.
std::string Spalte(const char* col, const char* esa, int tag) {
  return std::string("SELECT ") + col + " FROM {S}.Kvs725Bsm WHERE BsmEsa = '" + esa +
         "' AND BsmBdt = '2027-03-0" + std::to_string(tag) + "'";
}
std::string Faktor(const char* esa, int tag) { return Spalte("BsmFkt", esa, tag); }
// The sum of an indicator over the plan rows of P1 on 03-0|tag|.
std::string Indikator(const char* col, int tag) {
  return std::string("SELECT COALESCE(SUM(") + col + "), -1) FROM {S}.Kvs730Bdp WHERE BdpPnr = 'P1' "
         "AND BdpPlg = 'G1' AND BdpBdt = '2027-03-0" + std::to_string(tag) + "'";
}
const std::string kVorschlaege = "SELECT count(*) FROM {S}.Kvs735Bdk WHERE BdkSta = 9";
const std::string kZeilen = "SELECT count(*) FROM {S}.Kvs730Bdp WHERE BdpPlg = 'G1'";

DB_TEST(ExtremeValuesTest, LimitsOfTheColumnsGiveTheValuesOfTheRules) {
  struct Fall {
    const char* name;
    std::vector<std::string> sql;  // applied to the base data
    std::vector<Wert> werte;
  } faelle[] = {
      {"base data", {},
       {{kZeilen, 4}, {kVorschlaege, 2}, {Faktor("A1", 1), 0}, {Faktor("A2", 2), 0}}},
      // A slot start at the lower limit: the slot is 2^31 + 960 minutes long
      // and the working time covers 0 % of it, so nobody is placed.
      {"slot from the lower limit",
       {"UPDATE {S}.Kvs720Bss SET BssVon = " + kMin + " WHERE BssEsa = 'A1'"},
       {{kZeilen, 0}, {kVorschlaege, 0}, {Faktor("A1", 1), -150}}},
      {"slot to the upper limit",
       {"UPDATE {S}.Kvs720Bss SET BssBis = " + kMax + " WHERE BssEsa = 'A1'"},
       {{kZeilen, 0}, {kVorschlaege, 0}}},
      {"slot across midnight from the upper to the lower limit",
       {"UPDATE {S}.Kvs720Bss SET BssVon = " + kMax + ", BssBis = " + kMin + " WHERE BssEsa = 'A1'"},
       {{kVorschlaege, 0}}},
      {"slot of one day from the upper limit",
       {"UPDATE {S}.Kvs720Bss SET BssVon = " + kMax + ", BssBis = " + kMax + " WHERE BssEsa = 'A1'"},
       {{kVorschlaege, 0}}},
      // Below the minimum: -100 - (2^31 - 1 - e) * 100 / 2^31 = -199 for
      // e = 0 and e = 1 (after the proposal into G).
      {"target, minimum and maximum at the upper limit where nobody is",
       {"UPDATE {S}.Kvs720Bss SET BssSol = " + kMax + ", BssMin = " + kMax + ", BssMax = " + kMax +
        " WHERE BssEsa = 'A2'"},
       {{kVorschlaege, 2}, {Faktor("A2", 1), -199}, {Faktor("A2", 2), -199}, {Faktor("A1", 1), 0},
        {Spalte("BsmSol", "A2", 1), 2147483647}}},
      {"target, minimum and maximum at the upper limit where both are",
       {"UPDATE {S}.Kvs720Bss SET BssSol = " + kMax + ", BssMin = " + kMax + ", BssMax = " + kMax +
        " WHERE BssEsa = 'A1'"},
       {{kVorschlaege, 0}, {Faktor("A1", 1), -199}, {Faktor("A2", 1), -150}}},
      // Above the maximum: p = (e + 2^31) * 100 / (1 - 2^31) = -100, and the
      // factor 100 + max(1, p) = 101, before and after the proposal.
      {"target, minimum and maximum at the lower limit",
       {"UPDATE {S}.Kvs720Bss SET BssSol = " + kMin + ", BssMin = " + kMin + ", BssMax = " + kMin +
        " WHERE BssEsa = 'A1'"},
       {{kVorschlaege, 2}, {Faktor("A1", 1), 101}, {Faktor("A2", 1), 0}}},
      // Weighted by the calendar and held in the band 0..2^31 - 1: the target
      // is the maximum, and e = 2 lies -(2^31 - 3) * 100 / 2^31 = -99 below it.
      {"weighted target with a weight at the upper limit",
       {"UPDATE {S}.Kvs720Bss SET BssKgw = 1, BssSol = " + kMax + ", BssMin = 0, BssMax = " + kMax +
            " WHERE BssEsa = 'A1'",
        "UPDATE {S}.Kvs133Ka2 SET Ka2Gwt = " + kMax},
       {{kVorschlaege, 0}, {Spalte("BsmSol", "A1", 1), 2147483647}, {Faktor("A1", 1), -99}}},
      // The weighted target falls below the band and is its minimum 0; two
      // persons are 200 % above it, the factor 99.
      {"weighted target with a weight at the lower limit",
       {"UPDATE {S}.Kvs720Bss SET BssKgw = 1, BssSol = " + kMax + ", BssMin = 0, BssMax = " + kMax +
            " WHERE BssEsa = 'A1'",
        "UPDATE {S}.Kvs133Ka2 SET Ka2Gwt = " + kMin},
       {{Spalte("BsmSol", "A1", 1), 0}, {Faktor("A1", 2), 99}}},
      // The override widens the band to the target.
      {"target override at the upper limit",
       {"INSERT INTO {S}.Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm, BsaSol) "
          "VALUES ('G1', 'E1', 'A1', 'WT', 480, 1, '2027-03-01', " + kMax + ")"},
       {{Spalte("BsmMax", "A1", 1), 2147483647}, {Faktor("A1", 1), -99}, {Faktor("A1", 2), 0}}},
      // The day's limit of working time, in hours: 480 minutes are within a
      // limit of 2^31 - 1 hours and above one of -2^31 hours.
      {"working-time limit at the upper limit",
       {"UPDATE {S}.Kvs712Pgz SET PgzAzk = " + kMax},
       {{kZeilen, 4}, {Indikator("BdpId2", 1), 0}, {kVorschlaege, 2}}},
      {"working-time limit at the lower limit",
       {"UPDATE {S}.Kvs712Pgz SET PgzAzk = " + kMin},
       {{kZeilen, 4}, {Indikator("BdpId2", 1), 1}, {kVorschlaege, 2}}},
      // The 16 hours from 03-01 16:00 to 03-02 08:00 are short of 2^31 - 1
      // hours of rest, and not of -2^31.
      {"rest limit at the upper limit",
       {"UPDATE {S}.Kvs712Pgz SET PgzRzk = " + kMax},
       {{Indikator("BdpId3", 1), 0}, {Indikator("BdpId3", 2), 1}, {kVorschlaege, 2}}},
      {"rest limit at the lower limit",
       {"UPDATE {S}.Kvs712Pgz SET PgzRzk = " + kMin},
       {{Indikator("BdpId3", 2), 0}, {kVorschlaege, 2}}},
      {"working time over the whole range",
       {"UPDATE {S}.Kvs140Azv SET AzvKev = " + kMin + ", AzvKeb = " + kMax},
       {{kZeilen, 4}, {kVorschlaege, 2}}},
      {"working time across midnight from the upper to the lower limit",
       {"UPDATE {S}.Kvs140Azv SET AzvKev = " + kMax + ", AzvKeb = " + kMin}, {}},
      {"break over the whole range",
       {"UPDATE {S}.Kvs143Pse SET PseVon = " + kMin + ", PseBis = " + kMax},
       {{"SELECT max(BdpPau) FROM {S}.Kvs730Bdp", 480}}},
      {"break across midnight from the upper to the lower limit",
       {"UPDATE {S}.Kvs143Pse SET PseVon = " + kMax + ", PseBis = " + kMin}, {}},
      // A row of another plan group with the most minutes a column holds:
      // the day's working time stays at that limit, beyond the 600 minutes.
      {"minutes of a row of another plan group at the upper limit",
       {"INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
          "BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpTxt, BdpAkt, BdpBnr, BdpAzt) VALUES ('P1', "
          "'2027-03-01', 'X1', 'A1', 'F', 0, " + kMax + ", 'G2', 1, ' ', 0, 'alt', 0, 1, " + kMax + ")"},
       {{Indikator("BdpId2", 1), 1}, {Indikator("BdpId2", 2), 0}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Grundlage();
    for (const std::string& s : f.sql) Sql(s);
    LogFile log;
    Planen();
    EXPECT_EQ(log.Lines(), std::vector<std::string>{});
    for (const Wert& w : f.werte) EXPECT_EQ(SqlInt(w.first), w.second) << w.first;
    std::vector<Befund> befunde;
    std::string fehler;
    EXPECT_EQ(Einsatzplan_Pruefen("G1", "20270301", "20270302", &befunde, &fehler), 0) << fehler;
    EXPECT_EQ(Liste(befunde), "");
  }
}

DB_SUITE(ExtremeValuesTest);

}  // namespace
