#include "frame/run.h"

#include <cstdlib>

#include "frame/runlog.h"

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

void Speicher_Erschoepft() {
  // Called by operator new when no memory is left: the line is written
  // with a fixed text (formatting could need memory itself), then the run
  // ends as every memory failure does.
  Log_Write("-Fehler bei der Speicherallokierung! Programmende.");
  Programm_Beenden();
}
