#include "frame/scope.h"

const char* Umfang_Text(Umfang u) {
  switch (u) {
    case Umfang::kPlangruppe: return "PLG";
    case Umfang::kOrt: return "ESO";
    case Umfang::kStelle: return "ESA";
  }
  return "";
}

bool Umfang_AusText(std::string_view text, Umfang* out) {
  for (Umfang u : {Umfang::kPlangruppe, Umfang::kOrt, Umfang::kStelle}) {
    if (text == Umfang_Text(u)) {
      *out = u;
      return true;
    }
  }
  return false;
}

bool Umfang_AusOptimierung(int32_t opl, Umfang* out) {
  if (opl < 1 || opl > kUmfaenge) return false;
  *out = static_cast<Umfang>(opl - 1);
  return true;
}
