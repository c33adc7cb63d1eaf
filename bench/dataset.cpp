#include "bench/dataset.h"

#include <cstdio>
#include <string>
#include <vector>

#include "frame/schema_setup.h"
#include "frame/session.h"
#include "store/plandetail.h"
#include "store/summary.h"

namespace {

// ---- days -------------------------------------------------------------------

// Days since 1970-01-01 of a civil date, and back.
int64_t TageAus(int32_t y, int32_t m, int32_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void DatumAus(int64_t z, int32_t* y, int32_t* m, int32_t* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  *d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  *y = static_cast<int32_t>(yoe + era * 400 + (*m <= 2));
}

int64_t Anfang() {
  return TageAus(std::atoi(std::string(kBenchVon, 4).c_str()),
                 std::atoi(std::string(kBenchVon + 4, 2).c_str()),
                 std::atoi(std::string(kBenchVon + 6, 2).c_str()));
}

// Day |n| of the period as YYYYMMDD, or as 'YYYY-MM-DD' (a literal).
std::string Tag(int32_t n) {
  int32_t y, m, d;
  DatumAus(Anfang() + n, &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
  return buf;
}

std::string Lit(int32_t n) {
  int32_t y, m, d;
  DatumAus(Anfang() + n, &y, &m, &d);
  char buf[16];
  std::snprintf(buf, sizeof buf, "'%04d-%02d-%02d'", y, m, d);
  return buf;
}

// A fixed hash of a few numbers: every choice of the data set comes from it.
uint32_t H(uint32_t a, uint32_t b = 0, uint32_t c = 0) {
  uint32_t x = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
  x ^= x >> 15;
  x *= 0x2C1B3C6Du;
  x ^= x >> 12;
  x *= 0x297A2D39u;
  x ^= x >> 15;
  return x;
}

std::string Q(const std::string& s) { return "'" + s + "'"; }
std::string N(int64_t v) { return std::to_string(v); }

// ---- writing ----------------------------------------------------------------

// Rows of one table, written many at a time in one INSERT.
class Stapel {
 public:
  Stapel(std::string kopf, std::string* error) : kopf_(std::move(kopf)), error_(error) {}
  bool Zeile(const std::string& werte) {
    if (!sql_.empty()) sql_ += ", ";
    sql_ += "(" + werte + ")";
    return ++n_ < 400 || Schreiben();
  }
  bool Schreiben() {
    if (n_ == 0) return true;
    const std::string s = Schema_Substitute("INSERT INTO {S}." + kopf_ + " VALUES " + sql_,
                                            DbSchema.c_str());
    sql_.clear();
    n_ = 0;
    const int32_t rc = Session_ExecDirect(s.c_str());
    if (rc != 0 && rc != 100) {
      *error_ = "bench data: " + kopf_ + ": " + g_Diag.Msg;
      return false;
    }
    return true;
  }

 private:
  std::string kopf_, sql_;
  int32_t n_ = 0;
  std::string* error_;
};

constexpr int32_t kPositionen = 5;

std::string Ort(int32_t l) {
  char b[16];
  std::snprintf(b, sizeof b, "O%04d", l);
  return b;
}
std::string Pos(int32_t p) { return "P" + N(p + 1); }
std::string Pnr(int32_t i) {
  char b[16];
  std::snprintf(b, sizeof b, "P%07d", i);
  return b;
}

// The slots of the day types: three shifts of kind 1 and up to three
// parts of the day of kind 2.
struct SlotArt {
  const char* bsz;
  int32_t von, bis, asw;
};
constexpr SlotArt kSlots[] = {
    {"F", 360, 840, 1}, {"S", 840, 1320, 1}, {"N", 1320, 360, 1},
    {"A", 480, 720, 2}, {"B", 720, 960, 2},  {"C", 960, 1200, 2},
};
const char* const kTagTypen[] = {"WT", "SA", "SO"};

// The persons' features, each from its own hash of the person's number,
// so that none of them goes with the unit (person i works in unit i % units);
// one person among the first hundred has each, so that small data sets show
// them all.
bool Merkmal(int32_t i, uint32_t merkmal, uint32_t einer_von) {
  return H(i, merkmal) % einer_von == 0 || i == static_cast<int32_t>(7 * merkmal + 3);
}

// Kind of person |i|: one in five is of kind 2.
bool Art2(int32_t i) { return Merkmal(i, 1, 5); }

// Working-time model of person |i| on day |n|, or nullptr on a day off.
// Two days off a week at a place of the person's own; kind 1 changes its
// shift after its days off.
// The day model of a person of kind 2: mostly the long one, else one of
// the short ones.
const char* Tagesmodell(int32_t i) {
  const uint32_t m = H(i, 2) % 10;
  return m == 0 ? "U" : m < 6 ? "M" : "T";
}

const char* Modell(int32_t i, int32_t n) {
  const int32_t k = n + i;
  if (k % 7 >= 5) return nullptr;
  if (Art2(i)) return Tagesmodell(i);
  static const char* const schicht[] = {"F", "S", "N"};
  return schicht[(i + k / 7) % 3];
}

}  // namespace

std::string Bench_Bis(int32_t days) { return Tag(days - 1); }

bool Bench_Daten(const BenchGroesse& g, std::string* error) {
  const int32_t units = g.locations * kPositionen;
  bool ok = true;
  auto exec = [&](const std::string& sql) {
    if (!ok) return;
    const std::string s = Schema_Substitute(sql, DbSchema.c_str());
    const int32_t rc = Session_ExecDirect(s.c_str());
    if (rc != 0 && rc != 100) {
      *error = "bench data: " + s + ": " + g_Diag.Msg;
      ok = false;
    }
  };

  // The plan group: all checks on at both levels, optimised at its level.
  exec("INSERT INTO {S}.Kvs701Plg (PlgPlg, PlgTxt, PlgKal, PlgHzt, PlgSta, PlgQu1, PlgAr1,"
       " PlgRu1, PlgMe1, PlgAm1, PlgRe1, PlgQu2, PlgAr2, PlgRu2, PlgMe2, PlgAm2, PlgRe2, PlgOpt,"
       " PlgOpl) VALUES ('B', 'Benchmark', '001', 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1)");
  // Day types of calendar 001 over the whole base calendar; weights on
  // weekends.  One holiday of the plan group in the period.
  exec("INSERT INTO {S}.Kvs133Ka2 (Ka2Num, Ka2Dtm, Ka2Ttp, Ka2Ptp, Ka2Gwt)"
       " SELECT '001', BakDtm, CASE BakWtg WHEN 6 THEN 'SA' WHEN 7 THEN 'SO' ELSE 'WT' END,"
       " CASE BakWtg WHEN 6 THEN 'SA' WHEN 7 THEN 'SO' ELSE 'WT' END,"
       " CASE BakWtg WHEN 6 THEN 80 WHEN 7 THEN 60 ELSE 100 END FROM {B}.Kvs133Bak");
  if (g.days > 9) {
    exec("INSERT INTO {S}.Kvs755Pka (PkaPlg, PkaNum, PkaDtm, PkaTtp, PkaGwt) VALUES ('B', '001', " +
         Lit(9) + ", 'SO', 50)");
  }
  // Models: early, late, night, a day model and two part-time models (one
  // covering its slots only in part); a free day model without target.
  // Breaks of two break models.
  exec("INSERT INTO {S}.Kvs140Azv (AzvNum, AzvSol, AzvGvo, AzvGbi, AzvKev, AzvKeb, AzvGlv, AzvGlb,"
       " AzvPsm) VALUES ('F', 480, '2020-01-01', NULL, 360, 840, 360, 840, 'PT'),"
       " ('S', 480, '2020-01-01', NULL, 840, 1320, 840, 1320, 'PT'),"
       " ('N', 480, '2020-01-01', NULL, 1320, 360, 1320, 360, 'PN'),"
       " ('M', 480, '2020-01-01', NULL, 480, 990, 480, 990, 'PT'),"
       " ('T', 240, '2020-01-01', NULL, 480, 720, 480, 720, NULL),"
       " ('U', 240, '2020-01-01', NULL, 600, 840, 600, 840, NULL),"
       " ('X', 0, '2020-01-01', NULL, 0, 0, 0, 0, NULL)");
  exec("INSERT INTO {S}.Kvs143Pse (PseNum, PseVon, PseBis) VALUES ('PT', 720, 750),"
       " ('PT', 1080, 1095), ('PN', 1440, 30), ('PN', 180, 195)");
  exec("INSERT INTO {S}.Kvs162Ers (ErsAgr, ErsAzt, ErsAze) VALUES ('G', 'F', 'M'), ('G', 'S', 'M'),"
       " ('G', 'M', 'F'), ('G', 'N', 'S')");
  // Hourly rates of 20 keys, changing in the middle of the period.
  {
    Stapel pss("Kvs708Pss (PssKss, PssGvo, PssGbi, PssWrt)", error);
    for (int32_t k = 0; ok && k < 20; ++k) {
      const std::string key = Q("R" + N(k));
      ok = pss.Zeile(key + ", '2020-01-01', " + Lit(13) + ", " + N(1800 + 50 * k) + " / 100.0") &&
           pss.Zeile(key + ", " + Lit(14) + ", NULL, " + N(1925 + 50 * k) + " / 100.0");
    }
    ok = ok && pss.Schreiben();
  }
  // Positions P1 and P3 ask for one of the qualifications Q1 and Q2 (scarce:
  // each position for its own).
  if (g.knapp) {
    exec("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('P1', 'QP1'), ('P2', 'QP2'),"
         " ('P3', 'QP3'), ('P4', 'QP4'), ('P5', 'QP5')");
  } else {
    exec("INSERT INTO {S}.Kvs717Qea (QeaEsa, QeaQfk) VALUES ('P1', 'Q1'), ('P1', 'Q2'),"
         " ('P3', 'Q1'), ('P3', 'Q2')");
  }

  // Locations, group assignments and slots.
  {
    Stapel eso("Kvs705Eso (EsoEso, EsoPlg, EsoTxt, EsoSta)", error);
    Stapel pgz("Kvs712Pgz (PgzPlg, PgzEso, PgzEsa, PgzTxt, PgzKst, PgzAzk, PgzRzk, PgzSta)", error);
    Stapel bss("Kvs720Bss (BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt, BssSol,"
               " BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw)", error);
    Stapel bsa("Kvs724Bsa (BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm, BsaSol)", error);
    for (int32_t l = 0; ok && l < g.locations; ++l) {
      ok = eso.Zeile(Q(Ort(l)) + ", 'B', 'Standort " + N(l) + "', 1");
      for (int32_t p = 0; ok && p < kPositionen; ++p) {
        const int32_t u = l * kPositionen + p;
        ok = pgz.Zeile("'B', " + Q(Ort(l)) + ", " + Q(Pos(p)) + ", 'Bereich', 'K" + N(u % 7) +
                       "', 10, 11, 1");
        // The persons of the unit (i % units == u) by the slots they fit.
        int32_t n1 = 0, nA = 0, nB = 0;
        for (int32_t i = u; i < g.persons; i += units) {
          if (!Art2(i)) {
            ++n1;
          } else {
            ++nA;
            if (Tagesmodell(i)[0] != 'T') ++nB;
          }
        }
        for (int32_t t = 0; ok && t < 3; ++t) {
          const int32_t anzahl = 4 + static_cast<int32_t>(H(l, p, t) % 3);
          for (int32_t s = 0; ok && s < anzahl; ++s) {
            const SlotArt& a = kSlots[s];
            // The persons to expect on a day (kind 2: every day model fits
            // the morning slot, those but the short one the midday slot,
            // none the late one), one more or less on some slots.
            const int32_t n2 = a.bsz[0] == 'A' ? nA : a.bsz[0] == 'B' ? nB : 0;
            const double erwartet = a.asw == 1 ? n1 * 5.0 / 21.0 : n2 * 5.0 / 7.0;
            static const int32_t abweichung[] = {-1, 0, 0, 1};
            int32_t sol = static_cast<int32_t>(erwartet + 0.5) + abweichung[H(u, t, s) % 4];
            if (sol < 0) sol = 0;
            const int32_t min = sol > 1 ? sol - 1 - sol / 4 : 0;
            const int32_t max = sol + 1 + sol / 4;
            const int32_t kgw = a.bsz[0] == 'N' ? 1 : 0;
            ok = bss.Zeile("'B', " + Q(Ort(l)) + ", " + Q(Pos(p)) + ", " + Q(kTagTypen[t]) + ", " +
                           Q(a.bsz) + ", " + N(a.von) + ", " + N(a.bis) + ", 'Dienst " + a.bsz +
                           "', " + N(sol) + ", " + N(min) + ", " + N(max) + ", 0, 7, 28, " +
                           N(kgw) + ", 0, " + N(a.asw));
          }
        }
        // One target override per unit on a workday.
        if (ok && g.days > 3) {
          ok = bsa.Zeile("'B', " + Q(Ort(l)) + ", " + Q(Pos(p)) + ", 'WT', 360, 1, " + Lit(2) +
                         ", " + N(n1 / 3 + 2));
        }
      }
    }
    ok = ok && eso.Schreiben() && pgz.Schreiben() && bss.Schreiben() && bsa.Schreiben();
  }

  // Persons.
  {
    Stapel pbv("Kvs710Pbv (PbvPnr, PbvGvo, PbvGbi, PbvEso, PbvEsa, PbvZrm, PbvAwp, PbvSst)", error);
    Stapel bsv("Kvs310Bsv (BsvPnr, BsvGvo, BsvGbi)", error);
    Stapel ztg("Kvs329Ztg (ZtgPnr, ZtgVon, ZtgAzt, ZtgKst, ZtgAgr)", error);
    Stapel tag("Kvs327Tag (TagPnr, TagTag, TagTgb, TagHtv, TagHtn)", error);
    Stapel qzp("Kvs716Qzp (QzpPnr, QzpQfk, QzpVon, QzpBis)", error);
    Stapel peo("Kvs711Peo (PeoPnr, PeoEso, PeoVon, PeoBis)", error);
    for (int32_t i = 0; ok && i < g.persons; ++i) {
      const int32_t u = i % units;
      const int32_t l = u / kPositionen, p = u % kPositionen;
      const std::string pnr = Q(Pnr(i));
      // A few start within the period or leave it early.
      const std::string gvo = Merkmal(i, 3, 100) ? Lit(5) : "'2020-01-01'";
      const std::string gbi = Merkmal(i, 4, 100) ? Lit(20) : "NULL";
      const std::string sst = Merkmal(i, 5, 500) ? "NULL" : Q("R" + N(H(i, 6) % 20));
      ok = pbv.Zeile(pnr + ", " + gvo + ", " + gbi + ", " + Q(Ort(l)) + ", " + Q(Pos(p)) + ", " +
                     N(Merkmal(i, 7, 13) ? 2 : 1) + ", " + N(Art2(i) ? 2 : 1) + ", " + sst);
      // Employment: one period, or two with a gap of two days, or none.
      if (ok && Merkmal(i, 8, 100)) {
        ok = bsv.Zeile(pnr + ", '2020-01-01', " + Lit(9)) && bsv.Zeile(pnr + ", " + Lit(12) + ", NULL");
      } else if (ok && !Merkmal(i, 9, 200)) {
        ok = bsv.Zeile(pnr + ", '2020-01-01', NULL");
      }
      // Working days; a few persons have none.
      for (int32_t n = 0; ok && !Merkmal(i, 10, 500) && n < g.days; ++n) {
        const char* m = Modell(i, n);
        if (m != nullptr) {
          ok = ztg.Zeile(pnr + ", " + Lit(n) + ", " + Q(m) + ", 'K" + N(u % 7) + "', 'G'");
        }
      }
      // Daily messages on one day in twenty.
      for (int32_t n = 0; ok && n < g.days; ++n) {
        const uint32_t h = H(i, n, 77);
        if (h % 20 != 0) continue;
        const uint32_t art = (h / 20) % 10;
        ok = tag.Zeile(pnr + ", " + Lit(n) + ", " + (art < 4 ? "'URL'" : "NULL") + ", " +
                       (art >= 4 && art < 7 ? "'ARV'" : "NULL") + ", " + (art >= 7 ? "'ARN'" : "NULL"));
      }
      // Qualifications: most hold Q1; some hold Q2 for the first half only.
      if (ok && g.knapp) {
        ok = qzp.Zeile(pnr + ", " + Q("Q" + Pos(p)) + ", '2020-01-01', NULL") &&
             (!Merkmal(i, 13, 6) ||
              qzp.Zeile(pnr + ", " + Q("Q" + Pos((p + 1) % kPositionen)) + ", '2020-01-01', NULL"));
      } else if (ok) {
        ok = Merkmal(i, 11, 40) ? qzp.Zeile(pnr + ", 'Q2', '2020-01-01', " + Lit(13))
                         : qzp.Zeile(pnr + ", 'Q1', '2020-01-01', NULL");
      }
      // Additional locations, for the period or a part of it: the location
      // before (its slots come first), or the next one.
      const int32_t vorher = (l + g.locations - 1) % g.locations, danach = (l + 1) % g.locations;
      const uint32_t zusatz = H(i, 12) % 100;
      if (ok && g.locations > 1 && zusatz < 3) {
        ok = peo.Zeile(pnr + ", " + Q(Ort(vorher)) + ", '2020-01-01', NULL");
      } else if (ok && g.locations > 1 && zusatz < 5) {
        ok = peo.Zeile(pnr + ", " + Q(Ort(danach)) + ", '2020-01-01', NULL");
      } else if (ok && g.locations > 1 && zusatz < 7) {
        ok = peo.Zeile(pnr + ", " + Q(Ort(vorher)) + ", " + Lit(10) + ", " + Lit(20));
      }
    }
    ok = ok && pbv.Schreiben() && bsv.Schreiben() && ztg.Schreiben() && tag.Schreiben() &&
         qzp.Schreiben() && peo.Schreiben();
  }
  return ok;
}

bool Bench_Boden(int64_t plan_rows, int64_t summary_rows, int32_t days, std::string* error) {
  std::vector<std::string> tage;
  for (int32_t n = 0; n < days; ++n) tage.push_back(Tag(n));
  if (tage.empty()) tage.push_back(Tag(0));

  // Rows like those of a plan: person after person, day after day.
  for (int64_t k = 0; k < plan_rows; ++k) {
    BdpSatz b{};
    char pnr[24];
    std::snprintf(pnr, sizeof pnr, "F%07lld", static_cast<long long>(k / tage.size()));
    b.Pnr.assign(pnr);
    b.Bdt.assign(tage[k % tage.size()]);
    b.Eso.assign(Ort(static_cast<int32_t>(k / tage.size() % 10)));
    b.Esa.assign(Pos(static_cast<int32_t>(k / tage.size() % kPositionen)));
    const SlotArt& a = kSlots[k % 3];
    b.Bsz.assign(a.bsz);
    b.Szv = a.von;
    b.Szb = a.bis;
    b.Akt = a.von;
    b.Asw = a.asw;
    b.Awp = a.asw;
    b.Jhr = 2027;
    b.Mon = 3;
    b.Woc = 10;
    b.Jwc = 2027;
    b.Tag = 1;
    b.Ttp.assign("WT");
    b.Ztv = a.von;
    b.Ztb = a.bis;
    b.Kst.assign("K1");
    b.Fc1.assign("   ");
    b.Fc2.assign("   ");
    b.Fc3.assign("   ");
    b.Plg.assign(kBenchPlg);
    b.Sts.assign(" ");
    b.Erf.assign("bench");
    b.Azt = 480;
    b.Rnd = static_cast<int32_t>(k % 100);
    b.Bnr = 1;
    b.Pau = 30;
    b.Bzt = 480;
    b.Kos = 152.0;
    const int32_t rc = Bdp_Insert(&b);
    if (rc != 0) {
      *error = "floor: Bdp_Insert RC " + N(rc) + ": " + g_Diag.Msg;
      return false;
    }
  }
  for (int64_t k = 0; k < summary_rows; ++k) {
    BsmSatz m{};
    m.Bdt.assign(tage[k % tage.size()]);
    const int64_t slot = k / static_cast<int64_t>(tage.size());
    m.Eso.assign(Ort(static_cast<int32_t>(slot / 30)));
    m.Esa.assign(Pos(static_cast<int32_t>(slot / 6 % kPositionen)));
    const SlotArt& a = kSlots[slot % 6];
    m.Bsz.assign(a.bsz);
    m.Szv = a.von;
    m.Szb = a.bis;
    m.Asw = a.asw;
    m.Jhr = 2027;
    m.Mon = 3;
    m.Woc = 10;
    m.Jwc = 2027;
    m.Tag = 1;
    m.Ttp.assign("WT");
    m.Sol = 8;
    m.Min = 6;
    m.Max = 10;
    m.Ist = 8;
    m.Plg.assign(kBenchPlg);
    m.Sta = 1;
    m.Erf.assign("Korvant");
    m.Kos = 1216.0;
    m.Ko2 = 1216.0;
    const int32_t rc = Bsm_Insert(&m);
    if (rc != 0) {
      *error = "floor: Bsm_Insert RC " + N(rc) + ": " + g_Diag.Msg;
      return false;
    }
  }
  return true;
}
