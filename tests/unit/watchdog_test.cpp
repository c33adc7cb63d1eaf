// The watch: an alarm ends the run only for a request that is overdue.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "frame/watchdog.h"

namespace {

// Each case runs in a child that ends with 3 when the alarm let it live (the
// alarm ends a run with 0).
constexpr int kLebt = 3;

TEST(WacheDeathTest, AnAlarmBetweenRequestsEndsNothingAndTheNextRequestIsWatched) {
  EXPECT_EXIT(
      {
        Wache_Einstellen(600);
        { Anfrage_Wache wache; }
        std::raise(SIGALRM);  // the program works without the database
        {
          Anfrage_Wache wache;
          // The request is watched again: an alarm is pending for it.
          if (::alarm(0) < 600) std::_Exit(1);
        }
        std::_Exit(kLebt);
      },
      testing::ExitedWithCode(kLebt), "");
}

TEST(WacheDeathTest, AnAlarmDuringAYoungRequestEndsNothing) {
  EXPECT_EXIT(
      {
        Wache_Einstellen(600);
        {
          Anfrage_Wache wache;
          std::raise(SIGALRM);
        }
        std::_Exit(kLebt);
      },
      testing::ExitedWithCode(kLebt), "");
}

TEST(WacheDeathTest, ACallThatIsNotWatchedHasNoAlarmPending) {
  EXPECT_EXIT(
      {
        Wache_Einstellen(600);
        { Anfrage_Wache wache; }
        Wache_Ruhen();
        std::_Exit(::alarm(0) == 0 ? kLebt : 1);
      },
      testing::ExitedWithCode(kLebt), "");
}

// The signal mask survives exec: a caller that blocks the alarm must not
// switch the watch off.
TEST(WacheDeathTest, AnAlarmBlockedByTheCallerStillEndsAnOverdueRequest) {
  EXPECT_EXIT(
      {
        sigset_t alarm;
        sigemptyset(&alarm);
        sigaddset(&alarm, SIGALRM);
        sigprocmask(SIG_BLOCK, &alarm, nullptr);
        Wache_Einstellen(1);
        {
          Anfrage_Wache wache;
          ::sleep(4);
        }
        std::_Exit(kLebt);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
