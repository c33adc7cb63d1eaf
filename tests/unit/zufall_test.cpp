// The run's pseudo-random generator: a linear congruential generator with
// multiplier 214013 and increment 2531011 modulo 2^32, each draw giving
// bits 16 to 30 of the new state.
#include <gtest/gtest.h>

#include <cstdint>

#include "frame/run.h"

namespace {

// The generator computed on 64 bits, apart from the program's 32-bit code.
struct Lcg {
  uint64_t state;
  int32_t Next() {
    state = (state * 214013u + 2531011u) % (uint64_t{1} << 32);
    return static_cast<int32_t>((state >> 16) % 32768u);
  }
};

TEST(Zufall, KnownSequenceOfSeedOne) {
  // The well-known first values of this generator for seed 1.
  const int32_t want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  Zufall_Starten(1);
  for (int32_t w : want) EXPECT_EQ(Zufall_Ziehen(), w);
}

TEST(Zufall, SeedZeroStartsWithTheIncrement) {
  Zufall_Starten(0);
  EXPECT_EQ(Zufall_Ziehen(), 2531011 >> 16);  // 38
}

TEST(Zufall, DrawsFollowTheStateFormula) {
  for (uint32_t seed : {4711u, 1797000000u, 0xffffffffu}) {
    SCOPED_TRACE(seed);
    Lcg lcg{seed};
    Zufall_Starten(seed);
    for (int i = 0; i < 1000; ++i) {
      const int32_t v = Zufall_Ziehen();
      ASSERT_EQ(v, lcg.Next()) << "draw " << i;
      ASSERT_GE(v, 0);
      ASSERT_LE(v, 32767);
    }
  }
}

TEST(Zufall, SeedingAgainRestartsTheSequence) {
  Zufall_Starten(4711);
  const int32_t a = Zufall_Ziehen();
  const int32_t b = Zufall_Ziehen();
  Zufall_Starten(4711);
  EXPECT_EQ(Zufall_Ziehen(), a);
  EXPECT_EQ(Zufall_Ziehen(), b);
}

}  // namespace
