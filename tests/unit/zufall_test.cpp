// The run's pseudo-random generator: a linear congruential generator with
// multiplier 214013 and increment 2531011 modulo 2^32, each draw giving
// bits 16 to 30 of the new state.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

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

// The own generator is of the same kind; seeded by Zufall_Starten, it
// differs between two processes started with one seed (two runs started in
// the same second), whose run generators draw alike.
TEST(Zufall, OwnGeneratorPartsProcessesOfOneSeed) {
  auto draws = [](int32_t (*ziehen)()) {
    Zufall_Starten(1797000000u);
    std::vector<int32_t> v(8);
    for (int32_t& x : v) x = ziehen();
    return v;
  };
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::vector<int32_t> v = draws(Zufall_EigenZiehen);
    const std::vector<int32_t> w = draws(Zufall_Ziehen);
    v.insert(v.end(), w.begin(), w.end());
    const ssize_t n = write(fd[1], v.data(), v.size() * sizeof v[0]);
    _exit(n == static_cast<ssize_t>(v.size() * sizeof v[0]) ? 0 : 1);
  }
  close(fd[1]);
  std::vector<int32_t> theirs(16);
  const ssize_t n = read(fd[0], theirs.data(), theirs.size() * sizeof theirs[0]);
  close(fd[0]);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_EQ(n, static_cast<ssize_t>(theirs.size() * sizeof theirs[0]));
  const std::vector<int32_t> eigen = draws(Zufall_EigenZiehen);
  const std::vector<int32_t> lauf = draws(Zufall_Ziehen);
  EXPECT_NE(std::vector<int32_t>(theirs.begin(), theirs.begin() + 8), eigen);
  EXPECT_EQ(std::vector<int32_t>(theirs.begin() + 8, theirs.end()), lauf);
  EXPECT_NE(eigen, lauf);

  // Seeded by hand, it draws what the run's generator draws of that seed.
  Zufall_EigenStarten(4711);
  Lcg lcg{4711};
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Zufall_EigenZiehen(), lcg.Next()) << "draw " << i;
}

}  // namespace
