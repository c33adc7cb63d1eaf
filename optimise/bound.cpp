#include "optimise/bound.h"

#include <chrono>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "frame/batch.h"
#include "frame/rc.h"
#include "frame/runcache.h"
#include "frame/statement.h"
#include "frame/scope.h"
#include "optimise/driver.h"
#include "optimise/examine.h"
#include "optimise/flow.h"
#include "optimise/proposal.h"
#include "plan/occupancy.h"
#include "store/assignment.h"
#include "store/bound_day.h"
#include "store/calendar.h"
#include "store/person.h"
#include "store/plancount.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "store/structure.h"

namespace {

// A slot of the day that takes part: over- or under-occupied before any
// proposal.
struct Platz {
  const SchrankeSlot* s;
};

// A summary row of the day by the bytes of its key, which it holds in one
// spelling.
std::string Name(const Text<5>& eso, const Text<5>& esa, int32_t szv, int32_t asw) {
  std::string n(eso.view());
  n.push_back('\0');
  n.append(esa.view());
  n.push_back('\0');
  return n + std::to_string(szv) + "/" + std::to_string(asw);
}

struct Tag {
  const char* plg;
  const char* tag;
  Umfang ebene;
};

// The net of one day, built step by step.
struct TagNetz {
  explicit TagNetz(const Tag& tag) : t(tag) {}
  const Tag& t;
  std::vector<SchrankeSlot> slots;
  std::vector<Platz> ueber, unter;
  std::map<std::string, std::size_t> ueber_nr, unter_nr;  // by the row's name
  FlussNetz netz;
  using Art = std::pair<int32_t, int32_t>;  // group, assignment kind
  struct Sorte {
    int32_t knoten;
    std::size_t unter;  // one of its slots
  };
  std::map<Art, int32_t> alle_knoten;                 // a hub to all slots of a group
  std::map<Art, std::map<std::string, Sorte>> sorten;  // ... to those of a kind of slot
  std::vector<std::vector<std::pair<Text<8>, int32_t>>> zeilen;  // per over slot: person, row

  Art ArtVon(const Platz& p) const { return {Schranke_Gruppe(t.ebene, *p.s), p.s->m.Asw}; }

  // The over- and under-occupied slots before any proposal; the shortage.
  void Ordnen(SchrankeZahlen* z) {
    for (const SchrankeSlot& s : slots) {
      if (Art_OhnePlanung(s.m.Asw)) continue;
      BsmSatz m = s.m;
      m.Ova = m.Ove = 0;
      Faktor_Ermitteln(&m);
      if (m.Fkt < 0) {
        z->kurz += m.Sol - Bsm_Besetzung(m);
        unter_nr[Name(s.m.Eso, s.m.Esa, s.m.Szv, s.m.Asw)] = unter.size();
        unter.push_back({&s});
      } else if (m.Fkt > 0) {
        ueber_nr[Name(s.m.Eso, s.m.Esa, s.m.Szv, s.m.Asw)] = ueber.size();
        ueber.push_back({&s});
      }
    }
    zeilen.resize(ueber.size());
  }

  // The hubs: for each group of the level and assignment kind one to all
  // its under-occupied slots, and one to those of each kind of slot.
  void Knoten(const Pruefung& pruefung) {
    for (std::size_t u = 0; u < unter.size(); ++u) {
      auto [alle, neu] = alle_knoten.try_emplace(ArtVon(unter[u]), netz.knoten);
      if (neu) ++netz.knoten;
      netz.von_knoten.push_back({alle->second, static_cast<int32_t>(u)});
      auto [sorte, neue] =
          sorten[ArtVon(unter[u])].try_emplace(pruefung.Merkmal(u), Sorte{netz.knoten, u});
      if (neue) ++netz.knoten;
      netz.von_knoten.push_back({sorte->second.knoten, static_cast<int32_t>(u)});
    }
  }

  // The rows that could leave each over-occupied slot, as the optimisation
  // examines them, each to every slot of its group that the optimisation
  // would propose it for; then the slots' capacities, no slot taking more
  // moves than rows could make.
  int32_t Zeilen(Pruefung& pruefung, std::string* fehler) {
    for (std::size_t o = 0; o < ueber.size(); ++o) {
      const auto alle = alle_knoten.find(ArtVon(ueber[o]));
      if (alle == alle_knoten.end()) continue;
      int32_t rc = Bdp_BszPnr_Open(&ueber[o].s->m);
      BdpSatz row{};
      rc = rc == kRcOk || rc == kRcInfo ? Bdp_BszPnr_Read(&row) : kRcFailed;
      for (; rc == kRcOk; row = BdpSatz{}, rc = Bdp_BszPnr_Read(&row)) {
        // A person has one open proposal away from a slot: a second row of
        // the person in the slot adds no move.
        bool doppelt = false;
        for (const auto& [pnr, _] : zeilen[o]) doppelt = doppelt || pnr == row.Pnr.c_str();
        if (doppelt) continue;
        const int32_t zeile = static_cast<int32_t>(netz.zeilen.size());
        zeilen[o].push_back({row.Pnr, zeile});
        netz.zeilen.push_back(static_cast<int32_t>(o));
        if (pruefung.Beweglich(row.Pnr)) netz.zu_knoten.push_back({zeile, alle->second, kBogenZug});
      }
      Bdp_BszPnr_Close();
      if (rc != kRcNoRow) {
        *fehler = "Bdp_BszPnr_Read";
        return rc;
      }
    }
    const int32_t alle = static_cast<int32_t>(netz.zeilen.size());
    for (std::size_t o = 0; o < ueber.size(); ++o) {
      const int32_t rows = static_cast<int32_t>(zeilen[o].size());
      netz.ueber.push_back(Schranke_Zuege(ueber[o].s->m, false, rows));
    }
    for (const Platz& u : unter) netz.unter.push_back(Schranke_Zuege(u.s->m, true, alle));
    return kRcOk;
  }

  // The open proposals that are moves of the net, each an arc of its own:
  // the row of their person in the slot left, as the optimisation took the
  // person from it.
  int32_t Vorschlaege(Pruefung& pruefung, std::string* fehler) {
    std::vector<SchrankeVorschlag> vorschlaege;
    const int32_t rc = Schranke_VorschlaegeLesen(t.plg, t.tag, &vorschlaege);
    if (rc != kRcOk) {
      *fehler = "Schranke_Vorschlaege_Read";
      return rc;
    }
    std::set<std::pair<int32_t, std::size_t>> gesehen;  // row, slot
    for (const SchrankeVorschlag& v : vorschlaege) {
      const auto o = ueber_nr.find(Name(v.Von.Eso, v.Von.Esa, v.Von.Szv, v.Von.Asw));
      const auto u = unter_nr.find(Name(v.Nach.Eso, v.Nach.Esa, v.Nach.Szv, v.Nach.Asw));
      if (o == ueber_nr.end() || u == unter_nr.end()) continue;
      if (ArtVon(ueber[o->second]) != ArtVon(unter[u->second])) continue;
      for (const auto& [pnr, zeile] : zeilen[o->second]) {
        if (!(pnr == v.Pnr.c_str()) || !pruefung.Beweglich(pnr)) continue;
        if (!gesehen.insert({zeile, u->second}).second) continue;
        const uint32_t passt = pruefung.Passt(pnr, u->second) ? kBogenPassend : 0;
        netz.boegen.push_back({zeile, static_cast<int32_t>(u->second),
                               kBogenZug | kBogenVorschlag | passt});
      }
    }
    return kRcOk;
  }

  // The moves whose checks pass, each person examined once for each kind of
  // slot of its group.
  void PassendeZuege(Pruefung& pruefung) {
    for (std::size_t o = 0; o < ueber.size(); ++o) {
      const auto s = sorten.find(ArtVon(ueber[o]));
      if (s == sorten.end()) continue;
      for (const auto& [pnr, zeile] : zeilen[o]) {
        for (const auto& [_, sorte] : s->second) {
          if (pruefung.Passt(pnr, sorte.unter)) {
            netz.zu_knoten.push_back({zeile, sorte.knoten, kBogenZug | kBogenPassend});
          }
        }
      }
    }
  }
};

int32_t Tag_Ermitteln(const Tag& t, SchrankeZahlen* z, std::string* fehler) {
  TagNetz n(t);
  int32_t rc = Schranke_SlotsLesen(t.plg, t.tag, &n.slots);
  if (rc != kRcOk) {
    *fehler = "Schranke_Slots_Read";
    return rc;
  }
  n.Ordnen(z);
  std::vector<const BsmSatz*> unter;
  for (const Platz& u : n.unter) unter.push_back(&u.s->m);
  Pruefung pruefung(t.tag, unter);
  n.Knoten(pruefung);
  if ((rc = n.Zeilen(pruefung, fehler)) != kRcOk) return rc;
  if ((rc = n.Vorschlaege(pruefung, fehler)) != kRcOk) return rc;

  z->vorgeschlagen += Fluss_Maximum(n.netz, kBogenZug | kBogenVorschlag);
  const int32_t best = Fluss_Maximum(n.netz, kBogenZug);
  const int32_t passend = Fluss_Maximum(n.netz, kBogenZug | kBogenPassend | kBogenVorschlag);
  z->best += best;
  z->passend += passend;
  // Where the proposals that fit close as much as any moves could, no other
  // move needs its checks.
  if (passend < best) n.PassendeZuege(pruefung);
  z->passend_best += passend < best ? Fluss_Maximum(n.netz, kBogenZug | kBogenPassend) : best;
  return kRcOk;
}

void Addieren(SchrankeZahlen* s, const SchrankeZahlen& z) {
  s->kurz += z.kurz;
  s->vorgeschlagen += z.vorgeschlagen;
  s->best += z.best;
  s->passend += z.passend;
  s->passend_best += z.passend_best;
}

int32_t Ermitteln(const char* plg, const char* von, const char* bis, Schranke* out,
                  std::string* fehler) {
  PlgSatz satz{};
  int32_t rc = Optimierung_PlgLesen(plg, &satz);
  if (rc != kRcOk) {
    if (rc != kRcNoRow) *fehler = "Plg_PKey_Read";
    return rc;
  }
  out->optimiert = Umfang_AusOptimierung(satz.PlgOpl, &out->ebene);
  if (!out->optimiert) return kRcOk;
  Text<8> tag{};
  tag.assign(von);
  while (std::strcmp(tag.c_str(), bis) <= 0) {
    // The optimisation's reads of a day, kept for all its persons.
    Person_TagVorlesen(plg, tag.c_str());
    Bdp_TagVorlesen(plg, tag.c_str());
    SchrankeTag t{};
    t.Tag = tag;
    rc = Tag_Ermitteln({plg, tag.c_str(), out->ebene}, &t.z, fehler);
    if (rc != kRcOk) return rc;
    out->tage.push_back(t);
    Addieren(&out->summe, t.z);
    if (Kalender_Rechnen(tag.c_str(), 1, &tag) != kRcOk) break;
  }
  return kRcOk;
}

}  // namespace

int32_t Schranke_Ermitteln(const char* plg, const char* von, const char* bis, Schranke* out,
                           std::string* fehler) {
  *out = Schranke{};
  // The reads as the optimisation makes them, which writes no plan row.
  RunCache_Beginnen();
  Bdp_Unveraenderlich(true);
  Bdp_BszPnr_Behalten(true);
  const int32_t rc = Ermitteln(plg, von, bis, out, fehler);
  Bdp_BszPnr_Behalten(false);
  Bdp_Unveraenderlich(false);
  RunCache_Beenden();
  return rc;
}

namespace {
SchrankeLauf* g_Lauf = nullptr;
}  // namespace

void Schranke_ImLauf(SchrankeLauf* out) { g_Lauf = out; }

void Schranke_LaufTag(const char* plg, const char* tag, Umfang ebene) {
  if (g_Lauf == nullptr || g_Lauf->rc != kRcOk) return;
  // The day's queued rows are the run's, not the bound's, which would send
  // them with its first read.
  Stapel_Abschicken();
  const auto t0 = std::chrono::steady_clock::now();
  const uint64_t anweisungen = Stmt_Ausfuehrungen(), rundreisen = Stmt_Rundreisen();
  SchrankeTag t{};
  t.Tag.assign(tag);
  g_Lauf->rc = Tag_Ermitteln({plg, tag, ebene}, &t.z, &g_Lauf->fehler);
  if (g_Lauf->rc == kRcOk) {
    g_Lauf->schranke.optimiert = true;
    g_Lauf->schranke.ebene = ebene;
    g_Lauf->schranke.tage.push_back(t);
    Addieren(&g_Lauf->schranke.summe, t.z);
  }
  g_Lauf->sekunden +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  g_Lauf->anweisungen += Stmt_Ausfuehrungen() - anweisungen;
  g_Lauf->rundreisen += Stmt_Rundreisen() - rundreisen;
}

std::string Schranke_Zahlen(const SchrankeZahlen& z) {
  return "short=" + std::to_string(z.kurz) + " proposed=" + std::to_string(z.vorgeschlagen) +
         " best=" + std::to_string(z.best) + " gap=" + std::to_string(z.luecke()) +
         " fitting=" + std::to_string(z.passend) +
         " fitting_best=" + std::to_string(z.passend_best) +
         " fitting_gap=" + std::to_string(z.passend_luecke());
}
