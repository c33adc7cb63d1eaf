// Wide arithmetic brought back to the 32-bit fields and columns it goes to.
// Database values may be anything a 32-bit column holds, so sums, products
// and differences of them are computed in 64 bits and held at the limits.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// |v| held within the range of int32_t.
inline int32_t Int32_Begrenzt(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// |v| truncated toward zero and held within the range of int32_t; NaN gives 0.
inline int32_t Int32_Abschneiden(double v) {
  if (!(v == v)) return 0;
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(v);
}
