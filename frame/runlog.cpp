#include "frame/runlog.h"

#include <cstdarg>
#include <ctime>
#include <string>

Text<255> LogPfad{};
Text<255> LogPfadBak{};

namespace {

constexpr const char kLogPrefix[] = "../velumetra_php/log/dorvexrun_";

// The schema name as it may appear inside a file name: characters that would
// lead out of the log folder are replaced.
std::string SafeSchema(const char* schema) {
  std::string name = schema ? schema : "";
  for (char& c : name) {
    if (c == '/' || c == '\\') c = '_';
  }
  if (!name.empty() && name[0] == '.') name[0] = '_';
  return name;
}

}  // namespace

void Log_Init(const char* schema) {
  const std::string base = kLogPrefix + SafeSchema(schema);
  LogPfad.assign(base + ".log");
  LogPfadBak.assign(base + ".bak");
}

FILE* Log_Open() {
  if (LogPfad.empty()) return nullptr;
  FILE* f = std::fopen(LogPfad.c_str(), "a");
  if (!f) return nullptr;
  std::fseek(f, 0, SEEK_END);
  const long size = std::ftell(f);
  if (size > kLogRotateBytes) {
    std::fclose(f);
    // Results are not examined: a failed rename simply leaves the old file
    // in place and the line is appended to it.
    std::remove(LogPfadBak.c_str());
    std::rename(LogPfad.c_str(), LogPfadBak.c_str());
    f = std::fopen(LogPfad.c_str(), "a");
  }
  return f;
}

void Log_Write(const char* message) {
  FILE* f = Log_Open();
  if (!f) return;

  char stamp[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) {
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
  }

  std::fputs(stamp, f);
  std::fputs("  ", f);
  std::fputs(message ? message : "", f);
  std::fputc('\n', f);
  std::fclose(f);
}

void Log_Printf(const char* fmt, ...) {
  char text[4096];
  va_list args;
  va_start(args, fmt);
  const int n = std::vsnprintf(text, sizeof text, fmt ? fmt : "", args);
  va_end(args);
  if (n < 0) text[0] = '\0';
  Log_Write(text);
}
