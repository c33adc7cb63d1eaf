#include "audit/rules.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t kMinutenTag = 1440;

// Days since 1970-01-01 of a Gregorian date (the era arithmetic of the
// proleptic calendar: 400-year cycles of 146097 days).
int64_t TageAusDatum(int64_t j, int64_t m, int64_t t) {
  j -= m <= 2 ? 1 : 0;
  const int64_t era = (j >= 0 ? j : j - 399) / 400;
  const int64_t jde = j - era * 400;
  const int64_t tdj = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + t - 1;
  const int64_t tde = jde * 365 + jde / 4 - jde / 100 + tdj;
  return era * 146097 + tde - 719468;
}

void DatumAusTagen(int64_t z, int64_t* j, int64_t* m, int64_t* t) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t tde = z - era * 146097;
  const int64_t jde = (tde - tde / 1460 + tde / 36524 - tde / 146096) / 365;
  const int64_t tdj = tde - (365 * jde + jde / 4 - jde / 100);
  const int64_t mp = (5 * tdj + 2) / 153;
  *t = tdj - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *j = jde + era * 400 + (*m <= 2 ? 1 : 0);
}

// The percentage base |v| + 1; a stored -1 would make it 0, taken as 1.
int64_t Basis(int64_t v) { return v + 1 == 0 ? 1 : v + 1; }

}  // namespace

bool Audit_TagNummer(std::string_view s, int64_t* tag) {
  if (s.size() != 8) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  auto zahl = [&](std::size_t von, std::size_t n) {
    int64_t v = 0;
    for (std::size_t i = von; i < von + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  const int64_t j = zahl(0, 4), m = zahl(4, 2), t = zahl(6, 2);
  if (j < 1 || m < 1 || m > 12 || t < 1) return false;
  static const int kLaenge[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool schalt = (j % 4 == 0 && j % 100 != 0) || j % 400 == 0;
  if (t > kLaenge[m - 1] + (m == 2 && schalt ? 1 : 0)) return false;
  *tag = TageAusDatum(j, m, t);
  return true;
}

std::string Audit_TagText(int64_t tag) {
  int64_t j = 0, m = 0, t = 0;
  DatumAusTagen(tag, &j, &m, &t);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04lld%02lld%02lld", static_cast<long long>(j),
                static_cast<long long>(m), static_cast<long long>(t));
  return buf;
}

AuditSpanne Audit_Spanne(int64_t tag, int32_t von, int32_t bis) {
  AuditSpanne s;
  s.von = tag * kMinutenTag + von;
  s.bis = (tag + (von > bis ? 1 : 0)) * kMinutenTag + bis;
  return s;
}

bool Audit_Ueberschneiden(const AuditSpanne& a, const AuditSpanne& b) {
  return a.bis > b.von && b.bis > a.von;
}

int32_t Audit_Faktor(const AuditBelegung& b) {
  const int64_t e = int64_t{b.Ist} - b.Htg - std::min(b.Htv, b.Htn) + b.Ove - b.Ova;
  const int64_t sol = b.Sol, min = b.Min, max = b.Max;
  int64_t f = 0;
  if (e < sol) {
    f = e < min ? -100 - (min - e) * 100 / Basis(min) : -((sol - e) * 100 / Basis(sol));
  } else if (e > sol) {
    // Every occupancy above the target is positive, also an excess of less
    // than one percent of the base.
    f = e > max ? 100 + std::max<int64_t>(1, (e - max) * 100 / Basis(max))
                : std::max<int64_t>(1, std::min<int64_t>(99, (e - sol) * 100 / Basis(sol)));
  }
  return static_cast<int32_t>(std::clamp<int64_t>(f, INT32_MIN, INT32_MAX));
}

bool Audit_RuheVerletzt(int64_t luecke, int32_t rzk, int32_t awp) {
  if (luecke < 0) return false;
  const int64_t minimum = int64_t{rzk} * 60;
  if (awp == 1) return luecke < minimum;
  return luecke < minimum && luecke > minimum / 2;
}

int64_t Audit_ZaehlMinuten(int64_t minuten, bool fc1, bool fc2, bool fc3) {
  int64_t faktor = 1, teiler = 1;
  if (fc1) {
    faktor = 0;
  } else {
    if (fc2) teiler = 2;
    if (fc3) {
      if (teiler == 2) {
        faktor = 0;
      } else {
        teiler = 2;
      }
    }
  }
  return minuten * faktor / teiler;
}
