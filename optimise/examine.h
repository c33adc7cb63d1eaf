// What the bound (optimise/bound) and the flow mode (optimise/flowmode)
// share of a day: the moves a slot allows before its factor turns, the
// group within which the level moves a person, and the examination of the
// day's persons for the under-occupied slots, as the optimisation examines
// a person for a proposal.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "frame/scope.h"
#include "frame/text.h"
#include "plan/checks.h"
#include "store/bound_day.h"
#include "store/person.h"
#include "store/requirement.h"

// The moves into (|hin|) or away from row |m| after which the optimisation
// would no longer take it as under- (over-) occupied, at most |hoechstens|,
// counted from no open proposal.
int32_t Schranke_Zuege(BsmSatz m, bool hin, int32_t hoechstens);
// The factor of the row before each of those moves.
std::vector<int32_t> Schranke_Faktoren(BsmSatz m, bool hin, int32_t hoechstens);

// The group of slots within which level |ebene| moves a person (with the
// same assignment kind): one position, one location, the plan group.
int32_t Schranke_Gruppe(Umfang ebene, const SchrankeSlot& s);

// A person examined once for the day (Fill_PnrBss's part that the slot
// does not change), then a copy of that person through the checks: those
// but the qualifications once for each start and end of a slot, the
// qualifications once for each position.
class Pruefung {
 public:
  // For the under-occupied rows |unter| of day |tag| (YYYYMMDD), which
  // outlive it.
  Pruefung(const char* tag, const std::vector<const BsmSatz*>& unter);
  ~Pruefung();
  Pruefung(const Pruefung&) = delete;
  Pruefung& operator=(const Pruefung&) = delete;

  // Whether the optimisation would propose the person at all (kind not 3).
  bool Beweglich(const Text<8>& pnr) { return Holen(pnr).beweglich; }

  // What the examination reads of under-occupied row |u|.
  const std::string& Merkmal(std::size_t u) const { return merkmale_[u]; }

  // Whether the person's working time fits under-occupied row |u| and the
  // placement checks of the optimisation's level pass there.
  bool Passt(const Text<8>& pnr, std::size_t u);

 private:
  struct Person {
    PnrSatz satz{};
    bool beweglich = false;
    std::map<std::string, bool> passt;  // by the slot's kind, and by each part's
  };
  Person& Holen(const Text<8>& pnr);
  // Part |teil| of the examination in under-occupied row |u|, by |merkmal|.
  bool Teil(Person& p, const Text<8>& pnr, std::size_t u, Pruefteil teil,
            const std::string& merkmal);

  const char* tag_;
  std::vector<BssSatz> slots_;
  std::vector<std::string> merkmale_, zeiten_, stellen_;
  std::vector<const BsmSatz*> zeilen_;
  std::map<std::string, Person> personen_;  // by the person's bytes
  const Person* aktuell_ = nullptr;  // whose qualifications are kept
};
