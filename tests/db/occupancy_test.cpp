// Occupancy summaries: the counts of a slot and day, the summary rows of a
// unit over the plan period with their targets and factors, the recount in
// place, and the preparation of person and slot for the optimisation.
#include "plan/occupancy.h"

#include <string>
#include <vector>

#include "plan/plangroup.h"
#include "store/person.h"
#include "store/proposal.h"
#include "store/requirement.h"
#include "store/summary.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_plan.h"

namespace {

// A plan detail row of slot E1/A1 |szv| kind |asw| on |day|.
struct Plan {
  const char* pnr;
  const char* day;
  int32_t szv, asw;
  const char* sts;
  int32_t ztv, ztb;
  const char* fc1;
  const char* fc2;
  const char* fc3;
  double kos;
  int32_t id1, id2;
};

class OccupancyTest : public PlanDbTest {
 protected:
  // A slot of the unit G1/E1/A1 with its band and weighting.
  void Bedarf(int32_t von, int32_t bis, int32_t asw, int32_t sol, int32_t min, int32_t max,
              int32_t kgw = 0, const char* ttp = "WT", const char* eso = "E1") {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, "
        "BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) "
        "VALUES ('G1', '" + std::string(eso) + "', 'A1', '" + ttp + "', 'F', " +
        std::to_string(von) + ", " + std::to_string(bis) + ", 'Slot', " + std::to_string(sol) +
        ", " + std::to_string(min) + ", " + std::to_string(max) + ", 0, 0, 0, " +
        std::to_string(kgw) + ", 0, " + std::to_string(asw) + ")");
  }

  void Zeile(const Plan& z) {
    const std::string day = std::string(z.day).substr(0, 4) + "-" +
                            std::string(z.day).substr(4, 2) + "-" + std::string(z.day).substr(6, 2);
    const bool ersetzt = std::string(z.sts) == "O";
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpZtv, BdpZtb, BdpFc1, BdpFc2, BdpFc3, BdpPlg, BdpAsw, BdpSts, BdpAkt, BdpKos, BdpId1, "
        "BdpId2) VALUES ('" + std::string(z.pnr) + "', '" + day + "', 'E1', 'A1', 'F', " +
        std::to_string(z.szv) + ", 960, " + std::to_string(z.ztv) + ", " + std::to_string(z.ztb) +
        ", '" + z.fc1 + "', '" + z.fc2 + "', '" + z.fc3 + "', 'G1', " + std::to_string(z.asw) +
        ", '" + z.sts + "', " + std::to_string(ersetzt ? 9999 : z.szv) + ", " +
        std::to_string(z.kos) + ", " + std::to_string(z.id1) + ", " + std::to_string(z.id2) + ")");
  }

  static BssInfo Info(const char* day, int32_t von, int32_t bis, int32_t asw) {
    BssInfo i{};
    i.Bdt = day;
    i.Plg = "G1";
    i.Eso = "E1";
    i.Esa = "A1";
    i.Ttp = "WT";
    i.Von = von;
    i.Bis = bis;
    i.Asw = asw;
    return i;
  }

  // The stored summary row of the unit's slot |szv| kind |asw| on |day|.
  BsmSatz Summe(const char* day, int32_t szv, int32_t asw = 1) {
    BsmSatz m{};
    m.Plg = "G1";
    m.Eso = "E1";
    m.Esa = "A1";
    m.Bdt = day;
    m.Szv = szv;
    m.Asw = asw;
    EXPECT_EQ(Bsm_PKeyRead(&m), 0) << "no summary row " << day << " " << szv << ":" << asw;
    return m;
  }

  int64_t Summen(const std::string& where = "1 = 1") {
    return SqlInt("SELECT count(*) FROM {S}.Kvs725Bsm WHERE " + where);
  }

  // An open proposal of the optimisation from slot (eso, szv, asw) to
  // (oso, osv, osw) on 2027-03-01.
  void Vorschlag(const char* key, const char* eso, int32_t szv, int32_t asw, const char* oso,
                 int32_t osv, int32_t osw, const char* erf = kBdkErfOptimierung) {
    BdkSatz b{};
    b.Key = key;
    b.Lfd = 1;
    b.Pnr = "P9";
    b.Bdt = "20270301";
    b.Eso = eso;
    b.Esa = "A1";
    b.Szv = szv;
    b.Asw = asw;
    b.Oso = oso;
    b.Osa = "A1";
    b.Osv = osv;
    b.Osw = osw;
    b.Plg = "G1";
    b.Sts = "U";
    b.Sta = kBdkStaOffen;
    b.Erf = erf;
    ASSERT_EQ(Bdk_Insert(&b), 0);
  }
};

DB_TEST(OccupancyTest, CountsOfASlotAndDay) {
  const Plan rows[] = {
      {"P1", "20270301", 480, 1, " ", 480, 960, "   ", "   ", "   ", 10.5, 1, 0},
      {"P2", "20270301", 480, 1, " ", 450, 960, "U  ", "   ", "   ", 4.0, 0, 0},   // whole day
      {"P3", "20270301", 480, 1, "U", 480, 960, "   ", "K  ", "   ", 5.0, 0, 1},   // first half
      {"P4", "20270301", 480, 1, "M", 480, 900, "   ", "   ", "A  ", 0.0, 1, 1},   // second half
      {"P5", "20270301", 480, 1, "O", 480, 960, "   ", "   ", "   ", 7.0, 1, 1},   // replaced
      {"P6", "20270301", 480, 1, "D", 480, 960, "U  ", "K  ", "A  ", 3.0, 1, 1},   // dummy
      {"P7", "20270301", 600, 1, " ", 600, 960, "   ", "   ", "   ", 1.0, 1, 1},   // other slot
      {"P8", "20270302", 480, 1, " ", 480, 960, "   ", "   ", "   ", 1.0, 1, 1},   // other day
      {"P9", "20270301", 480, 2, " ", 480, 960, "   ", "   ", "   ", 1.0, 1, 1},   // other kind
  };
  for (const Plan& z : rows) Zeile(z);

  BssInfo i = Info("20270301", 480, 960, 1);
  ASSERT_EQ(Fill_BssInfo(&i), 0);
  EXPECT_EQ(i.ANZKOR, 2);    // "U" and "M"
  EXPECT_EQ(i.ANZAZTEQ, 2);  // P1, P3
  EXPECT_EQ(i.ANZAZTOL, 2);  // P2, P4
  EXPECT_EQ(i.Ist, 4);
  EXPECT_EQ(i.ANZHTG, 1);
  EXPECT_EQ(i.ANZHTV, 1);
  EXPECT_EQ(i.ANZHTN, 1);
  EXPECT_EQ(i.ANZSST, 3);    // P1, P2, P3
  EXPECT_DOUBLE_EQ(i.SUMKOS, 10.5);          // counted rows without any message
  EXPECT_DOUBLE_EQ(i.SUMKO2, 10.5 + 4 + 5 + 7);  // without "D" and "M", with "O"
  EXPECT_EQ(i.Id1, 2);       // P1, P4
  EXPECT_EQ(i.Id2, 2);       // P3, P4
  EXPECT_EQ(i.Id3, 0);
  EXPECT_EQ(i.Von, 480);
  EXPECT_EQ(i.Bis, 960);

  // A slot without rows: the counts stay as the caller set them.
  BssInfo leer = Info("20270303", 480, 960, 1);
  leer.ANZKOR = 9;
  leer.Id1 = 9;
  ASSERT_EQ(Fill_BssInfo(&leer), 0);
  EXPECT_EQ(leer.ANZKOR, 9);
  EXPECT_EQ(leer.Ist, 0);
  EXPECT_EQ(leer.Id1, 0);  // the sums come back as 0

  // A failed read leaves the record.
  Sql("DROP TABLE {S}.Kvs730Bdp");
  BssInfo fehl = Info("20270301", 480, 960, 1);
  fehl.ANZKOR = 5;
  fehl.Id2 = 6;
  EXPECT_NE(Fill_BssInfo(&fehl), 0);
  EXPECT_EQ(fehl.ANZKOR, 5);
  EXPECT_EQ(fehl.Id2, 6);
}

DB_TEST(OccupancyTest, EmptySlotsOverThePeriodWithTheirFactors) {
  Bedarf(480, 960, 1, 3, 2, 5);    // minimum above 0
  Bedarf(600, 900, 2, 3, 0, 5);    // only the target above 0
  Bedarf(720, 960, 1, 0, 0, 0);    // target 0
  Bedarf(840, 960, 3, 3, 2, 5);    // kinds 3 and 4 keep 0
  Bedarf(900, 960, 4, 3, 2, 5);
  Bedarf(480, 960, 1, 3, 2, 5, 0, "SO");        // another day type
  Bedarf(480, 960, 1, 3, 2, 5, 0, "WT", "E2");  // another location
  Periode("20270302", "20270304");
  LogFile log;

  BesetzSum_Ermitteln(&unit_);

  EXPECT_EQ(Summen(), 15);
  EXPECT_EQ(SqlText("SELECT {DT:min(BsmBdt)} FROM {S}.Kvs725Bsm"), "20270302");
  EXPECT_EQ(SqlText("SELECT {DT:max(BsmBdt)} FROM {S}.Kvs725Bsm"), "20270304");
  struct Case { int32_t szv, asw, fkt; } cases[] = {
      {480, 1, -166}, {600, 2, -75}, {720, 1, 0}, {840, 3, 0}, {900, 4, 0},
  };
  for (const Case& c : cases) {
    for (const char* day : {"20270302", "20270303", "20270304"}) {
      BsmSatz m = Summe(day, c.szv, c.asw);
      EXPECT_EQ(m.Fkt, c.fkt) << day << " " << c.szv;
      EXPECT_EQ(m.Ist, 0);
      EXPECT_EQ(m.Htg + m.Htv + m.Htn + m.Kor + m.Id1 + m.Id8, 0);
      EXPECT_EQ(m.Kos + m.Ko2, 0.0);
    }
  }

  // The rest of one row: slot, calendar and the marks of plan creation.
  BsmSatz m = Summe("20270303", 600, 2);
  EXPECT_EQ(m.Szb, 900);
  EXPECT_EQ(m.Bsz, "F");
  EXPECT_EQ(m.Ttp, "WT");
  EXPECT_EQ(m.Sol, 3);
  EXPECT_EQ(m.Min, 0);
  EXPECT_EQ(m.Max, 5);
  EXPECT_EQ(m.Jhr, 2027);
  EXPECT_EQ(m.Mon, 3);
  EXPECT_EQ(m.Woc, 9);
  EXPECT_EQ(m.Jwc, 2027);
  EXPECT_EQ(m.Tag, 3);  // a Wednesday
  EXPECT_EQ(m.Erf, "Korvant");
  EXPECT_EQ(m.Sta, 1);
  EXPECT_EQ(m.Kng, 0);
  EXPECT_EQ(m.Ova, 0);
  EXPECT_EQ(m.Ove, 0);
  EXPECT_EQ(m.Dat.size(), 14u);
  EXPECT_TRUE(log.Lines().empty());
}

DB_TEST(OccupancyTest, TargetsOfTheDayFromOverridesAndWeights) {
  Bedarf(480, 960, 1, 4, 2, 5);       // overrides
  Bedarf(600, 960, 1, 5, 0, 10, 1);   // weighted
  Bedarf(720, 960, 1, 10, 2, 6, 1);   // weighted and held in the band
  for (const char* o : {"480, '2027-03-01', 7", "480, '2027-03-02', 1", "600, '2027-03-04', 0"}) {
    Sql(std::string("INSERT INTO {S}.Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaAsw, BsaVon, "
                    "BsaDtm, BsaSol) VALUES ('G1', 'E1', 'A1', 'WT', 1, ") + o + ")");
  }
  struct G { const char* day; int gwt; } weights[] = {
      {"2027-03-01", 50}, {"2027-03-02", 30}, {"2027-03-03", 100}, {"2027-03-04", 0}};
  for (const G& g : weights) {
    Sql("UPDATE {S}.Kvs133Ka2 SET Ka2Gwt = " + std::to_string(g.gwt) + " WHERE Ka2Dtm = '" +
        g.day + "'");
  }
  Periode("20270301", "20270304");
  LogFile log;

  BesetzSum_Ermitteln(&unit_);

  struct Case { const char* day; int32_t szv, sol, min, max; } cases[] = {
      {"20270301", 480, 7, 2, 7},  {"20270302", 480, 1, 1, 5},  {"20270303", 480, 4, 2, 5},
      {"20270301", 600, 3, 0, 10}, {"20270302", 600, 2, 0, 10}, {"20270303", 600, 5, 0, 10},
      {"20270304", 600, 0, 0, 10},  // an override of 0 beats the weighting
      {"20270301", 720, 5, 2, 6},  {"20270303", 720, 6, 2, 6},  {"20270304", 720, 2, 2, 6},
  };
  for (const Case& c : cases) {
    BsmSatz m = Summe(c.day, c.szv);
    EXPECT_EQ(m.Sol, c.sol) << c.day << " " << c.szv;
    EXPECT_EQ(m.Min, c.min) << c.day << " " << c.szv;
    EXPECT_EQ(m.Max, c.max) << c.day << " " << c.szv;
  }
  EXPECT_EQ(Summe("20270304", 600).Fkt, 0);  // target 0, nobody placed
  EXPECT_TRUE(log.Lines().empty());
}

DB_TEST(OccupancyTest, PlacedRowsEnterTheSummaryRow) {
  Bedarf(480, 960, 1, 2, 1, 3);
  const Plan rows[] = {
      {"P1", "20270301", 480, 1, " ", 480, 960, "U  ", "   ", "   ", 2.0, 1, 0},  // whole day
      {"P2", "20270301", 480, 1, " ", 480, 960, "   ", "   ", "   ", 3.0, 1, 0},
      {"P3", "20270301", 480, 1, "U", 450, 960, "   ", "   ", "   ", 4.0, 0, 1},
      {"P4", "20270301", 480, 1, "M", 480, 960, "   ", "   ", "   ", 5.0, 0, 0},
      {"P5", "20270301", 480, 1, "O", 480, 960, "   ", "   ", "   ", 6.0, 1, 1},
      {"P6", "20270301", 480, 1, "D", 480, 960, "   ", "   ", "   ", 7.0, 1, 1},
  };
  for (const Plan& z : rows) Zeile(z);
  Periode("20270301", "20270301");

  BesetzSum_Ermitteln(&unit_);

  EXPECT_EQ(Summen(), 1);
  BsmSatz m = Summe("20270301", 480);
  EXPECT_EQ(m.Ist, 4);
  EXPECT_EQ(m.Htg, 1);
  EXPECT_EQ(m.Kor, 2);
  EXPECT_EQ(m.Id1, 2);
  EXPECT_EQ(m.Id2, 1);
  EXPECT_DOUBLE_EQ(m.Kos, 3.0 + 4.0 + 5.0);
  EXPECT_DOUBLE_EQ(m.Ko2, 2.0 + 3.0 + 4.0 + 6.0);
  // Effective occupancy 3 (the whole-day message does not count): the maximum.
  EXPECT_EQ(m.Fkt, 33);
}

DB_TEST(OccupancyTest, DayLoopStopsAtTheEndOfTheCalendar) {
  Bedarf(480, 960, 1, 1, 1, 2);
  Tagtypen("2035-12-30", "2035-12-30", "WT");  // the last day has no day type
  Periode("20351230", "20360105");
  LogFile log;

  BesetzSum_Ermitteln(&unit_);

  EXPECT_EQ(Summen(), 2);
  BsmSatz last = Summe("20351231", 480);  // with the calendar values of the day before
  EXPECT_EQ(last.Jhr, 2035);
  EXPECT_EQ(last.Ttp, "WT");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "-Fehler: BesetzSum_Ermitteln->Read_KalenderTag() RC: 100! PLG: G1 "
                             "DAT: 20351231"}));
}

DB_TEST(OccupancyTest, RecountInPlaceKeepsTargetsAndCalendar) {
  Bedarf(480, 960, 1, 2, 1, 3);
  Bedarf(600, 960, 3, 2, 1, 3);
  Periode("20270301", "20270301");
  BesetzSum_Ermitteln(&unit_);
  BsmSatz m = Summe("20270301", 480);
  ASSERT_EQ(m.Fkt, -150);

  const Plan rows[] = {
      {"P1", "20270301", 480, 1, " ", 480, 960, "   ", "   ", "   ", 1.0, 1, 1},
      {"P2", "20270301", 480, 1, "M", 480, 960, "   ", "K  ", "   ", 2.0, 1, 1},
      {"P3", "20270301", 600, 3, " ", 480, 960, "   ", "   ", "   ", 1.0, 1, 1},
  };
  for (const Plan& z : rows) Zeile(z);
  Vorschlag("V1", "E1", 480, 1, "E2", 480, 1);                // away, by the optimisation
  Vorschlag("V2", "E2", 480, 1, "E1", 480, 1, "PLANER");      // into, any creator
  Vorschlag("V3", "E2", 480, 1, "E1", 480, 1);
  Vorschlag("V4", "E1", 600, 3, "E2", 480, 3);                // of the kind-3 slot

  // The caller's targets and calendar values are stored as they are.
  m.Sol = 1;
  m.Jhr = 1999;
  m.Id1 = 42;
  EXPECT_EQ(Update_BsmSatz(m), 1);

  BsmSatz r = Summe("20270301", 480);
  EXPECT_EQ(r.Ist, 2);
  EXPECT_EQ(r.Kor, 1);
  EXPECT_EQ(r.Htv, 1);
  EXPECT_DOUBLE_EQ(r.Kos, 1.0);
  EXPECT_DOUBLE_EQ(r.Ko2, 1.0);
  EXPECT_EQ(r.Ova, 1);
  EXPECT_EQ(r.Ove, 2);
  EXPECT_EQ(r.Sol, 1);
  EXPECT_EQ(r.Min, 1);
  EXPECT_EQ(r.Max, 3);
  EXPECT_EQ(r.Jhr, 1999);
  EXPECT_EQ(r.Id1, 42);  // the indicator sums are not recounted
  // e = 2 + 2 - 1 = 3 (one half-day message is no shortfall): the maximum.
  EXPECT_EQ(r.Fkt, 99);

  // Kind 3: counted again, factor and proposals kept.
  Sql("UPDATE {S}.Kvs725Bsm SET BsmFkt = 55, BsmOva = 7, BsmOve = 8 WHERE BsmSzv = 600");
  EXPECT_EQ(Update_BsmSatz(Summe("20270301", 600, 3)), 1);
  BsmSatz k3 = Summe("20270301", 600, 3);
  EXPECT_EQ(k3.Ist, 1);
  EXPECT_EQ(k3.Fkt, 55);
  EXPECT_EQ(k3.Ova, 7);
  EXPECT_EQ(k3.Ove, 8);

  // A row that is not stored: 0 and one line.
  LogFile log;
  BsmSatz fehlt = m;
  fehlt.Bdt = "20270309";
  EXPECT_EQ(Update_BsmSatz(fehlt), 0);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "-Fehler: Update_BsmSatz()->Bsm_PKeyUpd() RC: 100! PLG: G1 ESO: E1 "
                             "ESA: A1 UHRVON: 480 DAT: 20270309"}));
  EXPECT_EQ(Summen(), 2);
}

DB_TEST(OccupancyTest, FailedProposalCountKeepsOvaAndOve) {
  BsmSatz m{};
  m.Plg = "G1";
  m.Eso = "E1";
  m.Esa = "A1";
  m.Bdt = "20270301";
  m.Szv = 480;
  m.Asw = 1;
  m.Ova = 3;
  m.Ove = 4;
  Vorschlag("V1", "E1", 480, 1, "E2", 480, 1);
  EXPECT_EQ(checkOptimierungsVorschlaege(&m), 1);
  EXPECT_EQ(m.Ova, 1);
  EXPECT_EQ(m.Ove, 0);

  Sql("DROP TABLE {S}.Kvs735Bdk");
  LogFile log;
  m.Ova = 3;
  m.Ove = 4;
  EXPECT_EQ(checkOptimierungsVorschlaege(&m), 0);
  EXPECT_EQ(m.Ova, 3);
  EXPECT_EQ(m.Ove, 4);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].rfind("-Fehler: checkOptimierungsVorschlaege()->Count_OptVorschlaege() RC: ", 0),
            0u);
}

DB_TEST(OccupancyTest, PlanningAUnitWritesItsSummaries) {
  Modell("M1", 480, 960);
  Person("P1", "E1", "2027-01-01", "NULL", 1, 1);
  Person("P2", "E1", "2027-01-01", "NULL", 1, 1);
  Arbeitstag("P1", "2027-03-02", "M1");
  Arbeitstag("P2", "2027-03-02", "M1");
  Arbeitstag("P1", "2027-03-03", "M1");
  Bedarf(480, 960, 1, 1, 1, 2);
  Periode("20270301", "20270303");

  Pgz_Planen(&unit_);

  EXPECT_EQ(Summen(), 3);
  EXPECT_EQ(Summe("20270301", 480).Ist, 0);
  EXPECT_EQ(Summe("20270302", 480).Ist, 2);
  EXPECT_EQ(Summe("20270302", 480).Fkt, 50);
  EXPECT_EQ(Summe("20270303", 480).Ist, 1);
  EXPECT_EQ(Summe("20270303", 480).Fkt, 0);
}

// A person of unit E2 works at its additional location E1, whose unit is
// planned first: the summary rows of E1 count that person all the same, at
// plan-group scope and when E2 alone is planned again.
DB_TEST(OccupancyTest, SlotsFilledFromAnotherUnitCountThoseRows) {
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
      "VALUES ('G1', 'E2', 'A1', 10, 11)");
  Modell("M1", 480, 960);
  Person("P2", "E2", "2027-01-01", "NULL", 1, 1);
  Arbeitstag("P2", "2027-03-02", "M1");
  Sql("INSERT INTO {S}.Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis) VALUES ('P2', 'E1', "
      "'2027-01-01', NULL)");
  Bedarf(480, 960, 1, 1, 1, 2);  // the slot of E1
  Periode("20270302", "20270302");
  PlgSatz plg{};
  plg.PlgPlg = "G1";
  ASSERT_EQ(Plg_PKey_Read(&plg, 0), 0);

  for (const char* eso : {"", "E2"}) {
    SCOPED_TRACE(eso);
    g_Prm.PrmEso = eso;
    g_Prm.PrmEsa = *eso ? "A1" : "";
    Einsatzplan_Erstellen(&plg, g_Prm.PrmEso.c_str(), g_Prm.PrmEsa.c_str());
    EXPECT_EQ(Zeilen("BdpPnr = 'P2' AND BdpEso = 'E1'"), 1);
    const BsmSatz m = Summe("20270302", 480);
    EXPECT_EQ(m.Ist, 1);
    EXPECT_EQ(m.Fkt, 0);
  }
}

DB_TEST(OccupancyTest, PersonAndSlotForTheOptimisation) {
  Modell("M1", 480, 960);
  Person("P1", "E1", "2027-01-01", "NULL", 2, 2, "S1");
  Person("P2", "E9", "2027-01-01", "NULL", 1, 1);           // a unit without assignment
  Person("P3", "E1", "2026-01-01", "2026-12-31", 1, 1);     // not valid on the day
  Person("P4", "E1", "2027-01-01", "NULL", 1, 3);           // never planned
  Arbeitstag("P1", "2027-03-01", "M1");
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) "
      "VALUES ('S1', '2020-01-01', NULL, 12.5)");
  Bedarf(480, 960, 1, 2, 1, 3);

  // Komplett_PnrSatz alone.
  PnrSatz p{};
  PnrSatz_Init(&p, 1);
  p.Pnr = "P1";
  p.Dat = "20270301";
  p.Plg = "G1";
  ASSERT_EQ(Komplett_PnrSatz(&p), 0);
  EXPECT_EQ(p.Eso, "E1");
  EXPECT_EQ(p.Esa, "A1");
  EXPECT_EQ(p.Sst, "S1");
  EXPECT_EQ(p.Zrm, 2);
  EXPECT_EQ(p.Awp, 2);
  EXPECT_EQ(p.Azk, 10);
  EXPECT_EQ(p.Rzk, 11);
  for (const char* pnr : {"P2", "P3"}) {
    PnrSatz q{};
    PnrSatz_Init(&q, 1);
    q.Pnr = pnr;
    q.Dat = "20270301";
    q.Plg = "G1";
    q.Zrm = 7;
    EXPECT_EQ(Komplett_PnrSatz(&q), 100) << pnr;
    EXPECT_EQ(q.Eso, "") << pnr;
    EXPECT_EQ(q.Zrm, 7) << pnr;
  }

  // Fill_PnrBss from a summary row.
  BsmSatz u{};
  u.Plg = "G1";
  u.Eso = "E1";
  u.Esa = "A1";
  u.Ttp = "WT";
  u.Bdt = "20270301";
  u.Szv = 480;
  u.Asw = 1;
  LogFile log;
  PnrSatz a{};
  PnrSatz_Init(&a, 1);
  a.Pnr = "P1";
  BssSatz s{};
  EXPECT_EQ(Fill_PnrBss(&a, &s, u), 1);
  EXPECT_EQ(s.Bis, 960);
  EXPECT_EQ(s.Sol, 2);
  EXPECT_EQ(s.Bsz, "F");
  EXPECT_EQ(a.Dat, "20270301");
  EXPECT_EQ(a.Plg, "G1");
  EXPECT_EQ(a.Azt, "M1");
  EXPECT_EQ(a.Wrt, 12.5);
  EXPECT_EQ(a.Fnr, 0);
  EXPECT_TRUE(log.Lines().empty());

  // Without a working time: 0 and 1411, except for a person of kind 3.
  u.Bdt = "20270302";
  PnrSatz b{};
  PnrSatz_Init(&b, 1);
  b.Pnr = "P1";
  BssSatz s2{};
  EXPECT_EQ(Fill_PnrBss(&b, &s2, u), 0);
  EXPECT_EQ(b.Fnr, 1411);
  PnrSatz c{};
  PnrSatz_Init(&c, 1);
  c.Pnr = "P4";
  BssSatz s3{};
  EXPECT_EQ(Fill_PnrBss(&c, &s3, u), 1);
  EXPECT_EQ(c.Awp, 3);
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "-Fehler: Fill_PnrBss()->Ztg_AbzTag_Read() RC: 100! PNR: P1 DAT: 20270302",
                "-Fehler: Fill_PnrBss()->Ztg_AbzTag_Read() RC: 100! PNR: P4 DAT: 20270302"}));
}

// A summary table without BsmOva and BsmOve.
class OccupancyLegacyTest : public OccupancyTest {
 protected:
  bool NewerColumns() const override { return false; }
};

DB_TEST(OccupancyLegacyTest, PlanWrittenWithTheOlderColumns) {
  Bedarf(480, 960, 1, 2, 1, 3);
  Bedarf(600, 960, 2, 1, 0, 1);
  const Plan rows[] = {
      {"P1", "20270302", 480, 1, " ", 480, 960, "   ", "   ", "   ", 1.0, 0, 0},
  };
  for (const Plan& z : rows) Zeile(z);
  Periode("20270301", "20270303");
  LogFile log;
  ASSERT_TRUE(g_BsmNeueSpalten.available());

  BesetzSum_Ermitteln(&unit_);

  EXPECT_FALSE(g_BsmNeueSpalten.available());
  EXPECT_EQ(Summen(), 6);
  EXPECT_EQ(Summe("20270302", 480).Ist, 1);
  EXPECT_EQ(Summe("20270302", 480).Fkt, -33);
  EXPECT_TRUE(log.Lines().empty());

  // The recount counts the proposals for the factor but cannot store them.
  Vorschlag("V1", "E2", 480, 1, "E1", 480, 1);
  EXPECT_EQ(Update_BsmSatz(Summe("20270301", 480)), 1);
  BsmSatz r = Summe("20270301", 480);
  EXPECT_EQ(r.Fkt, -33);  // e = 1, the minimum
  EXPECT_EQ(r.Ova, 0);
  EXPECT_EQ(r.Ove, 0);
}

DB_SUITE(OccupancyTest);
DB_SUITE(OccupancyLegacyTest);

}  // namespace
