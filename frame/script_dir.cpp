#include "frame/script_dir.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

// Set by the build: the scripts folder relative to the programs' folder.
#ifndef DORVEX_BIN_TO_SCRIPTS
#define DORVEX_BIN_TO_SCRIPTS "../share/dorvexrun/db"
#endif

namespace {

// True when |dir| holds the schema script of one of the servers.
bool HoldsScripts(const std::string& dir) {
  for (const char* server : {"sqlserver", "postgresql", "sqlite"}) {
    struct stat st {};
    std::string path = dir + "/" + server + "/schema.sql";
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return true;
  }
  return false;
}

}  // namespace

std::string Schema_ScriptDir(const std::string& given, const char* env, const std::string& exe,
                             std::vector<std::string>* tried) {
  if (tried) tried->clear();
  if (!given.empty()) return given;
  if (env && *env) return env;
  std::vector<std::string> candidates;
  std::size_t slash = exe.rfind('/');
  if (slash != std::string::npos) {
    candidates.push_back(exe.substr(0, slash + 1) + DORVEX_BIN_TO_SCRIPTS);
  }
  candidates.push_back("db");
  for (const std::string& dir : candidates) {
    if (HoldsScripts(dir)) return dir;
    if (tried) tried->push_back(dir);
  }
  return std::string();
}

std::string Schema_ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  return std::string(buf, static_cast<std::size_t>(n));
}
