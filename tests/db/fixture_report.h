// Fixture rows for the occupancy report, written with plain SQL: plan group
// G1 with two locations, summary rows of every class, error-log entries of
// both kinds, proposals on two days and from two locations, and texts with '<', '&', quotes and
// umlauts; rows of another plan group, kind, status or period beside them,
// which the report must leave out.  And a way to find a program and to
// start it as a process with its output in files.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/db/db_fixture.h"

extern char** environ;

class ReportDbTest : public DbTest {
 protected:
  // Plan group G1, 2027-03-01 to 2027-03-03.  Location E1/A1 has one row of
  // each class; location "Ö&<" / A2 has no location row and one row.
  void Fixture() {
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgPdt, PlgPlr) VALUES "
        "('G1', 'Grün & <Nord>', 'K1', '2027-02-28 12:00:00', 'Jürgen O''Neil <admin>')");
    Sql("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal) VALUES ('G2', 'Andere Gruppe', 'K1')");
    Sql("INSERT INTO {S}.Kvs705Eso (EsoEso, EsoPlg, EsoTxt) VALUES "
        "('E1', 'G1', 'Station <A> & Ärzte')");
    Sql("INSERT INTO {S}.Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt) VALUES "
        "('G1', 'E1', 'A1', 'Pflege \"Früh\" & Spät')");

    //  day          slot              Sol Min Max Ist Htg Htv Htn  Fkt Asw Kor Ova Ove
    Bsm("E1", "A1", "2027-03-01", "F", 360, 840, "WT", 3, 2, 4, 2, 1, 0, 0, -133, 1, 1, 0, 0);
    Bsm("E1", "A1", "2027-03-01", "S", 840, 1320, "WT", 4, 2, 5, 3, 0, 0, 0, -20, 1, 0, 0, 0);
    Bsm("E1", "A1", "2027-03-01", "N", 1320, 360, "WT", 2, 1, 3, 2, 0, 0, 0, 0, 2, 0, 0, 0);
    Bsm("E1", "A1", "2027-03-02", "F", 360, 840, "WT", 2, 1, 4, 3, 0, 0, 0, 33, 1, 0, 1, 0);
    Bsm("E1", "A1", "2027-03-02", "S", 840, 1320, "WT", 1, 0, 1, 4, 0, 1, 2, 200, 1, 0, 0, 1);
    Bsm("E1", "A1", "2027-03-03", "X", 600, 660, "SA", 1, 0, 1, 0, 0, 0, 0, 0, 3, 0, 0, 0);
    Bsm("Ö&<", "A2", "2027-03-01", "<&>", 360, 840, "WT", 2, 1, 2, 1, 0, 0, 0, -33, 1, 0, 0, 0);
    // Outside the report: another period, another plan group.
    Bsm("E1", "A1", "2027-03-10", "F", 360, 840, "WT", 9, 9, 9, 9, 0, 0, 0, -77, 1, 0, 0, 0);
    Bsm("E1", "A1", "2027-03-01", "F", 360, 840, "WT", 9, 9, 9, 9, 0, 0, 0, -77, 1, 0, 0, 0, "G2");

    // Written out of time order: the report sorts by kind, time, number.
    Err("PLANO", "2027-02-28 11:00:00", 1, "", "E1", "A1", "S", "'2027-03-02'", 840, 1320, 1605);
    Err("PLANG", "2027-02-28 12:00:02", 3, "", "E1", "A1", "X", "'2027-03-03'", 0, 0, 9999);
    Err("PLANG", "2027-02-28 12:00:01", 2, "<P&1>", "E1", "A1", "F", "'2027-03-01'", 360, 840,
        1602);
    Err("PLANO", "2027-02-28 11:00:01", 2, "", "E1", "A1", "F", "'2027-03-01'", 360, 840, 1602);
    Err("PLANG", "2027-02-28 12:00:00", 1, "", "E1", "A1", "", "'1900-01-01'", 0, 0, 1111);
    Err("PLANK", "2027-02-28 12:00:00", 1, "", "E1", "A1", "", "'2027-03-01'", 0, 0, 1101);
    Err("PLANG", "2027-02-28 12:00:00", 4, "", "E1", "A1", "", "'2027-03-10'", 0, 0, 1411);
    Err("PLANG", "2027-02-28 12:00:00", 1, "", "E1", "A1", "", "'2027-03-01'", 0, 0, 1412, "G2");

    // Open ones on two days, on the second from two locations.
    Bdk("OPTVS1", 9, "2027-03-02", "E1", "A1", 840, 1320, "S", "Ö&<", "A2", 360, 840, "<&>",
        1531, "Tausch <sofort> & gern");
    Bdk("OPTVS4", 9, "2027-03-02", "Ö&<", "A2", 360, 840, "<&>", "E1", "A1", 360, 840, "F", 0,
        "zurück");
    Bdk("OPTVS5", 9, "2027-03-01", "E1", "A1", 840, 1320, "S", "E1", "A1", 360, 840, "F", 0,
        "frueh");
    Bdk("OPTVS2", 1, "2027-03-02", "E1", "A1", 840, 1320, "S", "E1", "A1", 360, 840, "F", 0,
        "erledigt");
    Bdk("OPTVS3", 9, "2027-03-10", "E1", "A1", 840, 1320, "S", "E1", "A1", 360, 840, "F", 0,
        "spaeter");
  }

  void Bsm(const std::string& eso, const std::string& esa, const std::string& day,
           const std::string& bsz, int szv, int szb, const std::string& ttp, int sol, int min,
           int max, int ist, int htg, int htv, int htn, int fkt, int asw, int kor, int ova,
           int ove, const std::string& plg = "G1") {
    const std::string newer = NewerColumns() ? ", BsmOva, BsmOve" : "";
    const std::string newerv =
        NewerColumns() ? ", " + std::to_string(ova) + ", " + std::to_string(ove) : "";
    Sql("INSERT INTO {S}.Kvs725Bsm (BsmBdt, BsmEso, BsmEsa, BsmBsz, BsmSzv, BsmSzb, BsmTtp,"
        " BsmSol, BsmMin, BsmMax, BsmIst, BsmPlg, BsmHtg, BsmHtv, BsmHtn, BsmKng, BsmFkt,"
        " BsmAsw, BsmSta, BsmErf, BsmKor" + newer + ") VALUES ('" + day + "', '" + eso + "', '" +
        esa + "', '" + bsz + "', " + N(szv) + N(szb) + "'" + ttp + "', " + N(sol) + N(min) +
        N(max) + N(ist) + "'" + plg + "', " + N(htg) + N(htv) + N(htn) + "0, " + N(fkt) +
        N(asw) + "1, 'Korvant', " + std::to_string(kor) + newerv + ")");
  }

  // |bdt| is an SQL expression (a quoted day or NULL).
  void Err(const std::string& kng, const std::string& dat, int lfn, const std::string& pnr,
           const std::string& eso, const std::string& esa, const std::string& knz,
           const std::string& bdt, int ztv, int ztb, int fnr, const std::string& plg = "G1") {
    Sql("INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrDat, ErrLfn, ErrPnr, ErrEso, ErrEsa,"
        " ErrKnz, ErrBdt, ErrZtv, ErrZtb, ErrFnr, ErrErf, ErrJbd, ErrJbk) VALUES ('" + plg +
        "', '" + kng + "', '" + dat + "', " + N(lfn) + "'" + pnr + "', '" + eso + "', '" + esa +
        "', '" + knz + "', " + bdt + ", " + N(ztv) + N(ztb) + N(fnr) +
        "'tester', '20270228115900', 'JOB1')");
  }

  void Bdk(const std::string& key, int sta, const std::string& day, const std::string& eso,
           const std::string& esa, int szv, int szb, const std::string& bsz,
           const std::string& oso, const std::string& osa, int osv, int osb,
           const std::string& osz, int fnr, const std::string& txt) {
    Sql("INSERT INTO {S}.Kvs735Bdk (BdkKey, BdkLfd, BdkPnr, BdkBdt, BdkEso, BdkEsa, BdkSzv,"
        " BdkSzb, BdkBsz, BdkTtp, BdkOso, BdkOsa, BdkOsv, BdkOsb, BdkOsz, BdkPlg, BdkAsw,"
        " BdkSts, BdkFnr, BdkSta, BdkTxt, BdkErf, BdkOsw, BdkZvo, BdkZbi) VALUES ('" + key +
        "', 1, '1001', '" + day + "', '" + eso + "', '" + esa + "', " + N(szv) + N(szb) + "'" +
        bsz + "', 'WT', '" + oso + "', '" + osa + "', " + N(osv) + N(osb) + "'" + osz +
        "', 'G1', 1, 'U', " + N(fnr) + N(sta) + "'" + txt + "', 'OPTIMIERUNG', 1, '', '')");
  }

  static std::string N(int v) { return std::to_string(v) + ", "; }
};

class ReportLegacyDbTest : public ReportDbTest {
 protected:
  bool NewerColumns() const override { return false; }
};

inline std::string Datei_Lesen(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Starts |argv| (argv[0] looked up in PATH) with standard output and error
// in the files |out| and |err|, waits for it and returns its exit code, or
// -1 when it could not be started or did not exit normally.
inline int Prozess(std::vector<std::string> argv, const std::string& out, const std::string& err) {
  std::vector<char*> args;
  for (std::string& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  int code = -1;
  if (posix_spawnp(&pid, args[0], &fa, nullptr, args.data(), environ) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&fa);
  return code;
}

// The path of the program |name| in PATH (such as chromium of the Debian
// package, or node), or empty.
inline std::string Programm(const char* name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path ? path : "/usr/bin:/bin";
  for (std::size_t s = 0, e; s <= dirs.size(); s = e + 1) {
    e = dirs.find(':', s);
    if (e == std::string::npos) e = dirs.size();
    const std::string p = dirs.substr(s, e - s) + "/" + name;
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return std::string();
}
