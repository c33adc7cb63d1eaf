// Packed records come back byte for byte, across the blocks of the store,
// and take less room the more of their words are zero.
#include "frame/packed.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/summary.h"

namespace {

BsmSatz Zeile(int i) {
  BsmSatz m{};
  m.Bdt.assign("20270301");
  m.Eso.assign(i % 2 ? "E1" : "");
  m.Erf.assign(std::string(static_cast<std::size_t>(i % 51), 'x'));
  m.Szv = i;
  m.Fkt = -i;
  m.Kos = i * 0.5;
  return m;
}

TEST(PackedTest, RecordsComeBackWholeAcrossBlocks) {
  Packspeicher<BsmSatz> p;
  std::vector<uint32_t> wo;
  // Enough records to fill several blocks.
  for (int i = 0; i < 20000; ++i) wo.push_back(p.Packen(Zeile(i)));
  BsmSatz voll;
  std::memset(&voll, 0x5a, sizeof voll);  // no word zero
  const uint32_t w = p.Packen(voll);
  for (int i = 0; i < 20000; ++i) {
    const BsmSatz a = Zeile(i);
    const BsmSatz b = p.Entpacken(wo[static_cast<std::size_t>(i)]);
    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << i;
  }
  const BsmSatz b = p.Entpacken(w);
  EXPECT_EQ(std::memcmp(&voll, &b, sizeof voll), 0);
  EXPECT_LT(wo[1] - wo[0], sizeof(BsmSatz) / 8 / 3);  // a short record, a third or less
  EXPECT_GT(wo.back(), 65536u);                        // past the first block
}

}  // namespace
