// Fuzzes the date and time helpers with arbitrary texts and numbers.
//
// Input: up to two NUL-separated texts a and b.  a and b are passed to the
// text helpers as they are; a read as a number (strtol, strtod) and b read
// as a number of decimals feed the helpers that take numbers.  Besides the
// sanitizers, the properties that hold for every text are checked.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "util/timeutil.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

bool AllDigits(std::string_view s) {
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

void TimesOfDay(const char* a, long n) {
  const int32_t m = HHMM_Minuten(a);
  FUZZ_CHECK(m >= 0 && m <= 99 * 60 + 99);

  const auto minutes = static_cast<int32_t>(n);
  Text<6> hhmm;
  Minuten_HHMM(minutes, hhmm);
  // Two-digit hours read back to the same minutes.
  if (minutes >= 0 && minutes < 100 * 60) {
    FUZZ_CHECK(hhmm.size() == 6);
    FUZZ_CHECK(HHMM_Minuten(hhmm.c_str()) == minutes);
  }
}

void Stamps(const char* a, const char* b) {
  FUZZ_CHECK(Ts_Differenz(a, a) == 0);
  const int32_t ab = Ts_Differenz(a, b);
  const int32_t ba = Ts_Differenz(b, a);
  // Antisymmetric unless held at a limit of the 32-bit range.
  if (ab != kMax && ab != kMin && ba != kMax && ba != kMin) FUZZ_CHECK(ab == -ba);

  // Record text to server text and back gives the record text again.
  Text<19> db;
  Conv_TsSatz2Db(a, db);
  Text<14> satz;
  Conv_TsDb2Satz(db.c_str(), satz);
  FUZZ_CHECK(satz.view() == std::string_view(a).substr(0, 14));

  Conv_TsDb2Satz(b, satz);
  FUZZ_CHECK(satz.size() <= 14);
}

void Dates(const char* a, long n) {
  const int32_t zahl = Datum_Zahl(a);
  FUZZ_CHECK(zahl >= 0 && zahl <= 99999999);
  Text<8> datum;
  Zahl_Datum(zahl, datum);
  const std::string_view head = std::string_view(a).substr(0, 8);
  if (head.size() == 8 && AllDigits(head)) FUZZ_CHECK(datum.view() == head);

  if (Datum_Gueltig(a)) {
    FUZZ_CHECK(std::strlen(a) == 8 && AllDigits(a));
    FUZZ_CHECK(datum.view() == a);
    // Midnight and the day's last second lie 86399 seconds apart.
    FUZZ_CHECK(Ts_Differenz((std::string(a) + "000000").c_str(),
                            (std::string(a) + "235959").c_str()) == -86399);
  }

  Zahl_Datum(static_cast<int32_t>(n), datum);
  FUZZ_CHECK(datum.size() == 8);
  if (n >= 0 && n <= 99999999) FUZZ_CHECK(Datum_Zahl(datum.c_str()) == n);
}

void Rounding(const char* a, const char* b) {
  const double v = std::strtod(a, nullptr);
  const auto d = static_cast<int32_t>(std::strtol(b, nullptr, 10));
  const double r = Wert_Runden(v, d);
  if (std::isfinite(v) && std::fabs(v) < 1e12 && d >= 0 && d <= 6) {
    // Rounded to d decimals, never more than one step away.
    FUZZ_CHECK(std::isfinite(r));
    FUZZ_CHECK(std::fabs(r - v) <= std::pow(10.0, -d) * 0.5 + 1e-9 * (1 + std::fabs(v)));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The texts end at the input's first and second NUL, or at its end.
  std::string input(reinterpret_cast<const char*>(data), size);
  input.push_back('\0');
  const char* a = input.c_str();
  const char* b = a + std::strlen(a);
  if (b < input.c_str() + size) ++b;

  const long n = std::strtol(a, nullptr, 10);
  TimesOfDay(a, n);
  Stamps(a, b);
  Dates(a, n);
  Rounding(a, b);
  return 0;
}
