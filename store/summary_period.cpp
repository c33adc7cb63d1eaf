// The period cursors: the summary rows of a plan group (location, position)
// over a period, by day, location, position, slot start and assignment
// kind.  They are read a day at a time, and a day a piece of rows at a
// time, each piece after the row delivered last (the server compares the
// keys), so that neither the driver nor the kept result ever holds a whole
// period of a large plan group, and every piece is found in the key's
// order without sorting the rest of the period.
#include <string>

#include "frame/newer_columns.h"
#include "frame/pieces.h"
#include "frame/statement.h"
#include "store/summary.h"
#include "store/summary_rows.h"

namespace {

// Some 1,000 bytes a row in the driver and 500 in the kept result.
constexpr int32_t kPeriodeStueck = 1000;

struct Lesung {
  Statement alt, neu;
};

// The three reads of a scope of |k| keys ({0}..{k-1}), {dk} and {dk+1} the
// first and last day: the first piece of the first day with rows, of the
// next day with rows after day {dk+2}, and the piece of day {dk+2} after
// the row with the key {k+3}..{k+6}.
enum class Stueck { kErst, kNaechsterTag, kNach };
Lesung Stueck_Lesung(const char* name, const std::string& umfang, int k, Stueck art) {
  auto d = [k](int i) { return "{d" + std::to_string(k + i) + "}"; };
  auto p = [k](int i) { return "{" + std::to_string(k + i) + "}"; };
  std::string tag;
  if (art == Stueck::kNach) {
    tag = " AND BsmBdt = " + d(2) + " AND " +
          Stueck_Nach({{"BsmEso", p(3)}, {"BsmEsa", p(4)}, {"BsmSzv", p(5)}, {"BsmAsw", p(6)}});
  } else {
    tag = " AND BsmBdt = (SELECT MIN(BsmBdt) FROM {S}.Kvs725Bsm WHERE" + umfang + " AND BsmBdt " +
          (art == Stueck::kErst ? ">= " + d(0) : "> " + d(2)) + " AND BsmBdt <= " + d(1) + ")";
  }
  const std::string n = std::to_string(kPeriodeStueck);
  auto text = [&](bool neu) {
    return "SELECT {TOP" + n + "} " + Bsm_SelectListe(neu) + " FROM {S}.Kvs725Bsm WHERE" + umfang +
           tag + " ORDER BY BsmPlg, BsmEso, BsmEsa, BsmBdt, BsmSzv, BsmAsw {LIMIT" + n + "}";
  };
  return Lesung{{name, text(false)}, {name, text(true)}};
}

struct Periode {
  // |namen|: of the first piece, the next day's and the piece after a row.
  Periode(const char* const (&namen)[3], const std::string& umfang, int k)
      : erst(Stueck_Lesung(namen[0], umfang, k, Stueck::kErst)),
        naechster_tag(Stueck_Lesung(namen[1], umfang, k, Stueck::kNaechsterTag)),
        nach(Stueck_Lesung(namen[2], umfang, k, Stueck::kNach)),
        schluessel(k) {}
  Lesung erst, naechster_tag, nach;
  int schluessel;  // the scope's keys: plan group, location, position
  BsmCursor c{};
  Text<5> keys[3]{};
  Text<10> von{}, bis{};
  Stueckweise stand{};
  bool nach_tag = false;  // the current piece is the first of its day
  BsmSatz letzte{};       // the row delivered last
};

Periode g_Plg({"Bsm_PlgVonBis", "Bsm_PlgVonBis_Tag", "Bsm_PlgVonBis_Nach"}, " BsmPlg = {0}", 1);
Periode g_Eso({"Bsm_EsoVonBis", "Bsm_EsoVonBis_Tag", "Bsm_EsoVonBis_Nach"},
              " BsmPlg = {0} AND BsmEso = {1}", 2);
Periode g_Esa({"Bsm_EsaVonBis", "Bsm_EsaVonBis_Tag", "Bsm_EsaVonBis_Nach"},
              " BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2}", 3);

int32_t Stueck_Oeffnen(Periode& p, Stueck art) {
  const BsmSatz& l = p.letzte;
  Param params[10];
  int n = 0;
  for (int i = 0; i < p.schluessel; ++i) params[n++] = P(p.keys[i]);
  params[n++] = P(p.von);
  params[n++] = P(p.bis);
  if (art != Stueck::kErst) params[n++] = P(l.Bdt);
  if (art == Stueck::kNach) {
    for (const Param& x : {P(l.Eso), P(l.Esa), P(l.Szv), P(l.Asw)}) params[n++] = x;
  }
  p.nach_tag = art != Stueck::kNach;
  const Lesung& s = art == Stueck::kErst ? p.erst : art == Stueck::kNach ? p.nach : p.naechster_tag;
  return Stmt_NewerFallback(g_BsmNeueSpalten, [&](bool neu) {
    p.c.neu = neu;
    return Cursor_Open(p.c.slot, neu ? s.neu : s.alt, Params(params, static_cast<std::size_t>(n)));
  });
}

int32_t Oeffnen(Periode& p, std::initializer_list<const char*> keys, const char* von,
                const char* bis) {
  int i = 0;
  for (const char* k : keys) p.keys[i++].assign(k ? k : "");
  p.von.assign(von ? von : "");
  p.bis.assign(bis ? bis : "");
  p.stand = Stueckweise{};
  return Stueck_Oeffnen(p, Stueck::kErst);
}

int32_t Lesen(Periode& p, BsmSatz* rec) {
  return Stueck_Lesen(
      p.stand,
      [&] {
        const int32_t rc = BsmCursor_Read(p.c, rec);
        if (rc == kRcOk) p.letzte = *rec;
        return rc;
      },
      [&](int32_t zeilen) {
        // A full piece may have rows of its day after it; the first piece
        // of a day that found none ends the period.
        if (zeilen == kPeriodeStueck) return Stueck_Oeffnen(p, Stueck::kNach);
        if (zeilen == 0 && p.nach_tag) return kRcNoRow;
        return Stueck_Oeffnen(p, Stueck::kNaechsterTag);
      });
}

int32_t Schliessen(Periode& p) {
  p.stand = Stueckweise{};
  p.nach_tag = true;
  return BsmCursor_Close(p.c);
}

}  // namespace

int32_t Bsm_PlgVonBis_Open(const char* plg, const char* von, const char* bis) {
  return Oeffnen(g_Plg, {plg}, von, bis);
}
int32_t Bsm_PlgVonBis_Read(BsmSatz* rec) { return Lesen(g_Plg, rec); }
int32_t Bsm_PlgVonBis_Close() { return Schliessen(g_Plg); }

int32_t Bsm_EsoVonBis_Open(const char* plg, const char* eso, const char* von, const char* bis) {
  return Oeffnen(g_Eso, {plg, eso}, von, bis);
}
int32_t Bsm_EsoVonBis_Read(BsmSatz* rec) { return Lesen(g_Eso, rec); }
int32_t Bsm_EsoVonBis_Close() { return Schliessen(g_Eso); }

int32_t Bsm_EsaVonBis_Open(const char* plg, const char* eso, const char* esa, const char* von,
                           const char* bis) {
  return Oeffnen(g_Esa, {plg, eso, esa}, von, bis);
}
int32_t Bsm_EsaVonBis_Read(BsmSatz* rec) { return Lesen(g_Esa, rec); }
int32_t Bsm_EsaVonBis_Close() { return Schliessen(g_Esa); }
