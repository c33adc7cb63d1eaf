// The batch form of a queued insert or update: its rows' parameters follow
// each other, and on SQL Server a batch stays within the 2,100 parameters
// of a request (three of them sp_prepexec's own) and takes as many rows as
// fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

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
    if (st->inserts == nullptr || Stapel_Text(*st, 2, Dialect::SqlServer) == st->text) continue;
    ++queued;
    SCOPED_TRACE(st->name);
    const std::size_t rows = Stapel_ZeilenJe(*st, Dialect::SqlServer);
    const RenderedSql single = Dialect_Render(st->text, Dialect::SqlServer, "s");
    const RenderedSql batch = Dialect_Render(Stapel_Text(*st, rows, Dialect::SqlServer), Dialect::SqlServer, "s");
    ASSERT_TRUE(batch.ok);
    EXPECT_LE(batch.binds.size() + 3, 2100u);
    EXPECT_EQ(batch.binds.size(), rows * single.binds.size());
    if (rows < kStapelZeilenMax) {
      EXPECT_GT(Dialect_Render(Stapel_Text(*st, rows + 1, Dialect::SqlServer), Dialect::SqlServer, "s").binds.size() + 3,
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

// The summaries' key update: every value of a row once in the VALUES list
// (the key columns it writes back share the key's), the server's time in
// the SET list, the key joined as the server compares it, and on
// PostgreSQL every plain parameter cast to its kind.
TEST(BatchRender, TheKeyUpdateOfManyRowsJoinsTheirValuesByTheKey) {
  const Statement* st = nullptr;
  for (const Statement* s : Statement_Alle()) {
    if (std::strcmp(s->name, "Bsm_PKeyUpd") == 0 && s->text.find("BsmOve") != std::string::npos) {
      st = s;
    }
  }
  ASSERT_NE(st, nullptr);
  const UpdateTeile u = Dialect_UpdateTeilen(st->text);
  ASSERT_TRUE(u.ok);
  EXPECT_EQ(u.params, 39u);
  EXPECT_EQ(u.schluessel_params, (std::vector<int32_t>{16, 1, 2, 0, 4, 22}));
  std::vector<ColumnKind> arten(u.params, ColumnKind::Integer);
  for (int32_t k : {1, 2, 3, 11, 16, 25}) arten[k] = ColumnKind::Text;  // BsmDat {24} is NOW
  arten[35] = arten[36] = ColumnKind::Double;
  const std::size_t werte = 38;  // every column but the server's time, each once
  struct Fall {
    Dialect d;
    const char* kopf;
    const char* schluessel;
    const char* zelle;  // a value as the server is given it
  } faelle[] = {
      {Dialect::SqlServer, "UPDATE t SET BsmBsz = w.c0, ",
       "FROM [s].Kvs725Bsm AS t JOIN (VALUES ", "convert(datetime, ?, 112)"},
      {Dialect::PostgreSql, "UPDATE \"s\".Kvs725Bsm AS t SET BsmBsz = w.c0, ",
       "WHERE t.BsmPlg = w.c12 AND t.BsmEso = w.c34 AND t.BsmEsa = w.c35 AND t.BsmBdt = w.c36",
       "CAST(? AS double precision)"},
      {Dialect::Sqlite, "WITH v(x) AS (VALUES (1)) UPDATE \"s\".Kvs725Bsm AS t SET BsmBsz = w.column1, ",
       "AS w WHERE t.BsmPlg = w.column13 AND t.BsmEso = w.column35", "RETURNING 1"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(Dialect_Name(f.d));
    const std::size_t rows = Stapel_ZeilenJe(*st, f.d);
    const RenderedSql r = Dialect_Render(Dialect_StapelUpdate(f.d, u, rows, arten), f.d, "s");
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(r.counts_rows);
    EXPECT_EQ(r.sql.rfind(f.kopf, 0), 0u) << r.sql.substr(0, 200);
    EXPECT_NE(r.sql.find(f.schluessel), std::string::npos);
    EXPECT_NE(r.sql.find(f.zelle), std::string::npos);
    EXPECT_EQ(r.sql.find("BsmDat = w."), std::string::npos);  // the server's time
    ASSERT_EQ(r.binds.size(), rows * werte);
    if (f.d == Dialect::SqlServer) {
      EXPECT_LE(r.binds.size() + 3, 2100u);
    }
    // Row k binds the first row's parameters, moved on by k rows.
    for (std::size_t i = 0; i < r.binds.size(); ++i) {
      EXPECT_EQ(r.binds[i].param, r.binds[i % werte].param + static_cast<int32_t>(i / werte * u.params));
    }
  }
  EXPECT_EQ(Stapel_ZeilenJe(*st, Dialect::SqlServer), 52u);
  // Not of that form: no batch.
  for (const char* text : {"UPDATE {S}.T SET a = {0} WHERE b = {1} + 1",
                           "UPDATE {S}.T SET a = {0}", "DELETE FROM {S}.T WHERE b = {0}"}) {
    EXPECT_FALSE(Dialect_UpdateTeilen(text).ok) << text;
  }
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
