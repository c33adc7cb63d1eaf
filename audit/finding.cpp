#include "audit/finding.h"

namespace {

constexpr const char* kNamen[] = {
    "row-status",    "row-slot",      "row-person",  "row-double",    "row-number",
    "pair-partner",  "check-qualification", "check-worktime", "check-rest", "check-overlap",
    "sum-slot",      "sum-missing",   "sum-count",   "sum-factor",    "sum-proposals",
    "prop-slot",     "prop-row",      "prop-person", "prop-double",
};
static_assert(sizeof kNamen / sizeof kNamen[0] == static_cast<int>(BefundArt::kAnzahl));

}  // namespace

const char* Befund_Name(BefundArt art) {
  const int i = static_cast<int>(art);
  return i >= 0 && i < static_cast<int>(BefundArt::kAnzahl) ? kNamen[i] : "?";
}

Schluessel& Schluessel::operator()(const char* label, std::string_view wert) {
  if (!s_.empty()) s_ += ' ';
  s_ += label;
  s_ += '=';
  // A value with blanks (or none at all) is quoted so that the line stays
  // one field per key.
  if (wert.empty() || wert.find(' ') != std::string_view::npos) {
    s_ += '\'';
    s_ += wert;
    s_ += '\'';
  } else {
    s_ += wert;
  }
  return *this;
}

Schluessel& Schluessel::operator()(const char* label, int64_t wert) {
  return (*this)(label, std::to_string(wert));
}

std::string Befund_Zeile(const Befund& b) {
  return std::string(Befund_Name(b.art)) + " " + b.schluessel + " | " + b.text;
}

std::string Befund_Summe(const std::vector<Befund>& befunde) {
  if (befunde.empty()) return "audit: clean";
  int anzahl[static_cast<int>(BefundArt::kAnzahl)] = {};
  for (const Befund& b : befunde) ++anzahl[static_cast<int>(b.art)];
  std::string s = "audit: " + std::to_string(befunde.size()) + " findings (";
  bool erstes = true;
  for (int i = 0; i < static_cast<int>(BefundArt::kAnzahl); ++i) {
    if (anzahl[i] == 0) continue;
    if (!erstes) s += ' ';
    erstes = false;
    s += kNamen[i];
    s += '=';
    s += std::to_string(anzahl[i]);
  }
  return s + ")";
}
