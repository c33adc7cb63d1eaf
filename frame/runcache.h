// Per-run caches: what a plan group run cannot change (calendar days,
// breaks, employment periods, slots, ...) is read once and kept for the
// rest of the run instead of being read again for every person, day and
// slot.
//
// Lifetime: a plan group run (plan creation, then the optimisation) opens
// a cache scope with RunCache_Beginnen and closes it with RunCache_Beenden;
// both empty every cache.  Outside a scope, or with the run-wide switch
// off, no cache is used and every statement runs as it would without them.
// Caches are filled lazily.  Where the program itself writes what a cache
// holds, the write empties the caches (RunCache_Leeren).  Plan detail rows
// are written by the run and are not cached here; only the rows of the
// person being planned are kept while that person is planned, together
// with the rows written for it (plan/personwindow.h).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "frame/statement.h"

// The run-wide switch (on unless switched off).
void RunCache_Schalten(bool on);
bool RunCache_Eingeschaltet();

// Start and end of a plan group run.
void RunCache_Beginnen();
void RunCache_Beenden();

// Whether the caches are in use: inside a scope with the switch on.
bool RunCache_Aktiv();

// Empties every cache.
void RunCache_Leeren();

// Changes whenever the caches are emptied; a cache stamped with another
// value is empty.
uint32_t RunCache_Stand();

// One cache: |T| is its content, emptied (value-initialised) whenever the
// stamp moved on since it was last used, or when a table it was read from
// was written since (the statement layer counts every write of a table).
template <class T>
struct RunCache {
  RunCache() = default;
  // A copy of rows of |tables| (names such as "Kvs730Bdp").
  RunCache(std::initializer_list<std::string_view> tables) {
    for (const std::string_view t : tables) tabellen.push_back(Tabelle_Zaehler(t));
  }
  T& Holen() {
    const uint64_t jetzt = TabellenStand();
    if (stand != RunCache_Stand() || jetzt != tabellen_stand) {
      inhalt = T{};
      stand = RunCache_Stand();
      tabellen_stand = jetzt;
    }
    return inhalt;
  }
  // Empties the content now.
  void Leeren() { stand = 0; }
  // For a write that the content takes in itself: the tables' stand before
  // it, then Nachziehen with that value after it.  The content stays only
  // when it was current and the tables moved by exactly that one write.
  uint64_t TabellenStand() const {
    uint64_t n = 0;
    for (const uint32_t* z : tabellen) n += *z;
    return n;
  }
  void Nachziehen(uint64_t vorher) {
    if (tabellen_stand == vorher && TabellenStand() == vorher + 1) tabellen_stand = vorher + 1;
  }

  uint32_t stand = 0;
  uint64_t tabellen_stand = 0;
  std::vector<const uint32_t*> tabellen;
  T inhalt{};
};

// Results kept for one day of the optimisation only: |c| emptied and made
// room for a day's persons.  nullptr while the caches are not in use.
constexpr std::size_t kTagErgebnisseMax = 20000;
inline ResultCache* RunCache_Tagesergebnisse(RunCache<ResultCache>& c) {
  if (!RunCache_Aktiv()) return nullptr;
  c.Holen() = ResultCache(kTagErgebnisseMax);
  return &c.Holen();
}

// The kept results of |c| while the caches are in use, else nullptr (the
// statement layer then runs every read).
inline ResultCache* RunCache_Ergebnisse(RunCache<ResultCache>& c) {
  return RunCache_Aktiv() ? &c.Holen() : nullptr;
}
