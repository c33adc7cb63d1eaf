// Over-occupancy scan by level.
#include "frame/unit.h"
#include "optimise/scan.h"

#include <cstring>
#include <unordered_set>
#include <string>
#include <string_view>

#include "frame/progress.h"
#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "frame/scope.h"
#include "optimise/bound.h"
#include "optimise/proposal.h"
#include "store/calendar.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/proposal.h"
#include "frame/runcache.h"
#include "store/summary.h"

namespace {

bool Offen(int32_t rc) { return rc == kRcOk || rc == kRcInfo; }

// The under-occupied rows of the scope of the run request.
struct Bereich {
  Umfang art;
  const char* plg;
  const char* eso;
  const char* esa;
};

int32_t Unter_Open(const Bereich& b, const char* tag) {
  switch (b.art) {
    case Umfang::kPlangruppe: return Bsm_PlgUntC_Open(b.plg, tag);
    case Umfang::kOrt: return Bsm_EsoUntC_Open(b.plg, b.eso, tag);
    case Umfang::kStelle: return Bsm_EsaUntC_Open(b.plg, b.eso, b.esa, tag);
  }
  return kRcFailed;
}

int32_t Unter_OpenAb(const Bereich& b, const char* tag, const BsmSatz* ab) {
  switch (b.art) {
    case Umfang::kPlangruppe: return Bsm_PlgUntC_OpenAb(b.plg, tag, ab);
    case Umfang::kOrt: return Bsm_EsoUntC_OpenAb(b.plg, b.eso, tag, ab);
    case Umfang::kStelle: return Bsm_EsaUntC_OpenAb(b.plg, b.eso, b.esa, tag, ab);
  }
  return kRcFailed;
}

int32_t Unter_Read(const Bereich& b, BsmSatz* rec) {
  switch (b.art) {
    case Umfang::kPlangruppe: return Bsm_PlgUntC_Read(rec);
    case Umfang::kOrt: return Bsm_EsoUntC_Read(rec);
    case Umfang::kStelle: return Bsm_EsaUntC_Read(rec);
  }
  return kRcFailed;
}

void Unter_Close(const Bereich& b) {
  switch (b.art) {
    case Umfang::kPlangruppe: Bsm_PlgUntC_Close(); break;
    case Umfang::kOrt: Bsm_EsoUntC_Close(); break;
    case Umfang::kStelle: Bsm_EsaUntC_Close(); break;
  }
}

using Suche = int32_t (*)(BsmSatz, bool*);

// While the caches are in use: the searches of the run that found no
// over-occupied row at all, by level and the values their cursor selects
// with.  Such a search wrote nothing and drew no random number; it finds no
// row again while no summary row is written; the two recounts of a
// proposal of the scan are taken in when they turn no row over-occupied.
struct LeereSuchen {
  uint32_t fuellung = 0;  // its number (Leer_Fuellung); 0 until asked
  std::unordered_set<std::string> schluessel;
};
RunCache<LeereSuchen> g_Leer{"Kvs725Bsm"};
uint32_t g_Fuellungen = 0;

// A number of the empty searches as they are now; another one once they
// were emptied.
uint32_t Leer_Fuellung() {
  LeereSuchen& l = g_Leer.Holen();
  if (l.fuellung == 0) l.fuellung = ++g_Fuellungen;
  return l.fuellung;
}

// One phase of a day: the under-occupied rows, most under-occupied first,
// each handed to |suche|.  A proposal changes the factors, so the rows are
// read anew from the start after each one; the phase ends when a pass goes
// through without a proposal or the cursor fails (not logged).
//
// While the caches are in use, a pass whose rows before the proposal all
// found no over-occupied row starts the next pass at the row of the
// proposal: the rows before it keep their factors (a proposal changes only
// its two rows, and the one it came from was over-occupied), so the next
// pass would meet them in the same order and find nothing for them again
// as long as their empty searches stand.
void Phase(const Bereich& b, const char* tag, Suche suche) {
  const bool sparsam = RunCache_Aktiv();
  bool ab_gesetzt = false;
  BsmSatz ab{};
  for (;;) {
    int32_t rc = ab_gesetzt ? Unter_OpenAb(b, tag, &ab) : Unter_Open(b, tag);
    BsmSatz unter{};
    rc = Offen(rc) ? Unter_Read(b, &unter) : kRcFailed;
    const uint32_t fuellung = sparsam ? Leer_Fuellung() : 0;
    bool nur_leere = true;
    while (rc == kRcOk) {
      bool keiner = false;
      if (suche(unter, &keiner) == 1) break;
      nur_leere = nur_leere && keiner;
      unter = BsmSatz{};
      rc = Unter_Read(b, &unter);
    }
    Unter_Close(b);
    if (rc != kRcOk) return;
    ab_gesetzt = sparsam && nur_leere && Leer_Fuellung() == fuellung;
    if (ab_gesetzt) ab = unter;
  }
}

void Scan(const PrmSatz* prm, const Bereich& b) {
  // The level says how far beyond the position a partner is sought.
  Umfang ebene = Umfang::kStelle;
  Umfang_AusText(prm->PrmAkt.view(), &ebene);
  const bool ebeneEso = Umfang_Umfasst(ebene, Umfang::kOrt);
  const bool ebenePlg = ebene == Umfang::kPlangruppe;
  Text<8> tag{};
  tag.assign(prm->PrmPlanVon);
  Bsm_TagImSpeicher(true);
  while (std::strcmp(tag.c_str(), prm->PrmPlanBis.c_str()) <= 0) {
    Stand_Optimierung(tag.c_str());
    // A day's proposals and recounts: one unit of work.
    EinheitGuard einheit;
    Bdk_TagBeginnen(tag.c_str());
    Person_TagVorlesen(b.plg, tag.c_str());
    Bdp_TagVorlesen(b.plg, tag.c_str());
    Phase(b, tag.c_str(), Get_UebBszEsa);
    if (ebeneEso) Phase(b, tag.c_str(), Get_UebBszEso);
    if (ebenePlg) Phase(b, tag.c_str(), Get_UebBszPlg);
    Schranke_LaufTag(b.plg, tag.c_str(), ebene);
    // Beyond the base calendar (or on a failed read) the scan ends.
    if (Kalender_Rechnen(tag.c_str(), 1, &tag) != kRcOk) break;
  }
  Bdk_TagBeenden();
  Bsm_TagImSpeicher(false);
}

// The over-occupied rows of one level.
struct Ueber {
  Umfang stufe;
  int32_t (*open)(const BsmSatz*);
  int32_t (*read)(BsmSatz*);
  int32_t (*close)();
};
constexpr Ueber kUeberEsa{Umfang::kStelle, Bsm_EsaUebC_Open, Bsm_EsaUebC_Read, Bsm_EsaUebC_Close};
constexpr Ueber kUeberEso{Umfang::kOrt, Bsm_EsoUebC_Open, Bsm_EsoUebC_Read, Bsm_EsoUebC_Close};
constexpr Ueber kUeberPlg{Umfang::kPlangruppe, Bsm_PlgUebC_Open, Bsm_PlgUebC_Read, Bsm_PlgUebC_Close};

std::string Suchschluessel(const Ueber& c, const BsmSatz& u) {
  std::string k(1, static_cast<char>('0' + static_cast<int>(c.stufe)));
  const bool ort = Umfang_Umfasst(Umfang::kOrt, c.stufe);
  const bool stelle = c.stufe == Umfang::kStelle;
  for (const std::string_view v : {u.Plg.view(), ort ? u.Eso.view() : std::string_view(),
                                   stelle ? u.Esa.view() : std::string_view(), u.Bdt.view()}) {
    k.append(v);
    k.push_back('\0');
  }
  k.append(std::to_string(u.Asw));
  return k;
}

// Hands the over-occupied rows, most over-occupied first, to the person
// examination until a proposal is written (1).  |letzter| gets the last
// fetch result; a failed open shows as -1.  |keiner| tells whether there
// was no over-occupied row at all.
int32_t Suchen(const Ueber& c, const BsmSatz& unter, int32_t* letzter, bool* keiner) {
  *keiner = false;
  const bool sparsam = RunCache_Aktiv();
  std::string schluessel;
  if (sparsam) {
    schluessel = Suchschluessel(c, unter);
    if (g_Leer.Holen().schluessel.count(schluessel) != 0) {
      *letzter = kRcNoRow;
      *keiner = true;
      return 0;
    }
  }
  int32_t rc = c.open(&unter);
  BsmSatz ueber{};
  rc = Offen(rc) ? c.read(&ueber) : kRcFailed;
  if (rc == kRcNoRow) {
    *keiner = true;
    if (sparsam) g_Leer.Holen().schluessel.insert(schluessel);
  }
  int32_t ergebnis = 0;
  while (rc == kRcOk) {
    const uint64_t vorher = g_Leer.TabellenStand();
    bool neu_ueber = true;
    if (Prf_UebBsz_Pers(unter, ueber, &neu_ueber) != 0) {
      // Its two recounts are the writes the empty searches take in.
      if (sparsam && !neu_ueber) g_Leer.Nachziehen(vorher, 2);
      ergebnis = 1;
      break;
    }
    ueber = BsmSatz{};
    rc = c.read(&ueber);
  }
  c.close();
  *letzter = rc;
  return ergebnis;
}

}  // namespace

void Plangruppe_Optimieren(const PrmSatz* prm, const char* plg) {
  Scan(prm, Bereich{Umfang::kPlangruppe, plg, nullptr, nullptr});
}

void Einsatzort_Optimieren(const PrmSatz* prm, const char* plg, const char* eso) {
  Scan(prm, Bereich{Umfang::kOrt, plg, eso, nullptr});
}

void PlgEsoEsa_Optimieren(const PrmSatz* prm, const char* plg, const char* eso, const char* esa) {
  Scan(prm, Bereich{Umfang::kStelle, plg, eso, esa});
}

int32_t Get_UebBszEsa(BsmSatz unter, bool* keiner) {
  int32_t rc = kRcOk;
  bool leer = false;
  int32_t ergebnis = Suchen(kUeberEsa, unter, &rc, keiner ? keiner : &leer);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Get_UebBszEsa()->Bsm_EsaUebC_Read() RC: %ld! PLG: %s ESO: %s ESA: %s DAT: %s",
               (long)rc, unter.Plg.c_str(), unter.Eso.c_str(), unter.Esa.c_str(), unter.Bdt.c_str());
  }
  return ergebnis;
}

int32_t Get_UebBszEso(BsmSatz unter, bool* keiner) {
  int32_t rc = kRcOk;
  bool leer = false;
  int32_t ergebnis = Suchen(kUeberEso, unter, &rc, keiner ? keiner : &leer);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Get_UebBszEso()->Bsm_EsoUebC_Read() RC: %ld! PLG: %s ESO: %s DAT: %s",
               (long)rc, unter.Plg.c_str(), unter.Eso.c_str(), unter.Bdt.c_str());
  }
  return ergebnis;
}

int32_t Get_UebBszPlg(BsmSatz unter, bool* keiner) {
  int32_t rc = kRcOk;
  bool leer = false;
  int32_t ergebnis = Suchen(kUeberPlg, unter, &rc, keiner ? keiner : &leer);
  if (!Rc_OkOrNoRow(rc)) {
    Log_Printf("-Fehler: Get_UebBszPlg()->Bsm_PlgUebC_Read() RC: %ld! PLG: %s DAT: %s", (long)rc,
               unter.Plg.c_str(), unter.Bdt.c_str());
  }
  return ergebnis;
}
