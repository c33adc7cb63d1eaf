#include "frame/runcache.h"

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
