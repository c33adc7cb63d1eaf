// Person and working-time reads: assignments, employment periods, working
// days with their day types, substitutes, breaks, daily messages, hourly
// rates and qualifications.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "frame/runcache.h"
#include "frame/statement.h"
#include "store/person.h"
#include "tests/db/db_fixture.h"

namespace {

std::string Lit(const std::string& v) { return v == "NULL" ? v : "'" + v + "'"; }

// Executions of the statement |name| since the last reset.
uint64_t Ausgefuehrt(const char* name) {
  uint64_t n = 0;
  for (const Statement* s : Statement_Alle()) {
    if (std::string(s->name) == name) n += s->executions;
  }
  return n;
}

PnrSatz Person(const char* pnr, int32_t zrm = 1, int32_t awp = 1) {
  PnrSatz p{};
  PnrSatz_Init(&p, 1);
  p.Pnr = pnr;
  p.Plg = "G1";
  p.Zrm = zrm;
  p.Awp = awp;
  return p;
}

TEST(PnrSatzInit, NewPersonReleasesListsAndNewDayKeepsThePerson) {
  PnrSatz p{};
  PnrSatz_Init(&p, 1);
  EXPECT_EQ(p.Fc1, "   ");
  EXPECT_EQ(p.Fc3, "   ");
  EXPECT_EQ(p.KorrTage, nullptr);

  p.Pnr = "P1";
  p.Eso = "E1";
  p.Zrm = 2;
  p.VorEnde = "20270301160000";
  p.BsvVon = 20200101;
  p.KorrAnzahl = 1;
  p.KorrTage = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
  p.KorrTage[0] = 20270302;
  p.MldAnzahl = 1;
  p.Mld = static_cast<TagSatz*>(std::malloc(sizeof(TagSatz)));
  p.Dat = "20270301";
  p.Azt = "M8";
  p.Fc2 = "K";
  p.ZtVon = 480;
  p.Wrt = 12.5;
  p.TagAzt = 300;
  p.Id5 = 1;
  p.Mfb = 1;

  PnrSatz_Init(&p, 3);  // unknown mode: nothing changes
  EXPECT_EQ(p.Dat, "20270301");

  PnrSatz_Init(&p, 2);
  EXPECT_EQ(p.Dat, "");
  EXPECT_EQ(p.Azt, "");
  EXPECT_EQ(p.Fc2, "   ");
  EXPECT_EQ(p.ZtVon, 0);
  EXPECT_EQ(p.Wrt, 0.0);
  EXPECT_EQ(p.TagAzt, 0);
  EXPECT_EQ(p.Id5, 0);
  EXPECT_EQ(p.Mfb, 0);
  EXPECT_EQ(p.Pnr, "P1");
  EXPECT_EQ(p.Zrm, 2);
  EXPECT_EQ(p.VorEnde, "20270301160000");
  EXPECT_EQ(p.BsvVon, 20200101);
  ASSERT_EQ(p.KorrAnzahl, 1);
  EXPECT_EQ(p.KorrTage[0], 20270302);

  PnrSatz_Init(&p, 1);  // releases both lists
  EXPECT_EQ(p.Pnr, "");
  EXPECT_EQ(p.VorEnde, "");
  EXPECT_EQ(p.KorrTage, nullptr);
  EXPECT_EQ(p.Mld, nullptr);
  EXPECT_EQ(p.KorrAnzahl, 0);
  EXPECT_EQ(p.MldAnzahl, 0);
  EXPECT_EQ(p.Fc2, "   ");
}

class PersonStoreTest : public DbTest {
 protected:
  void Pbv(const std::string& pnr, const std::string& gvo, const std::string& gbi, int awp,
           const std::string& esa = "A1") {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, "
        "PbvSst) VALUES ('" + pnr + "', '" + gvo + "', " + Lit(gbi) + ", 'E1', '" + esa +
        "', 2, " + std::to_string(awp) + ", 'S1')");
  }
  void Modell(const std::string& num, int sol, const std::string& gbi, int kev, int keb,
              int glv, int glb) {
    Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, "
        "AzvGlb, AzvPsm) VALUES ('" + num + "', " + std::to_string(sol) + ", '2020-01-01', " +
        Lit(gbi) + ", " + std::to_string(kev) + ", " + std::to_string(keb) + ", " +
        std::to_string(glv) + ", " + std::to_string(glb) + ", 'PS')");
  }
  void Ztg(const std::string& day, const std::string& azt) {
    Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('P1', '" +
        day + "', '" + azt + "', 'KST1', 'AG')");
  }
  // Plan group G1 on calendar K1 with day types KT/WT from 2027-03-01 to
  // 2027-03-07; the plan calendar of G1 overrides 2027-03-03 with PX, and
  // another calendar's plan entry on 2027-03-01 does not count for G1.
  void Kalender() {
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal) VALUES ('G1', 'K1')");
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) "
        "SELECT 'K1', BakDtm, 'KT', 'WT', 100 FROM {B}.Kvs133Bak "
        "WHERE BakDtm >= '2027-03-01' AND BakDtm <= '2027-03-07'");
    Sql("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) "
        "VALUES ('G1', 'K1', '2027-03-03', 'PX', 50)");
    Sql("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) "
        "VALUES ('G1', 'K9', '2027-03-01', 'PY', 50)");
  }
};

DB_TEST(PersonStoreTest, AssignmentsOfAUnitInAPeriod) {
  Pbv("P3", "2027-01-01", "NULL", 1);
  Pbv("P1", "2027-02-01", "2027-03-01", 2);  // ends on the first day
  Pbv("P2", "2027-01-01", "NULL", 3);        // never planned
  Pbv("P4", "2027-01-01", "2027-02-28", 1);  // ended before
  Pbv("P5", "2027-03-08", "NULL", 1);        // starts after
  Pbv("P6", "2027-01-01", "NULL", 1, "A2");  // other position

  ASSERT_EQ(Pbv_EsoEsa_Open("E1", "A1", "20270301", "20270307"), 0);
  std::vector<PnrSatz> got;
  PnrSatz p{};
  int32_t rc;
  while ((rc = Pbv_EsoEsa_Read(&p)) == 0) {
    got.push_back(p);
    p = PnrSatz{};
  }
  EXPECT_EQ(rc, 100);
  Pbv_EsoEsa_Close();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].Pnr, "P1");
  EXPECT_EQ(got[0].Gvo, "20270201");
  EXPECT_EQ(got[0].Gbi, "20270301");
  EXPECT_EQ(got[0].Eso, "E1");
  EXPECT_EQ(got[0].Esa, "A1");
  EXPECT_EQ(got[0].Zrm, 2);
  EXPECT_EQ(got[0].Awp, 2);
  EXPECT_EQ(got[0].Sst, "S1");
  EXPECT_EQ(got[1].Pnr, "P3");
  EXPECT_EQ(got[1].Gbi, "");  // open-ended
  EXPECT_EQ(Pbv_EsoEsa_Read(&p), -1);
}

DB_TEST(PersonStoreTest, EmploymentPeriodIsCachedAsNumbers) {
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P1', '2026-01-01', NULL)");
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P2', '2026-01-01', '2027-03-05')");
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P2', '2027-03-07', NULL)");
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('P2', '2027-03-05', '2027-03-09')");
  Sql("INSERT INTO {S}.Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi) VALUES ('p4 ', '2027-03-02', NULL)");
  struct Case { const char* pnr; const char* day; int32_t rc, von, bis; } cases[] = {
      {"P1", "20270301", 0, 20260101, 20991231},  // open end
      {"P2", "20270305", 0, 20260101, 20270305},  // on the last day, the earlier of two
      {"P2", "20270306", 0, 20270305, 20270309},
      {"P2", "20270307", 0, 20270305, 20270309},  // the earlier of two
      {"P3", "20270301", 100, 7, 8},
      {"P4", "20270303", -2, 0, 0},               // as the server compares the person
  };
  // The same with the caches, each person's days read at once, the first
  // asked for being the one read; days outside the range read themselves.
  for (const bool caches : {false, true}) {
    if (caches) RunCache_Beginnen();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.pnr) + " " + c.day + (caches ? " with caches" : ""));
      Bsv_PersonBereich(c.pnr, "20270301", "20270306");
      Stmt_Zaehler_Zuruecksetzen();
      PnrSatz p = Person(c.pnr);
      p.Dat = c.day;
      p.BsvVon = 7;
      p.BsvBis = 8;
      const int32_t rc = getBsvGvoGbi(&p);
      const bool drinnen = std::string(c.day) <= "20270306";
      EXPECT_EQ(Ausgefuehrt("getBsvGvoGbi"), caches && drinnen ? 0u : 1u);
      EXPECT_EQ(Ausgefuehrt("getBsvGvoGbi_Bereich"), caches && drinnen ? 1u : 0u);
      if (c.rc == -2) {  // P4
        EXPECT_EQ(rc, ComparesLikeSqlServer() ? 0 : 100);
        continue;
      }
      EXPECT_EQ(rc, c.rc);
      EXPECT_EQ(p.BsvVon, c.von);
      EXPECT_EQ(p.BsvBis, c.bis);
    }
    if (caches) RunCache_Beenden();
  }
}

DB_TEST(PersonStoreTest, WorkingDaysWithTargetAndPlanDayType) {
  Kalender();
  Modell("M8", 480, "NULL", 480, 960, 600, 1080);
  Modell("M0", 0, "NULL", 0, 0, 0, 0);
  Modell("MX", 480, "2027-03-03", 420, 900, 420, 900);  // expired before 03-04
  Ztg("2027-03-01", "M8");
  Ztg("2027-03-02", "M0");
  Ztg("2027-03-03", "M8");
  Ztg("2027-03-04", "MX");
  Ztg("2027-03-08", "M8");  // outside the range and the calendar

  ASSERT_EQ(Ztg_AbzPnr_Open("G1", "P1", "20270301", "20270307"), 0);
  std::map<std::string, PnrSatz> days;
  PnrSatz p = Person("P1", 2);
  int32_t rc;
  for (p.Fnr = 1505; (rc = Ztg_AbzPnr_Read(&p)) == 0; p.Fnr = 1505) days[p.Dat.c_str()] = p;
  EXPECT_EQ(rc, 100);
  Ztg_AbzPnr_Close();

  ASSERT_EQ(days.size(), 2u);  // the target-0 day is not a working day
  const PnrSatz& d1 = days["20270301"];
  EXPECT_EQ(d1.Azt, "M8");
  EXPECT_EQ(d1.Kst, "KST1");
  EXPECT_EQ(d1.Ttp, "KT");
  EXPECT_EQ(d1.Ptp, "WT");  // no plan entry of G1's own calendar
  EXPECT_EQ(d1.Kev, 480);
  EXPECT_EQ(d1.Keb, 960);
  EXPECT_EQ(d1.ZtVon, 600);  // Zrm 2: second time frame
  EXPECT_EQ(d1.ZtBis, 1080);
  EXPECT_EQ(d1.Fnr, 0);
  EXPECT_EQ(days["20270303"].Ptp, "PX");

  // The single-day read returns the target-0 day.
  PnrSatz t = Person("P1", 1);
  t.Dat = "20270302";
  ASSERT_EQ(Ztg_AbzTag_Read(&t), 0);
  EXPECT_EQ(t.Azt, "M0");
  EXPECT_EQ(t.Ptp, "WT");
  t.Dat = "20270303";
  ASSERT_EQ(Ztg_AbzTag_Read(&t), 0);
  EXPECT_EQ(t.Ptp, "PX");
  t.Dat = "20270305";
  t.Azt = "keep";
  EXPECT_EQ(Ztg_AbzTag_Read(&t), 100);
  EXPECT_EQ(t.Azt, "keep");
}

DB_TEST(PersonStoreTest, TimeFrameOfTheDay) {
  Kalender();
  Modell("M8", 480, "NULL", 480, 960, 600, 1080);
  Ztg("2027-03-01", "M8");
  // |vor| is the working time the record holds before the read.
  struct Case { int32_t zrm, awp, vor, von, bis; } cases[] = {
      {1, 1, 0, 480, 960}, {2, 2, 0, 600, 1080}, {0, 1, 0, 0, 0}, {5, 1, 0, 0, 0},
      {1, 3, 11, 0, 0},  // never planned: no working time whatever the frame
  };
  for (const Case& c : cases) {
    PnrSatz p = Person("P1", c.zrm, c.awp);
    p.Dat = "20270301";
    p.ZtVon = p.ZtBis = c.vor;
    p.Fnr = 1501;
    ASSERT_EQ(Ztg_AbzTag_Read(&p), 0);
    EXPECT_EQ(p.ZtVon, c.von) << "Zrm " << c.zrm << " Awp " << c.awp;
    EXPECT_EQ(p.ZtBis, c.bis) << "Zrm " << c.zrm << " Awp " << c.awp;
    EXPECT_EQ(p.Fnr, 0);
  }
  // The cursor with a selector other than 1 or 2 keeps 0/0 as well.
  ASSERT_EQ(Ztg_AbzPnr_Open("G1", "P1", "20270301", "20270301"), 0);
  PnrSatz p = Person("P1", 7);
  EXPECT_EQ(Ztg_AbzPnr_Read(&p), 0);
  EXPECT_EQ(p.ZtVon, 0);
  EXPECT_EQ(p.ZtBis, 0);
  Ztg_AbzPnr_Close();
}

DB_TEST(PersonStoreTest, SubstituteModelsAndBreaks) {
  Modell("M8", 480, "NULL", 480, 960, 600, 1080);
  Modell("MS", 480, "NULL", 360, 840, 300, 780);
  Modell("MN", 0, "NULL", 1, 2, 3, 4);  // no target: not a substitute
  Ztg("2027-03-01", "M8");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('AG', 'M8', 'MS')");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('AG', 'M8', 'MN')");
  Sql("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('XX', 'M8', 'M8')");

  PnrSatz p = Person("P1", 2);
  ASSERT_EQ(Ers_AzePnr_Open(&p, "20270301"), 0);
  p.Fnr = 1505;
  ASSERT_EQ(Ers_AzePnr_Read(&p), 0);
  EXPECT_EQ(p.Kev, 360);
  EXPECT_EQ(p.Glb, 780);
  EXPECT_EQ(p.ZtVon, 300);
  EXPECT_EQ(p.ZtBis, 780);
  EXPECT_EQ(p.Fnr, 0);
  EXPECT_EQ(Ers_AzePnr_Read(&p), 100);
  Ers_AzePnr_Close();

  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PS', 720, 750)");
  Sql("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PX', 0, 10)");
  ASSERT_EQ(Pse_PsmCur_Open("M8"), 0);
  int32_t von = 0, bis = 0;
  ASSERT_EQ(Pse_PsmCur_Read(&von, &bis), 0);
  EXPECT_EQ(von, 720);
  EXPECT_EQ(bis, 750);
  EXPECT_EQ(Pse_PsmCur_Read(&von, &bis), 100);
  EXPECT_EQ(von, 720);
  Pse_PsmCur_Close();
}

DB_TEST(PersonStoreTest, DailyMessagesInARange) {
  auto tag = [&](const std::string& pnr, const std::string& day, const std::string& tgb,
                 const std::string& htv, const std::string& htn) {
    Sql("INSERT INTO {S}.Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn) VALUES ('" + pnr +
        "', '" + day + "', " + Lit(tgb) + ", " + Lit(htv) + ", " + Lit(htn) + ")");
  };
  tag("P1", "2027-03-05", "U", "NULL", "NULL");
  tag("P1", "2027-03-02", "NULL", "NULL", "K");   // only the second half
  tag("P1", "2027-03-03", "NULL", "NULL", "NULL"); // no code: does not count
  tag("P1", "2027-03-07", "NULL", "A", "NULL");    // the last day
  tag("P1", "2027-03-08", "U", "NULL", "NULL");    // after the range
  tag("P2", "2027-03-04", "U", "NULL", "NULL");

  int32_t n = -5;
  ASSERT_EQ(CountTagesmeldungen("P1", "20270301", "20270307", &n), 0);
  EXPECT_EQ(n, 3);
  ASSERT_EQ(CountTagesmeldungen("P9", "20270301", "20270307", &n), 0);
  EXPECT_EQ(n, 0);

  ASSERT_EQ(Tag_GetTagesmeldungen_Open("P1", "20270301", "20270307"), 0);
  std::vector<TagSatz> got;
  TagSatz t{};
  t.Tgb = "old";
  while (Tag_GetTagesmeldungen_Read(&t) == 0) got.push_back(t);
  Tag_GetTagesmeldungen_Close();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0].Tag, 20270302);
  EXPECT_EQ(got[0].Tgb, "");
  EXPECT_EQ(got[0].Htv, "");
  EXPECT_EQ(got[0].Htn, "K");
  EXPECT_EQ(got[1].Tag, 20270305);
  EXPECT_EQ(got[1].Tgb, "U");
  EXPECT_EQ(got[2].Tag, 20270307);
  EXPECT_EQ(got[2].Htv, "A");
}

DB_TEST(PersonStoreTest, HourlyRateOfTheDay) {
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) "
      "VALUES ('S1', '2027-01-01', '2027-03-01', 20.5)");
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) "
      "VALUES ('S1', '2027-03-02', NULL, 22.25)");
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) "
      "VALUES ('S2', '2027-01-01', NULL, NULL)");
  struct Case { const char* sst; const char* day; int32_t rc; double wrt; } cases[] = {
      {"S1", "20270301", 0, 20.5},    // last day of the first rate
      {"S1", "20270302", 0, 22.25},   // open-ended rate
      {"S1", "20261231", 100, 0.0},   // no rate yet
      {"S2", "20270301", 0, 0.0},     // NULL rate
      {"", "20270301", 100, 0.0},     // no rate key
  };
  for (const Case& c : cases) {
    PnrSatz p = Person("P1");
    p.Sst = c.sst;
    p.Dat = c.day;
    p.Wrt = c.rc == 0 ? 99.0 : 0.0;
    EXPECT_EQ(Pss_KssDat_Read(&p), c.rc) << c.sst << " " << c.day;
    EXPECT_EQ(p.Wrt, c.wrt) << c.sst << " " << c.day;
  }
}

DB_TEST(PersonStoreTest, QualificationsHeldAndRequired) {
  Sql("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) "
      "VALUES ('P1', 'Q1', '2027-01-01', NULL)");
  Sql("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) "
      "VALUES ('P1', 'Q2', '2027-01-01', '2027-03-01')");
  PnrSatz p = Person("P1");
  struct Case { const char* qfk; const char* day; int32_t rc; } cases[] = {
      {"Q1", "20300101", 0}, {"Q2", "20270301", 0}, {"Q2", "20270302", 100},
      {"Q1", "20261231", 100}, {"Q3", "20270301", 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Qzp_PnrQfk_Read(&p, c.qfk, c.day), c.rc) << c.qfk << " " << c.day;
  }

  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q2')");
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A2', 'Q3')");
  ASSERT_EQ(Qea_Qlf2Esa_Open("A1"), 0);
  std::vector<std::string> got;
  Text<5> q{};
  while (Qea_Qlf2Esa_Read(&q) == 0) got.push_back(q.c_str());
  Qea_Qlf2Esa_Close();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Q1", "Q2"}));
}

// The day's grouped read answers every qualification of the positions for
// the persons of the day's over-occupied slots, "not held" included, as the
// single read does.
DB_TEST(PersonStoreTest, TheDaysQualificationsAnswerAsTheSingleRead) {
  for (const char* q :
       {"('P1', 'Q1', '2027-01-01', NULL)", "('P1', 'Q2', '2027-01-01', '2027-02-28')",
        "('p2', 'Q1', '2027-01-01', NULL)", "('P3', 'q2 ', '2027-01-01', NULL)"}) {
    Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ") + q);
  }
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1'), ('A1', 'Q2')");
  // The slot at 480 is over-occupied, the one at 720 is not.
  Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmPlg, BsmAsw, BsmFkt)"
      " VALUES ('2027-03-01', 'E1', 'A1', 480, 'G1', 1, 50),"
      " ('2027-03-01', 'E1', 'A1', 720, 'G1', 1, 0)");
  for (const char* zeile : {"'P1', 480", "'P2', 480", "'P3', 480", "'P4', 480", "'P6', 720"}) {
    Sql(std::string("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpSzv, BdpBdt, BdpEso, BdpEsa,"
                    " BdpPlg, BdpAsw, BdpAkt) VALUES (") +
        zeile + ", '2027-03-01', 'E1', 'A1', 'G1', 1, 0)");
  }
  // P4 holds nothing; Q3 is asked by no position, P5 has no plan row on the
  // day and P6 none in an over-occupied slot: those read themselves.
  struct Case { const char* pnr; const char* qfk; bool served; } cases[] = {
      {"P1", "Q1", true},  {"P1", "Q2", true},  {"P2", "Q1", true},  {"P3", "Q2", true},
      {"P4", "Q1", true},  {"P1", "Q3", false}, {"P5", "Q1", false}, {"P6", "Q1", false},
  };
  auto lesen = [](const Case& c) {
    const PnrSatz p = Person(c.pnr);
    return Qzp_PnrQfk_Read(&p, c.qfk, "20270301");
  };
  std::vector<int32_t> single;
  for (const Case& c : cases) single.push_back(lesen(c));
  RunCache_Beginnen();
  Person_TagVorlesen("G1", "20270301");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Stmt_Zaehler_Zuruecksetzen();
    EXPECT_EQ(lesen(c), single[i]) << c.pnr << " " << c.qfk;
    EXPECT_EQ(Stmt_Ausfuehrungen(), c.served ? 0u : 1u) << c.pnr << " " << c.qfk;
  }
  RunCache_Beenden();
}

// The piece of a unit's persons answers whether each holds a qualification
// that the unit's position asks for on every day of its range or on none,
// as the read per person does, each person over its assignment's range.
DB_TEST(PersonStoreTest, TheUnitsQualificationRangesAnswerAsTheReadPerPerson) {
  Pbv("P1", "2027-01-01", "NULL", 1);
  Pbv("P2", "2027-03-03", "2027-03-05", 1);
  Pbv("P3", "2027-01-01", "NULL", 1);
  Pbv("P4", "2027-01-01", "NULL", 1, "A2");  // of another unit
  for (const char* q :
       {"('P1', 'Q1', '2027-01-01', NULL)", "('P1', 'Q2', '2027-01-01', '2027-03-03')",
        "('P2', 'Q1', '2027-03-03', NULL)", "('P2', 'Q2', '2027-03-04', '2027-03-09')",
        "('P3', 'q1 ', '2027-01-01', NULL)", "('P4', 'Q1', '2027-01-01', NULL)"}) {
    Sql(std::string("INSERT INTO {S}.Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis) VALUES ") + q);
  }
  Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1'), ('A1', 'Q2'),"
      " ('A2', 'Q3')");
  // Whether the piece answers the range (with its reads for days of the
  // range that the answer leaves open).
  struct Case { const char* pnr; const char* von; const char* bis; const char* qfk; bool served; } cases[] = {
      {"P1", "20270301", "20270307", "Q1", true},  {"P1", "20270301", "20270307", "Q2", true},
      {"P2", "20270303", "20270305", "Q1", true},  {"P2", "20270303", "20270305", "Q2", true},
      {"P3", "20270301", "20270307", "Q1", true},  {"P3", "20270301", "20270307", "Q2", true},
      {"P1", "20270301", "20270307", "Q3", false}, {"P4", "20270301", "20270307", "Q1", false},
      {"P2", "20270301", "20270307", "Q1", false},
  };
  auto bereich = [](const Case& c) {
    Qzp_PersonBereich(c.pnr, c.von, c.bis);
    const PnrSatz p = Person(c.pnr);
    std::string s;
    for (const char* day : {"20270301", "20270303", "20270304", "20270305", "20270307"}) {
      if (std::string(day) >= c.von && std::string(day) <= c.bis) {
        s += std::to_string(Qzp_PnrQfk_Read(&p, c.qfk, day)) + " ";
      }
    }
    return s;
  };
  std::vector<std::string> einzeln;  // without the caches: a read of each day
  for (const Case& c : cases) einzeln.push_back(bereich(c));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    RunCache_Beginnen();
    std::vector<std::string> personen;
    Person_EinheitVorlesen("G1", "E1", "A1", "20270301", "20270307", "", "M", true, &personen);
    Stmt_Zaehler_Zuruecksetzen();
    EXPECT_EQ(bereich(c), einzeln[i]) << c.pnr << " " << c.qfk;
    EXPECT_EQ(Ausgefuehrt("Qzp_PersonBereich"), c.served ? 0u : 1u) << c.pnr << " " << c.qfk;
    RunCache_Beenden();
  }
}

// Plan creation reads once the hourly rates of the rate keys of its plan
// group's assignments on every day of its period, days without a rate
// included, and they answer as the single read does; other spellings read
// themselves.
DB_TEST(PersonStoreTest, TheRunsHourlyRatesAnswerAsTheSingleRead) {
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
      "VALUES ('G1', 'E1', 'A1', 10, 11)");
  for (const char* pnr : {"P1", "P2", "P3", "P4"}) Pbv(pnr, "2027-01-01", "NULL", 1);
  Sql("UPDATE {S}.Kvs710Pbv SET PbvSst = 's2 ' WHERE PbvPnr = 'P2'");
  Sql("UPDATE {S}.Kvs710Pbv SET PbvSst = NULL WHERE PbvPnr = 'P3'");
  Sql("UPDATE {S}.Kvs710Pbv SET PbvSst = 'S3' WHERE PbvPnr = 'P4'");
  Sql("INSERT INTO {S}.Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt) VALUES"
      " ('S1', '2027-01-01', '2027-03-01', 20.5), ('S1', '2027-03-03', NULL, 22.25),"
      " ('S2', '2027-01-01', NULL, NULL)");
  struct Case { const char* sst; const char* day; bool served; } cases[] = {
      {"S1", "20270301", true},  {"S1", "20270302", true},   {"S1", "20270303", true},
      {"s2 ", "20270301", true}, {"S3", "20270302", true},   {"S2", "20270301", false},
      {"S1", "20270309", false},
  };
  auto lesen = [](const Case& c) {
    PnrSatz p = Person("P1");
    p.Sst = c.sst;
    p.Dat = c.day;
    p.Wrt = -1.0;
    const int32_t rc = Pss_KssDat_Read(&p);
    return std::to_string(rc) + ":" + std::to_string(p.Wrt);
  };
  std::vector<std::string> einzeln;
  RunCache_Beginnen();
  for (const Case& c : cases) einzeln.push_back(lesen(c));
  RunCache_Beenden();
  RunCache_Beginnen();
  std::vector<std::string> personen;
  Person_EinheitVorlesen("G1", "E1", "A1", "20270301", "20270307", "", "M", false, &personen);
  Stmt_Zaehler_Zuruecksetzen();
  // The next piece reads them no more.
  Person_EinheitVorlesen("G1", "E1", "A1", "20270301", "20270307", "P3", "M", false, &personen);
  EXPECT_EQ(Ausgefuehrt("Pss_KssDat_Lauf"), 0u);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    Stmt_Zaehler_Zuruecksetzen();
    EXPECT_EQ(lesen(c), einzeln[i]) << c.sst << " " << c.day;
    EXPECT_EQ(Stmt_Ausfuehrungen(), c.served ? 0u : 1u) << c.sst << " " << c.day;
  }
  RunCache_Beenden();
}

DB_SUITE(PersonStoreTest);

}  // namespace
