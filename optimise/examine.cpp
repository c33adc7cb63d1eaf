/*
 * Works out how many moves a slot takes before its factor turns, and whether a person could be
 * proposed for an under-occupied slot. In Pruefung, Passt() answers for a whole kind of slot,
 * Teil() for one half of the checks and Holen() for the person; each keeps its result, so repeated
 * questions cost a lookup. The results hold only for the day and rows given to the constructor.
 */
#include "optimise/examine.h"

#include "optimise/proposal.h"
#include "plan/occupancy.h"
#include "store/plandetail.h"

// Plays the moves through on its own copy of the row. With |hin| and factors -2, -1, 0 for n = 0,
// 1, 2 the result is {-2, -1}: two moves.
std::vector<int32_t> Schranke_Faktoren(BsmSatz m, bool hin, int32_t hoechstens) {
  std::vector<int32_t> f;
  for (int32_t n = 0; n < hoechstens; ++n) {
    (hin ? m.Ove : m.Ova) = n;
    Faktor_Ermitteln(&m);
    if (hin ? m.Fkt >= 0 : m.Fkt <= 0) break;
    f.push_back(m.Fkt);
  }
  return f;
}

int32_t Schranke_Zuege(BsmSatz m, bool hin, int32_t hoechstens) {
  return static_cast<int32_t>(Schranke_Faktoren(m, hin, hoechstens).size());
}

int32_t Schranke_Gruppe(Umfang ebene, const SchrankeSlot& s) {
  switch (ebene) {
    case Umfang::kStelle: return s.Stelle;
    case Umfang::kOrt: return s.Ort;
    case Umfang::kPlangruppe: break;
  }
  return 0;
}

Pruefung::Pruefung(const char* tag, const std::vector<const BsmSatz*>& unter) : tag_(tag) {
  for (const BsmSatz* u : unter) {
    BssSatz slot{};
    Fill_Bss(&slot, *u);
    merkmale_.push_back(Vorschlag_Slotmerkmale(slot));
    // Apart from the slot's kind, so that they cannot meet it.
    zeiten_.push_back("Z" + Vorschlag_Zeitmerkmale(slot));
    stellen_.push_back("S" + Vorschlag_Stellenmerkmale(slot));
    slots_.push_back(slot);
    zeilen_.push_back(u);
  }
}

Pruefung::~Pruefung() {
  for (auto& [_, p] : personen_) PnrSatz_Init(&p.satz, 1);  // releases the lists
}

bool Pruefung::Passt(const Text<8>& pnr, std::size_t u) {
  Person& p = Holen(pnr);
  if (!p.beweglich) return false;
  const auto it = p.passt.find(merkmale_[u]);
  if (it != p.passt.end()) return it->second;
  // The qualifications are examined only once the other checks have passed.
  const bool passt = Teil(p, pnr, u, Pruefteil::kOhneQualifikation, zeiten_[u]) &&
                     Teil(p, pnr, u, Pruefteil::kQualifikation, stellen_[u]);
  p.passt.emplace(merkmale_[u], passt);
  return passt;
}

bool Pruefung::Teil(Person& p, const Text<8>& pnr, std::size_t u, Pruefteil teil,
                    const std::string& merkmal) {
  const auto it = p.passt.find(merkmal);
  if (it != p.passt.end()) return it->second;
  // Loaded again only when the person changes; map nodes keep their address, so the pointer
  // identifies the person.
  if (aktuell_ != &p) Qzp_PersonBereich(pnr.c_str(), tag_, tag_);
  aktuell_ = &p;
  bool passt;
  if (p.satz.KorrTage == nullptr && p.satz.Mld == nullptr) {
    PnrSatz kopie = p.satz;  // no list to share
    passt = Vorschlag_Passt(&kopie, &slots_[u], teil);
  } else {
    // A plain copy would share the lists, and the release below would take them from the kept
    // person; hence one built anew.
    PnrSatz person{};
    BssSatz slot{};
    passt = Vorschlag_Person(pnr, *zeilen_[u], &person, &slot) &&
            Vorschlag_Passt(&person, &slot, teil);
    PnrSatz_Init(&person, 1);
  }
  p.passt.emplace(merkmal, passt);
  return passt;
}

Pruefung::Person& Pruefung::Holen(const Text<8>& pnr) {
  auto [it, neu] = personen_.try_emplace(std::string(pnr.view()));
  // Without under-occupied rows nobody is examined and |beweglich| stays false.
  if (neu && !zeilen_.empty()) {
    it->second.beweglich = Vorschlag_PersonTag(pnr, *zeilen_.front(), &it->second.satz);
  }
  return it->second;
}
