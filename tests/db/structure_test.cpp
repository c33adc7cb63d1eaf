// Plan groups, locations and group assignments: key reads, cursors, updates
// and the fallback for plan group tables without PlgOpt/PlgOpl.
#include <string>

#include "store/structure.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_connection.h"

namespace {

class StructureTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
  }

  // A plan group whose switches of level k are k1..k6 (e.g. 21..26).
  void PlanGroup(const std::string& plg, int sta) {
    std::string cols = "PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, PlgDat, PlgErf, PlgFts, PlgOpt, PlgOpl";
    std::string vals = "'" + plg + "', 'Text " + plg + "', 'K1', 3, " + std::to_string(sta) +
                       ", '2017-09-20 14:03:59', 'anlage', 7, 1, 2";
    for (int k = 1; k <= 3; ++k) {
      int i = 1;
      for (const char* sw : {"PlgQu", "PlgAr", "PlgRu", "PlgMe", "PlgAm", "PlgRe"}) {
        cols += std::string(", ") + sw + std::to_string(k);
        vals += ", " + std::to_string(k * 10 + i++);
      }
    }
    Sql("INSERT INTO {S}.Kvs701Plg (" + cols + ") VALUES (" + vals + ")");
  }
};

DB_TEST(StructureTest, PlanGroupsNamedAllAndMissing) {
  PlanGroup("P2", 0);
  PlanGroup("P1", 9);
  PlanGroup("P3", -1);

  PlgSatz p{};
  p.PlgPlg = "P2";
  ASSERT_EQ(Plg_PKey_Read(&p, 1), 0);
  EXPECT_EQ(p.PlgTxt, "Text P2");
  EXPECT_EQ(p.PlgKal, "K1");
  EXPECT_EQ(p.PlgHzt, 3);
  EXPECT_EQ(p.PlgDat, "20170920140359");
  EXPECT_EQ(p.PlgErf, "anlage");
  EXPECT_EQ(p.PlgPdt, "");  // NULL
  EXPECT_EQ(p.PlgFts, 7);
  EXPECT_EQ(p.PlgOpt, 1);
  EXPECT_EQ(p.PlgOpl, 2);

  PlgSatz missing{};
  missing.PlgPlg = "NONE";
  missing.PlgHzt = 42;
  EXPECT_EQ(Plg_PKey_Read(&missing, 1), 100);
  EXPECT_EQ(missing.PlgHzt, 42);

  // All plan groups, ascending by key, whatever their status.
  ASSERT_EQ(Plg_Cur_Open(), 0);
  std::string order;
  PlgSatz row{};
  while (Plg_Cur_Read(&row) == 0) {
    order += row.PlgPlg.c_str();
    EXPECT_EQ(row.PlgDat, "20170920140359");
    EXPECT_EQ(row.PlgOpl, 2);
    EXPECT_EQ(row.PlgFts, 0);  // not selected by the cursor
    EXPECT_EQ(row.PlgQu, 0);
    row = PlgSatz{};
  }
  EXPECT_EQ(Plg_Cur_Close(), 0);
  EXPECT_EQ(order, "P1P2P3");
  EXPECT_EQ(Plg_Cur_Read(&row), -1);

  int32_t hzt = -5;
  EXPECT_EQ(Plg_Hzt_Read("P3", &hzt), 0);
  EXPECT_EQ(hzt, 3);
  hzt = -5;
  EXPECT_EQ(Plg_Hzt_Read("NONE", &hzt), 100);
  EXPECT_EQ(hzt, -5);
}

DB_TEST(StructureTest, ReadVariantChoosesTheCheckLevel) {
  PlanGroup("P1", 0);
  struct Case { int32_t variant; int32_t base; } cases[] = {{0, 0}, {1, 10}, {2, 20}, {3, 30}, {4, 0}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variant);
    PlgSatz p{};
    p.PlgPlg = "P1";
    ASSERT_EQ(Plg_PKey_Read(&p, c.variant), 0);
    const int32_t got[] = {p.PlgQu, p.PlgAr, p.PlgRu, p.PlgMe, p.PlgAm, p.PlgRe};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(got[i], c.base ? c.base + i + 1 : 0);
    EXPECT_EQ(p.PlgHzt, 3);
    EXPECT_EQ(p.PlgOpt, 1);
  }
}

// Each mark writes its own columns from the record and no other: what the
// calling application wrote meanwhile stays, and so does what the record
// holds beyond the mark.  An empty timestamp is stored as the base date.
DB_TEST(StructureTest, EachMarkWritesItsColumnsOnly) {
  struct Case {
    const char* name;
    PlgMarke marke;
    const char* pgm;
    const char* usr;
    const char* beg;
    const char* plr;
    const char* pdt;
    const char* fts;
  } cases[] = {
      {"in progress", PlgMarke::kInArbeit, "<null>", "user", "2024-02-29 23:59:59", "<null>",
       "<null>", "3"},
      {"optimised", PlgMarke::kOptimiert, "PGM", "user", "<null>", "<null>", "<null>", "3"},
      {"planned", PlgMarke::kGeplant, "PGM", "user", "<null>", "planer", "1900-01-01 00:00:00",
       "3"},
      {"stamped", PlgMarke::kProtokolliert, "<null>", "<null>", "<null>", "planer",
       "1900-01-01 00:00:00", "7"},
  };
  ZweiteVerbindung other;
  ASSERT_TRUE(other.Open(*Db_Target(GetParam()), schema_));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sql("DELETE FROM {S}.Kvs701Plg");
    PlanGroup("P1", 0);
    PlgSatz p{};
    p.PlgPlg = "P1";
    ASSERT_EQ(Plg_PKey_Read(&p, 1), 0);
    ASSERT_EQ(other.Exec("UPDATE {S}.Kvs701Plg SET PlgTxt = 'neu', PlgKal = 'K2', PlgHzt = 5,"
                         " PlgSta = 4, PlgErf = 'anwendung', PlgQu1 = 1, PlgOpl = 3"),
              "");
    p.PlgPgm = "PGM";
    p.PlgUsr = "user";
    p.PlgBeg = "20240229235959";
    p.PlgPlr = "planer";
    p.PlgPdt.clear();
    p.PlgFts = 3;
    p.PlgQu = 99;
    p.PlgOpt = 0;
    ASSERT_EQ(Plg_PKey_Upd(&p, c.marke), 0);

    const std::string row = " FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'";
    EXPECT_EQ(SqlText("SELECT PlgPgm" + row), c.pgm);
    EXPECT_EQ(SqlText("SELECT PlgUsr" + row), c.usr);
    EXPECT_EQ(SqlText("SELECT {TS:PlgBeg}" + row), c.beg);
    EXPECT_EQ(SqlText("SELECT PlgPlr" + row), c.plr);
    EXPECT_EQ(SqlText("SELECT {TS:PlgPdt}" + row), c.pdt);
    EXPECT_EQ(SqlText("SELECT PlgFts" + row), c.fts);
    EXPECT_EQ(SqlText("SELECT PlgTxt" + row), "neu");
    EXPECT_EQ(SqlText("SELECT PlgKal" + row), "K2");
    EXPECT_EQ(SqlText("SELECT {TS:PlgDat}" + row), "2017-09-20 14:03:59");
    EXPECT_EQ(SqlText("SELECT PlgErf" + row), "anwendung");
    EXPECT_EQ(SqlInt("SELECT PlgHzt * 1000 + PlgSta * 100 + PlgQu1 * 10 + PlgOpt" + row), 5411);
    EXPECT_EQ(SqlInt("SELECT PlgOpl" + row), 3);

    p.PlgPlg = "NONE";
    EXPECT_EQ(Plg_PKey_Upd(&p, c.marke), 100);
  }
}

DB_TEST(StructureTest, LocationsAndGroupAssignments) {
  Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta, EsoDat, EsoErf) "
      "VALUES ('E1', 'OTHER', 'Nord', 4, '2020-05-06 07:08:09', 'anlage')");
  // The location key alone finds the location, whatever its plan group.
  EsoSatz e{};
  e.EsoEso = "E1";
  ASSERT_EQ(Eso_PKey_Read(&e), 0);
  EXPECT_EQ(e.EsoPlg, "OTHER");
  EXPECT_EQ(e.EsoTxt, "Nord");
  EXPECT_EQ(e.EsoSta, 4);
  EXPECT_EQ(e.EsoDat, "20200506070809");
  // The stamps leave what another connection wrote since the read.
  ZweiteVerbindung other;
  ASSERT_TRUE(other.Open(*Db_Target(GetParam()), schema_));
  ASSERT_EQ(other.Exec("UPDATE {S}.Kvs705Eso SET EsoPlg = 'G1', EsoTxt = 'Sued', EsoSta = 5,"
                       " EsoErf = 'anwendung' WHERE EsoEso = 'E1'"),
            "");
  e.EsoPdt = "20270228120000";
  e.EsoPlr = "tester";
  ASSERT_EQ(Eso_PKey_Upd(&e), 0);
  EXPECT_EQ(SqlText("SELECT {TS:EsoPdt} FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "2027-02-28 12:00:00");
  EXPECT_EQ(SqlText("SELECT EsoPlr FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "tester");
  EXPECT_EQ(SqlText("SELECT {TS:EsoDat} FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "2020-05-06 07:08:09");
  EXPECT_EQ(SqlText("SELECT EsoPlg FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "G1");
  EXPECT_EQ(SqlText("SELECT EsoTxt FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "Sued");
  EXPECT_EQ(SqlText("SELECT EsoErf FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), "anwendung");
  EXPECT_EQ(SqlInt("SELECT EsoSta FROM {S}.Kvs705Eso WHERE EsoEso = 'E1'"), 5);
  EsoSatz none{};
  none.EsoEso = "E9";
  EXPECT_EQ(Eso_PKey_Read(&none), 100);
  EXPECT_EQ(Eso_PKey_Upd(&none), 100);

  for (const char* row : {"'G1', 'E2', 'A1'", "'G1', 'E1', 'A2'", "'G1', 'E1', 'A1'", "'G2', 'E1', 'A1'"}) {
    Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, "
                    "PgzRzk, PgzSta, PgzDat, PgzErf) VALUES (") + row +
        ", 'txt', 'KST', 10, 11, 2, '2021-01-02 03:04:05', 'anlage')");
  }
  PgzSatz g{};
  g.PgzPlg = "G1";
  g.PgzEso = "E1";
  g.PgzEsa = "A2";
  ASSERT_EQ(Pgz_PKey_Read(&g), 0);
  EXPECT_EQ(g.PgzKst, "KST");
  EXPECT_EQ(g.PgzAzk, 10);
  EXPECT_EQ(g.PgzRzk, 11);
  EXPECT_EQ(g.PgzSta, 2);
  EXPECT_EQ(g.PgzDat, "20210102030405");
  EXPECT_EQ(g.PgzErf, "anlage");
  ASSERT_EQ(other.Exec("UPDATE {S}.Kvs712Pgz SET PgzTxt = 'neu', PgzKst = 'K2', PgzRzk = 9,"
                       " PgzSta = 3, PgzErf = 'anwendung' WHERE PgzEsa = 'A2'"),
            "");
  g.PgzPlr = "tester";
  g.PgzPdt = "20270228120000";
  ASSERT_EQ(Pgz_PKey_Upd(&g), 0);
  const std::string a2 = " FROM {S}.Kvs712Pgz WHERE PgzPlg = 'G1' AND PgzEso = 'E1' AND PgzEsa = 'A2'";
  EXPECT_EQ(SqlText("SELECT PgzPlr" + a2), "tester");
  EXPECT_EQ(SqlText("SELECT {TS:PgzPdt}" + a2), "2027-02-28 12:00:00");
  EXPECT_EQ(SqlText("SELECT {TS:PgzDat}" + a2), "2021-01-02 03:04:05");
  EXPECT_EQ(SqlText("SELECT PgzTxt" + a2), "neu");
  EXPECT_EQ(SqlText("SELECT PgzKst" + a2), "K2");
  EXPECT_EQ(SqlText("SELECT PgzErf" + a2), "anwendung");
  EXPECT_EQ(SqlInt("SELECT PgzRzk * 10 + PgzSta" + a2), 93);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs712Pgz WHERE PgzPlr = 'tester'"), 1);
  PgzSatz nog{};
  nog.PgzPlg = "G1";
  nog.PgzEso = "E9";
  nog.PgzEsa = "A1";
  EXPECT_EQ(Pgz_PKey_Read(&nog), 100);
  EXPECT_EQ(Pgz_PKey_Upd(&nog), 100);

  // The plan group's rows by location and position; then one location only.
  PgzSatz key{};
  key.PgzPlg = "G1";
  key.PgzEso = "E1";
  std::string all, eso;
  ASSERT_EQ(Pgz_PlgCur_Open(&key), 0);
  int32_t ort = 0;
  for (PgzSatz r{}; Pgz_PlgCur_Read(&r, &ort) == 0; r = PgzSatz{}) {
    all += std::to_string(ort) + ":" + r.PgzEso.c_str() + "/" + r.PgzEsa.c_str() + " ";
    EXPECT_EQ(r.PgzDat, "");  // not selected by the cursor
    EXPECT_EQ(r.PgzAzk, 10);
  }
  Pgz_PlgCur_Close();
  ASSERT_EQ(Pgz_EsoCur_Open(&key), 0);
  for (PgzSatz r{}; Pgz_EsoCur_Read(&r) == 0; r = PgzSatz{}) {
    eso += std::string(r.PgzPlg.c_str()) + ":" + r.PgzEso.c_str() + "/" + r.PgzEsa.c_str() + " ";
  }
  Pgz_EsoCur_Close();
  EXPECT_EQ(all, "1:E1/A1 1:E1/A2 2:E2/A1 ");
  EXPECT_EQ(eso, "G1:E1/A1 G1:E1/A2 ");
  PgzSatz r{};
  EXPECT_EQ(Pgz_PlgCur_Read(&r, &ort), -1);
  EXPECT_EQ(Pgz_EsoCur_Read(&r), -1);
}

// Texts are characters: a description of 50 umlauts (100 bytes in UTF-8)
// is read whole and stays as it is beside the stamps, and a user of the run
// with umlauts is stored as it is.
DB_TEST(StructureTest, TextsWithUmlautsAtFullWidthComeBackUnchanged) {
  std::string umlaute;
  for (int i = 0; i < 25; ++i) umlaute += "\xc3\xa4\xc3\x9f";  // "äß" 25 times
  Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal) VALUES ('U1', '" + umlaute + "', 'K1')");
  Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt) VALUES ('U1', 'E1', 'A1', '" +
      umlaute + "')");
  PlgSatz p{};
  p.PlgPlg = "U1";
  ASSERT_EQ(Plg_PKey_Read(&p, 1), 0);
  EXPECT_EQ(std::string(p.PlgTxt.view()), umlaute);
  p.PlgPlr = "M\xc3\xbcller";
  EXPECT_EQ(Plg_PKey_Upd(&p, PlgMarke::kProtokolliert), 0);
  EXPECT_EQ(SqlText("SELECT PlgTxt FROM {S}.Kvs701Plg"), umlaute);
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg"), "M\xc3\xbcller");

  PgzSatz g{};
  g.PgzPlg = "U1";
  g.PgzEso = "E1";
  g.PgzEsa = "A1";
  ASSERT_EQ(Pgz_PKey_Read(&g), 0);
  EXPECT_EQ(Pgz_PKey_Upd(&g), 0);
  EXPECT_EQ(SqlText("SELECT PgzTxt FROM {S}.Kvs712Pgz"), umlaute);
}

// A plan group table of the older layout, without PlgOpt and PlgOpl.
class StructureLegacyTest : public DbLegacyTest {
 protected:
  void SetUp() override {
    DbLegacyTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgHzt, PlgQu1) VALUES ('P2', 'zwei', 2, 5)");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgHzt, PlgQu1) VALUES ('P1', 'eins', 1, 5)");
  }
  void TearDown() override {
    DbLegacyTest::TearDown();
  }
};

DB_TEST(StructureLegacyTest, KeyReadFallsBackAndSwitchesTheFlag) {
  PlgSatz p{};
  p.PlgPlg = "P2";
  ASSERT_EQ(Plg_PKey_Read(&p, 1), 0);
  EXPECT_FALSE(g_PlgNeueSpalten.available());
  EXPECT_EQ(p.PlgTxt, "zwei");
  EXPECT_EQ(p.PlgQu, 5);
  EXPECT_EQ(p.PlgOpt, 0);
  EXPECT_EQ(p.PlgOpl, 0);

  // Later reads go straight to the older list, the cursor too.
  ASSERT_EQ(Plg_Cur_Open(), 0);
  std::string order;
  for (PlgSatz r{}; Plg_Cur_Read(&r) == 0; r = PlgSatz{}) {
    order += r.PlgPlg.c_str();
    EXPECT_EQ(r.PlgOpt, 0);
  }
  Plg_Cur_Close();
  EXPECT_EQ(order, "P1P2");
  EXPECT_FALSE(g_PlgNeueSpalten.available());
}

DB_TEST(StructureLegacyTest, CursorFallsBackAndSwitchesTheFlag) {
  ASSERT_EQ(Plg_Cur_Open(), 0);
  EXPECT_FALSE(g_PlgNeueSpalten.available());
  std::string order;
  for (PlgSatz r{}; Plg_Cur_Read(&r) == 0; r = PlgSatz{}) {
    order += r.PlgPlg.c_str();
    EXPECT_EQ(r.PlgOpt, 0);
    EXPECT_EQ(r.PlgOpl, 0);
    EXPECT_EQ(r.PlgHzt, r.PlgPlg == "P1" ? 1 : 2);
  }
  Plg_Cur_Close();
  EXPECT_EQ(order, "P1P2");

  PlgSatz p{};
  p.PlgPlg = "P1";
  ASSERT_EQ(Plg_PKey_Read(&p, 0), 0);
  EXPECT_EQ(p.PlgTxt, "eins");
  // The marks never write the newer columns, so they work on this layout too.
  p.PlgPlr = "tester";
  for (PlgMarke m : {PlgMarke::kInArbeit, PlgMarke::kOptimiert, PlgMarke::kGeplant,
                     PlgMarke::kProtokolliert}) {
    EXPECT_EQ(Plg_PKey_Upd(&p, m), 0);
  }
  EXPECT_EQ(SqlText("SELECT PlgPlr FROM {S}.Kvs701Plg WHERE PlgPlg = 'P1'"), "tester");
}

DB_SUITE(StructureTest);
DB_SUITE(StructureLegacyTest);

}  // namespace
