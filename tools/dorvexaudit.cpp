// dorvexaudit: checks the stored plan of one plan group and period for
// inconsistencies, reading only (see audit/audit.h for what it checks and
// audit/command_line.h for the command line).
#include <cstdio>
#include <string>
#include <vector>

#include "audit/command_line.h"
#include "frame/secret.h"
#include "frame/usage.h"

int main(int argc, char** argv) {
  Prozess_Abschirmen();
  if (Version_Ausgeben("dorvexaudit", argc, argv)) return 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  AuditAufruf a;
  std::string fehler;
  if (!Aufruf_Lesen(args, &a, &fehler)) {
    std::fprintf(stderr, "dorvexaudit: %s\n%s", fehler.c_str(), Audit_Hilfe());
    return kAuditFehler;
  }
  if (a.hilfe) {
    std::printf("%s", Audit_Hilfe());
    return kAuditSauber;
  }
  return Audit_Starten(a, stdout, stderr);
}
