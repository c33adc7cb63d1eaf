#include "util/timeutil.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>

namespace {

// Reads at most |width| leading digits of |p| as a decimal number; stops at
// the first non-digit, so the text's terminator is never passed.
int32_t LeadingNumber(const char* p, int width) {
  int32_t value = 0;
  for (int i = 0; i < width && p[i] >= '0' && p[i] <= '9'; ++i) {
    value = value * 10 + (p[i] - '0');
  }
  return value;
}

// Field |index| of |width| characters, or 0 when the text ends before it.
int32_t FieldAt(const char* text, int index, int width) {
  for (int i = 0; i < index; ++i) {
    if (text[i] == '\0') return 0;
  }
  return LeadingNumber(text + index, width);
}

bool IsLeapYear(int64_t y) {
  return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The days of month |m| (1 to 12) of year |y|.
int32_t MonthDays(int64_t y, int32_t m) {
  static const int32_t kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return kMonthDays[m - 1] + (m == 2 && IsLeapYear(y) ? 1 : 0);
}

// Day count of a calendar date: day, the months before it in its year,
// 365 per year and the leap days of the years before.
int64_t DayNumber(int64_t y, int32_t m, int32_t d) {
  int64_t n = d;
  for (int32_t i = 1; i < m && i <= 12; ++i) n += MonthDays(y, i);
  n += 365 * y + (y - 1) / 4 - (y - 1) / 100 + (y - 1) / 400;
  return n;
}

int64_t StampSeconds(const char* ts) {
  if (!ts) ts = "";
  int64_t year = FieldAt(ts, 0, 4);
  if (year < 100) year += year >= 70 ? 1900 : 2000;
  const int32_t month = FieldAt(ts, 4, 2);
  const int32_t day = FieldAt(ts, 6, 2);
  const int32_t hour = FieldAt(ts, 8, 2);
  const int32_t minute = FieldAt(ts, 10, 2);
  const int32_t second = FieldAt(ts, 12, 2);

  int64_t days = DayNumber(year, month, day) - DayNumber(1970, 1, 1);
  if (days < 0) days = -days;
  return days * 86400 + hour * 3600 + minute * 60 + second;
}

// Appends up to |count| characters of |src|, starting at |from|, to |out| at
// |pos|; returns false when |src| ends first.  The caller has made sure that
// |src| reaches |from|.
bool CopyRun(const char* src, int from, int count, char* out, int& pos) {
  for (int i = 0; i < count; ++i) {
    const char c = src[from + i];
    if (c == '\0') return false;
    out[pos++] = c;
  }
  return true;
}

// True when |src| holds a character at |index| (all before it included).
bool HasChar(const char* src, int index) {
  for (int i = 0; i <= index; ++i) {
    if (src[i] == '\0') return false;
  }
  return true;
}

}  // namespace

int32_t HHMM_Minuten(const char* hhmm) {
  if (!hhmm) return 0;
  return FieldAt(hhmm, 0, 2) * 60 + FieldAt(hhmm, 2, 2);
}

void Minuten_HHMM(int32_t minutes, Text<6>& out) {
  if (minutes >= 0 && minutes < 100 * 60) {  // the common case, without printf
    const int h = minutes / 60, m = minutes % 60;
    const char digits[] = {static_cast<char>('0' + h / 10), static_cast<char>('0' + h % 10),
                           static_cast<char>('0' + m / 10), static_cast<char>('0' + m % 10),
                           '0', '0'};
    out.assign(std::string_view(digits, sizeof digits));
    return;
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d%02d00", static_cast<int>(minutes / 60),
                static_cast<int>(minutes % 60));
  out.assign(buf);
}

int32_t Ts_Differenz(const char* a, const char* b) {
  const int64_t diff = StampSeconds(a) - StampSeconds(b);
  if (diff > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (diff < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(diff);
}

double Wert_Runden(double v, int32_t d) {
  const double scale = std::pow(10.0, d);
  return std::floor(v * scale + 0.5) / scale;
}

void Jetzt_Zeitstempel(Text<14>& out) {
  char buf[32] = "";
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local)) {
    std::strftime(buf, sizeof buf, "%Y%m%d%H%M%S", &local);
  }
  out.assign(buf);
}

int32_t Datum_Zahl(const char* yyyymmdd) {
  return yyyymmdd ? LeadingNumber(yyyymmdd, 8) : 0;
}

bool Datum_Gueltig(const char* text) {
  if (text == nullptr) return false;
  for (int i = 0; i < 8; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  if (text[8] != '\0') return false;
  const int32_t y = FieldAt(text, 0, 4);
  const int32_t m = FieldAt(text, 4, 2);
  const int32_t d = FieldAt(text, 6, 2);
  if (y < 1 || m < 1 || m > 12 || d < 1) return false;
  return d <= MonthDays(y, m);
}

void Zahl_Datum(int32_t yyyymmdd, Text<8>& out) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%08ld", static_cast<long>(yyyymmdd));
  out.assign(buf);
}

void Conv_TsDb2Satz(const char* db, Text<14>& out) {
  // Start offsets and lengths of year, month, day, hour, minute, second.
  static const int kFrom[6] = {0, 5, 8, 11, 14, 17};
  static const int kCount[6] = {4, 2, 2, 2, 2, 2};
  char buf[15];
  int pos = 0;
  if (db) {
    for (int i = 0; i < 6; ++i) {
      if (!HasChar(db, kFrom[i])) break;
      if (!CopyRun(db, kFrom[i], kCount[i], buf, pos)) break;
    }
  }
  buf[pos] = '\0';
  out.assign(buf);
}

void Conv_TsSatz2Db(const char* satz, Text<19>& out) {
  // Each group of the record text is preceded by its separator on the wire;
  // a separator is written only when its group has a character.
  static const int kFrom[6] = {0, 4, 6, 8, 10, 12};
  static const int kCount[6] = {4, 2, 2, 2, 2, 2};
  static const char kSeparator[6] = {'\0', '-', '-', ' ', ':', ':'};
  char buf[20];
  int pos = 0;
  if (satz) {
    for (int i = 0; i < 6; ++i) {
      if (!HasChar(satz, kFrom[i])) break;
      if (kSeparator[i]) buf[pos++] = kSeparator[i];
      if (!CopyRun(satz, kFrom[i], kCount[i], buf, pos)) break;
    }
  }
  buf[pos] = '\0';
  out.assign(buf);
}
