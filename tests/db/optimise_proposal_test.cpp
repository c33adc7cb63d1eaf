// Re-assignment proposals: which person of an over-occupied slot is proposed,
// what the proposal row holds, and how both summary rows are recounted.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frame/run.h"
#include "optimise/proposal.h"
#include "plan/occupancy.h"
#include "store/summary.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_optimise.h"

namespace {

// Under-occupied slot 08:00-12:00 (target 2) and over-occupied slot
// 12:00-16:00 (target and maximum 1) of position E1/A1.
constexpr Platz kU{"E1", "A1", 480, 720, 1, 2, 1, 3, "FR"};
constexpr Platz kO{"E1", "A1", 720, 960, 1, 1, 1, 1, "SP"};
const std::string kTag = "2027-03-02";

class ProposalTest : public OptimiseDbTest {
 protected:
  // Stores the recount of the summary row, so that the row holds the
  // factor that the counting gives it.
  void Nachzaehlen(const Platz& p, const std::string& day) {
    BsmSatz m{};
    m.Plg = "G1";
    m.Eso = p.eso;
    m.Esa = p.esa;
    m.Bdt = day.substr(0, 4) + day.substr(5, 2) + day.substr(8, 2);
    m.Szv = p.von;
    m.Asw = p.asw;
    ASSERT_EQ(Bsm_PKeyRead(&m), 0);
    ASSERT_EQ(Update_BsmSatz(m), 1);
  }

  void Leeren() {
    for (const char* t : {"Kvs735Bdk", "Kvs730Bdp", "Kvs725Bsm", "Kvs720Bss", "Kvs710Pbv",
                          "Kvs329Ztg", "Kvs717Qea"}) {
      Sql(std::string("DELETE FROM {S}.") + t);
    }
  }

  std::string Spalte(const std::string& expr) {
    return SqlText("SELECT " + expr + " FROM {S}.Kvs735Bdk WHERE BdkSta = 9");
  }

  // The whole run log as written, line breaks included.
  static std::string LogText() {
    std::ifstream in(LogPfad.c_str());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

DB_TEST(ProposalTest, OnePairGivesOneProposalAndRecountsBothRows) {
  Bedarf(kU, kTag, 1, -33);
  Bedarf(kO, kTag, 3, 250);
  for (const char* p : {"P0", "P1", "P2", "P3"}) Person(p, "E1", "A1");
  Einsatz("P0", kU, kTag, 5);
  Einsatz("P1", kO, kTag, 30);
  Einsatz("P2", kO, kTag, 10);  // lowest random rank of the slot
  Einsatz("P3", kO, kTag, 20);
  Nachzaehlen(kU, kTag);
  Nachzaehlen(kO, kTag);
  const int64_t fktU = Bsm("BsmFkt", kU, kTag);
  const int64_t fktO = Bsm("BsmFkt", kO, kTag);
  ASSERT_LT(fktU, 0);
  ASSERT_GT(fktO, 0);

  Zufall_Starten(4711);
  Text<32> key;
  Vorschlag_Schluessel(&key);
  Zufall_Starten(4711);
  Optimieren();

  ASSERT_EQ(Vorschlaege(), std::vector<std::string>{"P2 E1/A1/720>E1/A1/480"});
  ASSERT_EQ(Anzahl("Kvs735Bdk"), 1);
  struct Case {
    const char* expr;
    std::string value;
  } cases[] = {
      {"BdkKey", key.c_str()}, {"BdkLfd", "1"}, {"BdkPnr", "P2"}, {"{DT:BdkBdt}", "20270302"},
      {"BdkEso", "E1"}, {"BdkEsa", "A1"}, {"BdkSzv", "720"}, {"BdkSzb", "960"}, {"BdkBsz", "SP"},
      {"BdkJhr", "0"}, {"BdkMon", "0"}, {"BdkWoc", "0"}, {"BdkJwc", "0"}, {"BdkTtp", "KT"},
      {"BdkTag", "0"}, {"BdkZtv", "0"}, {"BdkZtb", "0"}, {"BdkKst", ""}, {"BdkFc1", ""},
      {"BdkFc2", ""}, {"BdkFc3", ""}, {"BdkOso", "E1"}, {"BdkOsa", "A1"}, {"BdkOsv", "480"},
      {"BdkOsb", "720"}, {"BdkOsz", "FR"}, {"BdkPlg", "G1"}, {"BdkAsw", "1"}, {"BdkSts", "U"},
      {"BdkFnr", "0"}, {"BdkSta", "9"}, {"BdkTxt", ""}, {"BdkErf", "OPTIMIERUNG"},
      {"BdkAzt", "0"}, {"BdkId1", "0"}, {"BdkId2", "0"}, {"BdkId3", "0"}, {"BdkId4", "0"},
      {"BdkId5", "0"}, {"BdkId6", "0"}, {"BdkId7", "0"}, {"BdkId8", "0"}, {"BdkAkt", "720"},
      {"BdkRnd", "0"}, {"BdkOsw", "1"}, {"BdkZvo", "20270302"}, {"BdkZbi", "20270302"},
  };
  for (const Case& c : cases) EXPECT_EQ(Spalte(c.expr), c.value) << c.expr;
  EXPECT_EQ(Anzahl("Kvs735Bdk", "BdkDat IS NOT NULL"), 1);

  // The proposal counts into U and away from O; the plan stays as it is.
  EXPECT_EQ(Bsm("BsmOve", kU, kTag), 1);
  EXPECT_EQ(Bsm("BsmOva", kU, kTag), 0);
  EXPECT_EQ(Bsm("BsmOva", kO, kTag), 1);
  EXPECT_EQ(Bsm("BsmOve", kO, kTag), 0);
  EXPECT_GT(Bsm("BsmFkt", kU, kTag), fktU);
  EXPECT_LT(Bsm("BsmFkt", kO, kTag), fktO);
  EXPECT_EQ(Bsm("BsmIst", kU, kTag), 1);
  EXPECT_EQ(Bsm("BsmIst", kO, kTag), 3);
  EXPECT_EQ(Anzahl("Kvs730Bdp"), 4);
  EXPECT_EQ(Anzahl("Kvs730Bdp", "BdpSts = ' ' AND BdpEso = 'E1' AND BdpSzv = 720"), 3);
}

DB_TEST(ProposalTest, OnlyPlainAssignmentsOfPlannablePersonsAreProposed) {
  struct Case {
    const char* name;
    int awp;
    Zeile row;
    bool proposed;
  } cases[] = {
      {"plain assignment", 1, {}, true},
      {"assignment kind 2", 2, {}, true},
      {"assignment kind 3", 3, {}, false},
      {"whole-day message", 1, {" ", 0, "K  ", "   ", "   ", 0}, false},
      {"first half-day message", 1, {" ", 0, "   ", "U  ", "   ", 0}, false},
      {"second half-day message", 1, {" ", 0, "   ", "   ", "U  ", 0}, false},
      {"status U", 1, {"U", 0, "   ", "   ", "   ", 0}, false},
      {"status M", 1, {"M", 0, "   ", "   ", "   ", 0}, false},
      {"status D", 1, {"D", 0, "   ", "   ", "   ", 0}, false},
      {"BdpSta 1", 1, {" ", 1, "   ", "   ", "   ", 0}, false},
      {"inactive", 1, {" ", 0, "   ", "   ", "   ", 9999}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Leeren();
    // The stored factors stand for the pair; only the row decides.
    Bedarf(kU, kTag, 0, -150);
    Bedarf(kO, kTag, 2, 200);
    Person("P1", "E1", "A1", c.awp);
    Einsatz("P1", kO, kTag, 1, c.row);
    Optimieren();
    EXPECT_EQ(Anzahl("Kvs735Bdk"), c.proposed ? 1 : 0);
  }
}

DB_TEST(ProposalTest, CheckFindingTravelsWithTheProposal) {
  struct Case {
    const char* name;
    Platz unter;
    bool qualifikation;
    int fnr;
  } cases[] = {
      {"fits the working time", {"E1", "A1", 480, 720, 1, 2, 1, 3, "FR"}, false, 0},
      {"covered in part", {"E1", "A1", 420, 720, 1, 2, 1, 3, "FR"}, false, 1501},
      {"outside the working time", {"E1", "A1", 1020, 1200, 1, 2, 1, 3, "AB"}, false, 1412},
      {"missing qualification", {"E1", "A1", 480, 720, 1, 2, 1, 3, "FR"}, true, 1511},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Leeren();
    Sql(std::string("UPDATE {S}.Kvs701Plg SET PlgQu2 = ") + (c.qualifikation ? "1" : "0"));
    if (c.qualifikation) Sql("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('A1', 'Q1')");
    Bedarf(c.unter, kTag, 0, -150);
    Bedarf(kO, kTag, 2, 200);
    Person("P1", "E1", "A1");
    Einsatz("P1", kO, kTag, 1);
    Optimieren();
    ASSERT_EQ(Anzahl("Kvs735Bdk"), 1);
    EXPECT_EQ(Spalte("BdkFnr"), std::to_string(c.fnr));
    EXPECT_EQ(Spalte("BdkOsv"), std::to_string(c.unter.von));
  }
}

// A proposal whose key is taken (as by a run started in the same second)
// takes the next key of the process's own generator, and so do the later
// proposals of the optimisation: the run writes the proposals it writes
// alone, logs nothing, and its own generator draws on as it does alone.
DB_TEST(ProposalTest, TakenKeyIsDrawnAgain) {
  constexpr Platz kU2{"E1", "A1", 480, 720, 1, 3, 2, 3, "FR"};
  // The process's own generator is of the run's kind: seeded alike, it
  // draws the keys that the run's would.
  std::vector<std::string> eigen;
  Zufall_Starten(7);
  for (int i = 0; i < 2; ++i) {
    Text<32> k;
    Vorschlag_Schluessel(&k);
    eigen.push_back(k.c_str());
  }
  std::vector<std::string> alleinVorschlaege, alleinSchluessel;
  int32_t alleinDanach = 0;
  for (const bool belegt : {false, true}) {
    SCOPED_TRACE(belegt ? "first key taken" : "alone");
    Leeren();
    Bedarf(kU2, kTag, 1, -100);
    Bedarf(kO, kTag, 3, 250);
    Person("P0", "E1", "A1");
    Einsatz("P0", kU2, kTag, 1);
    for (const char* p : {"P1", "P2", "P3"}) Person(p, "E1", "A1");
    Einsatz("P1", kO, kTag, 1);
    Einsatz("P2", kO, kTag, 2);
    Einsatz("P3", kO, kTag, 3);
    Zufall_Starten(99);
    Text<32> erster;
    Vorschlag_Schluessel(&erster);
    if (belegt) {
      Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkSta) VALUES ('" +
          std::string(erster.c_str()) + "', 1, 'XX', 0)");
    }
    Zufall_Starten(99);
    Zufall_EigenStarten(7);
    LogFile log;

    Optimieren();

    const std::vector<std::string> schluessel = {
        SqlText("SELECT BdkKey FROM {S}.Kvs735Bdk WHERE BdkPnr = 'P1'"),
        SqlText("SELECT BdkKey FROM {S}.Kvs735Bdk WHERE BdkPnr = 'P2'")};
    EXPECT_TRUE(log.Lines().empty()) << LogText();
    if (!belegt) {
      alleinVorschlaege = Vorschlaege();
      alleinSchluessel = schluessel;
      alleinDanach = Zufall_Ziehen();
      EXPECT_EQ(alleinVorschlaege.size(), 2u);
      EXPECT_EQ(alleinSchluessel[0], erster.c_str());
      continue;
    }
    EXPECT_EQ(Vorschlaege(), alleinVorschlaege);
    EXPECT_EQ(schluessel, eigen);
    EXPECT_NE(schluessel[1], alleinSchluessel[1]);
    EXPECT_EQ(Zufall_Ziehen(), alleinDanach);
  }
}

// Only when the further keys are all taken too does the insert fail: it is
// logged, and the next person of the slot is proposed.
DB_TEST(ProposalTest, FailedInsertLeadsToTheNextPerson) {
  Bedarf(kU, kTag, 0, -150);
  Bedarf(kO, kTag, 2, 200);
  Person("P1", "E1", "A1");
  Person("P2", "E1", "A1");
  Einsatz("P1", kO, kTag, 1);
  Einsatz("P2", kO, kTag, 2);
  // The keys that the first proposal will draw are taken already (by rows
  // that no count considers): the run's and each further one of the
  // process's own generator.
  Zufall_Starten(99);
  Text<32> erster;
  Vorschlag_Schluessel(&erster);
  std::vector<std::string> belegt = {erster.c_str()};
  Zufall_Starten(7);  // the own generator's keys, seeded alike
  for (int i = 0; i < kVorschlagWeitereSchluessel; ++i) {
    Text<32> k;
    Vorschlag_Schluessel(&k);
    belegt.push_back(k.c_str());
  }
  Text<32> zweiter;
  Vorschlag_Schluessel(&zweiter);
  for (const std::string& k : belegt) {
    Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkSta) VALUES ('" + k + "', 1, 'XX', 0)");
  }
  Zufall_Starten(99);
  Zufall_EigenStarten(7);
  LogFile log;

  Optimieren();

  EXPECT_EQ(Vorschlaege(), std::vector<std::string>{"P2 E1/A1/720>E1/A1/480"});
  EXPECT_EQ(Spalte("BdkKey"), zweiter.c_str());
  const std::string eintrag =
      "  -Fehler: Erstelle_Umbesetzungsvorschlag()->Bdk_Insert() RC: 2627! PLG: G1 PNR: P1 DAT: "
      "20270302\n"
      "    Von: ESO: E1 ESA: A1 VON: 720 KNZ: SP Art: 1 \n"
      "   Nach: ESO: E1 ESA: A1 VON: 480 KNZ: FR Art: 1 \n";
  const std::string text = LogText();
  EXPECT_NE(text.find(eintrag), std::string::npos) << text;
  // One entry: its timestamp opens the first line only.
  EXPECT_EQ(log.Lines().size(), 3u) << text;
}

DB_TEST(ProposalTest, OpenProposalBlocksThePersonAwayFromThatSlot) {
  // O1 is the most over-occupied slot, but its only person already has an
  // open proposal away from it: the search goes on with O2.
  constexpr Platz kO1{"E1", "A1", 720, 960, 1, 0, 0, 0, "O1"};
  constexpr Platz kO2{"E1", "A1", 960, 1080, 1, 0, 0, 0, "O2"};
  Bedarf(kU, kTag, 0, -150);
  Bedarf(kO1, kTag, 1, 300);
  Bedarf(kO2, kTag, 1, 200);
  Person("P1", "E1", "A1");
  Person("P2", "E1", "A1");
  Einsatz("P1", kO1, kTag, 1);
  Einsatz("P2", kO2, kTag, 1);
  Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkBdt, BdkEso, BdkEsa, BdkSzv, BdkAsw, "
      "BdkOso, BdkOsa, BdkOsv, BdkOsw, BdkSta, BdkErf) VALUES ('ALT', 1, 'P1', '2027-03-02', 'E1', "
      "'A1', 720, 2, 'E9', 'A9', 0, 2, 9, 'OPTIMIERUNG')");

  Optimieren();

  EXPECT_EQ(Vorschlaege(), (std::vector<std::string>{"P1 E1/A1/720>E9/A9/0",
                                                     "P2 E1/A1/960>E1/A1/480"}));
}

DB_TEST(ProposalTest, SamePersonMayLeaveTwoSlotsOfOneDay) {
  constexpr Platz kU3{"E1", "A1", 480, 720, 1, 3, 1, 3, "FR"};
  constexpr Platz kO1{"E1", "A1", 720, 840, 1, 0, 0, 0, "O1"};
  constexpr Platz kO2{"E1", "A1", 840, 960, 1, 0, 0, 0, "O2"};
  Bedarf(kU3, kTag, 0, -150);
  Bedarf(kO1, kTag, 1, 300);
  Bedarf(kO2, kTag, 1, 200);
  Person("P1", "E1", "A1");
  Einsatz("P1", kO1, kTag, 1);
  Einsatz("P1", kO2, kTag, 1);

  Optimieren();

  EXPECT_EQ(Vorschlaege(), (std::vector<std::string>{"P1 E1/A1/720>E1/A1/480",
                                                     "P1 E1/A1/840>E1/A1/480"}));
}

DB_SUITE(ProposalTest);

}  // namespace
