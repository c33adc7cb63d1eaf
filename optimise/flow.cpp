/*
 * Turns the net into a graph from a source through over-occupied slots, plan rows and hubs to the
 * under-occupied slots and a sink, and returns the value of its maximum flow. The net itself is
 * not changed, so it can be asked again with another |art|.
 */
#include "optimise/flow.h"

#include <lemon/preflow.h>
#include <lemon/smart_graph.h>

int32_t Fluss_Maximum(const FlussNetz& n, uint32_t art) {
  using Graph = lemon::SmartDigraph;
  Graph g;
  Graph::ArcMap<int32_t> kapazitaet(g);
  const Graph::Node quelle = g.addNode();
  const Graph::Node senke = g.addNode();
  std::vector<Graph::Node> ueber, unter, zeilen, knoten;
  int32_t zu = 0;  // what the under-occupied slots take: the most through a hub
  for (const int32_t k : n.ueber) {
    ueber.push_back(g.addNode());
    kapazitaet[g.addArc(quelle, ueber.back())] = k;
  }
  for (const int32_t k : n.unter) {
    unter.push_back(g.addNode());
    kapazitaet[g.addArc(unter.back(), senke)] = k;
    zu += k;
  }
  // A row leaves its slot once.
  for (const int32_t slot : n.zeilen) {
    zeilen.push_back(g.addNode());
    kapazitaet[g.addArc(ueber[slot], zeilen.back())] = 1;
  }
  for (int32_t i = 0; i < n.knoten; ++i) knoten.push_back(g.addNode());
  for (const FlussNetz::Bogen& b : n.boegen) {
    // Every bit of |art| must be there: with |art| 3 an arc of kind 1 is dropped, one of kind 7
    // stays.
    if ((b.art & art) == art) kapazitaet[g.addArc(zeilen[b.zeile], unter[b.ziel])] = 1;
  }
  for (const FlussNetz::Bogen& b : n.zu_knoten) {
    if ((b.art & art) == art) kapazitaet[g.addArc(zeilen[b.zeile], knoten[b.ziel])] = 1;
  }
  for (const FlussNetz::Verteilung& v : n.von_knoten) {
    // The sink arcs let through no more than |zu| together, so a hub never limits the flow.
    kapazitaet[g.addArc(knoten[v.knoten], unter[v.unter])] = zu;
  }
  lemon::Preflow<Graph, Graph::ArcMap<int32_t>> fluss(g, kapazitaet, quelle, senke);
  // The first phase of the preflow already gives the value; only flows on single arcs would need
  // the second.
  fluss.runMinCut();
  return fluss.flowValue();
}
