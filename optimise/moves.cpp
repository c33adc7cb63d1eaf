/*
 * Builds a flow network in which one unit is one row's move, running from source over
 * over-occupied slot, row, hub and under-occupied slot to sink. A maximum flow first fixes how
 * many moves are possible, then a minimum-cost flow of that amount picks them, and its arc flows
 * are read back into one target per row.
 */
#include "optimise/moves.h"

#include <lemon/network_simplex.h>
#include <lemon/preflow.h>
#include <lemon/smart_graph.h>

std::vector<int32_t> Zuege_Waehlen(const ZugNetz& n) {
  using Graph = lemon::SmartDigraph;
  Graph g;
  Graph::ArcMap<int32_t> kapazitaet(g);
  Graph::ArcMap<int64_t> kosten(g);
  const Graph::Node quelle = g.addNode();
  const Graph::Node senke = g.addNode();
  auto bogen = [&](Graph::Node a, Graph::Node b, int32_t k, int64_t c) {
    const Graph::Arc x = g.addArc(a, b);
    kapazitaet[x] = k;
    kosten[x] = c;
    return x;
  };
  std::vector<Graph::Node> ueber, unter, knoten;
  int32_t zu = 0;
  for (const std::vector<int64_t>& zuege : n.ueber) {
    ueber.push_back(g.addNode());
    // Parallel arcs of capacity 1 price each move separately: costs 3 and 5 allow two moves for 8,
    // and no third.
    for (const int64_t c : zuege) bogen(quelle, ueber.back(), 1, c);
  }
  for (const std::vector<int64_t>& zuege : n.unter) {
    unter.push_back(g.addNode());
    for (const int64_t c : zuege) bogen(unter.back(), senke, 1, c);
    zu += static_cast<int32_t>(zuege.size());
  }
  for (int32_t i = 0; i < n.knoten; ++i) knoten.push_back(g.addNode());
  std::vector<Graph::Node> zeilen;
  for (const ZugNetz::Zeile& z : n.zeilen) {
    zeilen.push_back(g.addNode());
    // Capacity 1 keeps a row to one move, however many hubs it reaches.
    bogen(ueber[z.ueber], zeilen.back(), 1, z.kosten);
  }
  // Same order as n.boegen and n.von_knoten; the read-back pairs them by index.
  std::vector<Graph::Arc> hin, weiter;
  for (const ZugNetz::Bogen& b : n.boegen) {
    hin.push_back(bogen(zeilen[b.zeile], knoten[b.knoten], 1, b.kosten));
  }
  for (const ZugNetz::Verteilung& v : n.von_knoten) {
    // zu, the sum of all moves into slots, never binds here.
    weiter.push_back(bogen(knoten[v.knoten], unter[v.unter], zu, 0));
  }

  lemon::Preflow<Graph, Graph::ArcMap<int32_t>> fluss(g, kapazitaet, quelle, senke);
  // The first phase suffices for the flow value.
  fluss.runMinCut();
  lemon::NetworkSimplex<Graph, int32_t, int64_t> simplex(g);
  simplex.upperMap(kapazitaet).costMap(kosten).stSupply(quelle, senke, fluss.flowValue());
  std::vector<int32_t> ziel(n.zeilen.size(), -1);
  if (simplex.run() != lemon::NetworkSimplex<Graph, int32_t, int64_t>::OPTIMAL) return ziel;

  // A hub passes its rows on to its slots in any order: each of them
  // reaches each of its slots.
  std::vector<std::vector<int32_t>> eingang(n.knoten);
  for (std::size_t i = 0; i < hin.size(); ++i) {
    if (simplex.flow(hin[i]) > 0) eingang[n.boegen[i].knoten].push_back(n.boegen[i].zeile);
  }
  for (std::size_t i = 0; i < weiter.size(); ++i) {
    std::vector<int32_t>& rows = eingang[n.von_knoten[i].knoten];
    // With rows 4 and 7 waiting and one unit each for slots 0 and 2, row 7 gets slot 0, row 4 slot
    // 2.
    for (int32_t f = simplex.flow(weiter[i]); f > 0 && !rows.empty(); --f) {
      ziel[rows.back()] = n.von_knoten[i].unter;
      rows.pop_back();
    }
  }
  return ziel;
}
