#include "frame/run.h"

#include <cstdlib>

#include "store/errlog.h"
#include "store/structure.h"

PrmSatz g_Prm;
ErrSatz g_Err;
PlgSatz* PlgListe = nullptr;
int32_t PlgAnzahl = 0;

namespace {
uint32_t g_zufall = 0;
}

void Zufall_Starten(uint32_t seed) { g_zufall = seed; }

int32_t Zufall_Ziehen() {
  g_zufall = g_zufall * 214013u + 2531011u;
  return static_cast<int32_t>((g_zufall >> 16) & 0x7fff);
}

void Programm_Beenden() { std::exit(0); }
