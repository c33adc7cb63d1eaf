// The benchmark's data set in a test schema, planned and optimised as the
// run driver does it.
#pragma once

#include <string>
#include <vector>

#include "bench/dataset.h"
#include "frame/driver.h"
#include "frame/run.h"
#include "frame/session.h"
#include "plan/plangroup.h"
#include "store/structure.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/db_fixture.h"

// Fills the session's schema (DbSchema) with the data set of size |g|.
inline void Bench_Fuellen(const BenchGroesse& g) {
  std::string error;
  Session_Begin();
  const bool ok = Bench_Daten(g, &error);
  Session_Commit();
  ASSERT_TRUE(ok) << error;
}

// Plans and optimises the data set's plan group (the location |eso|, or
// all) on the run day |prmdat|, with the random generator started alike;
// the lines the run logged.
inline std::vector<std::string> Bench_PlanenUndOptimieren(const BenchGroesse& g, const char* eso,
                                                          const char* prmdat) {
  g_Prm = PrmSatz{};
  g_Prm.PrmPlg = kBenchPlg;
  g_Prm.PrmEso = eso;
  g_Prm.PrmVon = kBenchVon;
  g_Prm.PrmBis.assign(Bench_Bis(g.days));
  g_Prm.PrmAkt = "NEU";
  g_Prm.PrmErf = "tester";
  g_Prm.PrmDat = prmdat;
  g_Prm.PrmJbd = "20270228115900";
  g_Prm.PrmJbk = "JOB1";
  g_Prm.PrmOpt = 1;
  Zufall_Starten(4711);
  LogFile log;
  PlgSatz plg{};
  plg.PlgPlg = kBenchPlg;
  EXPECT_EQ(Plg_PKey_Read(&plg, 1), 0);
  Einsatzplan_Erstellen(&plg, g_Prm.PrmEso.c_str(), "");
  Optimierung_Starten(&g_Prm, &plg);
  return log.Lines();
}
