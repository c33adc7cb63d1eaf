#include "plan/overlap.h"

#include <algorithm>

#include "util/bounded.h"
#include "util/timeutil.h"

// Times come from 32-bit columns and may lie anywhere in their range: every
// sum and difference of them is formed in 64 bits.

namespace {

constexpr int64_t kDay = 1440;

// Minutes from |from| to |to| on the clock, going forward over midnight.
int64_t ForwardMinutes(int64_t from, int64_t to) {
  return from < to ? to - from : to + kDay - from;
}

}  // namespace

int32_t Zeitraum_Vergleichen(int32_t SV, int32_t SB, int32_t WV, int32_t WB,
                             int32_t* kind, int32_t* percent) {
  int32_t k = 0;
  int32_t pct = 0;
  int32_t fits = 1;

  if ((SV < SB && SB <= WV) || (WV < WB && SV >= WB)) {
    // A same-day slot that ends before the work starts, or same-day work that
    // ends before the slot starts.
    fits = 0;
  } else {
    const int64_t SE = SV > SB ? SB + kDay : SB;
    const int64_t WE = WV > WB ? WB + kDay : WB;
    const int64_t OS = std::max(SV, WV);
    const int64_t OE = std::min(SE, WE);
    const int64_t OV = ForwardMinutes(OS, OE);
    const int64_t SL = ForwardMinutes(SV, SE);
    if (SL > 0) pct = Int32_Abschneiden(static_cast<double>(OV) / SL * 100);

    if (SV == WV && SB == WB) {
      k = 1;
    } else {
      const bool endsLater = (SB > WB && SB > SV && WB > WV) ||
                             (SB > WB && SB < SV && WB < WV) ||
                             (SB < WB && SB < SV && WB > WV);
      if (SV < WV) {
        k = endsLater ? 2 : (SB == WB ? 4 : 9);
      } else if (SV == WV) {
        k = endsLater ? 3 : 6;
      } else {
        k = endsLater ? 8 : (SB == WB ? 7 : 5);
      }
      // A slot that only partly meets the work fits when the covered part
      // is at least half of the slot.
      if (k == 9) fits = SL / 2 <= ForwardMinutes(WV, SE) ? 1 : 0;
      if (k == 8) fits = SL / 2 <= ForwardMinutes(SV, WE) ? 1 : 0;
    }
  }

  if (kind) *kind = k;
  if (percent) *percent = pct;
  return fits;
}

int32_t Ueberlappung_Minuten(int32_t SV, int32_t SB, int32_t WV, int32_t WB) {
  if (WV == WB) return 0;

  if (SV == SB) {
    // The slot spans the 24 hours from SV on, as its length does elsewhere;
    // count the working minutes of the day that fall into that span.
    const int64_t WE = WB < WV ? WB + kDay : WB;
    const int64_t from = std::max(WV, SV);
    const int64_t to = std::min(WE, SV + kDay);
    return to > from ? Int32_Begrenzt(to - from) : 0;
  }

  const int64_t start = std::max(SV, WV);
  int64_t end;
  if (SB == WB) {
    end = SB;
  } else {
    const bool slotCrosses = SB < SV;
    const bool workCrosses = WB < WV;
    if (slotCrosses == workCrosses) {
      end = std::min(SB, WB);
    } else if (workCrosses) {
      end = SB;
    } else {
      end = WB;
    }
  }
  if (end < start) end += kDay;
  return Int32_Begrenzt(end - start);
}

bool Teilabdeckung(int32_t kind) {
  return kind == 2 || kind == 3 || kind == 4 || kind == 8 || kind == 9;
}

int32_t Slot_Laenge(int32_t SV, int32_t SB) {
  return Int32_Begrenzt(SB > SV ? int64_t{SB} - SV : SB + kDay - SV);
}

int32_t Pause_Anteil(int32_t sv, int32_t sb, int32_t pv, int32_t pb) {
  int64_t SV = sv, SB = sb, PV = pv, PB = pb;
  // A slot whose start equals its end lasts a whole day, as its length does.
  const bool slotCrosses = SB <= SV;
  if (slotCrosses) SB += kDay;
  if (PB < PV) PB += kDay;
  // In a slot across midnight, a break that is over before the slot begins
  // belongs to the morning after.
  if (slotCrosses && PB <= SV) {
    PV += kDay;
    PB += kDay;
  }

  if (PV <= SV && PB >= SB) return Int32_Begrenzt(SB - SV);
  if (SV <= PV && PV <= SB && SV <= PB && PB <= SB) return Int32_Begrenzt(PB - PV);
  if (PV < SV && SV < PB && PB < SB) return Int32_Begrenzt(PB - SV);
  if (SV < PV && PV < SB && SB < PB) return Int32_Begrenzt(SB - PV);
  return 0;
}

int32_t Pausen_Minuten(int32_t SV, int32_t SB, const int32_t (*breaks)[2],
                       std::size_t n) {
  int64_t sum = 0;
  if (!breaks) return 0;
  for (std::size_t i = 0; i < n; ++i) {
    sum += Pause_Anteil(SV, SB, breaks[i][0], breaks[i][1]);
  }
  return Int32_Begrenzt(sum);
}

double Kosten_Berechnen(int32_t minutes, double rate) {
  return Wert_Runden(rate / 60 * minutes, 2);
}
