// Fixture rows for plan creation tests: a plan group with its day-type
// calendar, a unit, persons with working days, slots, and the run request
// and error-log record that plan creation reads from the run-wide state.
#pragma once

#include <string>

#include "frame/run.h"
#include "plan/protocol.h"
#include "store/errlog.h"
#include "store/structure.h"
#include "tests/db/db_fixture.h"

class PlanDbTest : public DbTest {
 protected:
  // Plan group "G1" on calendar "K1", unit G1/E1/A1, period 2027-03-01 to
  // 2027-03-07 with day type "WT" on every day, user "tester".
  void SetUp() override {
    DbTest::SetUp();
    if (HasFatalFailure()) return;
    Periode("20270301", "20270307");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgKal) VALUES ('G1', 'K1')");
    Tagtypen("2027-03-01", "2027-03-07", "WT");
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) "
        "VALUES ('G1', 'E1', 'A1', 10, 11)");
    unit_ = PgzSatz{};
    unit_.PgzPlg = "G1";
    unit_.PgzEso = "E1";
    unit_.PgzEsa = "A1";
    unit_.PgzAzk = 10;
    unit_.PgzRzk = 11;
    Zufall_Starten(4711);
  }

  // Sets the plan period of the run request and prepares the error log.
  void Periode(const char* von, const char* bis) {
    g_Prm = PrmSatz{};
    g_Prm.PrmPlg = "G1";
    g_Prm.PrmAkt = "NEU";
    g_Prm.PrmErf = "tester";
    g_Prm.PrmVon = von;
    g_Prm.PrmBis = bis;
    g_Prm.PrmPlanVon = von;
    g_Prm.PrmPlanBis = bis;
    g_Prm.PrmDat = "20270228120000";
    g_Prm.PrmJbd = "20270228115900";
    g_Prm.PrmJbk = "JOB1";
    ErrLog_Init("G1", &g_Err, &g_Prm, 1);
  }

  // Day types of calendar K1 for the days von..bis ('YYYY-MM-DD').
  void Tagtypen(const std::string& von, const std::string& bis, const std::string& ptp) {
    Sql("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) "
        "SELECT 'K1', BakDtm, 'KT', '" + ptp + "', 100 FROM {B}.Kvs133Bak "
        "WHERE BakDtm >= '" + von + "' AND BakDtm <= '" + bis + "'");
  }

  // A person assignment; |gbi| "NULL" for an open end, |sst| "NULL" for none.
  void Person(const std::string& pnr, const std::string& eso, const std::string& gvo,
              const std::string& gbi, int zrm, int awp, const std::string& sst = "NULL") {
    Sql("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, "
        "PbvSst) VALUES ('" + pnr + "', '" + gvo + "', " + Lit(gbi) + ", '" + eso + "', 'A1', " +
        std::to_string(zrm) + ", " + std::to_string(awp) + ", " + Lit(sst) + ")");
  }

  // A working-time model valid from 2020 with both time frames von..bis.
  void Modell(const std::string& num, int von, int bis, const std::string& psm = "NULL") {
    Sql("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, "
        "AzvGlb, AzvPsm) VALUES ('" + num + "', 480, '2020-01-01', NULL, " +
        std::to_string(von) + ", " + std::to_string(bis) + ", " + std::to_string(von) + ", " +
        std::to_string(bis) + ", " + Lit(psm) + ")");
  }

  // The working-time model of a person's day ('YYYY-MM-DD').
  void Arbeitstag(const std::string& pnr, const std::string& day, const std::string& azt) {
    Sql("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) VALUES ('" + pnr +
        "', '" + day + "', '" + azt + "', 'KST1', 'AG')");
  }

  // A slot of plan group G1, position A1.
  void Slot(const std::string& eso, const std::string& ttp, const std::string& bsz, int von,
            int bis, int asw) {
    Sql("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, "
        "BssTxt, BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw) "
        "VALUES ('G1', '" + eso + "', 'A1', '" + ttp + "', '" + bsz + "', " +
        std::to_string(von) + ", " + std::to_string(bis) + ", 'Slot', 1, 1, 2, 0, 0, 0, 0, 0, " +
        std::to_string(asw) + ")");
  }

  // A plan row of the person written by others (a correction, a dummy).
  void Planzeile(const std::string& pnr, const std::string& day, const std::string& eso,
                 int szv, int asw, int akt, const std::string& sts, int bnr) {
    Sql("INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpBsz, BdpSzv, BdpSzb, "
        "BdpPlg, BdpAsw, BdpSts, BdpFnr, BdpTxt, BdpAkt, BdpBnr) VALUES ('" + pnr + "', '" +
        day + "', '" + eso + "', 'A1', 'F', " + std::to_string(szv) + ", " +
        std::to_string(szv + 60) + ", 'G1', " + std::to_string(asw) + ", '" + sts +
        "', 0, 'alt', " + std::to_string(akt) + ", " + std::to_string(bnr) + ")");
  }

  int64_t Zeilen(const std::string& where) {
    return SqlInt("SELECT count(*) FROM {S}.Kvs730Bdp WHERE " + where);
  }
  int64_t Fehler(int fnr, const std::string& where = "1 = 1") {
    return SqlInt("SELECT count(*) FROM {S}.Kvs746Err WHERE ErrFnr = " + std::to_string(fnr) +
                  " AND " + where);
  }
  int64_t AlleFehler() { return SqlInt("SELECT count(*) FROM {S}.Kvs746Err"); }

  static std::string Lit(const std::string& v) { return v == "NULL" ? v : "'" + v + "'"; }

  PgzSatz unit_{};
};
