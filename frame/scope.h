// The scope of a plan step: the whole plan group, one location of it, or
// one position of a location.  Plan creation, its removal and the
// optimisation's level all speak of these three.
#pragma once

#include <cstdint>
#include <string_view>

enum class Umfang : uint8_t {
  kPlangruppe = 0,  // "PLG"
  kOrt = 1,         // "ESO", one location
  kStelle = 2,      // "ESA", one position of a location
};
inline constexpr int kUmfaenge = 3;

// Whether scope |weit| takes in |eng| (a plan group its locations, a
// location its positions).
constexpr bool Umfang_Umfasst(Umfang weit, Umfang eng) { return weit <= eng; }

// The optimisation's level as the run request holds it: "PLG", "ESO",
// "ESA".
const char* Umfang_Text(Umfang u);
// The scope of a level text; false for any other text.
bool Umfang_AusText(std::string_view text, Umfang* out);
// The optimisation level of a plan group (PlgOpl: 1 plan group, 2 location,
// 3 position); false for a plan group that is not optimised.
bool Umfang_AusOptimierung(int32_t opl, Umfang* out);
