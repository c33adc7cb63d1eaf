// Re-assignment pairs: a replaced row (status "O", inactive) and its
// replacing row (status "U" or "M", active at its slot start) name each
// other's slot in their source columns.  The partner of a row has the
// plan group, person and day of the row, the source location, position,
// slot start and assignment kind of the row, and as activity value the
// source slot start for a replaced row and 9999 for a replacing one.
#include <string>

#include "audit/context.h"

namespace {

constexpr int32_t kAktInaktiv = 9999;

// The partner key of row |z|, in the form of AuditKontext::zeile (whose
// keys hold no NULL, so a NULL source finds no row).
std::string PartnerKey(const AuditZeile& z, bool ersetzt) {
  return Audit_Key({z.Bdt.view()}, {z.wert.Plg, z.wert.Oso, z.wert.Osa, z.wert.Pnr, z.Osv, z.Osw,
                                    ersetzt ? z.Osv : kAktInaktiv});
}

std::string ZeilenKey(const AuditZeile& z) {
  return Audit_Key({z.Bdt.view()},
                   {z.wert.Plg, z.wert.Eso, z.wert.Esa, z.wert.Pnr, z.Szv, z.Asw, z.Akt});
}

std::string Quelle(const AuditZeile& z, bool ersetzt) {
  return "ESO=" + std::string(z.Oso.view() == kAuditNull ? "NULL" : z.Oso.c_str()) +
         " ESA=" + (z.Osa.view() == kAuditNull ? "NULL" : z.Osa.c_str()) +
         " UHRVON=" + std::to_string(z.Osv) + " ART=" + std::to_string(z.Osw) +
         " AKT=" + std::to_string(ersetzt ? z.Osv : kAktInaktiv);
}

void Pruefen(const AuditKontext& k, std::size_t i) {
  const AuditZeile& z = k.d.zeilen[i];
  const bool ersetzt = z.status == AuditStatus::Ersetzt;
  const bool ersetzend = z.status == AuditStatus::Umgesetzt ||
                         (z.status == AuditStatus::Manuell && z.quelle);
  if (!ersetzt && !ersetzend) return;

  if (ersetzt && z.Akt != kAktInaktiv) {
    k.Melden(BefundArt::Paar, Audit_ZeilenSchluessel(z), "replaced row is active");
    return;
  }
  auto it = k.zeile.find(PartnerKey(z, ersetzt));
  if (it == k.zeile.end()) {
    k.Melden(BefundArt::Paar, Audit_ZeilenSchluessel(z),
             std::string(ersetzt ? "replaced row without its replacing row "
                                 : "replacing row without its replaced row ") +
                 Quelle(z, ersetzt));
    return;
  }
  const AuditZeile& p = k.d.zeilen[it->second];
  const bool passt = ersetzt ? (p.status == AuditStatus::Umgesetzt ||
                                p.status == AuditStatus::Manuell)
                             : p.status == AuditStatus::Ersetzt;
  if (!passt) {
    k.Melden(BefundArt::Paar, Audit_ZeilenSchluessel(z),
             "partner " + Quelle(z, ersetzt) + " has status " + Audit_Wert(p.Sts.view()));
    return;
  }
  if (PartnerKey(p, !ersetzt) != ZeilenKey(z)) {
    k.Melden(BefundArt::Paar, Audit_ZeilenSchluessel(z),
             "partner " + Quelle(z, ersetzt) + " names another row: " + Quelle(p, !ersetzt));
  }
}

}  // namespace

void Audit_PaarePruefen(const AuditKontext& k) {
  for (std::size_t i = 0; i < k.d.zeilen.size(); ++i) {
    if (k.ImPlan(i)) Pruefen(k, i);
  }
}
