#include "frame/pieces.h"

std::string Stueck_Nach(const std::vector<std::pair<std::string, std::string>>& schluessel) {
  // From the innermost column out.
  std::string rest;
  for (auto it = schluessel.rbegin(); it != schluessel.rend(); ++it) {
    const std::string& s = it->first;
    const std::string& k = it->second;
    rest = rest.empty() ? s + " > " + k : s + " > " + k + " OR (" + s + " = " + k + " AND (" + rest + "))";
  }
  const auto& [a, k] = schluessel.front();
  return "(" + a + " >= " + k + " AND (" + rest + "))";
}
