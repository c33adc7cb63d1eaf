// Records kept compactly: of a plain record (fixed-size texts, numbers)
// only the 8-byte words that are not zero, after a mask of which they are.
// A record of short texts in wide fields shrinks to a third or less, and
// comes back byte for byte.  The records lie one after another in blocks
// of fixed size, so that the store grows without moving what it holds.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

template <class T>
class Packspeicher {
  static_assert(std::is_trivially_copyable_v<T>);
  static constexpr std::size_t kWorte = (sizeof(T) + 7) / 8;
  static constexpr std::size_t kMaske = (kWorte + 63) / 64;
  static constexpr std::size_t kBlock = std::size_t{1} << 16;  // words

 public:
  // Keeps |r|; returns where.
  uint32_t Packen(const T& r) {
    uint64_t w[kWorte] = {};
    std::memcpy(w, &r, sizeof(T));
    if (bloecke_.empty() || belegt_ + kMaske + kWorte > kBlock) {
      bloecke_.push_back(std::make_unique<uint64_t[]>(kBlock));
      belegt_ = 0;
    }
    uint64_t* b = bloecke_.back().get();
    const std::size_t wo = (bloecke_.size() - 1) * kBlock + belegt_;
    uint64_t* maske = b + belegt_;
    belegt_ += kMaske;
    for (std::size_t i = 0; i < kWorte; ++i) {
      if (w[i] == 0) continue;
      maske[i / 64] |= uint64_t{1} << (i % 64);
      b[belegt_++] = w[i];
    }
    return static_cast<uint32_t>(wo);
  }

  // The record kept at |wo|.
  T Entpacken(uint32_t wo) const {
    uint64_t w[kWorte] = {};
    const uint64_t* maske = bloecke_[wo / kBlock].get() + wo % kBlock;
    const uint64_t* wert = maske + kMaske;
    for (std::size_t i = 0; i < kWorte; ++i) {
      if (maske[i / 64] >> (i % 64) & 1) w[i] = *wert++;
    }
    T r;
    std::memcpy(&r, w, sizeof(T));
    return r;
  }

 private:
  std::vector<std::unique_ptr<uint64_t[]>> bloecke_;
  std::size_t belegt_ = 0;  // words of the last block in use
};
