#include "frame/driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <openssl/crypto.h>

#include "frame/config.h"
#include "frame/progress.h"
#include "frame/rc.h"
#include "frame/run.h"
#include "frame/runlock.h"
#include "frame/runlog.h"
#include "frame/secret.h"
#include "frame/session.h"
#include "frame/stop.h"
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

// An argument as the run keeps it: text in UTF-8 (bytes of a single-byte
// code page are taken as Latin-1), control characters such as line breaks
// replaced by '?', so that no argument can forge a line of the run log.
std::string Argument_Text(const char* arg) {
  std::string t = Utf8_Reparieren(arg ? arg : "");
  for (char& c : t) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return t;
}

// A key argument: its first five characters, cut at the first blank, or
// empty when it begins with "00000".
void KeyArgument(const char* arg, Text<5>* field) {
  field->clear();
  if (std::strncmp(arg, "00000", 5) == 0) return;
  field->assign(arg);
  field->cut_at_blank();
}

// Whether a deciphered value holds control bytes or bytes that form no
// UTF-8 text: a key other than the one the values were enciphered with gives
// random bytes, and those often hold no control byte at all.  Checked in
// place: the password must not be copied.
bool KeinKlartext(std::string_view v) {
  for (unsigned char c : v) {
    if (c < 0x20 || c == 0x7f) return true;
  }
  return !Utf8_Gueltig(v);
}

// Whether every deciphered value is plain text: only then are they those the
// file was enciphered with.
bool Konfig_Klartext(const KonfigEinstellungen& k) {
  return !KeinKlartext(k.Database.view()) && !KeinKlartext(k.Schema.view()) &&
         !KeinKlartext(k.Login.view()) && !KeinKlartext(k.Pass.view());
}

// Reports a key that cannot be used and values that cannot be plain text,
// on standard error and in the run log; the connect then fails.
void Konfig_Melden(int key_rc, const KonfigEinstellungen& k) {
  const char* grund = nullptr;
  switch (key_rc) {
    case 1: grund = "no key set (DORVEXRUN_KEY_FILE or DORVEXRUN_KEY)"; break;
    case 2: grund = "the key file named by DORVEXRUN_KEY_FILE cannot be read as a file"; break;
    case 3: grund = "the key is empty or longer than 56 bytes"; break;
    case 4: grund = "the key file may be read by group or others and is not used"; break;
    case 5: grund = "the key file belongs to another account and is not used"; break;
    default: break;
  }
  if (grund == nullptr && !Konfig_Klartext(k)) grund = "wrong key or damaged configuration";
  if (grund == nullptr) return;
  std::fprintf(stderr, "dorvexrun: %s\n", grund);
  Log_Printf("-Fehler: Main()->Konfig_Lesen(): %s!", grund);
}

}  // namespace

void Fill_PrmSatz(int argc, char** argv, PrmSatz* prm) {
  *prm = PrmSatz{};
  std::vector<std::string> args;
  for (int i = 0; i < argc && i <= 10; ++i) args.push_back(Argument_Text(argv[i]));
  if (argc > 2) { prm->PrmErf.assign(args[2]); prm->PrmErf.cut_at_blank(); }
  if (argc > 3) prm->PrmVon.assign(args[3]);
  if (argc > 4) prm->PrmBis.assign(args[4]);
  if (argc > 5) prm->PrmAkt.assign(args[5]);
  if (argc > 6) prm->PrmJbd.assign(args[6]);
  if (argc > 7) prm->PrmJbk.assign(args[7]);
  if (argc > 8) KeyArgument(args[8].c_str(), &prm->PrmPlg);
  if (argc > 9) KeyArgument(args[9].c_str(), &prm->PrmEso);
  if (argc > 10) KeyArgument(args[10].c_str(), &prm->PrmEsa);
  prm->PrmOpt = 0;
  if (argc > 11) {
    if (std::strcmp(argv[11], "PLAN_OPTIM") == 0) prm->PrmOpt = 1;
    if (std::strcmp(argv[11], "AUTO_OPTIM") == 0) prm->PrmOpt = 2;
    if (std::strcmp(argv[11], "FLOW_OPTIM") == 0) prm->PrmOpt = kPrmOptFluss;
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
  // Before the password is read: no core file and no reader of the
  // process's memory may find it.
  Prozess_Abschirmen();
  if (Hilfe_Ausgeben(argc, argv)) return 0;
  std::set_new_handler(Speicher_Erschoepft);
  // SIGTERM and SIGINT end the run between two requests, with a log line.
  Halt_Einrichten(Lauf_Angehalten);
  // A lost connection or a full database ends the run at its first
  // failure: every later request would fail alike, and the plan group keeps
  // its in-progress mark.
  Session_BeiAbbruch(Datenbank_Abbruch);
  Zufall_Starten(static_cast<uint32_t>(std::time(nullptr)));

  KonfigEinstellungen konfig{};
  const int key_rc = Konfig_Einstellungen_Lesen(argc > 1 ? argv[1] : nullptr, &konfig);
  // A schema deciphered with a wrong key is random bytes: its run log would
  // be a new file of an odd name at every such run.
  Log_Init(Konfig_Klartext(konfig) ? konfig.Schema.c_str() : "", std::getenv(kLogOrdnerVariable));
  Log_Write("*** Programmstart Dorvexrun ***");
  Konfig_Melden(key_rc, konfig);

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
    Stand_Lauf(PlgAnzahl);
    for (int32_t i = 0; i < PlgAnzahl; ++i) {
      // One run at a time plans and optimises a plan group: two runs of the
      // same plan group would delete and write each other's rows.
      const char* key = PlgListe[i].PlgPlg.c_str();
      Stand_Plangruppe(key);
      const int32_t lock_rc = Planlauf_Sperren(key);
      if (lock_rc != kRcOk) {
        Log_Printf("-Fehler: Main()->Planlauf_Sperren() RC: %ld! PLG: %s", (long)lock_rc, key);
      }
      Einsatzplan_Erstellen(&PlgListe[i], g_Prm.PrmEso.c_str(), g_Prm.PrmEsa.c_str());
      if (g_Prm.PrmOpt == 1 || g_Prm.PrmOpt == kPrmOptFluss ||
          (g_Prm.PrmOpt == 2 && PlgListe[i].PlgOpt == 1)) {
        Optimierung_Starten(&g_Prm, &PlgListe[i]);
      }
      Planlauf_Freigeben(key);
      Stand_PlangruppeFertig();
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
