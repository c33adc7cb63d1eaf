// What a plan group run remembers that is no cache: every run starts
// without what another run left, and the caches' switch or their emptying
// do not touch it.
#include <gtest/gtest.h>

#include <vector>

#include "frame/runcache.h"

namespace {

TEST(RunState, ARunStartsWithoutWhatAnotherLeftAndKeepsItsOwn) {
  RunState<std::vector<int>> s;
  for (const bool caches : {true, false}) {
    RunCache_Schalten(caches);
    RunCache_Beginnen();
    s.Holen().push_back(1);
    RunCache_Leeren();
    EXPECT_EQ(s.Holen(), std::vector<int>{1}) << caches;
    RunCache_Beenden();
    EXPECT_TRUE(s.Holen().empty()) << caches;
    // Left outside a run: the next run does not see it either.
    s.Holen().push_back(2);
    RunCache_Beginnen();
    EXPECT_TRUE(s.Holen().empty()) << caches;
    RunCache_Beenden();
  }
  RunCache_Schalten(true);
}

}  // namespace
