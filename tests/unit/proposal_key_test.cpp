// The proposal key: "OPTVS" and four draws of the run's generator, the last
// drawn first, in decimal without leading zeros.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frame/run.h"
#include "optimise/proposal.h"

namespace {

// The generator as the run defines it, drawn by hand.
struct Lcg {
  uint32_t state;
  int32_t next() {
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7fff);
  }
};

TEST(ProposalKey, LastDrawComesFirst) {
  for (uint32_t seed : {0u, 1u, 4711u, 1700000000u, 0xffffffffu}) {
    SCOPED_TRACE(seed);
    Lcg lcg{seed};
    int32_t z[4];
    for (int32_t& v : z) v = lcg.next();
    const std::string want = "OPTVS" + std::to_string(z[3]) + std::to_string(z[2]) +
                             std::to_string(z[1]) + std::to_string(z[0]);
    Zufall_Starten(seed);
    Text<32> key;
    Vorschlag_Schluessel(&key);
    EXPECT_EQ(key, want);
    EXPECT_GE(key.size(), 9u);
    EXPECT_LE(key.size(), 25u);
    // The next key goes on with the generator.
    EXPECT_EQ(Zufall_Ziehen(), lcg.next());
  }
}

}  // namespace
