// The plan audit over a hand-made stored plan: the consistent plan audits
// clean, and each inconsistency, made by one targeted change of a stored
// row, is found with its kind and key fields.
#include <algorithm>
#include <string>
#include <vector>

#include "audit/audit.h"
#include "tests/db/fixture_plan.h"

namespace {

// A plan row of plan group G1, position A1, assignment kinds 1.
struct Z {
  std::string pnr, tag, eso, bsz;
  int szv, szb, ztv, ztb;
  std::string sts;
  int akt, bnr, azt;
  double kos;
  int id1 = 0, id3 = 0;
  std::string fc2 = "   ";
  std::string oso = "";
  int osv = 0, osb = 0, osw = 0;
};

// The kinds of |befunde|, sorted, separated by blanks.
std::string Arten(const std::vector<Befund>& befunde) {
  std::vector<std::string> a;
  for (const Befund& b : befunde) a.push_back(Befund_Name(b.art));
  std::sort(a.begin(), a.end());
  std::string s;
  for (const std::string& x : a) s += (s.empty() ? "" : " ") + x;
  return s;
}

std::string Liste(const std::vector<Befund>& befunde) {
  std::string s;
  for (const Befund& b : befunde) s += Befund_Zeile(b) + "\n";
  return s;
}

class AuditTest : public PlanDbTest {
 protected:
  // Plan group G1 with the checks of level 1 switched on; units E1/A1 and
  // E2/A1; slots F (08:00-16:00) and S (18:00-23:00) at E1, F at E2, each
  // with target 1, band 1 to 2; position A1 requires Q1.
  //   P1 (E1, holds Q1): F at E1 on 03-01..03-03, and a dummy row on 03-01.
  //   P2 (E1, no Q1): S on 03-01 (Id1 1; 9 hours before the next
  //     assignment, Id3 1); on 03-02 moved by hand from S to F (pair O/U).
  //   P3 (E2, holds Q1, additional location E1): S at E1 on 03-03 with a
  //     half-day message.
  // The summary rows of the three days, and an open proposal of P1 from F
  // at E1 to F at E2 on 03-02 (a second one of the same kind is closed).
  void Aufbauen(bool neu = true) {
    for (const char* t : {"Kvs712Pgz", "Kvs720Bss", "Kvs710Pbv", "Kvs711Peo", "Kvs716Qzp",
                          "Kvs717Qea", "Kvs730Bdp", "Kvs725Bsm", "Kvs735Bdk"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
    Sql("UPDATE {S}.Kvs701Plg SET PlgQu1 = 1, PlgAr1 = 1, PlgRu1 = 1, PlgMe1 = 1, PlgAm1 = 1, "
        "PlgRe1 = 1");
    for (const char* eso : {"E1", "E2"}) {
      Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
                      "VALUES ('G1', '") + eso + "', 'A1', 10, 11)");
    }
    Slot("E1", "WT", "F", 480, 960, 1);
    Slot("E1", "WT", "S", 1080, 1380, 1);
    Slot("E2", "WT", "F", 480, 960, 1);
    Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
    Person("P2", "E1", "2027-01-01", "NULL", 1, 1);
    Person("P3", "E2", "2027-01-01", "NULL", 1, 1);
    Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) "
        "VALUES ('P3', 'E1', '2027-01-01', NULL)");
    Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");
    for (const char* pnr : {"P1", "P3"}) {
      Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ('") +
          pnr + "', 'Q1', '2027-01-01', NULL)");
    }

    for (const char* tag : {"2027-03-01", "2027-03-02", "2027-03-03"}) {
      Zeile({"P1", tag, "E1", "F", 480, 960, 480, 960, " ", 480, 1, 480, 100.0});
    }
    Zeile({"P1", "2027-03-01", "E1", "F", 480, 960, 480, 960, "D", 481, 7, 0, 55.0});
    Zeile({"P2", "2027-03-01", "E1", "S", 1080, 1380, 1080, 1380, " ", 1080, 1, 300, 62.5, 1, 1});
    Zeile({"P2", "2027-03-02", "E1", "S", 1080, 1380, 1080, 1380, "O", 9999, 2, 300, 62.5, 0, 0,
           "   ", "E1", 480, 960, 1});
    Zeile({"P2", "2027-03-02", "E1", "F", 480, 960, 1080, 1380, "U", 480, 1, 0, 100.0, 0, 0,
           "   ", "E1", 1080, 1380, 1});
    Zeile({"P3", "2027-03-03", "E1", "S", 1080, 1380, 1080, 1380, " ", 1080, 1, 300, 62.5, 0, 0,
           "HV "});

    //      eso   day           bsz szv   szb  ist htg htv kor kos    ko2   ova ove fkt
    Summe(neu, "E1", "2027-03-01", "F", 480, 960, 1, 0, 0, 0, 100.0, 100.0, 0, 0, 0);
    Summe(neu, "E1", "2027-03-01", "S", 1080, 1380, 1, 0, 0, 0, 62.5, 62.5, 0, 0, 0);
    Summe(neu, "E1", "2027-03-02", "F", 480, 960, 2, 0, 0, 1, 200.0, 200.0, 1, 0, neu ? 0 : 50);
    Summe(neu, "E1", "2027-03-02", "S", 1080, 1380, 0, 0, 0, 0, 0.0, 62.5, 0, 0, -150);
    Summe(neu, "E1", "2027-03-03", "F", 480, 960, 1, 0, 0, 0, 100.0, 100.0, 0, 0, 0);
    Summe(neu, "E1", "2027-03-03", "S", 1080, 1380, 1, 0, 1, 0, 0.0, 62.5, 0, 0, 0);
    Summe(neu, "E2", "2027-03-01", "F", 480, 960, 0, 0, 0, 0, 0.0, 0.0, 0, 0, -150);
    Summe(neu, "E2", "2027-03-02", "F", 480, 960, 0, 0, 0, 0, 0.0, 0.0, 0, 1, neu ? 0 : -150);
    Summe(neu, "E2", "2027-03-03", "F", 480, 960, 0, 0, 0, 0, 0.0, 0.0, 0, 0, -150);

    Vorschlag("OPTVS1", 9);
    Vorschlag("OPTVS2", 1);
  }

  void Zeile(const Z& z) {
    const std::string osa = z.oso.empty() ? "" : "A1";
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpJhr, BdpMon, BdpWoc, BdpJwc, BdpTag, BdpTtp, BdpZtv, BdpZtb, BdpKst, BdpFc1, BdpFc2, "
        "BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, "
        "BdpTxt, BdpErf, BdpAzt, BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, BdpId8, "
        "BdpRnd, BdpAkt, BdpBnr, BdpAwp, BdpPau, BdpBzt, BdpOsw, BdpKos) VALUES ('" + z.pnr +
        "', '" + z.tag + "', '" + z.eso + "', 'A1', '" + z.bsz + "', " + N(z.szv) + ", " +
        N(z.szb) + ", 2027, 3, 9, 2027, 1, 'WT', " + N(z.ztv) + ", " + N(z.ztb) +
        ", 'KST1', '   ', '" + z.fc2 + "', '   ', '" + z.oso + "', '" + osa + "', " + N(z.osv) +
        ", " + N(z.osb) + ", '', 'G1', 1, '" + z.sts + "', 0, 0, '', 'tester', " + N(z.azt) +
        ", " + N(z.id1) + ", 0, " + N(z.id3) + ", 0, 0, 0, 0, 0, 0, " + N(z.akt) + ", " +
        N(z.bnr) + ", 1, 0, 480, " + N(z.osw) + ", " + std::to_string(z.kos) + ")");
  }

  void Summe(bool neu, const std::string& eso, const std::string& tag, const std::string& bsz,
             int szv, int szb, int ist, int htg, int htv, int kor, double kos, double ko2,
             int ova, int ove, int fkt) {
    Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmJhr, "
        "BsmMon, BsmWoc, BsmJwc, BsmTag, BsmTtp, BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, "
        "BsmHtv, BsmHtn, BsmKng, BsmFkt, BsmAsw, BsmSta, BsmErf, BsmId1, BsmId2, BsmId3, BsmId4, "
        "BsmId5, BsmId6, BsmId7, BsmId8, BsmKor, BsmKos, BsmKo2" +
        std::string(neu ? ", BsmOva, BsmOve" : "") + ") VALUES ('" + tag + "', '" + eso +
        "', 'A1', '" + bsz + "', " + N(szv) + ", " + N(szb) + ", 2027, 3, 9, 2027, 1, 'WT', 1, 1, "
        "2, " + N(ist) + ", 'G1', " + N(htg) + ", " + N(htv) + ", 0, 0, " + N(fkt) +
        ", 1, 1, 'Korvant', 0, 0, 0, 0, 0, 0, 0, 0, " + N(kor) + ", " + std::to_string(kos) +
        ", " + std::to_string(ko2) + (neu ? ", " + N(ova) + ", " + N(ove) : std::string()) + ")");
  }

  // A proposal of P1 away from F at E1 into F at E2 on 03-02.
  void Vorschlag(const std::string& key, int sta) {
    Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkBdt, BdkEso, BdkEsa, BdkSzv, "
        "BdkSzb, BdkBsz, BdkTtp, BdkFc1, BdkFc2, BdkFc3, BdkOso, BdkOsa, BdkOsv, BdkOsb, BdkOsz, "
        "BdkPlg, BdkAsw, BdkSts, BdkFnr, BdkSta, BdkErf, BdkAkt, BdkOsw, BdkZvo, BdkZbi) VALUES "
        "('" + key + "', 1, 'P1', '2027-03-02', 'E1', 'A1', 480, 960, 'F', 'KT', '   ', '   ', "
        "'   ', 'E2', 'A1', 480, 960, 'F', 'G1', 1, 'U', 0, " + N(sta) + ", 'OPTIMIERUNG', 480, 1, "
        "'20270302', '20270302')");
  }

  std::vector<Befund> Pruefen(const std::string& von = "20270301",
                              const std::string& bis = "20270303") {
    std::vector<Befund> befunde;
    std::string fehler;
    EXPECT_EQ(Einsatzplan_Pruefen("G1", von, bis, &befunde, &fehler), 0) << fehler;
    return befunde;
  }

  static std::string N(int v) { return std::to_string(v); }
};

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
class AuditOlderLayoutTest : public AuditTest {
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
