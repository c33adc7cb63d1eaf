// Fixture rows of the plan audit, written with plain SQL: a small stored
// plan of plan group G1 (plan rows, a re-assignment pair, a dummy row,
// summary rows and proposals) that agrees with itself and with its data,
// so that each test can break one thing in it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "audit/audit.h"
#include "tests/db/fixture_plan.h"

// A plan row of plan group G1, position A1, assignment kinds 1, for Zeile().
struct AuditFixZeile {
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
inline std::string Arten(const std::vector<Befund>& befunde) {
  std::vector<std::string> a;
  for (const Befund& b : befunde) a.push_back(Befund_Name(b.art));
  std::sort(a.begin(), a.end());
  std::string s;
  for (const std::string& x : a) s += (s.empty() ? "" : " ") + x;
  return s;
}

// One line per finding.
inline std::string Liste(const std::vector<Befund>& befunde) {
  std::string s;
  for (const Befund& b : befunde) s += Befund_Zeile(b) + "\n";
  return s;
}

class AuditDbTest : public PlanDbTest {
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

  void Zeile(const AuditFixZeile& z) {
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
