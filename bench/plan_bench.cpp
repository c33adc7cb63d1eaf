// Measures a planning run: builds a synthetic plan group in a fresh schema
// (units x persons, working days over a period, three slots per day type),
// plans it in-process and prints the time, the rows written and the peak
// memory.  Not a test: scripts/bench runs it.
//
//   plan_bench --dsn DSN [--user U] [--password-env VAR] [--db-dir DIR]
//              [--units N] [--persons K] [--days D]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <sys/resource.h>

#include "frame/run.h"
#include "frame/schema_setup.h"
#include "frame/session.h"
#include "plan/plangroup.h"
#include "store/errlog.h"
#include "store/structure.h"
#include "store/calendar.h"
#include "util/timeutil.h"

namespace {

bool Exec(const std::string& sql) {
  const std::string s = Schema_Substitute(sql, DbSchema.c_str());
  int32_t rc = Session_ExecDirect(s.c_str());
  if (rc != 0 && rc != 100) {
    std::fprintf(stderr, "plan_bench: %s\n%s\n", s.c_str(), g_Diag.Msg);
    return false;
  }
  return true;
}

std::string Iso(const Text<8>& d) {
  std::string s(d.c_str());
  return s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dsn, user, password, db_dir = "db";
  int units = 20, persons = 10, days = 28;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string a = argv[i], v = argv[i + 1];
    if (a == "--dsn") dsn = v;
    else if (a == "--user") user = v;
    else if (a == "--password-env") password = std::getenv(v.c_str()) ? std::getenv(v.c_str()) : "";
    else if (a == "--db-dir") db_dir = v;
    else if (a == "--units") units = std::atoi(v.c_str());
    else if (a == "--persons") persons = std::atoi(v.c_str());
    else if (a == "--days") days = std::atoi(v.c_str());
  }
  if (dsn.empty()) {
    std::fprintf(stderr, "usage: plan_bench --dsn DSN [--units N] [--persons K] [--days D]\n");
    return 2;
  }
  DbSchema.assign("bench");
  Session_AllowMissingSchemaFiles(true);  // the set-up creates the schema files
  if (dbConnect(user.c_str(), password.c_str(), dsn.c_str()) != 0) return 1;
  std::string error;
  Text<14> now{};
  Jetzt_Zeitstempel(now);
  Text<8> von{}, bis{};
  von.assign(now.view().substr(0, 8));
  Schema_Drop("bench");
  if (Schema_Create(db_dir, "bench", true, &error) != 0 ||
      Basis_Create(db_dir, von.c_str(), "20351231", &error) != 0) {
    std::fprintf(stderr, "plan_bench: %s\n", error.c_str());
    return 1;
  }

  // The period: |days| days from today through the base calendar.
  Kalender_Rechnen(von.c_str(), days - 1, &bis);
  const std::string v = Iso(von), b = Iso(bis);

  Session_Begin();
  bool ok = Exec("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt) VALUES ('B', 'Bench', '001', 4)") &&
            Exec("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt) SELECT '001', BakDtm, 'WT', 'WT', 100 FROM {B}.Kvs133Bak") &&
            Exec("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvKev, AzvKeb, AzvGlv, AzvGlb, AzvPsm) VALUES ('F', 480, '2020-01-01', 360, 840, 360, 840, 'P'), ('S', 480, '2020-01-01', 840, 1320, 840, 1320, 'P'), ('N', 480, '2020-01-01', 1320, 360, 1320, 360, 'P')") &&
            Exec("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('P', 720, 750)");
  for (int u = 0; ok && u < units; ++u) {
    const std::string eso = "E" + std::to_string(u / 4), esa = "A" + std::to_string(u % 4);
    ok = Exec("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzAzk, PgzRzk) VALUES ('B', '" + eso + "', '" + esa + "', 10, 11)");
    for (const char* slot : {"'F', 360, 840", "'S', 840, 1320", "'N', 1320, 360"}) {
      ok = ok && Exec("INSERT INTO {S}.Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssSol, BssMin, BssMax, BssAsw) VALUES ('B', '" + eso + "', '" + esa + "', 'WT', " + slot + ", 3, 2, 4, 1)");
    }
    for (int p = 0; ok && p < persons; ++p) {
      const std::string pnr = std::to_string(10000 + u * persons + p);
      const char* model = p % 3 == 0 ? "F" : p % 3 == 1 ? "S" : "N";
      ok = Exec("INSERT INTO {S}.Kvs710Pbv (PbvPnr, PbvGvo, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst) VALUES ('" + pnr + "', '2020-01-01', '" + eso + "', '" + esa + "', 1, 1, '')") &&
           Exec("INSERT INTO {S}.Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr) SELECT '" + pnr + "', BakDtm, '" + model + "', 'K', 'G' FROM {B}.Kvs133Bak WHERE BakDtm >= '" + v + "' AND BakDtm <= '" + b + "'");
    }
  }
  Session_Commit();
  if (!ok) return 1;

  g_Prm = PrmSatz{};
  g_Prm.PrmVon = von;
  g_Prm.PrmBis = bis;
  g_Prm.PrmAkt = "NEU";
  g_Prm.PrmErf = "bench";
  Jetzt_Zeitstempel(g_Prm.PrmDat);
  Zufall_Starten(1);
  PlgSatz plg{};
  plg.PlgPlg = "B";
  Plg_PKey_Read(&plg, 1);

  auto t0 = std::chrono::steady_clock::now();
  Einsatzplan_Erstellen(&plg, "", "");
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

  struct rusage ru {};
  getrusage(RUSAGE_SELF, &ru);
  std::printf("server %s: %d units x %d persons x %d days planned in %.2f s (%.0f person-days/s), peak memory %ld KiB\n",
              Dialect_Name(Session_Dialect()), units, persons, days, secs,
              units * persons * days / (secs > 0 ? secs : 1), ru.ru_maxrss);
  Schema_Drop("bench");
  return 0;
}
