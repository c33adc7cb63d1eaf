#include "optimise/flowmode.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frame/progress.h"
#include "frame/rc.h"
#include "frame/run.h"
#include "frame/scope.h"
#include "frame/unit.h"
#include "optimise/bound.h"
#include "optimise/examine.h"
#include "optimise/moves.h"
#include "optimise/proposal.h"
#include "plan/occupancy.h"
#include "store/assignment.h"
#include "store/bound_day.h"
#include "store/calendar.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/proposal.h"

namespace {

constexpr Umfang kStufen[] = {Umfang::kStelle, Umfang::kOrt, Umfang::kPlangruppe};

struct Bereich {
  const char* plg;
  Umfang ebene;   // the level: how far a person moves
  Umfang umfang;  // the scope of the under-occupied slots
  const char* eso;
  const char* esa;
};

// A plan row that could leave its over-occupied slot.
struct Zeile {
  BdpSatz row;
  int32_t ueber;
};

// The net of one day: the slots, the rows, the hubs and the costs.
struct TagNetz {
  std::vector<SchrankeSlot> slots;
  std::vector<std::size_t> ueber, unter;  // indexes into slots
  std::vector<std::vector<int32_t>> faktoren_ueber, faktoren_unter;
  std::vector<Zeile> zeilen;
  ZugNetz netz;
  // The hubs of a level, group and assignment kind: one to all its
  // under-occupied slots, one to those of each kind of slot.
  struct Knoten {
    int32_t nr;
    std::size_t unter;  // one of its slots
    bool alle;
  };
  using Gruppe = std::tuple<int, int32_t, int32_t>;
  std::map<Gruppe, std::vector<Knoten>> knoten;
  std::map<std::pair<Gruppe, std::string>, int32_t> nummern;  // by the kind of slot ("" all)

  const BsmSatz& U(std::size_t u) const { return slots[unter[u]].m; }
  const BsmSatz& O(std::size_t o) const { return slots[ueber[o]].m; }
};

// The over- and under-occupied slots before any proposal, the latter in
// the scope.
void Ordnen(TagNetz* n) {
  for (std::size_t i = 0; i < n->slots.size(); ++i) {
    const SchrankeSlot& s = n->slots[i];
    if (Art_OhnePlanung(s.m.Asw)) continue;
    BsmSatz m = s.m;
    m.Ova = m.Ove = 0;
    Faktor_Ermitteln(&m);
    if (m.Fkt < 0 && s.ImUmfang) n->unter.push_back(i);
    if (m.Fkt > 0) n->ueber.push_back(i);
  }
}

// The hubs to the under-occupied slots: at each level up to the
// optimisation's, one per group and assignment kind, and one per kind of
// slot among them.
void Knoten(const Bereich& b, const Pruefung& pruefung, TagNetz* n) {
  for (std::size_t u = 0; u < n->unter.size(); ++u) {
    const SchrankeSlot& s = n->slots[n->unter[u]];
    for (const Umfang stufe : kStufen) {
      if (!Umfang_Umfasst(b.ebene, stufe)) continue;
      const TagNetz::Gruppe gruppe{static_cast<int>(stufe), Schranke_Gruppe(stufe, s), s.m.Asw};
      for (const std::string& sorte : {std::string(), pruefung.Merkmal(u)}) {
        auto [it, neu] = n->nummern.try_emplace({gruppe, sorte}, n->netz.knoten);
        if (neu) {
          n->knoten[gruppe].push_back({n->netz.knoten++, u, sorte.empty()});
        }
        n->netz.von_knoten.push_back({it->second, static_cast<int32_t>(u)});
      }
    }
  }
}

// The rows of each over-occupied slot, as the optimisation examines them,
// a person once per slot; 0 or the error of the read.
int32_t Zeilen(Pruefung& pruefung, TagNetz* n) {
  for (std::size_t o = 0; o < n->ueber.size(); ++o) {
    int32_t rc = Bdp_BszPnr_Open(&n->O(o));
    BdpSatz row{};
    rc = rc == kRcOk || rc == kRcInfo ? Bdp_BszPnr_Read(&row) : kRcFailed;
    std::vector<std::string> personen;
    for (; rc == kRcOk; row = BdpSatz{}, rc = Bdp_BszPnr_Read(&row)) {
      const std::string pnr(row.Pnr.view());
      if (std::find(personen.begin(), personen.end(), pnr) != personen.end()) continue;
      personen.push_back(pnr);
      if (pruefung.Beweglich(row.Pnr)) n->zeilen.push_back({row, static_cast<int32_t>(o)});
    }
    Bdp_BszPnr_Close();
    if (rc != kRcNoRow) return rc;
  }
  return kRcOk;
}

// The costs, each term outweighing the next: a move whose checks fail,
// the distance of the level, then the factors of the two slots before the
// move (the most over- and under-occupied first) and the row's place in
// its slot (the random rank).
const std::vector<TagNetz::Knoten> kKeine;

void Kosten(const Bereich& b, Pruefung& pruefung, TagNetz* n) {
  const int32_t alle = static_cast<int32_t>(n->zeilen.size());
  std::vector<int32_t> werte;
  std::vector<int32_t> in_ueber(n->ueber.size(), 0);
  for (const Zeile& z : n->zeilen) ++in_ueber[z.ueber];
  for (std::size_t o = 0; o < n->ueber.size(); ++o) {
    n->faktoren_ueber.push_back(Schranke_Faktoren(n->O(o), false, in_ueber[o]));
  }
  for (std::size_t u = 0; u < n->unter.size(); ++u) {
    n->faktoren_unter.push_back(Schranke_Faktoren(n->U(u), true, alle));
  }
  for (const auto* fs : {&n->faktoren_ueber, &n->faktoren_unter}) {
    for (const std::vector<int32_t>& f : *fs) werte.insert(werte.end(), f.begin(), f.end());
  }
  std::sort(werte.begin(), werte.end());
  werte.erase(std::unique(werte.begin(), werte.end()), werte.end());
  auto rang = [&](int32_t f) {
    return static_cast<int64_t>(std::lower_bound(werte.begin(), werte.end(), f) - werte.begin());
  };
  const int64_t r = static_cast<int64_t>(werte.size());
  int32_t platz_max = 0;
  std::vector<int32_t> platz(n->zeilen.size());
  for (std::size_t i = 0, vorher = 0; i < n->zeilen.size(); ++i) {
    vorher = i > 0 && n->zeilen[i - 1].ueber == n->zeilen[i].ueber ? vorher + 1 : 0;
    platz[i] = static_cast<int32_t>(vorher);
    platz_max = std::max(platz_max, platz[i]);
  }
  const int64_t spanne = 2 * r + platz_max + 1;  // of the last two terms in one move
  const int64_t stufe = spanne + 1;                // the distance of one level
  // A move that fails its checks: more than all other terms of the day.
  const int64_t fehl = (alle + 1) * (spanne + 2 * stufe) + 1;

  for (const std::vector<int32_t>& f : n->faktoren_ueber) {
    n->netz.ueber.emplace_back();
    for (const int32_t x : f) n->netz.ueber.back().push_back(r - rang(x));
  }
  for (const std::vector<int32_t>& f : n->faktoren_unter) {
    n->netz.unter.emplace_back();
    for (const int32_t x : f) n->netz.unter.back().push_back(rang(x));
  }
  for (std::size_t i = 0; i < n->zeilen.size(); ++i) {
    const Zeile& z = n->zeilen[i];
    const int32_t zeile = static_cast<int32_t>(i);
    n->netz.zeilen.push_back({z.ueber, platz[i]});
    const SchrankeSlot& s = n->slots[n->ueber[z.ueber]];
    int64_t weite = 0;
    for (const Umfang st : kStufen) {
      if (!Umfang_Umfasst(b.ebene, st)) continue;
      const auto k = n->knoten.find({static_cast<int>(st), Schranke_Gruppe(st, s), s.m.Asw});
      for (const TagNetz::Knoten& h : k == n->knoten.end() ? kKeine : k->second) {
        if (h.alle) {
          n->netz.boegen.push_back({zeile, h.nr, fehl + weite});
        } else if (pruefung.Passt(z.row.Pnr, h.unter)) {
          n->netz.boegen.push_back({zeile, h.nr, weite});
        }
      }
      weite += stufe;
    }
  }
}

// Writes the chosen moves as the scan writes a proposal, the most
// under-occupied slot first, each while both slots still take it.
void Schreiben(TagNetz* n, const std::vector<int32_t>& ziel) {
  std::vector<std::size_t> reihe;
  for (std::size_t i = 0; i < ziel.size(); ++i) {
    if (ziel[i] >= 0) reihe.push_back(i);
  }
  std::stable_sort(reihe.begin(), reihe.end(), [&](std::size_t a, std::size_t b) {
    return n->U(ziel[a]).Fkt < n->U(ziel[b]).Fkt;
  });
  std::vector<BsmSatz> unter, ueber;
  for (std::size_t u = 0; u < n->unter.size(); ++u) unter.push_back(n->U(u));
  for (std::size_t o = 0; o < n->ueber.size(); ++o) ueber.push_back(n->O(o));
  PnrSatz person{};
  for (const std::size_t i : reihe) {
    const Zeile& z = n->zeilen[i];
    BsmSatz& u = unter[ziel[i]];
    BsmSatz& o = ueber[z.ueber];
    if (u.Fkt >= 0 || o.Fkt <= 0) continue;
    BssSatz slot{};
    if (Vorschlag_Person(z.row.Pnr, u, &person, &slot) &&
        Erstelle_Umbesetzungsvorschlag(&person, &slot, &z.row) == 1) {
      BsmSatz neu{};
      Update_BsmSatz(u, &neu);
      u = neu;
      neu = BsmSatz{};
      Update_BsmSatz(o, &neu);
      o = neu;
    }
  }
  PnrSatz_Init(&person, 1);  // releases the person's lists
}

void Tag(const Bereich& b, const char* tag) {
  TagNetz n;
  if (Schranke_SlotsImUmfang(b.plg, tag, b.umfang, b.eso, b.esa, &n.slots) != kRcOk) return;
  Ordnen(&n);
  if (n.unter.empty() || n.ueber.empty()) return;
  std::vector<const BsmSatz*> unter;
  for (std::size_t u = 0; u < n.unter.size(); ++u) unter.push_back(&n.U(u));
  Pruefung pruefung(tag, unter);
  Knoten(b, pruefung, &n);
  if (Zeilen(pruefung, &n) != kRcOk) return;
  Kosten(b, pruefung, &n);
  Schreiben(&n, Zuege_Waehlen(n.netz));
}

}  // namespace

void Fluss_Optimieren(const PrmSatz* prm, const char* plg, const char* eso, const char* esa) {
  Bereich b{plg, Umfang::kStelle, Umfang::kPlangruppe, eso ? eso : "", esa ? esa : ""};
  Umfang_AusText(prm->PrmAkt.view(), &b.ebene);
  if (b.eso[0] != '\0') b.umfang = b.esa[0] != '\0' ? Umfang::kStelle : Umfang::kOrt;
  Text<8> tag{};
  tag.assign(prm->PrmPlanVon);
  while (std::strcmp(tag.c_str(), prm->PrmPlanBis.c_str()) <= 0) {
    Stand_Optimierung(tag.c_str());
    // A day's proposals and recounts: one unit of work.
    EinheitGuard einheit;
    Bdk_TagBeginnen(tag.c_str());
    Person_TagVorlesen(plg, tag.c_str());
    Bdp_TagVorlesen(plg, tag.c_str());
    Tag(b, tag.c_str());
    Schranke_LaufTag(plg, tag.c_str(), b.ebene);
    if (Kalender_Rechnen(tag.c_str(), 1, &tag) != kRcOk) break;
  }
  Bdk_TagBeenden();
}
