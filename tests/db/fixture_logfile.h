// Redirects the run log into a fresh temporary file for one test, so that a
// test can read exactly the lines the code under test wrote.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "frame/runlog.h"

class LogFile {
 public:
  LogFile() : old_(LogPfad), old_bak_(LogPfadBak) {
    char tmpl[] = "/tmp/dorvex_log_XXXXXX";
    if (mkdtemp(tmpl)) dir_ = tmpl;
    LogPfad.assign(dir_ + "/run.log");
    LogPfadBak.assign(dir_ + "/run.bak");
  }
  ~LogFile() {
    std::remove((dir_ + "/run.log").c_str());
    std::remove((dir_ + "/run.bak").c_str());
    rmdir(dir_.c_str());
    LogPfad = old_;
    LogPfadBak = old_bak_;
  }
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // The messages written so far, without their timestamps.
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::ifstream in(dir_ + "/run.log");
    for (std::string line; std::getline(in, line);) {
      // "YYYY-MM-DD HH:MM:SS  <message>"
      out.push_back(line.size() > 21 ? line.substr(21) : line);
    }
    return out;
  }

 private:
  std::string dir_;
  Text<255> old_, old_bak_;
};
