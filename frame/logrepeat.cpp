#include "frame/logrepeat.h"

#include <cstdint>
#include <cstring>

namespace {

// Kinds counted at once; a further kind closes the count of all of them.
constexpr std::size_t kArten = 32;
// A longer kind is told apart by its first this many bytes.
constexpr std::size_t kArtLaenge = 200;

struct Art {
  char text[kArtLaenge];
  std::size_t len;
  uint64_t gesehen;
};

Art g_arten[kArten];
std::size_t g_anzahl = 0;
char g_pfad[256] = "";

// The kind of |message|: the text up to the end of the number after "RC: "
// of a failure line, else empty.
std::string_view ArtVon(std::string_view message) {
  if (message.substr(0, 8) != "-Fehler:") return {};
  const std::size_t rc = message.find(" RC: ");
  if (rc == std::string_view::npos) return {};
  std::size_t end = rc + 5;
  if (end < message.size() && message[end] == '-') ++end;
  const std::size_t digits = end;
  while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
  if (end == digits) return {};
  return message.substr(0, end < kArtLaenge ? end : kArtLaenge);
}

// Ends the counting: one message per kind with failures left out.
void Abschliessen(std::vector<std::string>* davor) {
  for (std::size_t i = 0; i < g_anzahl; ++i) {
    const Art& a = g_arten[i];
    if (a.gesehen <= kLogGleicheFehler) continue;
    davor->push_back(std::string(a.text, a.len) + "! " +
                     std::to_string(a.gesehen - kLogGleicheFehler) +
                     " weitere gleiche Fehler nicht einzeln protokolliert.");
  }
  g_anzahl = 0;
}

}  // namespace

bool Log_Wiederholung(const char* path, std::string_view message, std::vector<std::string>* davor) {
  if (path == nullptr) path = "";
  if (std::strncmp(path, g_pfad, sizeof g_pfad) != 0) {
    g_anzahl = 0;
    std::strncpy(g_pfad, path, sizeof g_pfad - 1);
  }
  const std::string_view art = ArtVon(message);
  if (art.empty()) {
    Abschliessen(davor);
    return true;
  }
  for (std::size_t i = 0; i < g_anzahl; ++i) {
    Art& a = g_arten[i];
    if (a.len == art.size() && std::memcmp(a.text, art.data(), a.len) == 0) {
      return ++a.gesehen <= kLogGleicheFehler;
    }
  }
  if (g_anzahl == kArten) Abschliessen(davor);
  Art& neu = g_arten[g_anzahl++];
  std::memcpy(neu.text, art.data(), art.size());
  neu.len = art.size();
  neu.gesehen = 1;
  return true;
}
