#include "frame/driver.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include <openssl/crypto.h>

#include "frame/config.h"
#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlog.h"
#include "frame/session.h"
#include "frame/usage.h"
#include "optimise/driver.h"
#include "plan/plangroup.h"
#include "store/structure.h"
#include "util/timeutil.h"

namespace {

// Appends one plan group to PlgListe, growing it by exactly one entry.
void PlgListe_Anhaengen(const PlgSatz& plg) {
  ++PlgAnzahl;
  void* grown = PlgAnzahl == 1 ? std::malloc(sizeof(PlgSatz))
                               : std::realloc(PlgListe, sizeof(PlgSatz) * PlgAnzahl);
  if (!grown) {
    Log_Printf(PlgAnzahl == 1
                   ? "-Fehler bei der Speicherallokierung in Plangruppen_Ermitteln()! Zaehler: %ld."
                   : "-Fehler bei der Speicherreallokierung in Plangruppen_Ermitteln()! Zaehler: %ld.",
               (long)PlgAnzahl);
    Programm_Beenden();
  }
  PlgListe = static_cast<PlgSatz*>(grown);
  PlgListe[PlgAnzahl - 1] = plg;
}

// A key argument: its first five characters, cut at the first blank, or
// empty when it begins with "00000".
void KeyArgument(const char* arg, Text<5>* field) {
  field->clear();
  if (std::strncmp(arg, "00000", 5) == 0) return;
  field->assign(arg);
  field->cut_at_blank();
}

}  // namespace

void Fill_PrmSatz(int argc, char** argv, PrmSatz* prm) {
  *prm = PrmSatz{};
  if (argc > 2) { prm->PrmErf.assign(argv[2]); prm->PrmErf.cut_at_blank(); }
  if (argc > 3) prm->PrmVon.assign(argv[3]);
  if (argc > 4) prm->PrmBis.assign(argv[4]);
  if (argc > 5) prm->PrmAkt.assign(argv[5]);
  if (argc > 6) prm->PrmJbd.assign(argv[6]);
  if (argc > 7) prm->PrmJbk.assign(argv[7]);
  if (argc > 8) KeyArgument(argv[8], &prm->PrmPlg);
  if (argc > 9) KeyArgument(argv[9], &prm->PrmEso);
  if (argc > 10) KeyArgument(argv[10], &prm->PrmEsa);
  prm->PrmOpt = 0;
  if (argc > 11) {
    if (std::strcmp(argv[11], "PLAN_OPTIM") == 0) prm->PrmOpt = 1;
    if (std::strcmp(argv[11], "AUTO_OPTIM") == 0) prm->PrmOpt = 2;
  }
  Jetzt_Zeitstempel(prm->PrmDat);
}

int32_t Planzeitraum_OK(const PrmSatz* prm) {
  Text<8> heute;
  heute.assign(prm->PrmDat.view().substr(0, 8));
  const bool von_offen = prm->PrmVon == "00000000";
  const bool bis_offen = prm->PrmBis == "00000000";
  // Text order is date order only for real dates: anything else (a month
  // 13, letters, a year alone) would pass the comparisons below.
  if (!von_offen && !Datum_Gueltig(prm->PrmVon.c_str())) return 0;
  if (!bis_offen && !Datum_Gueltig(prm->PrmBis.c_str())) return 0;
  if (!von_offen && std::strcmp(prm->PrmVon.c_str(), heute.c_str()) < 0) return 0;
  if (!bis_offen && std::strcmp(prm->PrmBis.c_str(), heute.c_str()) < 0) return 0;
  if (!bis_offen && std::strcmp(prm->PrmBis.c_str(), prm->PrmVon.c_str()) < 0) return 0;
  return 1;
}

void Plangruppen_Ermitteln(const PrmSatz* prm) {
  if (!prm->PrmPlg.empty()) {
    PlgSatz plg{};
    plg.PlgPlg.assign(prm->PrmPlg);
    int32_t rc = Plg_PKey_Read(&plg, 1);
    if (rc != 0) {
      Log_Printf("-Fehler: Plangruppen_Ermitteln->Plg_PKey_Read() RC: %ld! PLG: %s", (long)rc,
                 prm->PrmPlg.c_str());
      return;
    }
    PlgListe_Anhaengen(plg);
    return;
  }
  if (Plg_Cur_Open() != 0) {
    Plg_Cur_Close();
    return;
  }
  for (;;) {
    PlgSatz plg{};
    int32_t rc = Plg_Cur_Read(&plg);
    if (rc == kRcNoRow) break;
    if (rc != 0) {
      Log_Printf("-Fehler: Plangruppen_Ermitteln->Plg_Cur_Read() RC: %ld!", (long)rc);
      break;
    }
    PlgListe_Anhaengen(plg);
  }
  Plg_Cur_Close();
}

void Optimierung_Starten(const PrmSatz* prm, const PlgSatz* plg) {
  Log_Printf("-Info: Starte Optimierung Planungsgruppe %s!", plg->PlgPlg.c_str());
  // The optimisation works on a copy: its level text and period must not
  // reach the next plan group.
  PrmSatz kopie = *prm;
  kopie.PrmPlg.assign(plg->PlgPlg);
  Einsatzplan_Optimieren(&kopie, kopie.PrmPlg.c_str(), kopie.PrmEso.c_str(), kopie.PrmEsa.c_str(),
                         &g_Err);
  Log_Printf("-Info: Ende Optimierung Planungsgruppe %s!", plg->PlgPlg.c_str());
}

int Main(int argc, char** argv) {
  if (Hilfe_Ausgeben(argc, argv)) return 0;
  std::set_new_handler(Speicher_Erschoepft);
  Zufall_Starten(static_cast<uint32_t>(std::time(nullptr)));

  KonfigEinstellungen konfig{};
  Konfig_Einstellungen_Lesen(argc > 1 ? argv[1] : nullptr, &konfig);
  Log_Init(konfig.Schema.c_str());
  Log_Write("*** Programmstart Dorvexrun ***");

  // The session needs the schema when it opens (SQLite attaches it).
  DbSchema.assign(konfig.Schema);
  int32_t rc = dbConnect(konfig.Login.c_str(), konfig.Pass.c_str(), konfig.Database.c_str());
  OPENSSL_cleanse(&konfig, sizeof konfig);  // the password is not kept
  if (rc != 0) {
    Log_Printf("-Fehler: Main()->dbConnect() Fehlerhafter Connect mit der DB! RC: %ld", (long)rc);
    return 0;
  }
  if (argc <= 10) {
    Log_Printf("-Fehler: Main() Mindestanzahl Parameter(10) unterschritten! Anzahl: %ld ", (long)argc);
    return 0;
  }

  Fill_PrmSatz(argc, argv, &g_Prm);
  PlgListe = nullptr;
  PlgAnzahl = 0;

  if (Planzeitraum_OK(&g_Prm) == 0) {
    Log_Write("-Fehler: Main()->Planzeitraum_OK(): Planbeginn/-Ende unzulaessig!");
  } else {
    Plangruppen_Ermitteln(&g_Prm);
    for (int32_t i = 0; i < PlgAnzahl; ++i) {
      Einsatzplan_Erstellen(&PlgListe[i], g_Prm.PrmEso.c_str(), g_Prm.PrmEsa.c_str());
      if (g_Prm.PrmOpt == 1 || (g_Prm.PrmOpt == 2 && PlgListe[i].PlgOpt == 1)) {
        Optimierung_Starten(&g_Prm, &PlgListe[i]);
      }
    }
    if (PlgAnzahl > 0) {
      std::free(PlgListe);
      PlgListe = nullptr;
      PlgAnzahl = 0;
    }
  }
  Log_Write("*** Programmende Dorvexrun ***");
  return 0;
}
