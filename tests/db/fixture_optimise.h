// Fixture rows for optimisation tests: a plan group with locations E1 (positions
// A1, A2) and E2 (A1), requirement slots with their summary rows written as
// plain SQL, persons with a working day and plan detail rows.  The summary
// rows carry the factor that the recount of a slot would give them.
#pragma once

#include <string>
#include <vector>

#include "frame/run.h"
#include "optimise/driver.h"
#include "plan/protocol.h"
#include "store/errlog.h"
#include "tests/db/db_fixture.h"

// One requirement slot of plan group G1 on day type "WT".
struct Platz {
  const char* eso;
  const char* esa;
  int von, bis;  // minutes since midnight
  int asw;
  int sol, min, max;
  const char* bsz;
};

class OptimiseDbTest : public DbTest {
 protected:
  // Plan group G1 (calendar K1, level "ESA"), days 2027-03-01..07 of day
  // type "WT", group assignments E1/A1, E1/A2, E2/A1, the working-time
  // model M8 (08:00-16:00), a run request for 2027-03-02 and user "tester".
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgPgm, PlgUsr, PlgFts, "
        "PlgQu2, PlgAr2, PlgRu2, PlgMe2, PlgAm2, PlgRe2" +
        std::string(NewerColumns() ? ", PlgOpt, PlgOpl" : "") +
        ") VALUES ('G1', 'eins', 'K1', 1, 'PGM', 'alt', 5, 0, 0, 0, 0, 0, 0" +
        std::string(NewerColumns() ? ", 1, 3" : "") + ")");
    Tage("2027-03-01", "2027-03-07");
    for (const char* u : {"'E1', 'A1'", "'E1', 'A2'", "'E2', 'A1'"}) {
      Sql(std::string("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
                      "VALUES ('G1', ") + u + ", 10, 11)");
    }
    Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, "
        "AzvGlb, AzvPsm) VALUES ('M8', 480, '2020-01-01', NULL, 480, 960, 480, 960, NULL)");
    g_Prm = PrmSatz{};
    g_Prm.PrmPlg = "G1";
    g_Prm.PrmAkt = "NEU";
    g_Prm.PrmErf = "tester";
    g_Prm.PrmVon = "20270302";
    g_Prm.PrmBis = "20270302";
    g_Prm.PrmDat = "20270228120000";
    g_Prm.PrmJbd = "20270228115900";
    g_Prm.PrmJbk = "JOB1";
    g_Prm.PrmOpt = 1;
    g_Err = ErrSatz{};
    Zufall_Starten(4711);
  }

  // Day types of calendar K1 ("KT", planning day type "WT") for von..bis.
  void Tage(const std::string& von, const std::string& bis) {
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) "
        "SELECT 'K1', BakDtm, 'KT', 'WT', 100 FROM {B}.Kvs133Bak "
        "WHERE BakDtm >= '" + von + "' AND BakDtm <= '" + bis + "'");
  }

  void Ebene(int opl) { Sql("UPDATE {S}.Kvs701Plg SET PlgOpl = " + std::to_string(opl)); }

  // The requirement slot itself.
  void Slot(const Platz& p) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, "
        "BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) "
        "VALUES ('G1', '" + std::string(p.eso) + "', '" + p.esa + "', 'WT', '" + p.bsz + "', " +
        N(p.von) + ", " + N(p.bis) + ", 'Slot', " + N(p.sol) + ", " + N(p.min) + ", " +
        N(p.max) + ", 0, 0, 0, 0, 0, " + N(p.asw) + ")");
  }

  // The summary row of the slot on |day| ('YYYY-MM-DD').
  void Summe(const Platz& p, const std::string& day, int ist, int fkt, int htg = 0, int htv = 0,
             int htn = 0) {
    Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmJhr, "
        "BsmMon, BsmWoc, BsmJwc, BsmTag, BsmTtp, BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, "
        "BsmHtv, BsmHtn, BsmKng, BsmFkt, BsmAsw, BsmSta, BsmDat, BsmErf, BsmId1, BsmId2, BsmId3, "
        "BsmId4, BsmId5, BsmId6, BsmId7, BsmId8, BsmKor, BsmKos, BsmKo2" +
        std::string(NewerColumns() ? ", BsmOva, BsmOve" : "") + ") VALUES ('" +
        day + "', '" + p.eso + "', '" + p.esa + "', '" + p.bsz + "', " + N(p.von) + ", " +
        N(p.bis) + ", 2027, 3, 9, 2027, 2, 'WT', " + N(p.sol) + ", " + N(p.min) + ", " +
        N(p.max) + ", " + N(ist) + ", 'G1', " + N(htg) + ", " + N(htv) + ", " + N(htn) + ", 0, " +
        N(fkt) + ", " + N(p.asw) +
        ", 1, '2027-02-28 11:00:00', 'Korvant', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0" +
        std::string(NewerColumns() ? ", 0, 0" : "") + ")");
  }

  // Slot and summary row together.
  void Bedarf(const Platz& p, const std::string& day, int ist, int fkt) {
    Slot(p);
    Summe(p, day, ist, fkt);
  }

  // A person of location and position with kind |awp| and the working-time
  // model M8 on every fixture day.
  void Person(const std::string& pnr, const std::string& eso, const std::string& esa, int awp = 1) {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, "
        "PbvSst) VALUES ('" + pnr + "', '2020-01-01', NULL, '" + eso + "', '" + esa + "', 1, " +
        N(awp) + ", NULL)");
    Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) "
        "SELECT '" + pnr + "', Ka2Dtm, 'M8', 'KST1', 'AG' FROM {S}.Kvs133Ka2 WHERE Ka2Num = 'K1'");
  }

  // A plan detail row of |pnr| in slot |p| on |day|.
  struct Zeile {
    const char* sts = " ";
    int sta = 0;
    const char* fc1 = "   ";
    const char* fc2 = "   ";
    const char* fc3 = "   ";
    int akt = 0;
  };
  void Einsatz(const std::string& pnr, const Platz& p, const std::string& day, int rnd,
               const Zeile& z) {
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpJhr, BdpMon, BdpWoc, BdpJwc, BdpTag, BdpTtp, BdpZtv, BdpZtb, BdpKst, BdpFc1, BdpFc2, "
        "BdpFc3, BdpOso, BdpOsa, BdpOsv, BdpOsb, BdpOsz, BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpSta, "
        "BdpDat, BdpTxt, BdpErf, BdpAzt, BdpId1, BdpId2, BdpId3, BdpId4, BdpId5, BdpId6, BdpId7, "
        "BdpId8, BdpRnd, BdpAkt, BdpBnr, BdpAwp, BdpPau, BdpBzt, BdpOsw, BdpKos) VALUES ('" +
        pnr + "', '" + day + "', '" + p.eso + "', '" + p.esa + "', '" + p.bsz + "', " +
        N(p.von) + ", " + N(p.bis) + ", 2027, 3, 9, 2027, 2, 'KT', " + N(p.von) + ", " +
        N(p.bis) + ", 'KST1', '" + z.fc1 + "', '" + z.fc2 + "', '" + z.fc3 +
        "', '', '', 0, 0, '', 'G1', " + N(p.asw) + ", '" + z.sts + "', 0, " + N(z.sta) +
        ", '2027-02-28 11:00:00', '', 'Korvant', " + N(p.bis - p.von) +
        ", 0, 0, 0, 0, 0, 0, 0, 0, " + N(rnd) + ", " + N(z.akt) + ", 1, 1, 0, 0, 0, 0)");
  }
  void Einsatz(const std::string& pnr, const Platz& p, const std::string& day, int rnd) {
    Einsatz(pnr, p, day, rnd, Zeile{});
  }

  // Runs the optimisation of G1 on a copy of the run request, as
  // Optimierung_Starten does.
  PrmSatz Optimieren(const char* eso = "", const char* esa = "") {
    PrmSatz kopie = g_Prm;
    kopie.PrmEso = eso;
    kopie.PrmEsa = esa;
    Einsatzplan_Optimieren(&kopie, kopie.PrmPlg.c_str(), kopie.PrmEso.c_str(),
                           kopie.PrmEsa.c_str(), &g_Err);
    return kopie;
  }

  // "PNR ESO/ESA/SZV>OSO/OSA/OSV" of every open proposal, by person and slot.
  std::vector<std::string> Vorschlaege() {
    std::vector<std::string> out;
    struct V {
      Text<8> pnr;
      Text<5> eso, esa, oso, osa;
      int32_t szv = 0, osv = 0;
    };
    Statement st(Statement::AdHoc{}, "test",
                 "SELECT BdkPnr, BdkEso, BdkEsa, BdkSzv, BdkOso, BdkOsa, BdkOsv FROM {S}.Kvs735Bdk "
                 "WHERE BdkSta = 9 ORDER BY BdkPnr, BdkEso, BdkEsa, BdkSzv");
    Cursor c;
    EXPECT_EQ(Cursor_Open(c, st, {}), 0);
    for (V v{}; Cursor_Read(c, &v, [](Row& r, V& x) {
                  r.text(x.pnr); r.text(x.eso); r.text(x.esa); r.i32(x.szv);
                  r.text(x.oso); r.text(x.osa); r.i32(x.osv);
                }) == 0;
         v = V{}) {
      out.push_back(std::string(v.pnr.c_str()) + " " + v.eso.c_str() + "/" + v.esa.c_str() + "/" +
                    std::to_string(v.szv) + ">" + v.oso.c_str() + "/" + v.osa.c_str() + "/" +
                    std::to_string(v.osv));
    }
    Cursor_Close(c);
    return out;
  }

  // A column of the summary row of slot |p| on |day| ('YYYY-MM-DD').
  int64_t Bsm(const char* col, const Platz& p, const std::string& day) {
    return SqlInt(std::string("SELECT ") + col + " FROM {S}.Kvs725Bsm WHERE BsmPlg = 'G1' AND BsmEso = '" +
                  p.eso + "' AND BsmEsa = '" + p.esa + "' AND BsmSzv = " + N(p.von) +
                  " AND BsmAsw = " + N(p.asw) + " AND BsmBdt = '" + day + "'");
  }

  int64_t Anzahl(const std::string& table, const std::string& where = "1 = 1") {
    return SqlInt("SELECT count(*) FROM {S}." + table + " WHERE " + where);
  }

  static std::string N(int v) { return std::to_string(v); }
};

// The same fixture on the older layout without PlgOpt/PlgOpl and BsmOva/BsmOve.
class OptimiseLegacyDbTest : public OptimiseDbTest {
 protected:
  bool NewerColumns() const override { return false; }
};
