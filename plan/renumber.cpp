#include "plan/renumber.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "frame/rc.h"
#include "frame/runlog.h"
#include "frame/text.h"
#include "plan/personwindow.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "frame/runcache.h"

namespace {

// The person and day being placed: rows to number found before the first
// placement (-1 unknown), rows written since, the slot start of the last
// one, whether they came in ascending slot start numbered 1, 2, ..., and
// the slot start and number of each.  Any write of plan rows but the
// placements it is told of voids it.
struct Tag {
  Text<8> pnr, day;
  int32_t vorgefunden = -1;
  int32_t platziert = 0;
  int32_t letzter_szv = 0;
  bool geordnet = true;
  std::vector<BdpSatz> zeilen;
};
RunCache<Tag> g_Tag{"Kvs730Bdp"};

bool DieserTag(const Tag& t, const char* pnr, const char* day) {
  return !t.pnr.empty() && t.pnr == pnr && t.day == day;
}

void Upd_Melden(int32_t rc, const BdpSatz& rec) {
  Log_Printf("-Fehler: BdpBnr_Upd->Bdp_PKeyUpd() RC: %ld! PLG: %s ESO: %s ESA %s PNR: %s "
             "DAT: %s UHRVON: %ld",
             static_cast<long>(rc), rec.Plg.c_str(), rec.Eso.c_str(), rec.Esa.c_str(),
             rec.Pnr.c_str(), rec.Bdt.c_str(), static_cast<long>(rec.Szv));
}

void Lesen_Melden(int32_t rc, const char* pnr, const char* day) {
  Log_Printf("-Fehler: BdpBnr_Upd->Bdp_PnrBsz_Read() RC: %ld! PNR: %s DAT: %s",
             static_cast<long>(rc), pnr, day);
}

// The rows in one cursor; only a row whose number changes is written.  A
// row written again with its own number would differ only in its write
// time.  |eigene|: the day's rows are all placements of the person's
// planning, each written back as it was written but for its number.
void BdpBnr_Upd_Sparsam(const char* pnr, const char* day, bool eigene) {
  // The rows of one person and day, read before any of them is written.
  std::vector<BdpSatz> rows;
  Bdp_PnrBszCur_Open(pnr, day);  // a failed open shows as -1 on the first read
  BdpSatz rec{};
  rec.Pnr.assign(pnr);
  rec.Bdt.assign(day);
  int32_t rc;
  while ((rc = Bdp_PnrBszCur_Read(&rec)) == 0) {
    rows.push_back(rec);
    rec = BdpSatz{};
    rec.Pnr.assign(pnr);
    rec.Bdt.assign(day);
  }
  Bdp_PnrBszCur_Close();

  // Of the rows with one slot start only the first is numbered, as the
  // one-by-one reads deliver the next row after the slot start read last.
  int32_t n = 1;
  int32_t zuletzt = -1;
  for (BdpSatz& row : rows) {
    if (row.Szv <= zuletzt) continue;
    zuletzt = row.Szv;
    const int32_t nr = n++;
    if (row.Bnr == nr) continue;
    row.Bnr = nr;
    const int32_t urc = Bdp_PKeyUpd(&row);
    if (eigene && urc == 0) {
      PersonFenster_Umnummeriert(pnr);
    } else {
      PersonFenster_Geschrieben(pnr);  // a row the person's read found
    }
    if (urc != 0) Upd_Melden(urc, row);
  }
  if (rc != kRcNoRow) Lesen_Melden(rc, pnr, day);
}

// Whether |a| comes before |b| of the same slot start in the renumbering's
// order (plan group, location and position as the server orders them,
// then kind and BdpAkt); false with |bekannt| cleared where only the
// server could tell.
bool Vorher(const BdpSatz& a, const BdpSatz& b, bool* bekannt) {
  if (!(a.Plg == b.Plg) || !(a.Eso == b.Eso) || !(a.Esa == b.Esa)) {
    const int32_t ra = a.Plg == b.Plg ? Bss_OrtRang(a.Plg, a.Eso, a.Esa) : -1;
    const int32_t rb = ra < 0 ? -1 : Bss_OrtRang(b.Plg, b.Eso, b.Esa);
    if (rb < 0) {
      *bekannt = false;
      return false;
    }
    if (ra != rb) return ra < rb;
  }
  return a.Asw != b.Asw ? a.Asw < b.Asw : a.Akt < b.Akt;
}

// Whether the first row of each slot start, which the renumbering numbers,
// carries the number of its slot start among the day's already.
bool Nummern_Stimmen(const Tag& t) {
  std::vector<int32_t> starts;
  for (const BdpSatz& z : t.zeilen) starts.push_back(z.Szv);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  bool bekannt = true;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const BdpSatz* erste = nullptr;
    for (const BdpSatz& z : t.zeilen) {
      if (z.Szv == starts[k] && (erste == nullptr || Vorher(z, *erste, &bekannt))) erste = &z;
    }
    if (!bekannt || erste->Bnr != static_cast<int32_t>(k) + 1) return false;
  }
  return true;
}

}  // namespace

void BdpBnr_TagBeginnen(const char* pnr, const char* day) {
  if (!RunCache_Aktiv()) return;
  Tag& t = g_Tag.Holen();
  t = Tag{};
  t.pnr.assign(pnr);
  t.day.assign(day);
}

void BdpBnr_Vorgefunden(const char* pnr, const char* day, int32_t rows) {
  if (!RunCache_Aktiv()) return;
  Tag& t = g_Tag.Holen();
  // Only what was there before this run placed anything counts.
  if (DieserTag(t, pnr, day) && t.vorgefunden < 0 && t.platziert == 0) t.vorgefunden = rows;
}

int32_t BdpBnr_Nummer(const char* pnr, const char* day, int32_t szv) {
  if (!RunCache_Aktiv()) return 1;
  const Tag& t = g_Tag.Holen();
  if (!DieserTag(t, pnr, day) || t.vorgefunden != 0 || !t.geordnet) return 1;
  if (t.platziert > 0 && szv <= t.letzter_szv) return 1;
  return t.platziert + 1;
}

void BdpBnr_Platziert(const BdpSatz& row) {
  if (!RunCache_Aktiv()) return;
  g_Tag.Nachziehen();
  Tag& t = g_Tag.Holen();
  if (!DieserTag(t, row.Pnr.c_str(), row.Bdt.c_str())) return;
  const int32_t szv = row.Szv, bnr = row.Bnr;
  if (bnr != t.platziert + 1 || (t.platziert > 0 && szv <= t.letzter_szv)) t.geordnet = false;
  ++t.platziert;
  t.letzter_szv = szv;
  t.zeilen.push_back(row);
}

void BdpBnr_Upd(const char* pnr, const char* day, const char* /*eso*/, const char* /*esa*/) {
  if (RunCache_Aktiv()) {
    Tag& t = g_Tag.Holen();
    const bool eigene = DieserTag(t, pnr, day) && t.vorgefunden == 0;
    const bool nichts_zu_tun = eigene && (t.geordnet || Nummern_Stimmen(t));
    t = Tag{};
    if (!nichts_zu_tun) BdpBnr_Upd_Sparsam(pnr, day, eigene);
    return;
  }
  BdpSatz rec{};
  rec.Pnr.assign(pnr);
  rec.Bdt.assign(day);
  int32_t n = 1;

  // Each read delivers the next row after the slot start read before, so
  // the rows come one by one in ascending slot start.
  Bdp_PnrBsz_Open(pnr, day);
  int32_t rc;
  while ((rc = Bdp_PnrBsz_Read(&rec)) == 0) {
    rec.Bnr = n++;
    const int32_t urc = Bdp_PKeyUpd(&rec);
    if (urc != 0) Upd_Melden(urc, rec);
    rec = BdpSatz{};
    rec.Pnr.assign(pnr);
    rec.Bdt.assign(day);
  }
  Bdp_PnrBsz_Close();

  if (rc != kRcNoRow) Lesen_Melden(rc, pnr, day);
}
