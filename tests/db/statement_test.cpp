// The statement layer against real servers: return codes, NULL handling,
// dates and timestamps on the wire, error numbers.
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_connection.h"

#include "frame/schema_setup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <tuple>
#include <vector>

#include "frame/odbc_handle.h"

namespace {

struct EsoRow {
  Text<5> Eso, Plg;
  Text<50> Txt;
  int32_t Sta;
  Text<14> Dat;
};

const Statement kEsoRead("test_Eso_Read",
    "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat} FROM {S}.Kvs705Eso WHERE EsoEso = {0}");
const Statement kEsoUpd("test_Eso_Upd",
    "UPDATE {S}.Kvs705Eso SET EsoTxt = {1}, EsoDat = {t2} WHERE EsoEso = {0}");
const Statement kEsoIns("test_Eso_Ins",
    "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta) VALUES ({0}, {1}, {2}, {3})");
const Statement kEsoCur("test_Eso_Cur",
    "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat} FROM {S}.Kvs705Eso ORDER BY EsoEso");
const Statement kEsoStaUpd("test_Eso_StaUpd",
    "UPDATE {S}.Kvs705Eso SET EsoSta = {1} WHERE EsoEso = {0}");
const Statement kEsoPlgStaUpd("test_Eso_PlgStaUpd",
    "UPDATE {S}.Kvs705Eso SET EsoSta = {1} WHERE EsoPlg = {0}");
const Statement kEsoKeyUpd("test_Eso_KeyUpd",
    "UPDATE {S}.Kvs705Eso SET EsoEso = {1} WHERE EsoEso = {0}");
const Statement kEsoPlgDel("test_Eso_PlgDel",
    "DELETE FROM {S}.Kvs705Eso WHERE EsoPlg = {0}");
const Statement kMissingColumn("test_missing_column",
    "SELECT EsoNichtDa FROM {S}.Kvs705Eso");
const Statement kMissingTable("test_missing_table",
    "SELECT 1 FROM {S}.Kvs999Xyz");
const Statement kDatePlus("test_date_plus",
    "SELECT {DT:BakDtm} FROM {B}.Kvs133Bak WHERE BakDtm = {d0+1}");
const Statement kBdtRead("test_date_read",
    "SELECT {DT:ErrBdt} FROM {S}.Kvs746Err WHERE ErrPlg = {0}");
const Statement kBdtIns("test_date_ins",
    "INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrBdt, ErrDat) VALUES ({0}, 'PLANG', {d1}, {NOW})");
const Statement kIsToday("test_now",
    "SELECT count(*) FROM {S}.Kvs746Err WHERE ErrPlg = {0} AND ErrBdt < {NOW}");

void BindEso(Row& r, EsoRow& e) {
  r.text(e.Eso);
  r.text(e.Plg);
  r.text(e.Txt);
  r.i32(e.Sta);
  r.ts(e.Dat);
}

class StatementTest : public DbTest {};

DB_TEST(StatementTest, ReadsUpdatesAndReportsAbsence) {
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E1"), P("G1"), P("Nord"), P(int32_t{3})}), 0);

  EsoRow e{};
  e.Eso = "E1";
  e.Sta = 77;  // a NULL column keeps what the caller had
  e.Dat = "20200101120000";
  ASSERT_EQ(Stmt_ReadOne(kEsoRead, {P(e.Eso)}, &e, BindEso), 0);
  EXPECT_EQ(e.Txt, "Nord");
  EXPECT_EQ(e.Sta, 3);
  EXPECT_EQ(e.Dat, "");  // a NULL timestamp gives an empty field, whatever it held

  // A missing key: 100 and the record stays as it was.
  EsoRow missing{};
  missing.Txt = "unchanged";
  EXPECT_EQ(Stmt_ReadOne(kEsoRead, {P("NONE")}, &missing, BindEso), 100);
  EXPECT_EQ(missing.Txt, "unchanged");

  // An update that touches no row gives 100 on every driver.
  EXPECT_EQ(Stmt_Execute(kEsoUpd, {P("NONE"), P("x"), P("2017-09-20 14:03:59")}), 100);
  EXPECT_EQ(Stmt_Execute(kEsoUpd, {P("E1"), P("Sued"), P("2017-09-20 14:03:59")}), 0);
  ASSERT_EQ(Stmt_ReadOne(kEsoRead, {P("E1")}, &e, BindEso), 0);
  EXPECT_EQ(e.Txt, "Sued");
  EXPECT_EQ(e.Dat, "20170920140359");

  // An empty timestamp is stored as the base date.
  EXPECT_EQ(Stmt_Execute(kEsoUpd, {P("E1"), P("Sued"), P("")}), 0);
  ASSERT_EQ(Stmt_ReadOne(kEsoRead, {P("E1")}, &e, BindEso), 0);
  EXPECT_EQ(e.Dat, "19000101000000");

  // Prepared once, run many times with other values.
  for (int i = 0; i < 50; ++i) {
    std::string key = "K" + std::to_string(i);
    ASSERT_EQ(Stmt_Execute(kEsoIns, {P(key), P("G1"), P("t"), P(int32_t{i})}), 0);
  }
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso"), 51);
}

DB_TEST(StatementTest, CursorsAndTheirSlots) {
  Cursor cur;
  EsoRow e{};
  EXPECT_EQ(Cursor_Read(cur, &e, BindEso), -1);  // never opened

  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("B"), P("G"), P("b"), P(int32_t{1})}), 0);
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("A"), P("G"), P("a"), P(int32_t{2})}), 0);
  ASSERT_EQ(Cursor_Open(cur, kEsoCur, {}), 0);
  std::string order;
  while (Cursor_Read(cur, &e, BindEso) == 0) {
    order += e.Eso.c_str();
    // Other statements run while the cursor is open.
    ASSERT_EQ(Stmt_Execute(kEsoUpd, {P(e.Eso), P("seen"), P("")}), 0);
  }
  EXPECT_EQ(order, "AB");
  EXPECT_EQ(Cursor_Close(cur), 0);
  EXPECT_EQ(Cursor_Close(cur), 0);
  EXPECT_EQ(Cursor_Read(cur, &e, BindEso), -1);

  // A failed open leaves the slot empty: the next read gives -1.
  Cursor bad;
  EXPECT_EQ(Cursor_Open(bad, kMissingTable, {}), 208);
  EXPECT_EQ(Cursor_Read(bad, &e, BindEso), -1);
}

// Three rows: E1 and E2 of group G1, E3 of group G2, all with status 0.
void DreiEso() {
  for (const char* row : {"E1G1", "E2G1", "E3G2"}) {
    const std::string v(row);
    ASSERT_EQ(Stmt_Execute(kEsoIns, {P(v.substr(0, 2)), P(v.substr(2)), P("t"), P(int32_t{0})}), 0);
  }
}

// UPDATE and DELETE answer 0 when they touched a row, 100 when they touched
// none and the error number when they failed, each run of the prepared
// statement on its own (the same statements run again and again here).
DB_TEST(StatementTest, UpdatesAndDeletesAnswerByTheRowsTheyTouched) {
  struct Case {
    const char* what;
    const Statement* st;
    const char* key;
    const char* value;  // EsoSta as text, or the new key
    int32_t rc;
    const char* left;  // the rows afterwards: key and status, in key order
  };
  const Case cases[] = {
      {"update of one row", &kEsoStaUpd, "E1", "7", 0, "E1:7 E2:0 E3:0"},
      {"update of none", &kEsoStaUpd, "E9", "7", 100, "E1:0 E2:0 E3:0"},
      {"update of many", &kEsoPlgStaUpd, "G1", "5", 0, "E1:5 E2:5 E3:0"},
      {"update of many, none", &kEsoPlgStaUpd, "G9", "5", 100, "E1:0 E2:0 E3:0"},
      {"delete of many", &kEsoPlgDel, "G1", nullptr, 0, "E3:0"},
      {"delete of one", &kEsoPlgDel, "G2", nullptr, 0, "E1:0 E2:0"},
      {"delete of none", &kEsoPlgDel, "G9", nullptr, 100, "E1:0 E2:0 E3:0"},
      {"update to a duplicate key", &kEsoKeyUpd, "E1", "E2", kRcDuplicateKey, "E1:0 E2:0 E3:0"},
      {"update to a free key", &kEsoKeyUpd, "E1", "E4", 0, "E2:0 E3:0 E4:0"},
  };
  for (const Case& c : cases) {
    Sql("DELETE FROM {S}.Kvs705Eso");
    DreiEso();
    int32_t rc = 0;
    if (c.st == &kEsoKeyUpd) {
      rc = Stmt_Execute(*c.st, {P(c.key), P(c.value)});
    } else if (c.value != nullptr) {
      rc = Stmt_Execute(*c.st, {P(c.key), P(int32_t{std::atoi(c.value)})});
    } else {
      rc = Stmt_Execute(*c.st, {P(c.key)});
    }
    EXPECT_EQ(rc, c.rc) << c.what;
    Cursor cur;
    ASSERT_EQ(Cursor_Open(cur, kEsoCur, {}), 0) << c.what;
    std::string left;
    EsoRow e{};
    while (Cursor_Read(cur, &e, BindEso) == 0) {
      left += (left.empty() ? "" : " ") + std::string(e.Eso.c_str()) + ":" + std::to_string(e.Sta);
    }
    Cursor_Close(cur);
    EXPECT_EQ(left, c.left) << c.what;
  }
}

// An UPDATE or DELETE holds no lock once it answered, whatever its answer:
// another connection writes right after it, and the first connection then
// reads what the other wrote.  In rollback-journal mode a read lock left
// open would block the other's write; in WAL mode it would keep the first
// connection on its old snapshot.
DB_TEST(StatementTest, AnUpdateOrDeleteLeavesNoLockBehind) {
  if (!Dialect_SchemasAreFiles(dialect())) GTEST_SKIP() << "the lock of a schema file";
  struct Case {
    const char* what;
    const Statement* st;
    std::vector<Param> params;
    int32_t rc;
  };
  for (const char* mode : {"DELETE", "WAL"}) {
    Sql(std::string("PRAGMA {S}.journal_mode = ") + mode);
    Sql("DELETE FROM {S}.Kvs705Eso");
    DreiEso();
    ZweiteVerbindung other;
    ASSERT_TRUE(other.Open(*Db_Target(GetParam()), schema_));
    const Case cases[] = {
        {"update of one row", &kEsoStaUpd, {P("E1"), P(int32_t{1})}, 0},
        {"update of none", &kEsoStaUpd, {P("E9"), P(int32_t{1})}, 100},
        {"duplicate key", &kEsoKeyUpd, {P("E1"), P("E2")}, kRcDuplicateKey},
        {"delete of one", &kEsoPlgDel, {P("G2")}, 0},
        {"delete of none", &kEsoPlgDel, {P("G9")}, 100},
    };
    int n = 0;
    for (const Case& c : cases) {
      EXPECT_EQ(Stmt_Execute(*c.st, Params(c.params.data(), c.params.size())), c.rc) << mode << ": " << c.what;
      const std::string txt = "w" + std::to_string(++n);
      EXPECT_EQ(other.Exec("UPDATE {S}.Kvs705Eso SET EsoTxt = '" + txt + "' WHERE EsoEso = 'E2'"), "")
          << mode << ": " << c.what;
      EsoRow e{};
      ASSERT_EQ(Stmt_ReadOne(kEsoRead, {P("E2")}, &e, BindEso), 0) << mode << ": " << c.what;
      EXPECT_EQ(e.Txt, txt) << mode << ": " << c.what;
    }
  }
}

DB_TEST(StatementTest, ErrorNumbersAreTheProgramsOwn) {
  struct One { int32_t v; } one{};
  EXPECT_EQ(Stmt_ReadOne(kMissingColumn, {}, &one, [](Row& r, One& o) { r.i32(o.v); }), 207);
  EXPECT_EQ(Stmt_ReadOne(kMissingTable, {}, &one, [](Row& r, One& o) { r.i32(o.v); }), 208);
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("D"), P("G"), P("d"), P(int32_t{1})}), 0);
  EXPECT_EQ(Stmt_Execute(kEsoIns, {P("D"), P("G"), P("d"), P(int32_t{1})}), 2627);
}

// A database that cannot grow refuses the write that needs more room with
// the code that ends a run, and the run's handler hears of it first.  On
// SQLite the schema file is held at its size (max_page_count); a full
// PostgreSQL tablespace is a fault of a server of the test's own (tests/e2e).
DiagSatz g_gemeldet;
int g_meldungen = 0;

DB_TEST(StatementTest, FullDatabaseIsOutOfSpace) {
  if (!Dialect_SchemasAreFiles(dialect())) GTEST_SKIP() << "run against a server of its own in tests/e2e";
  Sql("PRAGMA {S}.max_page_count = 1");  // never below the file's size: the size it has
  g_meldungen = 0;
  Session_BeiAbbruch([](const DiagSatz& d) {
    g_gemeldet = d;
    ++g_meldungen;
  });
  int32_t rc = 0;
  int zeilen = 0;
  for (; zeilen < 10000 && rc == 0; ++zeilen) {
    rc = Stmt_Execute(kEsoIns, {P("E" + std::to_string(zeilen)), P("G"), P(std::string(50, 'x')),
                                P(int32_t{1})});
  }
  Session_BeiAbbruch(nullptr);
  Sql("PRAGMA {S}.max_page_count = 1073741823");
  EXPECT_EQ(rc, kRcOutOfSpace) << g_Diag.SqlState << " " << g_Diag.Msg;
  EXPECT_GT(zeilen, 1);  // the rows that still fitted were written
  EXPECT_EQ(g_meldungen, 1);
  EXPECT_EQ(g_gemeldet.Native, kRcOutOfSpace);
  EXPECT_NE(std::string(g_gemeldet.Msg).find("database or disk is full"), std::string::npos) << g_gemeldet.Msg;
}

DB_TEST(StatementTest, DatesOnTheWire) {
  struct Day { Text<8> d; } day{};
  // Day arithmetic happens in the server, across month and leap day.
  ASSERT_EQ(Stmt_ReadOne(kDatePlus, {P("20240228"), P(int32_t{1})}, &day,
                         [](Row& r, Day& x) { r.text(x.d); }), 0);
  EXPECT_EQ(day.d, "20240229");
  ASSERT_EQ(Stmt_ReadOne(kDatePlus, {P("20240301"), P(int32_t{-1})}, &day,
                         [](Row& r, Day& x) { r.text(x.d); }), 0);
  EXPECT_EQ(day.d, "20240229");
  EXPECT_EQ(Stmt_ReadOne(kDatePlus, {P(kBasisFirst), P(int32_t{-1})}, &day,
                         [](Row& r, Day& x) { r.text(x.d); }), 100);

  // An empty date is stored as 1900-01-01; a date reads back as it was.
  ASSERT_EQ(Stmt_Execute(kBdtIns, {P("P1"), P("")}), 0);
  ASSERT_EQ(Stmt_Execute(kBdtIns, {P("P2"), P("20240229")}), 0);
  ASSERT_EQ(Stmt_ReadOne(kBdtRead, {P("P1")}, &day, [](Row& r, Day& x) { r.text(x.d); }), 0);
  EXPECT_EQ(day.d, "19000101");
  ASSERT_EQ(Stmt_ReadOne(kBdtRead, {P("P2")}, &day, [](Row& r, Day& x) { r.text(x.d); }), 0);
  EXPECT_EQ(day.d, "20240229");

  // Today at midnight lies before the server's current time.
  ASSERT_EQ(Stmt_Execute(kBdtIns, {P("P3"), P(SqlText("SELECT {DT:{NOW}} FROM {S}.Kvs746Err WHERE ErrPlg = 'P1'"))}), 0);
  struct Count { int32_t n; } count{};
  ASSERT_EQ(Stmt_ReadOne(kIsToday, {P("P3")}, &count, [](Row& r, Count& c) { r.i32(c.n); }), 0);
  EXPECT_EQ(count.n, 1);
}

DB_TEST(StatementTest, SchemaNamesWithQuotesStayIdentifiers) {
  // The schema name comes from outside: quote characters in it must not
  // end the identifier, whatever the server.
  const std::string odd = "q\"x]" + schema_.substr(0, 12);
  DbSchema.assign(odd);
  std::string error;
  ASSERT_EQ(CreateSchema(odd, true, &error), 0) << error;
  EXPECT_EQ(Stmt_Execute(kEsoIns, {P("Z"), P("G"), P("in odd"), P(int32_t{5})}), 0);
  EsoRow e{};
  EXPECT_EQ(Stmt_ReadOne(kEsoRead, {P("Z")}, &e, BindEso), 0);
  EXPECT_EQ(e.Txt, "in odd");
  EXPECT_EQ(Schema_Drop(odd.c_str()), 0);
  DbSchema.assign(schema_);
  // The test's own schema did not receive the row.
  EXPECT_EQ(Stmt_ReadOne(kEsoRead, {P("Z")}, &e, BindEso), 100);
}

DB_SUITE(StatementTest);

}  // namespace

// The cursor type and concurrency a statement's handle asks for, as the
// driver reports them back.
std::pair<SQLULEN, SQLULEN> CursorAttrs(const Statement& st) {
  SQLULEN type = 99, concurrency = 99;
  SQLGetStmtAttr(st.handle, SQL_ATTR_CURSOR_TYPE, &type, SQL_IS_UINTEGER, nullptr);
  SQLGetStmtAttr(st.handle, SQL_ATTR_CONCURRENCY, &concurrency, SQL_IS_UINTEGER, nullptr);
  return {type, concurrency};
}

// Every kind of read is a plain result set: forward-only and read-only, so
// that no driver opens a server cursor or locks the rows it reads.
DB_TEST(StatementTest, EveryKindOfReadIsForwardOnlyAndReadOnly) {
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E1"), P("G1"), P("Nord"), P(int32_t{1})}), 0);
  const Statement one(Statement::AdHoc{}, "test_attr_one", kEsoRead.text);
  const Statement cur(Statement::AdHoc{}, "test_attr_cur", kEsoCur.text);
  const Statement kept(Statement::AdHoc{}, "test_attr_kept", kEsoCur.text);
  const Statement kept_one(Statement::AdHoc{}, "test_attr_kept_one", kEsoRead.text);
  const Statement grouped(Statement::AdHoc{}, "test_attr_grouped",
                          "SELECT DENSE_RANK() OVER (ORDER BY EsoEso), EsoEso, EsoEso, EsoPlg,"
                          " EsoTxt, EsoSta, {TS:EsoDat}"
                          " FROM {S}.Kvs705Eso ORDER BY EsoEso");
  EsoRow e{};
  ASSERT_EQ(Stmt_ReadOne(one, {P("E1")}, &e, BindEso), 0);
  Cursor c;
  ASSERT_EQ(Cursor_Open(c, cur, {}), 0);
  Cursor_Close(c);
  ResultCache cache;
  ASSERT_EQ(Cursor_Open<EsoRow>(&cache, c, kept, {}, BindEso), 0);
  Cursor_Close(c);
  ASSERT_EQ(Stmt_ReadOne(&cache, kept_one, {P("E1")}, &e, BindEso), 0);
  ASSERT_EQ(Stmt_ReadGrouped<EsoRow>(grouped, {}, BindEso, [](std::string_view, ResultImagePtr) {}),
            0);
  ASSERT_EQ(Stmt_Execute(kEsoStaUpd, {P("E1"), P(int32_t{2})}), 0);
  // sqliteodbc knows no concurrency but lock and keeps it (saying 01S02);
  // SQLite locks the file for a statement, never a row.
  const SQLULEN concurrency =
      dialect() == Dialect::Sqlite ? SQL_CONCUR_LOCK : SQL_CONCUR_READ_ONLY;
  for (const Statement* st : {&one, &cur, &kept, &kept_one, &grouped, &kEsoStaUpd}) {
    EXPECT_EQ(CursorAttrs(*st), std::make_pair(SQLULEN{SQL_CURSOR_FORWARD_ONLY}, concurrency))
        << st->name;
  }
}

// A cursor is read to its end when it opens: the rows it gives are those of
// the open, whatever the program writes in between, and its statement may
// run again (another cursor of the same kind) while it is walked.
DB_TEST(StatementTest, CursorGivesTheRowsOfItsOpenWhileOthersRun) {
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E1"), P("G1"), P("Nord"), P(int32_t{1})}), 0);
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E2"), P("G1"), P("Sued"), P(int32_t{1})}), 0);
  Cursor outer, inner;
  ASSERT_EQ(Cursor_Open(outer, kEsoCur, {}), 0);
  EsoRow e{};
  ASSERT_EQ(Cursor_Read(outer, &e, BindEso), 0);
  EXPECT_EQ(e.Eso, "E1");
  ASSERT_EQ(Stmt_Execute(kEsoPlgDel, {P("G1")}), 0);
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E0"), P("G1"), P("West"), P(int32_t{1})}), 0);
  ASSERT_EQ(Cursor_Open(inner, kEsoCur, {}), 0);
  ASSERT_EQ(Cursor_Read(inner, &e, BindEso), 0);
  EXPECT_EQ(e.Eso, "E0");
  EXPECT_EQ(Cursor_Read(inner, &e, BindEso), 100);
  ASSERT_EQ(Cursor_Read(outer, &e, BindEso), 0);
  EXPECT_EQ(e.Eso, "E2");
  EXPECT_EQ(e.Txt, "Sued");
  EXPECT_EQ(Cursor_Read(outer, &e, BindEso), 100);
  Cursor_Close(outer);
  Cursor_Close(inner);
}

// A cursor read ahead keeps each column by its type; a binder that asks
// for another kind gets what the driver would convert, a column past the
// last one reads as NULL.
DB_TEST(StatementTest, ReadAheadColumnsConvertAsTheDriverWould) {
  const Statement mixed(Statement::AdHoc{}, "test_mixed",
                        "SELECT 7, '12', CAST(2.75 AS double precision), '2.5', 'x', NULL");
  const Statement mixed_ss(Statement::AdHoc{}, "test_mixed_ss",
                           "SELECT 7, '12', CAST(2.75 AS float), '2.5', 'x', NULL");
  struct Mixed {
    Text<8> i_as_text;
    int32_t text_as_i = -1;
    int32_t d_as_i = -1;
    double text_as_d = -1;
    int32_t word_as_i = -1;
    int32_t null_as_i = -1;
    int32_t beyond = -1;
  } m{};
  Cursor c;
  ASSERT_EQ(Cursor_Open(c, dialect() == Dialect::SqlServer ? mixed_ss : mixed, {}), 0);
  ASSERT_EQ(Cursor_Read(c, &m, [](Row& r, Mixed& x) {
              r.text(x.i_as_text);
              r.i32(x.text_as_i);
              r.i32(x.d_as_i);
              r.f64(x.text_as_d);
              r.i32(x.word_as_i);
              r.i32(x.null_as_i);
              r.i32(x.beyond);
            }),
            0);
  Cursor_Close(c);
  EXPECT_EQ(m.i_as_text, "7");
  EXPECT_EQ(m.text_as_i, 12);
  EXPECT_EQ(m.d_as_i, 2);
  EXPECT_EQ(m.text_as_d, 2.5);
  EXPECT_EQ(m.word_as_i, -1);
  EXPECT_EQ(m.null_as_i, -1);
  EXPECT_EQ(m.beyond, -1);
}

// A driver that substitutes another concurrency, or a server that converts
// a cursor (DISTINCT, ORDER BY without an index), reports 01S02: the open is
// a plain success all the same, as are the reads behind it.
DB_TEST(StatementTest, ChangedCursorOptionIsPlainSuccess) {
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E2"), P("G1"), P("Sued"), P(int32_t{1})}), 0);
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E1"), P("G1"), P("Nord"), P(int32_t{1})}), 0);
  const Statement distinct(Statement::AdHoc{}, "test_distinct",
                           "SELECT DISTINCT EsoPlg FROM {S}.Kvs705Eso ORDER BY EsoPlg");
  Cursor c;
  EXPECT_EQ(Cursor_Open(c, distinct, {}), 0);
  Text<5> plg{};
  EXPECT_EQ(Cursor_Read(c, &plg, [](Row& r, Text<5>& x) { r.text(x); }), 0);
  EXPECT_EQ(plg, "G1");
  EXPECT_EQ(Cursor_Read(c, &plg, [](Row& r, Text<5>& x) { r.text(x); }), 100);
  Cursor_Close(c);
  Cursor e;
  EXPECT_EQ(Cursor_Open(e, kEsoCur, {}), 0);
  Cursor_Close(e);
}

// Information other than a changed option still gives 1: a notice of the
// server on PostgreSQL.
DB_TEST(StatementTest, OtherInformationStillGivesOne) {
  if (dialect() != Dialect::PostgreSql) GTEST_SKIP() << "needs a server that sends notices";
  Sql("CREATE FUNCTION {S}.notiz() RETURNS integer AS $$ BEGIN RAISE NOTICE 'Hinweis'; "
      "RETURN 1; END $$ LANGUAGE plpgsql");
  const Statement notice(Statement::AdHoc{}, "test_notice", "SELECT {S}.notiz()");
  Cursor c;
  EXPECT_EQ(Cursor_Open(c, notice, {}), 1);
  Cursor_Close(c);
  // A NULL left out of an aggregate (01003, SQL Server's ANSI_WARNINGS) is
  // no information the program acts on.
  Sql("CREATE FUNCTION {S}.ohne_null() RETURNS integer AS $$ BEGIN RAISE WARNING USING"
      " MESSAGE = 'Null value is eliminated by an aggregate', ERRCODE = '01003'; RETURN 1; END $$"
      " LANGUAGE plpgsql");
  const Statement aggregate(Statement::AdHoc{}, "test_01003", "SELECT {S}.ohne_null()");
  EXPECT_EQ(Cursor_Open(c, aggregate, {}), 0);
  Cursor_Close(c);
}

// Parameters are bound once per prepared statement and refilled on every
// execution; a value longer than the buffer makes it grow, shorter values
// after it are not cut or padded.
DB_TEST(StatementTest, ReexecutionTakesEachValueWhateverItsLength) {
  ASSERT_EQ(Stmt_Execute(kEsoIns, {P("E1"), P("G1"), P("Nord"), P(int32_t{1})}), 0);
  const Statement count(Statement::AdHoc{}, "test_count_txt",
                        "SELECT count(*) FROM {S}.Kvs705Eso WHERE EsoTxt = {0} AND EsoSta = {1}");
  const std::string lang(200, 'x');
  for (const auto& [txt, n] : {std::pair<std::string, int32_t>{"N", 0}, {lang, 0}, {"Nord", 1},
                               {"Nor", 0}, {"Nord", 1}}) {
    int32_t v = -1;
    ASSERT_EQ(Stmt_ReadOne(count, {P(std::string_view(txt)), P(int32_t{1})}, &v,
                           [](Row& r, int32_t& x) { r.i32(x); }),
              0);
    EXPECT_EQ(v, n) << txt.size();
  }
}

// Round trips as SQL Server would see the same calls: one per execution
// whatever it reads, none for fetches and closes, one more after a
// parameter was bound anew, one to release an executed statement, and the
// switches and the end of a transaction.
DB_TEST(StatementTest, RoundTripsCountAsSqlServerWouldSeeThem) {
  const Statement ins(Statement::AdHoc{}, "test_rt_ins",
                      "INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta)"
                      " VALUES ({0}, 'G', {1}, 1)");
  const Statement cur(Statement::AdHoc{}, "test_rt_cur",
                      "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat} FROM {S}.Kvs705Eso");
  struct Case {
    const char* what;
    std::function<void()> run;
    uint64_t trips;
  };
  const Case cases[] = {
      {"a first execution", [&] { Stmt_Execute(ins, {P("E1"), P("a")}); }, 1},
      {"a later one", [&] { Stmt_Execute(ins, {P("E2"), P("b")}); }, 1},
      {"a read of one row", [&] {
         EsoRow e{};
         Stmt_ReadOne(kEsoRead, {P("E1")}, &e, BindEso);
       }, 1},
      {"a cursor read to its end and closed", [&] {
         Cursor c;
         Cursor_Open(c, cur, {});
         EsoRow e{};
         while (Cursor_Read(c, &e, BindEso) == 0) {
         }
         Cursor_Close(c);
       }, 1},
      {"a statement the server rejects", [&] { Stmt_Execute(kMissingTable, {}); }, 1},
      {"a transaction of one write", [&] {
         Session_Begin();
         Stmt_Execute(ins, {P("E4"), P("d")});
         Session_Commit();
       }, 4},
      {"one with a parameter bound anew", [&] { Stmt_Execute(ins, {P("E3"), P(int32_t{5})}); }, 2},
      {"a transaction rolled back", [&] {
         Session_Begin();
         Session_Rollback();
       }, 3},
      {"a text run as it is", [&] { Session_ExecDirect("SELECT 1"); }, 1},
      {"a statement executed once and released", [&] {
         const Statement once(Statement::AdHoc{}, "test_rt_once", "SELECT 1");
         Stmt_Execute(once, {});
       }, 2},
      {"a statement never executed", [&] {
         const Statement never(Statement::AdHoc{}, "test_rt_never", "SELECT 1");
       }, 0},
  };
  for (const Case& c : cases) {
    Stmt_Zaehler_Zuruecksetzen();
    c.run();
    EXPECT_EQ(Stmt_Rundreisen(), c.trips) << c.what;
  }
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso"), 4);
}

// A planning run never writes into a new empty database: where schemas are
// files, a missing schema file is a connect failure and no file appears.
// Locations of a plan group one by one, and those of every plan group in
// one read with the plan group first.
const Statement kEsoVonPlg("test_Eso_VonPlg",
    "SELECT EsoEso, EsoPlg, EsoTxt, EsoSta, {TS:EsoDat} FROM {S}.Kvs705Eso WHERE EsoPlg = {0}"
    " ORDER BY EsoPlg, EsoEso");
const Statement kEsoAlle("test_Eso_Alle",
    "SELECT DENSE_RANK() OVER (ORDER BY EsoPlg), EsoPlg, EsoEso, EsoPlg, EsoTxt, EsoSta,"
    " {TS:EsoDat} FROM {S}.Kvs705Eso WHERE EsoPlg <> {0} ORDER BY EsoPlg, EsoEso");
// The same where the server takes a key's case as insignificant (as SQL
// Server's usual collations do): "G1" and "g1" are one key.
const Statement kEsoAlleOhneFall("test_Eso_AlleOhneFall",
    "SELECT DENSE_RANK() OVER (ORDER BY UPPER(EsoPlg)), EsoPlg, EsoEso, EsoPlg, EsoTxt, EsoSta,"
    " {TS:EsoDat} FROM {S}.Kvs705Eso ORDER BY UPPER(EsoPlg), EsoEso");

// The same keyed by plan group and status, two key columns.
const Statement kEsoAlleNachStatus("test_Eso_AlleNachStatus",
    "SELECT DENSE_RANK() OVER (ORDER BY UPPER(EsoPlg), EsoSta), EsoPlg, EsoSta, EsoEso, EsoPlg,"
    " EsoTxt, EsoSta, {TS:EsoDat} FROM {S}.Kvs705Eso ORDER BY UPPER(EsoPlg), EsoSta, EsoEso");

// Every row of the single read of |plg|, replayed from |cache| or read.
std::string Orte(ResultCache* cache, const char* plg) {
  Cursor c;
  std::string s = std::to_string(Cursor_Open<EsoRow>(cache, c, kEsoVonPlg, {P(plg)}, BindEso));
  EsoRow e{};
  while (Cursor_Read(c, &e, BindEso) == 0) {
    s += std::string(" ") + e.Eso.c_str() + "/" + e.Plg.c_str() + "/" + e.Txt.c_str() + "/" +
         std::to_string(e.Sta);
    e = EsoRow{};
  }
  Cursor_Close(c);
  return s;
}

DB_TEST(StatementTest, GroupedReadKeepsWhatEachSingleReadGives) {
  for (const auto& [eso, plg, sta] : {std::tuple{"E1", "G1", 1}, std::tuple{"E2", "G1", 2},
                                      std::tuple{"E3", "G2", 3}, std::tuple{"E4", "X", 4}}) {
    ASSERT_EQ(Stmt_Execute(kEsoIns, {P(eso), P(plg), P(std::string("t") + eso), P(sta)}), 0);
  }
  ResultCache kept;
  std::vector<std::string> keys;
  auto keep = [&](std::string_view key, ResultImagePtr image) {
    keys.emplace_back(key);
    kept.Put(kEsoVonPlg, {P(key)}, std::move(image));
  };
  ASSERT_EQ(Stmt_ReadGrouped<EsoRow>(kEsoAlle, {P("X")}, BindEso, keep), 0);
  EXPECT_EQ(keys, (std::vector<std::string>{"G1", "G2"}));

  // Replayed without the server: the rows are those of the single reads.
  const std::string g1 = Orte(nullptr, "G1"), g2 = Orte(nullptr, "G2");
  ASSERT_EQ(Session_ExecDirect(Schema_Substitute("DELETE FROM {S}.Kvs705Eso", DbSchema.c_str()).c_str()), 0);
  EXPECT_EQ(Orte(&kept, "G1"), g1);
  EXPECT_EQ(Orte(&kept, "G2"), g2);
  EXPECT_EQ(g1, "0 E1/G1/tE1/1 E2/G1/tE2/2");
  // A key the grouped read did not give runs its own read.
  EXPECT_EQ(Orte(&kept, "X"), "0");

  // A failed grouped read keeps nothing.
  keys.clear();
  EXPECT_EQ(Stmt_ReadGrouped<EsoRow>(kMissingTable, {}, BindEso, keep), 208);
  EXPECT_TRUE(keys.empty());
}

// The keys that a grouped read keeps with the number of their rows.
std::vector<std::pair<std::string, std::size_t>> Gruppen(const Statement& batch, int key_texts) {
  std::vector<std::pair<std::string, std::size_t>> out;
  EXPECT_EQ(Stmt_ReadGrouped<EsoRow>(batch, {}, BindEso,
                                     [&](std::string_view key, ResultImagePtr image) {
                                       out.emplace_back(key, image->rows.size());
                                     },
                                     key_texts),
            0);
  return out;
}

// Where the server takes two spellings as one key, their rows interleave
// in its order: the key is kept for neither spelling, and every spelling
// keeps to its single read.  A key of one spelling is kept.
DB_TEST(StatementTest, GroupedReadKeepsNoKeyOfSeveralSpellings) {
  for (const auto& [eso, plg] : {std::pair{"E1", "G1"}, std::pair{"E2", "g1"},
                                 std::pair{"E3", "G1"}, std::pair{"E4", "G2"}}) {
    ASSERT_EQ(Stmt_Execute(kEsoIns, {P(eso), P(plg), P("t"), P(int32_t{1})}), 0);
  }
  using Gruppe = std::pair<std::string, std::size_t>;
  EXPECT_EQ(Gruppen(kEsoAlleOhneFall, 1), std::vector<Gruppe>{Gruppe("G2", 1)});
}

// A key of two columns (a number among them, read as text) reaches the
// keeper joined by a zero byte; two spellings in any of them keep nothing.
DB_TEST(StatementTest, GroupedReadKeepsKeysOfTwoColumns) {
  for (const auto& [eso, plg, sta] : {std::tuple{"E1", "G1", 1}, std::tuple{"E2", "g1", 1},
                                      std::tuple{"E3", "G1", 2}, std::tuple{"E4", "G1", 2},
                                      std::tuple{"E5", "G2", 1}}) {
    ASSERT_EQ(Stmt_Execute(kEsoIns, {P(eso), P(plg), P("t"), P(sta)}), 0);
  }
  using namespace std::string_literals;
  using Gruppe = std::pair<std::string, std::size_t>;
  EXPECT_EQ(Gruppen(kEsoAlleNachStatus, 2),
            (std::vector<Gruppe>{Gruppe("G1\0002"s, 2), Gruppe("G2\0001"s, 1)}));
}

DB_TEST(StatementTest, MissingSchemaFileIsAConnectFailure) {
  if (!Dialect_SchemasAreFiles(dialect())) GTEST_SKIP() << "schemas are no files here";
  const DbTarget* t = Db_Target(GetParam());
  const std::string file = Session_SqliteSchemaFile("vertippt");
  std::remove(file.c_str());
  DbSchema.assign("vertippt");
  Session_AllowMissingSchemaFiles(false);
  ::testing::internal::CaptureStdout();
  const int32_t rc = dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str());
  const std::string out = ::testing::internal::GetCapturedStdout();
  Session_AllowMissingSchemaFiles(true);
  DbSchema.assign(schema_);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(out.rfind("Connect Error: SQLCode: ", 0), 0u) << out;
  EXPECT_NE(out.find("vertippt.sqlite does not exist"), std::string::npos) << out;
  EXPECT_FALSE(std::ifstream(file).good());
  EXPECT_TRUE(Session_Connection() == SQL_NULL_HDBC);

  // The existing schema of the test connects as before.
  Session_AllowMissingSchemaFiles(false);
  EXPECT_EQ(dbConnect(t->user.c_str(), t->password.c_str(), t->dsn.c_str()), 0);
  Session_AllowMissingSchemaFiles(true);
  EXPECT_EQ(SqlInt("SELECT count(*) FROM {S}.Kvs705Eso"), 0);
}
