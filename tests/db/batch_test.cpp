// Rows written in batches: inside a unit the queued rows reach the table
// as the single inserts and key updates would write them, a failing row is
// answered and logged as by its single statement at its place, and a read
// after queued rows sees them.
#include <string>
#include <vector>

#include "frame/batch.h"
#include "frame/runlog.h"
#include "frame/unit.h"
#include "store/errlog.h"
#include "store/plandetail.h"
#include "store/summary.h"
#include "tests/db/db_fixture.h"
#include "tests/db/fixture_logfile.h"
#include "tests/db/fixture_tables.h"

namespace {

// Plan row |i| of person P<i / 10>, every field a value of its own.
BdpSatz Zeile(int i) {
  BdpSatz b{};
  b.Pnr = ("P" + std::to_string(i / 10)).c_str();
  b.Bdt = "20270301";
  b.Eso = "E1";
  b.Esa = "A1";
  b.Bsz = "F";
  b.Szv = 400 + i % 10;
  b.Szb = 900 + i;
  b.Jhr = 2027;
  b.Mon = 3;
  b.Woc = 9;
  b.Jwc = 202709;
  b.Tag = 1;
  b.Ttp = "WT";
  b.Ztv = i;
  b.Ztb = 2 * i;
  b.Kst = ("K" + std::to_string(i)).c_str();
  b.Fc1 = "   ";
  b.Fc2 = "A  ";
  b.Fc3 = "   ";
  b.Plg = "G1";
  b.Asw = 1;
  b.Sts = " ";
  b.Fnr = 1500 + i;
  b.Txt = i % 3 == 0 ? "Müller" : "ab";
  b.Erf = "tester";
  b.Azt = 480;
  b.Id1 = i;
  b.Id8 = 1;
  b.Rnd = i % 100;
  b.Akt = b.Szv;
  b.Bnr = 1;
  b.Awp = 2;
  b.Pau = 30;
  b.Bzt = 480;
  b.Kos = 12.25 + i;
  return b;
}

// An error-log entry of row |i|.
ErrSatz Eintrag(int i) {
  ErrSatz e{};
  e.ErrPlg = "G1";
  e.ErrKng = "PLANG";
  e.ErrLfn = i;
  e.ErrPnr = Zeile(i).Pnr;
  e.ErrEso = "E1";
  e.ErrEsa = "A1";
  e.ErrBdt = "20270301";
  e.ErrFnr = 1500 + i;
  e.ErrErf = "tester";
  return e;
}

// Summary row |j| of the day, as stored before a unit rewrites it.
BsmSatz Summe(int j) {
  BsmSatz m{};
  m.Bdt = "20270301";
  m.Eso = "E1";
  m.Esa = "A1";
  m.Bsz = "F";
  m.Szv = 400 + j;
  m.Szb = 900 + j;
  m.Ttp = "WT";
  m.Plg = "G1";
  m.Asw = 1;
  m.Erf = "tester";
  return m;
}

// The |k|-th key update of a unit: the summary rows 0..11 in turn, so
// that keys come again; with |anders| the 12th names row 4, which the
// unit rewrote a little before, with its location spelled otherwise, as
// only a server that compares as SQL Server finds it.
BsmSatz Nachgezaehlt(int k, bool anders) {
  const bool otherwise = anders && k == 11;
  BsmSatz m = Summe(otherwise ? 4 : k % 12);
  if (otherwise) m.Eso = "e1 ";
  m.Ist = k;
  m.Kng = k;
  m.Fkt = -k;
  m.Kos = 0.5 * k;
  m.Ove = k % 4;
  return m;
}

class BatchTest : public DbTest {
 protected:
  void TearDown() override {
    Stapel_Schalten(true);
    DbTest::TearDown();
  }

  // What |n| plan rows (an error-log entry after every seventh, a summary's
  // key update after every third, a log line after the tenth) left in one
  // unit, batched or one by one: the rows of the three tables, the answers
  // in the order the completions got them, the log lines.
  struct Ergebnis {
    std::vector<std::string> bdp, err, bsm, antworten, log;
    uint64_t ausfuehrungen = 0;
  };
  Ergebnis Schreiben(int n, bool batches, bool anders = false) {
    Ergebnis e;
    Stapel_Schalten(batches);
    const uint64_t vorher = Stmt_Ausfuehrungen();
    {
      LogFile log;
      Einheit_Beginnen();
      for (int i = 0; i < n; ++i) {
        const BdpSatz b = Zeile(i);
        Bdp_Einreihen(&b, [&e, i](int32_t rc) {
          e.antworten.push_back("bdp " + std::to_string(i) + ": " + std::to_string(rc));
          if (rc != 0) Log_Printf("-Fehler: row %d RC: %ld!", i, static_cast<long>(rc));
        });
        if (i % 7 == 6) {
          const ErrSatz err = Eintrag(i);
          Err_Einreihen(&err, [&e, i](int32_t rc) {
            e.antworten.push_back("err " + std::to_string(i) + ": " + std::to_string(rc));
          });
        }
        if (i % 3 == 1) {
          const BsmSatz m = Nachgezaehlt(i / 3, anders);
          Bsm_PKeyUpdEinreihen(&m, [&e, i](int32_t rc) {
            e.antworten.push_back("bsm " + std::to_string(i) + ": " + std::to_string(rc));
            if (rc != 0) Log_Printf("-Fehler: summary %d RC: %ld!", i, static_cast<long>(rc));
          });
        }
        if (i == 10) Log_Printf("-Info: ten rows");
      }
      Einheit_Beenden();
      e.log = log.Lines();
    }
    e.ausfuehrungen = Stmt_Ausfuehrungen() - vorher;
    const auto spalten = Spalten();
    e.bdp = Inhalt("Kvs730Bdp", spalten.at("Kvs730Bdp"));
    e.err = Inhalt("Kvs746Err", spalten.at("Kvs746Err"));
    e.bsm = Inhalt("Kvs725Bsm", spalten.at("Kvs725Bsm"));
    return e;
  }

  // No plan row, no error-log entry, the summary rows as stored at first.
  void Leeren() {
    Sql("DELETE FROM {S}.Kvs730Bdp");
    Sql("DELETE FROM {S}.Kvs746Err");
    Sql("DELETE FROM {S}.Kvs725Bsm");
    for (int j = 0; j < 12; ++j) {
      const BsmSatz m = Summe(j);
      ASSERT_EQ(Bsm_Insert(&m), 0);
    }
  }

  static void Gleich(const Ergebnis& einzeln, const Ergebnis& gestapelt) {
    EXPECT_EQ(einzeln.bdp, gestapelt.bdp);
    EXPECT_EQ(einzeln.err, gestapelt.err);
    EXPECT_EQ(einzeln.bsm, gestapelt.bsm);
    EXPECT_EQ(einzeln.antworten, gestapelt.antworten);
    EXPECT_EQ(einzeln.log, gestapelt.log);
  }
};

DB_TEST(BatchTest, BatchedRowsAreTheSingleRows) {
  if (!Session_CommitBehaeltAnweisungen()) GTEST_SKIP() << "no units: rows go one by one";
  // One row, a few, more than one statement takes.
  for (int n : {1, 5, 150}) {
    SCOPED_TRACE(n);
    Leeren();
    const Ergebnis einzeln = Schreiben(n, false);
    Leeren();
    const Ergebnis gestapelt = Schreiben(n, true);
    EXPECT_EQ(einzeln.bdp.size(), static_cast<std::size_t>(n));
    Gleich(einzeln, gestapelt);
    if (n > 5) {
      EXPECT_LT(gestapelt.ausfuehrungen * 10, einzeln.ausfuehrungen);
    }
  }
}

// A row of the batch fails: the rows before and after it stand, and the
// answers and log lines come as from the single inserts.
DB_TEST(BatchTest, AFailingRowIsAnsweredAsByItsSingleInsert) {
  if (!Session_CommitBehaeltAnweisungen()) GTEST_SKIP() << "no units: rows go one by one";
  struct Fall {
    const char* was;
    std::string einmal;    // before both runs
    std::string jedesmal;  // before each, with the rows gone
    bool anders = false;   // a summary's key spelled otherwise
  } faelle[] = {
      {"a duplicate key", "",
       "INSERT INTO {S}.Kvs730Bdp (BdpPnr, BdpBdt, BdpEso, BdpEsa, BdpSzv, BdpPlg, BdpAsw, BdpAkt)"
       " VALUES ('P1', '2027-03-01', 'E1', 'A1', 403, 'G1', 1, 403)"},
      {"summaries without their row", "", "DELETE FROM {S}.Kvs725Bsm WHERE BsmSzv >= 410"},
      // Where the server compares as SQL Server, a batch names row 3 twice.
      {"a summary's key spelled otherwise", "", "", true},
      // What the cases from here on change stays for the cases after them.
      // SQLite takes any text; PostgreSQL refuses "Müller" (rows 0, 3, ...).
      {"a value too wide",
       dialect() == Dialect::Sqlite ? "" : "ALTER TABLE {S}.Kvs730Bdp ALTER COLUMN BdpTxt TYPE varchar(3)",
       ""},
      // The key update of row 7 (its value 7) is refused.
      {"a summary refused",
       dialect() == Dialect::Sqlite
           ? "CREATE TRIGGER {S}.tr_kng BEFORE UPDATE ON Kvs725Bsm WHEN NEW.BsmKng = 7"
             " BEGIN SELECT RAISE(ABORT, 'refused'); END"
           : "ALTER TABLE {S}.Kvs725Bsm ADD CONSTRAINT ck_kng CHECK (BsmKng <> 7)",
       ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    Leeren();
    if (!f.einmal.empty()) Sql(f.einmal);
    Ergebnis e[2];
    for (bool batches : {false, true}) {
      Leeren();
      if (!f.jedesmal.empty()) Sql(f.jedesmal);
      e[batches] = Schreiben(40, batches, f.anders);
    }
    Gleich(e[0], e[1]);
    if (!f.einmal.empty() || !f.jedesmal.empty() || (f.anders && !ComparesLikeSqlServer())) {
      EXPECT_GE(e[0].log.size(), 2u) << "a row failed, beside the line of the tenth";
    }
  }
}

DB_TEST(BatchTest, AReadAfterQueuedRowsSeesThem) {
  if (!Session_CommitBehaeltAnweisungen()) GTEST_SKIP() << "no units: rows go one by one";
  const Statement zahl(Statement::AdHoc{}, "test", "SELECT count(*) FROM {S}.Kvs730Bdp");
  const Statement anderes(Statement::AdHoc{}, "test", "SELECT count(*) FROM {S}.Kvs705Eso");
  auto zaehlen = [](const Statement& st) {
    int32_t n = -1;
    EXPECT_EQ(Stmt_ReadOne(st, {}, &n, [](Row& r, int32_t& x) { r.i32(x); }), 0);
    return n;
  };
  EinheitGuard einheit;
  for (int i = 0; i < 3; ++i) {
    const BdpSatz b = Zeile(i);
    Bdp_Einreihen(&b, [](int32_t rc) { EXPECT_EQ(rc, 0); });
  }
  EXPECT_EQ(Stapel_Offen(), 3u);
  // A read of another table leaves them queued; one of theirs sends them.
  EXPECT_EQ(zaehlen(anderes), 0);
  EXPECT_EQ(Stapel_Offen(), 3u);
  BdpSatz b = Zeile(1);
  b.Kos = 0;
  EXPECT_EQ(Bdp_PKeyRead(&b), 0);
  EXPECT_EQ(b.Kos, Zeile(1).Kos);
  EXPECT_EQ(Stapel_Offen(), 0u);
  EXPECT_EQ(zaehlen(zahl), 3);
  // A queued key update, read back.
  BsmSatz m = Summe(1);
  ASSERT_EQ(Bsm_Insert(&m), 0);
  m.Ist = 5;
  Bsm_PKeyUpdEinreihen(&m, [](int32_t rc) { EXPECT_EQ(rc, 0); });
  EXPECT_EQ(Stapel_Offen(), 1u);
  BsmSatz gelesen = Summe(1);
  EXPECT_EQ(Bsm_PKeyRead(&gelesen), 0);
  EXPECT_EQ(gelesen.Ist, 5);
  EXPECT_EQ(Stapel_Offen(), 0u);
}

DB_SUITE(BatchTest);

}  // namespace
