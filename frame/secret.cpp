#include "frame/secret.h"

#include <sys/prctl.h>

#include <cstring>

void Prozess_Abschirmen() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

void Geheim_Loeschen(void* p, std::size_t n) {
  if (p != nullptr && n > 0) ::explicit_bzero(p, n);
}

void Geheim_Loeschen(std::string* s) {
  Geheim_Loeschen(s->data(), s->size());
  s->clear();
}
