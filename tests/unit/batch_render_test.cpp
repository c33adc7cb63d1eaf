// The batch form of a queued insert: its rows' parameters follow each
// other, and on SQL Server a batch stays within the 2,100 parameters of a
// request (three of them sp_prepexec's own) and takes as many rows as fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/batch.h"
#include "frame/dialect.h"
#include "frame/statement.h"

namespace {

const Statement* Namens(const char* name) {
  for (const Statement* st : Statement_Alle()) {
    if (std::strcmp(st->name, name) == 0) return st;
  }
  return nullptr;
}

TEST(BatchRender, EveryQueuedInsertFitsASqlServerRequest) {
  int queued = 0;
  for (const Statement* st : Statement_Alle()) {
    if (Stapel_Text(*st, 2) == st->text) continue;  // not an insert of one row
    ++queued;
    SCOPED_TRACE(st->name);
    const std::size_t rows = Stapel_ZeilenJe(*st, Dialect::SqlServer);
    const RenderedSql single = Dialect_Render(st->text, Dialect::SqlServer, "s");
    const RenderedSql batch = Dialect_Render(Stapel_Text(*st, rows), Dialect::SqlServer, "s");
    ASSERT_TRUE(batch.ok);
    EXPECT_LE(batch.binds.size() + 3, 2100u);
    EXPECT_EQ(batch.binds.size(), rows * single.binds.size());
    if (rows < kStapelZeilenMax) {
      EXPECT_GT(Dialect_Render(Stapel_Text(*st, rows + 1), Dialect::SqlServer, "s").binds.size() + 3,
                2100u);
    }
    // Row k binds the single row's parameters, moved on by k rows.
    int32_t per_row = 0;
    for (const BindSlot& b : single.binds) per_row = std::max(per_row, b.param + 1);
    for (std::size_t i = 0; i < batch.binds.size(); ++i) {
      const BindSlot& s = single.binds[i % single.binds.size()];
      EXPECT_EQ(batch.binds[i].param, s.param + static_cast<int32_t>(i / single.binds.size()) * per_row);
      EXPECT_EQ(batch.binds[i].kind, s.kind);
    }
  }
  EXPECT_GE(queued, 3);  // plan rows, summaries, error log
  // The plan row: 48 parameters a row (BdpDat is the server's time).
  const Statement* bdp = Namens("Bdp_Insert");
  ASSERT_NE(bdp, nullptr);
  EXPECT_EQ(Stapel_ZeilenJe(*bdp, Dialect::SqlServer), 43u);
  EXPECT_EQ(Stapel_ZeilenJe(*bdp, Dialect::PostgreSql), kStapelZeilenMax);
}

TEST(BatchRender, RowsOfAStatementPerServer) {
  struct Fall {
    Dialect d;
    uint32_t binds, rows;
  } faelle[] = {
      {Dialect::SqlServer, 48, 43}, {Dialect::SqlServer, 2097, 1}, {Dialect::SqlServer, 5000, 1},
      {Dialect::SqlServer, 1, kStapelZeilenMax}, {Dialect::PostgreSql, 48, kStapelZeilenMax},
      {Dialect::Sqlite, 400, 81},
  };
  for (const Fall& f : faelle) {
    EXPECT_EQ(Dialect_StapelZeilen(f.d, f.binds), f.rows) << Dialect_Name(f.d) << " " << f.binds;
  }
}

}  // namespace
