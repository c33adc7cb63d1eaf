#include "audit/audit.h"

#include "audit/context.h"
#include "audit/data.h"
#include "audit/rules.h"
#include "frame/rc.h"

int32_t Einsatzplan_Pruefen(const std::string& plg, const std::string& von,
                            const std::string& bis, std::vector<Befund>* befunde,
                            std::string* fehler) {
  int64_t t_von = 0, t_bis = 0;
  if (!Audit_TagNummer(von, &t_von) || !Audit_TagNummer(bis, &t_bis) || t_von > t_bis) {
    *fehler = "period";
    return kRcFailed;
  }
  AuditDaten d;
  const int32_t rc = Audit_Lesen(plg.c_str(), von.c_str(), bis.c_str(), &d, fehler);
  if (rc != kRcOk) return rc;

  const AuditKontext k(d, plg, von, bis, befunde);
  Audit_ZeilenPruefen(k);
  Audit_PaarePruefen(k);
  Audit_IndikatorenPruefen(k);
  Audit_SummenPruefen(k);
  Audit_VorschlaegePruefen(k);
  return kRcOk;
}
