// dorvexaudit started as a process against the audit fixture: the finding
// lines and the summary line on standard output, the exit codes 0, 1 and 2,
// the password from a private file or the environment only, no schema file
// made where none existed, and the bound's lines.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/session.h"
#include "tests/db/fixture_audit.h"
#include "tests/db/fixture_report.h"

namespace {

struct Lauf {
  int code;
  std::string out, err;
};

class AuditToolTest : public AuditDbTest {
 protected:
  void SetUp() override {
    AuditDbTest::SetUp();
    if (HasFatalFailure()) return;
    char tmpl[] = "/tmp/dorvex-audit-tool.XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    setenv("DORVEX_AUDIT_TEST_PW", Db_Target(GetParam())->password.c_str(), 1);
    Aufbauen();
  }
  void TearDown() override {
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
    AuditDbTest::TearDown();
  }

  std::vector<std::string> Args(const std::string& schema = "") {
    const DbTarget* t = Db_Target(GetParam());
    return {"--dsn",    t->dsn,
            "--user",   t->user,
            "--password-env", "DORVEX_AUDIT_TEST_PW",
            "--schema", schema.empty() ? schema_ : schema,
            "--plg",    "G1",
            "--from",   "20270301",
            "--to",     "20270303"};
  }

  Lauf Start(std::vector<std::string> args) {
    args.insert(args.begin(), DORVEXAUDIT_BINARY);
    Lauf l;
    l.code = Prozess(args, dir_ + "/stdout", dir_ + "/stderr");
    l.out = Datei_Lesen(dir_ + "/stdout");
    l.err = Datei_Lesen(dir_ + "/stderr");
    return l;
  }

  // A password file with |mode|.
  std::string PasswortDatei(mode_t mode) {
    const std::string path = dir_ + "/pw";
    std::ofstream(path) << Db_Target(GetParam())->password << "\n";
    chmod(path.c_str(), mode);
    return path;
  }

  std::string dir_;
};

DB_TEST(AuditToolTest, CleanPlanExitsZero) {
  std::vector<std::string> args = Args();
  args[4] = "--password-file";
  args[5] = PasswortDatei(0600);
  const Lauf l = Start(args);
  EXPECT_EQ(l.code, 0) << l.err;
  EXPECT_EQ(l.out, "audit: clean\n");
  EXPECT_EQ(l.err, "");
}

DB_TEST(AuditToolTest, FindingsExitOneAndReadNothingElse) {
  Sql("UPDATE {S}.Kvs725Bsm SET BsmIst = 3 WHERE BsmEso = 'E1' AND BsmSzv = 480 AND "
      "BsmBdt = '2027-03-01'");
  Sql("UPDATE {S}.Kvs730Bdp SET BdpBnr = 2 WHERE BdpPnr = 'P1' AND BdpBdt = '2027-03-02'");
  const std::string vorher = SqlText("SELECT {TS:max(BsmDat)} FROM {S}.Kvs725Bsm");
  const Lauf l = Start(Args());
  EXPECT_EQ(l.code, 1) << l.err;
  EXPECT_EQ(l.out,
            "row-number PNR=P1 DAT=20270302 | numbers by slot start 480:2, expected 1..1\n"
            "sum-count PLG=G1 ESO=E1 ESA=A1 DAT=20270301 UHRVON=480 ART=1 | Ist 3 (rows 1); "
            "shown above-maximum, by the rows at-target\n"
            "audit: 2 findings (row-number=1 sum-count=1)\n");
  EXPECT_EQ(l.err, "");
  // The audit wrote nothing.
  EXPECT_EQ(SqlText("SELECT {TS:max(BsmDat)} FROM {S}.Kvs725Bsm"), vorher);
  EXPECT_EQ(SqlInt("SELECT BsmIst FROM {S}.Kvs725Bsm WHERE BsmEso = 'E1' AND BsmSzv = 480 AND "
                   "BsmBdt = '2027-03-01'"),
            3);
}

DB_TEST(AuditToolTest, HelpExitsZero) {
  const Lauf l = Start({"--help"});
  EXPECT_EQ(l.code, 0);
  EXPECT_EQ(l.out.rfind("usage: dorvexaudit --dsn DSN", 0), 0u);
  EXPECT_NE(l.out.find("--password-file"), std::string::npos);
}

DB_TEST(AuditToolTest, ExitsTwoWithTheReason) {
  const std::string offen = PasswortDatei(0644);
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  } cases[] = {
      {{"--password", "geheim"}, "dorvexaudit: the password is not taken from the command line"},
      {{"--plg", "G1"}, "dorvexaudit: --dsn, --schema, --plg, --from and --to are required"},
      {{"--bogus"}, "dorvexaudit: unknown option --bogus"},
  };
  for (const Case& c : cases) {
    const Lauf l = Start(c.args);
    EXPECT_EQ(l.code, 2) << l.err;
    EXPECT_EQ(l.err.rfind(c.err, 0), 0u) << l.err;
    EXPECT_EQ(l.out, "");
  }

  struct Ersetzt {
    const char* option;
    std::string wert;
    std::string err;
  } ersetzt[] = {
      {"--plg", "G9", "dorvexaudit: plan group G9 does not exist in schema " + schema_ + "\n"},
      {"--from", "20270231", "dorvexaudit: --from and --to are days YYYYMMDD\n"},
      {"--to", "20270228", "dorvexaudit: --from lies after --to\n"},
      {"--password-env", "DORVEX_AUDIT_TEST_UNSET",
       "dorvexaudit: the environment variable DORVEX_AUDIT_TEST_UNSET is not set\n"},
      {"--dsn", "dorvex_no_such_dsn", "dorvexaudit: cannot connect to dorvex_no_such_dsn\n"},
  };
  for (const Ersetzt& e : ersetzt) {
    std::vector<std::string> args = Args();
    for (std::size_t i = 0; i + 1 < args.size(); ++i) {
      if (args[i] == e.option) args[i + 1] = e.wert;
    }
    const Lauf l = Start(args);
    EXPECT_EQ(l.code, 2) << e.option;
    EXPECT_NE(l.err.find(e.err), std::string::npos) << l.err;
    EXPECT_EQ(l.out.find("audit:"), std::string::npos) << l.out;
  }

  // A password file that others may read is refused.
  std::vector<std::string> args = Args();
  args[4] = "--password-file";
  args[5] = offen;
  const Lauf l = Start(args);
  EXPECT_EQ(l.code, 2);
  EXPECT_EQ(l.err, "dorvexaudit: the password file " + offen +
                       " may be read by others (use mode 600)\n");
}

DB_TEST(AuditToolTest, BoundPrintsEachDayAndThePeriodForAnOptimisedPlanGroup) {
  std::vector<std::string> args = Args();
  args.push_back("--bound");
  Lauf l = Start(args);
  EXPECT_EQ(l.code, 2);
  EXPECT_EQ(l.err, "dorvexaudit: plan group G1 has no optimisation level\n");
  EXPECT_EQ(l.out, "");

  Sql("UPDATE {S}.Kvs701Plg SET PlgOpl = 1");
  l = Start(args);
  EXPECT_EQ(l.code, 0) << l.err;
  // The fixture's one proposal closes one of the shortages of its day.
  EXPECT_EQ(l.out,
            "bound: plan group G1, level PLG\n"
            "bound 20270301 short=1 proposed=0 best=0 gap=0 fitting=0 fitting_best=0 fitting_gap=0\n"
            "bound 20270302 short=2 proposed=1 best=1 gap=0 fitting=1 fitting_best=1 fitting_gap=0\n"
            "bound 20270303 short=1 proposed=0 best=0 gap=0 fitting=0 fitting_best=0 fitting_gap=0\n"
            "bound total short=4 proposed=1 best=1 gap=0 fitting=1 fitting_best=1 fitting_gap=0\n");
  EXPECT_EQ(l.err, "");
}

DB_TEST(AuditToolTest, MissingSchemaIsNotCreated) {
  const std::string fehlt = schema_ + "x";
  const std::string datei = Session_SqliteSchemaFile(fehlt.c_str());
  const Lauf l = Start(Args(fehlt));
  EXPECT_EQ(l.code, 2);
  EXPECT_NE(l.err.find("dorvexaudit: "), std::string::npos);
  EXPECT_EQ(l.out, "");
  if (!datei.empty()) {
    struct stat st;
    EXPECT_NE(stat(datei.c_str(), &st), 0) << datei << " was created";
  }
}

}  // namespace

DB_SUITE(AuditToolTest);
