#include "frame/runcache.h"

#include <algorithm>

namespace {

bool g_Schalter = true;
bool g_InLauf = false;
uint32_t g_Stand = 1;
uint32_t g_Lauf = 1;

}  // namespace

void RunCache_Schalten(bool on) {
  g_Schalter = on;
  RunCache_Leeren();
}

bool RunCache_Eingeschaltet() { return g_Schalter; }

void RunCache_Beginnen() {
  g_InLauf = true;
  ++g_Lauf;
  RunCache_Leeren();
}

void RunCache_Beenden() {
  g_InLauf = false;
  ++g_Lauf;
  RunCache_Leeren();
}

bool RunCache_Aktiv() { return g_Schalter && g_InLauf; }

void RunCache_Leeren() { ++g_Stand; }

uint32_t RunCache_Stand() { return g_Stand; }

uint32_t RunCache_Lauf() { return g_Lauf; }

uint64_t RunCache_Schreibungen() {
  // The counters of every table a statement of the program writes,
  // gathered once (statements register before the program starts).
  static const std::vector<const uint32_t*> zaehler = [] {
    std::vector<const uint32_t*> z;
    for (const Statement* st : Statement_Alle()) {
      if (st->writes != nullptr && std::find(z.begin(), z.end(), st->writes) == z.end()) {
        z.push_back(st->writes);
      }
    }
    return z;
  }();
  uint64_t n = 0;
  for (const uint32_t* z : zaehler) n += *z;
  return n;
}
