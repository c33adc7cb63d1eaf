#include "plan/overlap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Times at the limits of their 32-bit columns.
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

constexpr int32_t T(int32_t h, int32_t m = 0) { return h * 60 + m; }

std::string Span(int32_t v, int32_t b) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d-%02d:%02d", v / 60, v % 60, b / 60, b % 60);
  return buf;
}

}  // namespace

struct CompareCase {
  int32_t SV, SB, WV, WB;
  int32_t fits, kind, percent;
};

TEST(ZeitraumVergleichen, ClassifiesSlotAgainstWorkingTime) {
  const CompareCase cases[] = {
      // Day work 08:00-16:00, every kind.
      {T(8), T(16), T(8), T(16), 1, 1, 100},
      {T(6), T(18), T(8), T(16), 1, 2, 66},
      {T(8), T(18), T(8), T(16), 1, 3, 80},
      {T(6), T(16), T(8), T(16), 1, 4, 80},
      {T(10), T(14), T(8), T(16), 1, 5, 100},
      {T(8), T(12), T(8), T(16), 1, 6, 100},
      {T(12), T(16), T(8), T(16), 1, 7, 100},
      {T(14), T(18), T(8), T(16), 1, 8, 50},
      {T(6), T(14), T(8), T(16), 1, 9, 75},
      // Kinds 8 and 9 need half the slot (integer half) covered.
      {T(6), T(10), T(8), T(16), 1, 9, 50},
      {T(6), T(9), T(8), T(16), 0, 9, 33},
      {T(6), T(9, 59), T(8), T(16), 1, 9, 49},
      {T(6), T(9, 58), T(8), T(16), 0, 9, 49},
      {T(14, 1), T(18), T(8), T(16), 1, 8, 49},
      {T(14), T(19), T(8), T(16), 0, 8, 40},
      // Slots on the clock before or after same-day work do not meet it.
      {T(4), T(8), T(8), T(16), 0, 0, 0},
      {T(16), T(20), T(8), T(16), 0, 0, 0},
      {T(22), T(6), T(8), T(16), 0, 0, 0},
      // Night work 22:00-06:00.
      {T(22), T(6), T(22), T(6), 1, 1, 100},
      {T(0), T(6), T(22), T(6), 0, 0, 0},
      {T(23), T(5), T(22), T(6), 1, 5, 100},
      {T(22), T(4), T(22), T(6), 1, 6, 100},
      {T(23), T(6), T(22), T(6), 1, 7, 100},
      {T(22), T(7), T(22), T(6), 1, 3, 88},
      {T(20), T(6), T(22), T(6), 1, 4, 80},
      {T(20), T(2), T(22), T(6), 1, 9, 66},
      {T(23), T(8), T(22), T(6), 1, 8, 77},
      // A night slot that reaches past same-day evening work.
      {T(22), T(6), T(20), T(23), 0, 8, 12},
      {T(22), T(6), T(18), T(2, 1), 1, 8, 50},
      // Times at the limits of their columns.
      {kMin, T(16), T(8), T(16), 1, 4, 0},
      {T(8), kMax, T(8), T(16), 1, 3, 0},
      {T(8), T(16), kMin, kMax, 1, 5, 100},
      {T(8), T(16), kMax, kMin, 0, 0, 0},
  };
  for (const CompareCase& c : cases) {
    SCOPED_TRACE(Span(c.SV, c.SB) + " vs " + Span(c.WV, c.WB));
    int32_t kind = -1;
    int32_t percent = -1;
    EXPECT_EQ(Zeitraum_Vergleichen(c.SV, c.SB, c.WV, c.WB, &kind, &percent), c.fits);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(percent, c.percent);
  }
}

TEST(ZeitraumVergleichen, AcceptsNullOutputs) {
  EXPECT_EQ(Zeitraum_Vergleichen(T(6), T(14), T(8), T(16), nullptr, nullptr), 1);
  EXPECT_EQ(Zeitraum_Vergleichen(T(6), T(9), T(8), T(16), nullptr, nullptr), 0);
}

struct MinutesCase {
  int32_t SV, SB, WV, WB;
  int32_t minutes;
};

TEST(UeberlappungMinuten, CountsWorkingMinutesWithinTheSlot) {
  const MinutesCase cases[] = {
      {T(6), T(14), T(8), T(16), 360},
      {T(8), T(16), T(8), T(16), 480},
      {T(6), T(18), T(8), T(16), 480},
      {T(14), T(18), T(8), T(16), 120},
      {T(10), T(14), T(8), T(16), 240},
      // Night slots and night work.
      {T(22), T(6), T(22), T(6), 480},
      {T(23), T(5), T(22), T(6), 360},
      {T(20), T(2), T(22), T(6), 240},
      {T(23), T(8), T(22), T(6), 420},
      {T(22), T(6), T(20), T(4), 360},
      {T(23), T(23, 30), T(22), T(6), 30},
      {T(22), T(6), T(20), T(23, 30), 90},
      // No working time.
      {T(8), T(16), T(8), T(8), 0},
      {T(8), T(8), T(12), T(12), 0},
      // Times at the limits of their columns; the minutes held within 32 bits.
      {T(8), T(16), kMin, kMax, 480},
      {kMin, kMax, kMin, kMax, kMax},
  };
  for (const MinutesCase& c : cases) {
    SCOPED_TRACE(Span(c.SV, c.SB) + " vs " + Span(c.WV, c.WB));
    EXPECT_EQ(Ueberlappung_Minuten(c.SV, c.SB, c.WV, c.WB), c.minutes);
  }
}

TEST(UeberlappungMinuten, SlotWithEqualStartAndEndSpansADay) {
  // The slot runs 24 hours from its start; the working time lies on the day.
  const MinutesCase cases[] = {
      {T(6), T(6), T(8), T(16), 480},
      {T(0), T(0), T(8), T(16), 480},
      {T(6), T(6), T(4), T(8), 120},
      {T(6), T(6), T(22), T(6), 480},
      {T(23), T(23), T(22), T(6), 420},
      {T(2), T(2), T(22), T(6), 240},
      {T(8), T(8), T(6), T(8), 0},
      {T(6), T(6), T(6), T(8), 120},
      {kMax, kMax, T(8), T(16), 0},
      {kMin, kMin, kMin, kMax, 1440},
  };
  for (const MinutesCase& c : cases) {
    SCOPED_TRACE(Span(c.SV, c.SB) + " vs " + Span(c.WV, c.WB));
    const int32_t minutes = Ueberlappung_Minuten(c.SV, c.SB, c.WV, c.WB);
    EXPECT_EQ(minutes, c.minutes);
    EXPECT_LE(minutes, Slot_Laenge(c.SV, c.SB));
  }
}

TEST(SlotLaenge, WrapsAtMidnightAndCountsEqualEndsAsADay) {
  EXPECT_EQ(Slot_Laenge(T(8), T(16)), 480);
  EXPECT_EQ(Slot_Laenge(T(22), T(6)), 480);
  EXPECT_EQ(Slot_Laenge(T(8), T(8)), 1440);
  EXPECT_EQ(Slot_Laenge(T(0), T(0)), 1440);
  EXPECT_EQ(Slot_Laenge(T(0), T(24)), 1440);
  EXPECT_EQ(Slot_Laenge(T(23, 59), T(0)), 1);
  EXPECT_EQ(Slot_Laenge(kMax, kMax), 1440);
  EXPECT_EQ(Slot_Laenge(kMin, kMax), kMax);  // held within 32 bits
}

struct BreakCase {
  int32_t SV, SB, PV, PB;
  int32_t minutes;
};

TEST(PauseAnteil, CountsBreakMinutesWithinTheSlot) {
  const BreakCase cases[] = {
      // Day slot 08:00-16:00.
      {T(8), T(16), T(12), T(12, 30), 30},
      {T(8), T(16), T(7, 30), T(8, 30), 30},
      {T(8), T(16), T(15, 30), T(16, 30), 30},
      {T(8), T(16), T(17), T(17, 30), 0},
      {T(8), T(16), T(6), T(7), 0},
      {T(8), T(16), T(7), T(17), 480},
      {T(8), T(16), T(8), T(16), 480},
      {T(8), T(16), T(23), T(1), 0},
      // Night slot 22:00-06:00: breaks after midnight lie on the next day.
      {T(22), T(6), T(2), T(2, 30), 30},
      {T(22), T(6), T(0), T(6), 360},
      {T(22), T(6), T(5, 30), T(6, 30), 30},
      {T(22), T(6), T(6), T(7), 0},
      {T(22), T(6), T(12), T(12, 30), 0},
      // Breaks around the night slot's start keep their times.
      {T(22), T(6), T(21, 30), T(22, 30), 30},
      {T(22), T(6), T(20), T(23), 60},
      {T(22), T(6), T(21), T(22), 0},
      {T(22), T(6), T(23, 30), T(0, 30), 60},
      {T(22), T(6), T(20), T(2), 240},
      // A slot from 06:00 to 06:00 lasts a whole day and holds both breaks.
      {T(6), T(6), T(12), T(12, 30), 30},
      {T(6), T(6), T(2), T(2, 30), 30},
      // Times at the limits of their columns.
      {T(8), T(16), kMin, kMax, 480},
      {T(22), T(6), kMax, kMin, 0},
      {kMin, kMax, kMin, kMax, kMax},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(Span(c.SV, c.SB) + " break " + Span(c.PV, c.PB));
    EXPECT_EQ(Pause_Anteil(c.SV, c.SB, c.PV, c.PB), c.minutes);
    const int32_t one[1][2] = {{c.PV, c.PB}};
    EXPECT_EQ(Pausen_Minuten(c.SV, c.SB, one, 1), c.minutes);
  }
}

TEST(PausenMinuten, SumsAllBreaksOfTheModel) {
  const int32_t day[][2] = {{T(12), T(12, 30)}, {T(15, 30), T(16, 30)}, {T(17), T(17, 30)}};
  EXPECT_EQ(Pausen_Minuten(T(8), T(16), day, 3), 60);

  const int32_t night[][2] = {{T(21, 30), T(22, 30)}, {T(2), T(2, 30)}, {T(4), T(4, 15)}};
  EXPECT_EQ(Pausen_Minuten(T(22), T(6), night, 3), 75);

  EXPECT_EQ(Pausen_Minuten(T(8), T(16), day, 0), 0);
  EXPECT_EQ(Pausen_Minuten(T(8), T(16), nullptr, 0), 0);
}

TEST(KostenBerechnen, RoundsRateTimesMinutesToCents) {
  const struct {
    int32_t minutes;
    double rate;
    double cost;
  } cases[] = {
      {450, 12.50, 93.75}, {450, 0.0, 0.0},  {480, 15.0, 120.0},
      {1, 10.0, 0.17},     {100, 12.34, 20.57}, {1440, 20.0, 480.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " min at " + std::to_string(c.rate));
    EXPECT_DOUBLE_EQ(Kosten_Berechnen(c.minutes, c.rate), c.cost);
  }
}
