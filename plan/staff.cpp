#include "plan/staff.h"

#include <cstdlib>
#include <cstring>

#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "plan/matching.h"
#include "plan/personwindow.h"
#include "plan/protocol.h"
#include "plan/renumber.h"
#include "store/errlog.h"
#include "store/person.h"
#include "store/plandetail.h"
#include "store/requirement.h"
#include "frame/runcache.h"
#include "store/structure.h"
#include "util/timeutil.h"

namespace {

constexpr int32_t kErrKeinePerson = 1111;
constexpr int32_t kErrBsvLesen = 1402;
constexpr int32_t kErrKeinArbeitstag = 1411;
constexpr int32_t kErrLeereArbZeit = 1412;

// Whether |day| (YYYYMMDD number) is one of the person's correction days.
bool IstKorrekturTag(const PnrSatz* p, int32_t day) {
  for (int32_t i = 0; i < p->KorrAnzahl; ++i) {
    if (p->KorrTage[i] == day) return true;
  }
  return false;
}

// Appends |day| to KorrTage, one element more per call; a failed
// allocation ends the program after its log line.
void KorrTag_Anhaengen(PnrSatz* p, int32_t day) {
  const int32_t n = p->KorrAnzahl + 1;
  int32_t* grown;
  if (p->KorrTage == nullptr) {
    grown = static_cast<int32_t*>(std::malloc(sizeof(int32_t)));
    if (!grown) {
      Log_Printf("-Fehler bei der Speicherallokierung in checkKorrekturTage()! Zaehler: %ld.",
                 static_cast<long>(n));
      Programm_Beenden();
    }
  } else {
    grown = static_cast<int32_t*>(std::realloc(p->KorrTage, sizeof(int32_t) * n));
    if (!grown) {
      Log_Printf("-Fehler bei der Speicherreallokierung in checkKorrekturTage()! Zaehler: %ld.",
                 static_cast<long>(n));
      Programm_Beenden();
    }
  }
  grown[n - 1] = day;
  p->KorrTage = grown;
  p->KorrAnzahl = n;
}

// A message code counts only when it compares greater than three blanks.
void Code_Uebernehmen(const Text<3>& code, Text<3>& field) {
  if (std::strcmp(code.c_str(), "   ") > 0) field.assign(code);
}

}  // namespace

void Personen_Ermitteln(const PgzSatz* unit) {
  PnrSatz person{};
  PnrSatz_Init(&person, 1);

  // A failed open shows as -1 on the first read and is logged there.
  Pbv_EsoEsa_Open(unit->PgzEso.c_str(), unit->PgzEsa.c_str(), g_Prm.PrmPlanVon.c_str(),
                  g_Prm.PrmPlanBis.c_str());
  int32_t rc = Pbv_EsoEsa_Read(&person);
  if (rc == kRcNoRow) Err_Write(*unit, kErrKeinePerson, &g_Err);

  // The persons' reads of their ranges come a piece of persons at a time.
  int32_t n = 0;
  while (rc == 0) {
    if (n++ % Person_EinheitStueck() == 0) {
      PersonFenster_EinheitVorlesen(unit->PgzPlg.c_str(), unit->PgzEso.c_str(),
                                    unit->PgzEsa.c_str(), g_Prm.PrmPlanVon.c_str(),
                                    g_Prm.PrmPlanBis.c_str(), person.Pnr.c_str());
    }
    person.Plg.assign(unit->PgzPlg);
    person.Azk = unit->PgzAzk;
    person.Rzk = unit->PgzRzk;
    Person_ArbZtErmitteln(&person);
    PnrSatz_Init(&person, 1);  // releases the person's lists
    rc = Pbv_EsoEsa_Read(&person);
  }
  Pbv_EsoEsa_Close();
  PnrSatz_Init(&person, 1);

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Personen_Ermitteln->Pbv_EsoEsa_Read() RC: %ld! PLG: %s ESO: %s ESA: %s "
               "VON: %s BIS: %s",
               static_cast<long>(rc), unit->PgzPlg.c_str(), unit->PgzEso.c_str(),
               unit->PgzEsa.c_str(), g_Prm.PrmPlanVon.c_str(), g_Prm.PrmPlanBis.c_str());
    return;
  }
  Protokollierung(unit->PgzPlg.c_str(), unit->PgzEso.c_str(), unit->PgzEsa.c_str(), &g_Prm);
}

void Planbereich_Ermitteln(const PnrSatz* person, const char* von, const char* bis,
                           Text<8>* range_von, Text<8>* range_bis) {
  Person_Planbereich(person->Gvo.c_str(), person->Gbi.c_str(), von, bis, range_von, range_bis);
}

void Person_ArbZtErmitteln(PnrSatz* person) {
  Text<8> von{};
  Text<8> bis{};
  Planbereich_Ermitteln(person, g_Prm.PrmPlanVon.c_str(), g_Prm.PrmPlanBis.c_str(), &von, &bis);
  // The person's rows around the placements, read once for the range; the
  // window closes however this function is left.
  PersonFenster_Beginnen(person->Pnr.c_str(), von.c_str(), bis.c_str());
  struct FensterSchliessen {
    ~FensterSchliessen() { PersonFenster_Beenden(); }
  } fenster_schliessen;

  // Both lists are best effort: a failed read leaves what was read.  While
  // the caches are in use one read counts what each list would read first
  // (-1 where unknown), and an empty list is not read.
  PersonZahlen zahlen{-1, -1, -1, false, 0, 0};
  if (RunCache_Aktiv() && Person_Zahlen_Read(person->Pnr.c_str(), von.c_str(), bis.c_str(),
                                             kBdpStsManuell, PersonFenster_Vorgelesen(),
                                             &zahlen) != 0) {
    zahlen = PersonZahlen{-1, -1, -1, false, 0, 0};
  }
  // The employment period of the first day, as isDateInBsv would read it
  // first: which period is kept decides only when the next one is read.
  if (zahlen.BsvGefunden) {
    person->BsvVon = zahlen.BsvVon;
    person->BsvBis = zahlen.BsvBis;
  }
  if (zahlen.Korrektur != 0) checkKorrekturTage(person, von.c_str(), bis.c_str(), kBdpStsManuell);
  if (zahlen.Meldungen < 0) {
    checkTagesmeldungen(person, von.c_str(), bis.c_str());
  } else {
    Tagesmeldungen_Lesen(person, von.c_str(), bis.c_str(), zahlen.Meldungen);
  }

  Bss_PersonBereich(person->Pnr.c_str(), von.c_str(), bis.c_str(), zahlen.Zusatzorte);
  Qzp_PersonBereich(person->Pnr.c_str(), von.c_str(), bis.c_str());
  Bsv_PersonBereich(person->Pnr.c_str(), von.c_str(), bis.c_str());
  Ztg_AbzPnr_Open(person->Plg.c_str(), person->Pnr.c_str(), von.c_str(), bis.c_str());
  int32_t rc = Ztg_AbzPnr_Read(person);
  if (rc == kRcNoRow) {
    person->Dat.assign(von);
    Err_Write(*person, kErrKeinArbeitstag, &g_Err);
  }

  while (rc == 0) {
    if (!isDateInBsv(person)) {
      Err_Write(*person, kErrBsvLesen, &g_Err);
    } else if (IstKorrekturTag(person, Datum_Zahl(person->Dat.c_str()))) {
      // A manually corrected day stays as corrected.
    } else if (person->ZtVon == person->ZtBis) {
      Err_Write(*person, kErrLeereArbZeit, &g_Err);
    } else {
      if (!person->Sst.empty()) Pss_KssDat_Read(person);  // no rate: Wrt stays 0
      if (person->MldAnzahl > 0) Tagesmeldungen_Setzen(person);
      BdpBnr_TagBeginnen(person->Pnr.c_str(), person->Dat.c_str());
      Besetzung_Ermitteln(person);
      BdpBnr_Upd(person->Pnr.c_str(), person->Dat.c_str(), person->Eso.c_str(),
                 person->Esa.c_str());
    }
    PnrSatz_Init(person, 2);
    rc = Ztg_AbzPnr_Read(person);
  }
  Ztg_AbzPnr_Close();

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: Person_ArbZtErmitteln->Ztg_AbzPnr_Read() RC: %ld! PLG: %s PNR: %s "
               "VON: %s BIS: %s",
               static_cast<long>(rc), person->Plg.c_str(), person->Pnr.c_str(), von.c_str(),
               bis.c_str());
  }
}

int32_t checkKorrekturTage(PnrSatz* person, const char* von, const char* bis, const char* sts) {
  if (Bdp_ReadKorrTage_Open(person->Pnr.c_str(), von, bis, sts) != 0) return 1;

  Text<8> day{};
  int32_t rc;
  while ((rc = Bdp_ReadKorrTage_Read(&day)) == 0) {
    KorrTag_Anhaengen(person, Datum_Zahl(day.c_str()));
    day.clear();
  }
  Bdp_ReadKorrTage_Close();

  if (rc != kRcNoRow) {
    Log_Printf("-Fehler: checkKorrekturTage->Bdp_ReadKorrTage_Read() RC: %ld! PNR: %s VON: %s "
               "BIS: %s",
               static_cast<long>(rc), person->Pnr.c_str(), von, bis);
    return 0;
  }
  return 1;
}

int32_t checkTagesmeldungen(PnrSatz* person, const char* von, const char* bis) {
  int32_t count = 0;
  int32_t rc = CountTagesmeldungen(person->Pnr.c_str(), von, bis, &count);
  if (rc != 0 && rc != kRcNoRow) {
    Log_Printf("-Fehler: checkTagesmeldungen->CountTagesmeldungen() RC: %ld! PNR: %s VON: %s "
               "BIS: %s",
               static_cast<long>(rc), person->Pnr.c_str(), von, bis);
    count = 0;
  }
  return Tagesmeldungen_Lesen(person, von, bis, count);
}

int32_t Tagesmeldungen_Lesen(PnrSatz* person, const char* von, const char* bis, int32_t count) {
  if (count <= 0) return 1;

  TagSatz* list = static_cast<TagSatz*>(std::malloc(sizeof(TagSatz) * count));
  if (!list) {
    Log_Printf("-Fehler bei der Speicherallokierung in checkTagesmeldungen()! Zaehler: %ld.",
               static_cast<long>(count));
    Programm_Beenden();
  }

  if (Tag_GetTagesmeldungen_Open(person->Pnr.c_str(), von, bis) != 0) {
    std::free(list);
    return 1;
  }
  // The count bounds the list even if more rows arrive meanwhile.
  int32_t n = 0;
  int32_t rc = 0;
  while (n < count) {
    TagSatz entry{};
    rc = Tag_GetTagesmeldungen_Read(&entry);
    if (rc != 0) break;
    list[n++] = entry;
  }
  Tag_GetTagesmeldungen_Close();

  std::free(person->Mld);
  person->Mld = list;
  person->MldAnzahl = n;

  if (rc != 0 && rc != kRcNoRow) {
    Log_Printf("-Fehler: checkTagesmeldungen->Tag_GetTagesmeldungen_Read() RC: %ld! PNR: %s "
               "VON: %s BIS: %s",
               static_cast<long>(rc), person->Pnr.c_str(), von, bis);
    return 0;
  }
  return 1;
}

int32_t isDateInBsv(PnrSatz* person) {
  const int32_t day = Datum_Zahl(person->Dat.c_str());
  if (day >= person->BsvVon && day <= person->BsvBis) return 1;

  // No employment period covering the day (100) does not stop planning.
  const int32_t rc = getBsvGvoGbi(person);
  if (rc == 0 || rc == kRcNoRow) return 1;
  Log_Printf("-Fehler isDateInBsv->getBsvGvoGbi() RC: %ld! PNR: %s DAT: %s",
             static_cast<long>(rc), person->Pnr.c_str(), person->Dat.c_str());
  return 0;
}

void Tagesmeldungen_Setzen(PnrSatz* person) {
  const int32_t day = Datum_Zahl(person->Dat.c_str());
  for (int32_t i = 0; i < person->MldAnzahl; ++i) {
    const TagSatz& m = person->Mld[i];
    if (m.Tag > day) return;  // ascending: the day has no message
    if (m.Tag == day) {
      Code_Uebernehmen(m.Tgb, person->Fc1);
      Code_Uebernehmen(m.Htv, person->Fc2);
      Code_Uebernehmen(m.Htn, person->Fc3);
      return;
    }
  }
}
