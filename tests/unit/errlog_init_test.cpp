// Initialisation of the run's error-log record per plan group and kind.
#include <gtest/gtest.h>

#include "frame/run.h"
#include "plan/protocol.h"
#include "store/errlog.h"

namespace {

TEST(ErrLogInit, SetsTheRunDataAndTheKindAndClearsTheRest) {
  PrmSatz prm{};
  prm.PrmErf = "tester";
  prm.PrmJbd = "20270228115900";
  prm.PrmJbk = "JOB1";
  struct Case { int32_t kind; const char* text; } cases[] = {
      {1, "PLANG"}, {2, "PLANO"}, {3, "PLANK"}, {4, "PLANU"}, {0, ""}, {5, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ErrSatz e{};
    e.ErrLfn = 17;
    e.ErrFnr = 1501;
    e.ErrPnr = "P1";
    e.ErrBdt = "20270303";
    e.ErrZtv = 5;
    ErrLog_Init("G1", &e, &prm, c.kind);
    EXPECT_EQ(e.ErrKng, c.text);
    EXPECT_EQ(e.ErrPlg, "G1");
    EXPECT_EQ(e.ErrErf, "tester");
    EXPECT_EQ(e.ErrJbd, "20270228115900");
    EXPECT_EQ(e.ErrJbk, "JOB1");
    EXPECT_EQ(e.ErrLfn, 0);
    EXPECT_EQ(e.ErrFnr, 0);
    EXPECT_EQ(e.ErrPnr, "");
    EXPECT_EQ(e.ErrBdt, "");
    EXPECT_EQ(e.ErrZtv, 0);
  }
}

}  // namespace
