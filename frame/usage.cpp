#include "frame/usage.h"

#include <cstdio>
#include <cstring>

// Set by the build from the project version.
#ifndef DORVEXRUN_VERSION
#define DORVEXRUN_VERSION "unknown"
#endif

namespace {

const char kUsage[] =
    "usage: dorvexrun CONFIG USER FROM TO ACTION JOBTIME JOBKEY PLANGROUP LOCATION POSITION [MODE]\n"
    "       dorvexrun --help | -h | --version\n"
    "\n"
    "  CONFIG     configuration file with the enciphered DATABASE, SCHEMA, LOGIN, PASS\n"
    "             (written by dorvexcfg; key from DORVEXRUN_KEY_FILE or DORVEXRUN_KEY)\n"
    "  USER       requesting user (first word, at most 50 characters)\n"
    "  FROM, TO   period YYYYMMDD; 00000000 = from today / up to the plan group's horizon\n"
    "  ACTION     action code: AEN changes the plan, NEU and others create it anew\n"
    "  JOBTIME    job timestamp of the caller (14 characters), JOBKEY job key (32)\n"
    "  PLANGROUP  plan group key, 00000 = all plan groups\n"
    "  LOCATION   location key, 00000 = the whole plan group\n"
    "  POSITION   position key, 00000 = the whole location\n"
    "  MODE       PLAN_OPTIM optimises every plan group, AUTO_OPTIM those marked for it;\n"
    "             FLOW_OPTIM every plan group, by the moves of a maximum flow;\n"
    "             absent or anything else: no optimisation\n"
    "\n"
    "The run reports through the database and its run log\n"
    "../velumetra_php/log/dorvexrun_<schema>.log (relative to the working directory;\n"
    "DORVEXRUN_LOG_DIR names another folder) and always ends with exit code 0.\n"
    "SIGTERM or SIGINT ends it before its next request, with a line in the run log.\n"
    "See dorvexrun(1).\n";

}  // namespace

int Hilfe_Ausgeben(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    std::fflush(stdout);
    return 1;
  }
  return Version_Ausgeben("dorvexrun", argc, argv);
}

int Version_Ausgeben(const char* program, int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], "--version") != 0) return 0;
  std::printf("%s %s\n", program, DORVEXRUN_VERSION);
  std::fflush(stdout);
  return 1;
}
