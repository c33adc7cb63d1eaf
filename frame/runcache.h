// Per-run caches: what a plan group run reads again and again (calendar
// days, breaks, slots, the persons of a slot, the counts of a day, ...) is
// read once and kept instead of being read again for every person, day
// and slot.
//
// Lifetime: a plan group run (plan creation, then the optimisation) opens
// a cache scope with RunCache_Beginnen and closes it with RunCache_Beenden;
// both empty every cache.  Outside a scope, or with the run-wide switch
// off, no cache is used and every statement runs as it would without them.
// Caches are filled lazily.  What a run remembers that is no cache (a
// RunState) is emptied at the same two points, whatever the switch.
//
// What keeps a copy right is the statement layer: it counts the writes of
// every table (frame/statement.h, Tabelle_Zaehler), a ResultCache empties
// itself once a table that its statements name was written, and a RunCache
// names the tables it was read from.  A copy that takes its own writes in
// (Nachziehen) stays only when those were the writes since.
//
// | kept copy | where | what it holds | for how long | what voids it |
// |---|---|---|---|---|
// | every `RunCache<ResultCache>` | store/calendar, structure, requirement, person, plancount, plandetail | results of one kind of read, by parameters | the run; the day reads of the optimisation one day | a write of any table their statements name |
// | `g_Quali` | store/person | the qualification answers of the person being planned | the person | a write of Kvs716Qzp |
// | `g_Person`, `g_Einheit` | store/requirement | a person's count of additional locations and their validity dates, with the first day asked for of each set valid on a day; a unit's days with target overrides, and on each of them the overrides of all its slots once asked (`g_BsaTag`) | the person; the unit | a write of Kvs711Peo; of Kvs724Bsa |
// | `g_BssZusatz` | store/requirement | the slot cursor's results for a person with additional locations, read with the first day on which the same of them are valid, every day type at once | the person | a write of Kvs720Bss or Kvs711Peo |
// | `g_EinheitSlots` | store/requirement | the unit whose slots of every day type were read into the slot cache last | the run | a write of Kvs720Bss |
// | `g_Einheit`, `g_PlgTag` | store/plancount | slot counts grouped by day and slot: of a unit's period; of a plan group's day | the unit; the day | a write of Kvs730Bdp |
// | `g_Tag` | store/proposal | the open proposals written on a day that began without any | the day | a write of Kvs735Bdk other than its own inserts |
// | `g_Vorgeschlagen` | optimise/proposal | the plan rows this optimisation proposed a move away from | the run | a write of Kvs735Bdk other than its own inserts |
// | `g_SchluesselTag` | store/summary | a plan group's summary rows of a day by key (at most 4,000), for the cross-unit recount's key reads | the day | a write of Kvs725Bsm other than the key update of one of them, whose row is then read again |
// | `g_Modell` | store/summary_day | the plan group's summary rows of the optimisation's day (at most 200,000, packed, some 250 bytes each with the orders of its cursors; a bigger day is read from the server), read in pieces of 2,000 | the day | a write of Kvs725Bsm other than its own key update |
// | `g_ZtgEinheit`, `g_TagEinheit`, `g_QzpEinheit` | store/person | the working days, daily messages and qualification answers over the persons' ranges of a piece of 100 persons of a unit | the piece | a write of their tables |
// | `g_PssLauf`, `g_BsvTage` | store/person | the hourly rates of the plan group's rate keys on the days of plan creation's period; the employment periods of the days of the person being planned | the run; the person | a write of Kvs708Pss; of Kvs310Bsv |
// | `g_ZahlenEinheit`, `g_FensterEinheit` | store/person, store/plandetail | the counts and person windows of a piece of 100 persons of a unit, asked only before a plan row of the person is written | the piece | a write of Kvs730Bdp other than the inserts and renumberings told of the person being planned, one of the piece's persons |
// | `g_OrtRaenge` | store/requirement | the server's ranks of the location keys of a plan group's slots | the run | a write of Kvs720Bss |
// | `g_Fenster` | plan/personwindow | the rows of the person being planned | the person | a write of Kvs730Bdp other than the placement it is told of: read again |
// | `g_Tag` | plan/renumber | what is known of the numbering of a person's day | the day | a write of Kvs730Bdp other than the placements it is told of |
// | `g_Leer` | optimise/scan | searches for over-occupied partners that found none, by level and selection | the run | a write of Kvs725Bsm other than the two recounts of its own proposal when they turn no row over-occupied |
// | `ab`, `davor_gezogen` of `Phase` | optimise/scan | the row of the last proposal and the draws of the rows before it, which failed without a write or a log line | the phase of a day | any write but the proposal's insert and two recounts; a recount that turns a row over-occupied or puts one before that row |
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

// The writes of all tables so far (the sum of their write counters): what
// stands while it stays.
uint64_t RunCache_Schreibungen();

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
  // For writes that the content takes in itself: the tables' stand before
  // them, then Nachziehen with that value and their number after them.  The
  // content stays only when it was current and the tables moved by exactly
  // those writes.
  uint64_t TabellenStand() const {
    uint64_t n = 0;
    for (const uint32_t* z : tabellen) n += *z;
    return n;
  }
  void Nachziehen(uint64_t vorher, uint32_t schreibungen = 1) {
    if (tabellen_stand == vorher && TabellenStand() == vorher + schreibungen) {
      tabellen_stand = vorher + schreibungen;
    }
  }
  // The same where the write just made is reported afterwards: the content
  // stays when that was the one write since it was current.
  void Nachziehen() { Nachziehen(tabellen_stand); }

  uint32_t stand = 0;
  uint64_t tabellen_stand = 0;
  std::vector<const uint32_t*> tabellen;
  T inhalt{};
};

// The number of the plan group run under way: it moves on whenever a run
// begins or ends.
uint32_t RunCache_Lauf();

// State that a plan group run owns and that is no cache (it is kept with
// the switch off too): |T| emptied whenever a run began or ended since it
// was last used, so that no run sees what another left.
template <class T>
struct RunState {
  T& Holen() {
    if (lauf != RunCache_Lauf()) {
      inhalt = T{};
      lauf = RunCache_Lauf();
    }
    return inhalt;
  }
  uint32_t lauf = 0;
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
