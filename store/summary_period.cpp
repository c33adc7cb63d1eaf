// The period cursors: the summary rows of a plan group (location, position)
// over a period, by day, location, position, slot start and assignment
// kind.  They are read a piece of rows at a time, the first piece and then
// each after the row delivered last (the server compares the keys), so that
// neither the driver nor the kept result ever holds a whole period of a
// large plan group.
#include <string>

#include "frame/newer_columns.h"
#include "frame/pieces.h"
#include "frame/statement.h"
#include "store/summary.h"
#include "store/summary_rows.h"

namespace {

// Some 1,000 bytes a row in the driver and 500 in the kept result.
constexpr int32_t kPeriodeStueck = 1000;

// {0}..: the scope's keys, then the first and last day, then (the pieces
// after the first) the key of the row delivered last.
struct Lesung {
  Statement alt, neu;
};

constexpr const char* kOrder = " ORDER BY BsmBdt, BsmEso, BsmEsa, BsmSzv, BsmAsw";
// After the first piece: the row comes after the one delivered last, whose
// key is bound from parameter |erster| on.
std::string Nach(int erster) {
  auto k = [erster](int i) { return "{" + std::to_string(erster + i) + "}"; };
  return Stueck_Nach({{"BsmBdt", "{d" + std::to_string(erster) + "}"}, {"BsmEso", k(1)},
                      {"BsmEsa", k(2)}, {"BsmSzv", k(3)}, {"BsmAsw", k(4)}});
}

Lesung Stueck(const char* name, const std::string& where, int nach) {
  const std::string n = std::to_string(kPeriodeStueck);
  auto text = [&](bool neu) {
    return "SELECT {TOP" + n + "} " + Bsm_SelectListe(neu) + " FROM {S}.Kvs725Bsm" + where +
           (nach < 0 ? std::string() : Nach(nach)) + kOrder + " {LIMIT" + n + "}";
  };
  return Lesung{{name, text(false)}, {name, text(true)}};
}

struct Periode {
  Lesung erst, weiter;
  int schluessel;  // the scope's keys: plan group, location, position
  BsmCursor c{};
  Text<5> keys[3]{};
  Text<10> von{}, bis{};
  Stueckweise stand{kPeriodeStueck};
  BsmSatz letzte{};
};

const std::string kPlg = " WHERE BsmPlg = {0} AND BsmBdt >= {d1} AND BsmBdt <= {d2}";
const std::string kEso = " WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmBdt >= {d2} AND BsmBdt <= {d3}";
const std::string kEsa =
    " WHERE BsmPlg = {0} AND BsmEso = {1} AND BsmEsa = {2} AND BsmBdt >= {d3} AND BsmBdt <= {d4}";

Periode g_Plg{Stueck("Bsm_PlgVonBis", kPlg, -1), Stueck("Bsm_PlgVonBis_Nach", kPlg, 3), 1};
Periode g_Eso{Stueck("Bsm_EsoVonBis", kEso, -1), Stueck("Bsm_EsoVonBis_Nach", kEso, 4), 2};
Periode g_Esa{Stueck("Bsm_EsaVonBis", kEsa, -1), Stueck("Bsm_EsaVonBis_Nach", kEsa, 5), 3};

// Opens the first piece, or (|nach|) the one after the row delivered last.
int32_t Stueck_Oeffnen(Periode& p, bool nach) {
  const BsmSatz& l = p.letzte;
  Param params[10];
  int n = 0;
  for (int i = 0; i < p.schluessel; ++i) params[n++] = P(p.keys[i]);
  params[n++] = P(p.von);
  params[n++] = P(p.bis);
  if (nach) {
    for (const Param& x : {P(l.Bdt), P(l.Eso), P(l.Esa), P(l.Szv), P(l.Asw)}) params[n++] = x;
  }
  const Lesung& s = nach ? p.weiter : p.erst;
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
  p.stand.im_stueck = 0;
  return Stueck_Oeffnen(p, false);
}

int32_t Lesen(Periode& p, BsmSatz* rec) {
  return Stueck_Lesen(
      p.stand,
      [&] {
        const int32_t rc = BsmCursor_Read(p.c, rec);
        if (rc == kRcOk) p.letzte = *rec;
        return rc;
      },
      [&] { return Stueck_Oeffnen(p, true); });
}

int32_t Schliessen(Periode& p) {
  p.stand.im_stueck = 0;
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
