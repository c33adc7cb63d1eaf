// The limits a session is given from the connection and lock timeouts.
#include <gtest/gtest.h>

#include "frame/session.h"

namespace {

// A request ends through the server or the driver before the watch would
// end the run, and not much earlier.
TEST(SessionLimits, ARequestEndsALittleBeforeTheWatch) {
  for (const uint32_t watch : {1u, 3u, 60u, kConnectionTimeout, 86400u}) {
    SCOPED_TRACE(watch);
    const SessionLimits l = Session_Limits(watch, kLockTimeout);
    EXPECT_GT(l.request_ms, 0u);
    EXPECT_LT(l.request_ms, watch * 1000);
    EXPECT_GE(l.request_ms, watch * 900);
    EXPECT_GE(l.request_ms + 10000, watch * 1000);
  }
}

TEST(SessionLimits, NoLimitStaysNoLimit) {
  const SessionLimits l = Session_Limits(0, 0);
  EXPECT_EQ(l.request_ms, 0u);
  EXPECT_EQ(l.lock_wait_ms, 0u);
  EXPECT_EQ(Session_Limits(kConnectionTimeout, kLockTimeout).lock_wait_ms, 30000u);
}

}  // namespace
