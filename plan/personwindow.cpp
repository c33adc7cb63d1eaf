#include "plan/personwindow.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "frame/rc.h"
#include "store/person.h"
#include "store/requirement.h"
#include "store/structure.h"
#include "frame/runcache.h"
#include "util/timeutil.h"

// What else could change the person's rows while the window is open:
// - The removal of the earlier plan and the corrections of replaced and
//   re-assigned rows run before any person is planned, the recount of
//   other units' slots after all of them; the renumbering of a day changes
//   only BdpBnr, which the window does not hold.  Within the person's
//   planning the rows written are the placements, all added here.
// - Runs of one plan group are serialised, so no other run writes rows of
//   this plan group meanwhile.  The person's rows of other plan groups
//   (whose runs are not serialised with this one) are taken as the window
//   found them when it was read, where the read per placement would take
//   them as they are at that placement: either is a moment of that other
//   run, and no order between the two runs is promised.

namespace {

constexpr int32_t kSekundenTag = 86400;
constexpr const char* kKeinCode = "   ";

enum class Zustand {
  Zu,     // no window: every placement reads its rows
  Lesen,  // open, to be read at its next use
  Exakt,  // holds exactly the person's rows of the range
  Aus,    // cannot be kept for this person: every placement reads its rows
};

struct Fenster {
  Zustand zustand = Zustand::Zu;
  Text<8> pnr, von, bis;
  std::vector<BdpFenster> zeilen;  // in the order of Bdp_Fenster
  uint32_t stand = 0;              // the plan rows' writes when it was exact
};
RunCache<Fenster> g_Fenster;

// The piece of the unit's persons read at once (PersonFenster_EinheitVorlesen)
// and the person being planned: whether it is one of the piece's persons
// (as the server tells them apart, so that its plan rows are no other's of
// them), the plan rows' writes when its planning began and those of its
// rows reported since.
struct Stueck {
  std::vector<std::string> personen;
  bool dabei = false;
  Text<8> pnr;
  uint32_t vorher = 0;
  uint32_t eigene = 0;
};
RunCache<Stueck> g_Stueck;

// The plan rows' write counter: an exact window that missed a write of
// them is read again.
const uint32_t* const g_BdpStand = Tabelle_Zaehler("Kvs730Bdp");

Fenster* Offen() {
  if (!RunCache_Aktiv()) return nullptr;
  Fenster& f = g_Fenster.Holen();
  if (f.zustand == Zustand::Exakt && f.stand != *g_BdpStand) {
    f.zustand = Zustand::Lesen;
    f.zeilen.clear();
  }
  return f.zustand == Zustand::Zu ? nullptr : &f;
}

// Seconds from day |b| to day |a| (valid dates YYYYMMDD from 1970 on).
int32_t Abstand(std::string_view a, std::string_view b) {
  Text<8> x{}, y{};
  x.assign(a);
  y.assign(b);
  return Ts_Differenz(x.c_str(), y.c_str());
}

// Whether the row's BdpBdt is the start of its day: only then do the
// comparisons with days (the range, the day itself) follow from its date.
bool Ganztag(const BdpFenster& z) {
  const std::string_view d = z.Zeile.Bdt.view();
  if (d.size() != 8) return false;
  char soll[20];
  std::snprintf(soll, sizeof soll, "%.4s-%.2s-%.2s 00:00:00", d.data(), d.data() + 4,
                d.data() + 6);
  return z.Zeitpunkt == soll;
}

// Reads the window; Exakt when every row is of the person (byte for byte:
// the server orders by the person first), falls on the start of a valid
// day and the days ascend, else Aus.
void Lesen(Fenster& f) {
  f.zeilen.clear();
  f.zustand = Zustand::Aus;
  int32_t rc = Bdp_Fenster_Open(f.pnr.c_str(), f.von.c_str(), f.bis.c_str(),
                                PersonFenster_Vorgelesen());
  if (rc == kRcOk) {
    BdpFenster z{};
    while (f.zeilen.size() <= static_cast<std::size_t>(kBdpFensterMax) &&
           (rc = Bdp_Fenster_Read(&z)) == kRcOk) {
      f.zeilen.push_back(z);
      z = BdpFenster{};
    }
  }
  Bdp_Fenster_Close();
  if (rc != kRcNoRow) {  // failed, or more rows than kept
    f.zeilen.clear();
    return;
  }
  const char* vorher = "";
  for (const BdpFenster& z : f.zeilen) {
    if (!(z.Zeile.Pnr == f.pnr) || !Datum_Gueltig(z.Zeile.Bdt.c_str()) || !Ganztag(z) ||
        std::strcmp(z.Zeile.Bdt.c_str(), vorher) < 0) {
      f.zeilen.clear();
      return;
    }
    vorher = z.Zeile.Bdt.c_str();
  }
  f.zustand = Zustand::Exakt;
  f.stand = *g_BdpStand;
}

// Whether a message code of a written row equals three blanks on every
// server: 1 when it is three blanks, 0 when it holds a letter or digit,
// -1 when only the server could tell.
int32_t Code_Leer(const Text<3>& code) {
  if (code == kKeinCode) return 1;
  for (const char c : code.view()) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return 0;
  }
  return -1;
}

// The row as the window would read it; false when a condition the server
// compares cannot be told here for sure.
bool Als_Fensterzeile(const BdpSatz& row, BdpFenster* z) {
  const int32_t c1 = Code_Leer(row.Fc1), c2 = Code_Leer(row.Fc2), c3 = Code_Leer(row.Fc3);
  if (c1 == 0 || c2 == 0 || c3 == 0) {
    z->OhneCode = 0;
  } else if (c1 == 1 && c2 == 1 && c3 == 1) {
    z->OhneCode = 1;
  } else {
    return false;
  }
  // The plan status, a blank, is neither "D" nor "O" on any server.
  if (!(row.Sts == kBdpStsPlan)) return false;
  z->KeinDummy = z->NichtErsetzt = 1;
  z->Aktiv = row.Akt != kBdpAktInaktiv ? 1 : 0;
  z->Zeile = row;
  return true;
}

// Where |neu| belongs among the rows: after the rows of earlier days and of
// the day with a lower BdpAkt.  Rows of the same day and BdpAkt follow the
// plan group, location and position as the server orders them (the ranks
// of their keys among the plan group's slot keys) and only then the slot
// start and kind: -1 where a rank is not known (another spelling of the
// plan group, a key of no slot) or the key is there twice.
long Position(const std::vector<BdpFenster>& zeilen, const BdpSatz& neu) {
  long at = -1;
  int32_t rang_neu = -2;  // not asked for yet
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    const BdpSatz& z = zeilen[i].Zeile;
    const int tag = std::strcmp(z.Bdt.c_str(), neu.Bdt.c_str());
    const bool gleich = tag == 0 && z.Akt == neu.Akt;
    int ort = 0;  // z's location key against neu's: below 0 before it, 0 one value
    if (gleich && (!(z.Plg == neu.Plg) || !(z.Eso == neu.Eso) || !(z.Esa == neu.Esa))) {
      if (!(z.Plg == neu.Plg)) return -1;
      if (rang_neu == -2) rang_neu = Bss_OrtRang(neu.Plg, neu.Eso, neu.Esa);
      const int32_t rang = rang_neu < 0 ? -1 : Bss_OrtRang(z.Plg, z.Eso, z.Esa);
      if (rang < 0) return -1;
      ort = rang < rang_neu ? -1 : rang > rang_neu ? 1 : 0;
    }
    if (gleich && ort == 0 && z.Szv == neu.Szv && z.Asw == neu.Asw) return -1;  // the key twice
    if (at < 0 && (tag > 0 || (tag == 0 && z.Akt > neu.Akt) ||
                   (gleich && (ort > 0 || (ort == 0 && (z.Szv > neu.Szv ||
                                                        (z.Szv == neu.Szv && z.Asw > neu.Asw))))))) {
      at = static_cast<long>(i);
    }
    if (tag > 0) break;
  }
  return at < 0 ? static_cast<long>(zeilen.size()) : at;
}

}  // namespace

void PersonFenster_EinheitVorlesen(const char* plg, const char* eso, const char* esa,
                                   const char* von, const char* bis, const char* pnr) {
  if (!RunCache_Aktiv()) return;
  Stueck& s = g_Stueck.Holen();
  s = Stueck{};
  // The qualifications are asked only where plan creation checks them.
  PlgSatz g{};
  g.PlgPlg.assign(plg);
  const bool quali = Plg_PKey_Read(&g, 1) != kRcOk || g.PlgQu == 1;
  Person_EinheitVorlesen(plg, eso, esa, von, bis, pnr, kBdpStsManuell, quali, &s.personen);
  Bdp_Fenster_EinheitVorlesen(eso, esa, von, bis, pnr);
}

bool PersonFenster_Vorgelesen() {
  if (!RunCache_Aktiv()) return false;
  const Stueck& s = g_Stueck.Holen();
  return s.dabei && *g_BdpStand == s.vorher;
}

void PersonFenster_Geschrieben(const char* pnr) {
  if (!RunCache_Aktiv()) return;
  Stueck& s = g_Stueck.Holen();
  if (s.dabei && s.pnr == pnr) ++s.eigene;
}

void PersonFenster_Umnummeriert(const char* pnr) {
  if (!RunCache_Aktiv()) return;
  PersonFenster_Geschrieben(pnr);
  Fenster& f = g_Fenster.Holen();
  if (f.zustand == Zustand::Exakt && f.pnr == pnr && *g_BdpStand == f.stand + 1) {
    f.stand = *g_BdpStand;
  }
}

void PersonFenster_Beginnen(const char* pnr, const char* von, const char* bis) {
  if (!RunCache_Aktiv()) return;
  Stueck& s = g_Stueck.Holen();
  s.pnr.assign(pnr);
  s.vorher = *g_BdpStand;
  s.eigene = 0;
  s.dabei = false;
  for (const std::string& p : s.personen) s.dabei = s.dabei || p == pnr;
  s.dabei = s.dabei && s.pnr == pnr;
  Fenster& f = g_Fenster.Holen();
  f.zustand = Zustand::Zu;
  f.zeilen.clear();
  // The days are compared as dates here: only a range of valid days from
  // 1970 on, whose neighbour days every server can name, is kept.
  if (pnr == nullptr || *pnr == '\0' || !Datum_Gueltig(von) || !Datum_Gueltig(bis) ||
      std::strcmp(von, "19700102") < 0 || std::strcmp(bis, "99991231") >= 0 ||
      std::strcmp(von, bis) > 0) {
    return;
  }
  f.pnr.assign(pnr);
  f.von.assign(von);
  f.bis.assign(bis);
  if (!(f.pnr == pnr)) return;  // longer than a person number
  f.zustand = Zustand::Lesen;
}

void PersonFenster_Beenden() {
  if (!RunCache_Aktiv()) return;
  // The other persons of the piece keep what was read for them when the
  // plan rows written meanwhile were all this person's; this person's own
  // are of no more use.
  Stueck& s = g_Stueck.Holen();
  if (s.dabei && *g_BdpStand == s.vorher + s.eigene) {
    Person_EinheitNachziehen(s.vorher);
    Bdp_Fenster_EinheitNachziehen(s.vorher);
  }
  if (s.dabei) {
    const auto it = std::find(s.personen.begin(), s.personen.end(), s.pnr.view());
    if (it != s.personen.end()) s.personen.erase(it);
  }
  s.dabei = false;
  Fenster& f = g_Fenster.Holen();
  f.zustand = Zustand::Zu;
  f.zeilen.clear();
}

namespace {

// The window, read where it is to be read, when it holds exactly the rows
// of the person and day of |p|; else nullptr.
Fenster* Exakt(const PnrSatz* p) {
  Fenster* f = Offen();
  if (f == nullptr || !(p->Pnr == f->pnr) || !Datum_Gueltig(p->Dat.c_str()) ||
      std::strcmp(p->Dat.c_str(), f->von.c_str()) < 0 ||
      std::strcmp(p->Dat.c_str(), f->bis.c_str()) > 0) {
    return nullptr;
  }
  if (f->zustand == Zustand::Lesen) Lesen(*f);
  return f->zustand == Zustand::Exakt ? f : nullptr;
}

}  // namespace

bool PersonFenster_Umfeld(const PnrSatz* p, std::vector<BdpUmfeld>* rows) {
  Fenster* f = Exakt(p);
  if (f == nullptr) return false;

  // The rows from the day before to the day after, as Bdp_Umfeld selects
  // them, with its three conditions made of the window's.
  const std::string_view dat = p->Dat.view();
  auto anfang = std::partition_point(f->zeilen.begin(), f->zeilen.end(),
                                     [dat](const BdpFenster& z) {
                                       return Abstand(z.Zeile.Bdt.view(), dat) < -kSekundenTag;
                                     });
  rows->clear();
  for (auto it = anfang; it != f->zeilen.end(); ++it) {
    const BdpFenster& z = *it;
    if (Abstand(z.Zeile.Bdt.view(), dat) > kSekundenTag) break;
    const bool tag = z.Zeile.Bdt == dat;
    BdpUmfeld u{};
    u.Zeile.Bdt = z.Zeile.Bdt;
    u.Zeile.Szv = z.Zeile.Szv;
    u.Zeile.Szb = z.Zeile.Szb;
    u.Zeile.Osv = z.Zeile.Osv;
    u.Zeile.Osb = z.Zeile.Osb;
    u.Zeile.Awp = z.Zeile.Awp;
    u.Zeile.Asw = z.Zeile.Asw;
    u.Zeile.Azt = z.Zeile.Azt;
    u.Brutto = tag && z.Aktiv == 1 ? 1 : 0;
    u.VorNch = z.Aktiv == 1 && z.OhneCode == 1 && z.KeinDummy == 1 && z.NichtErsetzt == 1 ? 1 : 0;
    u.Nummer = tag && z.KeinDummy == 1 ? 1 : 0;
    rows->push_back(u);
  }
  return true;
}

bool PersonFenster_Tag(const PnrSatz* p, std::vector<BdpSatz>* rows) {
  Fenster* f = Exakt(p);
  if (f == nullptr) return false;
  std::vector<BdpSatz> tag;
  for (const BdpFenster& z : f->zeilen) {
    if (z.Zeile.Bdt == p->Dat && z.Aktiv == 1 && z.KeinDummy == 1 && z.NichtErsetzt == 1) {
      tag.push_back(z.Zeile);
    }
  }
  std::stable_sort(tag.begin(), tag.end(), [](const BdpSatz& a, const BdpSatz& b) {
    return a.Szv != b.Szv ? a.Szv < b.Szv : a.Szb < b.Szb;
  });
  // Rows of one slot start and end come in an order only the server knows:
  // they must stand for the same time.
  for (std::size_t i = 1; i < tag.size(); ++i) {
    const BdpSatz& a = tag[i - 1];
    const BdpSatz& b = tag[i];
    if (a.Szv == b.Szv && a.Szb == b.Szb &&
        (a.Asw != b.Asw || a.Osv != b.Osv || a.Osb != b.Osb)) {
      return false;
    }
  }
  *rows = std::move(tag);
  return true;
}

namespace {

// Where the window takes |row| in (its form into |z|), or -1 where it
// cannot tell that for sure: another person, a day outside the range, a
// condition only the server can tell, or a row of the same day and BdpAkt
// whose order, or key, only the server knows.
long Aufnahme(const Fenster& f, const BdpSatz& row, BdpFenster* z) {
  if (row.Pnr == f.pnr && Datum_Gueltig(row.Bdt.c_str()) &&
      std::strcmp(row.Bdt.c_str(), f.von.c_str()) >= 0 &&
      std::strcmp(row.Bdt.c_str(), f.bis.c_str()) <= 0 && Als_Fensterzeile(row, z)) {
    return Position(f.zeilen, row);
  }
  return -1;
}

}  // namespace

bool PersonFenster_KeinDoppel(const BdpSatz& row) {
  Fenster* f = Offen();
  if (f == nullptr || f->zustand != Zustand::Exakt) return false;
  BdpFenster z{};
  return Aufnahme(*f, row, &z) >= 0;
}

void PersonFenster_Eingefuegt(const BdpSatz& row) {
  if (!RunCache_Aktiv()) return;
  PersonFenster_Geschrieben(row.Pnr.c_str());
  Fenster* f = &g_Fenster.Holen();
  // A window still to be read will find the row itself; one that missed
  // another write than this insert is read again.
  if (f->zustand != Zustand::Exakt) return;
  if (*g_BdpStand != f->stand + 1) {
    f->zustand = Zustand::Lesen;
    f->zeilen.clear();
    return;
  }
  f->stand = *g_BdpStand;
  BdpFenster z{};
  const long at = Aufnahme(*f, row, &z);
  if (at < 0) {
    f->zustand = Zustand::Lesen;
    f->zeilen.clear();
    return;
  }
  f->zeilen.insert(f->zeilen.begin() + at, z);
  if (f->zeilen.size() > static_cast<std::size_t>(kBdpFensterMax)) {
    f->zustand = Zustand::Aus;
    f->zeilen.clear();
  }
}

