// The plan audit over a hand-made stored plan: the consistent plan audits
// clean, and each inconsistency, made by one targeted change of a stored
// row, is found with its kind and key fields.
#include <string>
#include <vector>

#include "tests/db/fixture_audit.h"

namespace {

class AuditTest : public AuditDbTest {};

DB_TEST(AuditTest, ConsistentPlanIsClean) {
  Aufbauen();
  const std::vector<Befund> befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
  EXPECT_EQ(Befund_Summe(befunde), "audit: clean");
  // A part of the period audits clean as well: rows just outside it are
  // only neighbours.
  EXPECT_TRUE(Pruefen("20270302", "20270302").empty()) << Liste(Pruefen("20270302", "20270302"));
  EXPECT_TRUE(Pruefen("20270303", "20270305").empty()) << Liste(Pruefen("20270303", "20270305"));
}

DB_TEST(AuditTest, EachInconsistencyIsFound) {
  const std::string p1_0301 = " WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-01' AND BdpAkt = 480";
  const std::string bsm = " WHERE BsmEso = 'E1' AND BsmSzv = 480 AND BsmBdt = ";
  struct Case {
    const char* name;
    std::string sql;
    const char* arten;      // every kind found, sorted
    const char* art;        // the kind whose finding names ...
    const char* schluessel; // ... these key fields
  } cases[] = {
      {"unknown status", "UPDATE {S}.Kvs730Bdp SET BdpSts = 'X'" + p1_0301, "row-status",
       "row-status", "PLG=G1 ESO=E1 ESA=A1 PNR=P1 DAT=20270301 UHRVON=480 ART=1 AKT=480"},
      {"slot end changed", "UPDATE {S}.Kvs730Bdp SET BdpSzb = 1000" + p1_0301, "row-slot",
       "row-slot", "PNR=P1 DAT=20270301 UHRVON=480"},
      {"moved to no slot",
       "UPDATE {S}.Kvs730Bdp SET BdpSzv = 500, BdpAkt = 500 WHERE BdpPnr = 'P1' AND "
       "BdpBdt = '2027-03-03'",
       "row-slot sum-count sum-factor", "row-slot", "PNR=P1 DAT=20270303 UHRVON=500"},
      {"additional location ended", "DELETE FROM {S}.Kvs711Peo", "row-person", "row-person",
       "ESO=E1 ESA=A1 PNR=P3 DAT=20270303 UHRVON=1080"},
      {"dummy made a correction", "UPDATE {S}.Kvs730Bdp SET BdpSts = 'M' WHERE BdpSts = 'D'",
       "check-overlap row-double sum-count sum-factor", "row-double",
       "PLG=G1 ESO=E1 ESA=A1 PNR=P1 DAT=20270301 UHRVON=480 ART=1"},
      {"numbering gap",
       "UPDATE {S}.Kvs730Bdp SET BdpBnr = 2 WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-02'",
       "row-number", "row-number", "PNR=P1 DAT=20270302"},
      {"replacing row names another slot", "UPDATE {S}.Kvs730Bdp SET BdpOsv = 1000 WHERE BdpSts = 'U'",
       "pair-partner pair-partner", "pair-partner", "PNR=P2 DAT=20270302 UHRVON=1080 ART=1 AKT=9999"},
      {"replaced row deleted", "DELETE FROM {S}.Kvs730Bdp WHERE BdpSts = 'O'",
       "pair-partner sum-count", "pair-partner", "PNR=P2 DAT=20270302 UHRVON=480 ART=1 AKT=480"},
      {"qualification indicator set by hand", "UPDATE {S}.Kvs730Bdp SET BdpId1 = 1" + p1_0301,
       "check-qualification", "check-qualification", "PNR=P1 DAT=20270301"},
      {"qualification withdrawn", "DELETE FROM {S}.Kvs716Qzp WHERE QzpPnr = 'P3'",
       "check-qualification", "check-qualification", "PNR=P3 DAT=20270303"},
      {"daily maximum lowered", "UPDATE {S}.Kvs712Pgz SET PgzAzk = 4 WHERE PgzEso = 'E1'",
       "check-worktime check-worktime check-worktime", "check-worktime", "PNR=P2 DAT=20270301"},
      {"rest indicator cleared",
       "UPDATE {S}.Kvs730Bdp SET BdpId3 = 0 WHERE BdpPnr = 'P2' AND BdpBdt = '2027-03-01'",
       "check-rest", "check-rest", "PNR=P2 DAT=20270301 UHRVON=1080"},
      {"rest indicator without cause",
       "UPDATE {S}.Kvs730Bdp SET BdpId3 = 1 WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-02'",
       "check-rest", "check-rest", "PNR=P1 DAT=20270302"},
      {"overlap indicator without cause",
       "UPDATE {S}.Kvs730Bdp SET BdpId4 = 1 WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-03'",
       "check-overlap", "check-overlap", "PNR=P1 DAT=20270303"},
      {"summary row deleted",
       "DELETE FROM {S}.Kvs725Bsm WHERE BsmEso = 'E1' AND BsmSzv = 1080 AND BsmBdt = '2027-03-01'",
       "sum-missing", "sum-missing", "PLG=G1 ESO=E1 ESA=A1 DAT=20270301 UHRVON=1080 ART=1"},
      {"summary day type", "UPDATE {S}.Kvs725Bsm SET BsmTtp = 'SO' WHERE BsmEso = 'E2' AND "
       "BsmBdt = '2027-03-01'",
       "sum-slot", "sum-slot", "ESO=E2 ESA=A1 DAT=20270301 UHRVON=480"},
      {"summary count", "UPDATE {S}.Kvs725Bsm SET BsmIst = 3" + bsm + "'2027-03-01'", "sum-count",
       "sum-count", "ESO=E1 ESA=A1 DAT=20270301 UHRVON=480"},
      {"summary cost of replaced rows",
       "UPDATE {S}.Kvs725Bsm SET BsmKo2 = 10 WHERE BsmSzv = 1080 AND BsmBdt = '2027-03-02'",
       "sum-count", "sum-count", "DAT=20270302 UHRVON=1080"},
      {"summary factor", "UPDATE {S}.Kvs725Bsm SET BsmFkt = 10" + bsm + "'2027-03-01'",
       "sum-factor", "sum-factor", "ESO=E1 ESA=A1 DAT=20270301 UHRVON=480"},
      {"proposal balance lost", "UPDATE {S}.Kvs725Bsm SET BsmOva = 0" + bsm + "'2027-03-02'",
       "sum-factor sum-proposals", "sum-proposals", "ESO=E1 ESA=A1 DAT=20270302 UHRVON=480"},
      {"proposal to no slot", "UPDATE {S}.Kvs735Bdk SET BdkOsv = 500 WHERE BdkKey = 'OPTVS1'",
       "prop-slot sum-proposals", "prop-slot", "KEY=OPTVS1 LFD=1 PLG=G1 PNR=P1 DAT=20270302"},
      {"proposal of another person", "UPDATE {S}.Kvs735Bdk SET BdkPnr = 'P9' WHERE BdkKey = 'OPTVS1'",
       "prop-person prop-row", "prop-row", "KEY=OPTVS1 LFD=1 PLG=G1 PNR=P9"},
      {"second open proposal", "UPDATE {S}.Kvs735Bdk SET BdkSta = 9 WHERE BdkKey = 'OPTVS2'",
       "prop-double sum-proposals sum-proposals", "prop-double",
       "PLG=G1 PNR=P1 DAT=20270302 ESO=E1 ESA=A1 UHRVON=480"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aufbauen();
    Sql(c.sql);
    const std::vector<Befund> befunde = Pruefen();
    EXPECT_EQ(Arten(befunde), c.arten) << Liste(befunde);
    bool genannt = false;
    for (const Befund& b : befunde) {
      genannt = genannt || (Befund_Name(b.art) == std::string(c.art) &&
                            b.schluessel.find(c.schluessel) != std::string::npos);
    }
    EXPECT_TRUE(genannt) << c.art << " " << c.schluessel << "\n" << Liste(befunde);
  }
}

DB_TEST(AuditTest, ChecksSwitchedOffAreNotAudited) {
  Aufbauen();
  Sql("UPDATE {S}.Kvs701Plg SET PlgQu1 = 0, PlgAr1 = 0, PlgRu1 = 0, PlgMe1 = 0");
  Sql("UPDATE {S}.Kvs730Bdp SET BdpId1 = 0, BdpId3 = 0, BdpId4 = 1");
  Sql("UPDATE {S}.Kvs712Pgz SET PgzAzk = 0");
  const std::vector<Befund> befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
}

DB_TEST(AuditTest, RequestErrors) {
  Aufbauen();
  std::vector<Befund> befunde;
  std::string fehler;
  EXPECT_EQ(Einsatzplan_Pruefen("G9", "20270301", "20270303", &befunde, &fehler), 100);
  EXPECT_EQ(Einsatzplan_Pruefen("G1", "20270303", "20270301", &befunde, &fehler), -1);
  EXPECT_EQ(fehler, "period");
  EXPECT_EQ(Einsatzplan_Pruefen("G1", "20270230", "20270301", &befunde, &fehler), -1);
  EXPECT_TRUE(befunde.empty());
  // A plan group without any plan is clean.
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal) VALUES ('G2', 'K1')");
  EXPECT_EQ(Einsatzplan_Pruefen("G2", "20270301", "20270303", &befunde, &fehler), 0);
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
}

// Without BsmOva and BsmOve the factor counts no proposals, and the
// proposals' balance is not compared.
class AuditOlderLayoutTest : public AuditDbTest {
 protected:
  bool NewerColumns() const override { return false; }
};

DB_TEST(AuditOlderLayoutTest, FactorWithoutProposalColumns) {
  Aufbauen(false);
  std::vector<Befund> befunde = Pruefen();
  EXPECT_TRUE(befunde.empty()) << Liste(befunde);
  Sql("UPDATE {S}.Kvs725Bsm SET BsmFkt = 0 WHERE BsmEso = 'E1' AND BsmSzv = 480 AND "
      "BsmBdt = '2027-03-02'");
  befunde = Pruefen();
  EXPECT_EQ(Arten(befunde), "sum-factor") << Liste(befunde);
}

}  // namespace

DB_SUITE(AuditTest);
DB_SUITE(AuditOlderLayoutTest);
