#include "frame/batch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "frame/runlog.h"
#include "frame/session.h"
#include "frame/unit.h"

namespace {

// A queued row: its statement, its parameters (whose texts it owns), its
// single insert and completion; once sent, the result.
struct Zeile {
  Zeile(const Statement& s, Params p, StapelEinzeln e, StapelFertig f)
      : st(&s), einzeln(e), params(p), fertig(std::move(f)) {}
  const Statement* st;
  StapelEinzeln einzeln;
  ParamKopie params;
  StapelFertig fertig;
  bool gesendet = false;
  int32_t rc = kRcOk;
};

std::vector<std::unique_ptr<Zeile>> g_zeilen;  // in the order they were queued
std::vector<const uint32_t*> g_tabellen;        // write counters of the tables with rows queued
std::vector<const Statement*> g_einzeln;        // statements whose rows go one by one
bool g_senden = false;
bool g_an = true;

// A run-log line sends the queued rows first.
const bool g_vor_zeile = (Log_VorZeile(Stapel_Abschicken), true);

// An INSERT of one row split for its batch form: the text up to VALUES,
// the row's value list, and the parameters a row has.
struct Form {
  bool ok = false;
  std::string kopf, werte;
  std::size_t params = 0;
};

const Form& FormVon(const Statement& st) {
  static std::map<const Statement*, Form> formen;
  auto it = formen.find(&st);
  if (it != formen.end()) return it->second;
  Form f;
  const std::size_t v = st.text.rfind(" VALUES (");
  if (st.inserts != nullptr && v != std::string::npos && st.text.back() == ')' &&
      st.text.find(';') == std::string::npos) {
    f.kopf = st.text.substr(0, v + 8);
    f.werte = st.text.substr(v + 8);
    Dialect_ParameterVerschieben(f.werte, 0, &f.params);
    f.ok = f.params > 0;
  }
  return formen.emplace(&st, std::move(f)).first->second;
}

// Every batch statement made, in the order they were made.
std::vector<const Statement*>& Gemacht() {
  static std::vector<const Statement*> alle;
  return alle;
}

// The statement of a batch of |rows| rows of |st|, made once.
const Statement& Stapel(const Statement& st, std::size_t rows) {
  struct Eintrag {
    std::string name;
    std::unique_ptr<Statement> st;
  };
  static std::map<std::pair<const Statement*, std::size_t>, Eintrag> stapel;
  Eintrag& e = stapel[{&st, rows}];
  if (!e.st) {
    e.name = std::string(st.name) + "[" + std::to_string(rows) + "]";
    e.st = std::make_unique<Statement>(Statement::AdHoc{}, e.name.c_str(), Stapel_Text(st, rows));
    e.st->stapel_zeilen = static_cast<uint32_t>(rows);
    Gemacht().push_back(e.st.get());
  }
  return *e.st;
}

bool Einzeln(const Statement& st) {
  return std::find(g_einzeln.begin(), g_einzeln.end(), &st) != g_einzeln.end();
}

bool Wartet(const uint32_t* tabelle) {
  return std::find(g_tabellen.begin(), g_tabellen.end(), tabelle) != g_tabellen.end();
}

// The rows of the next batch of |offen| rows, at most |je|: |je|, or else
// the largest power of two, so that a table has a few batch statements
// (each prepared, with its bound buffers in the program and the driver).
std::size_t Groesse(std::size_t je, std::size_t offen) {
  if (offen >= je) return je;
  std::size_t g = 1;
  while (g * 2 <= offen) g *= 2;
  return g;
}

// Sends the unsent rows of |st| among |zeilen| in batches, in their order,
// up to the first batch that fails; false when one failed.
bool Senden(const Statement& st, const std::vector<std::unique_ptr<Zeile>>& zeilen) {
  std::vector<Zeile*> rows;
  for (const auto& z : zeilen) {
    if (z->st == &st && !z->gesendet) rows.push_back(z.get());
  }
  const std::size_t je = std::max<std::size_t>(1, Stapel_ZeilenJe(st, Session_Dialect()));
  std::vector<Param> params;
  for (std::size_t i = 0; i < rows.size();) {
    const std::size_t n = Groesse(je, rows.size() - i);
    params.clear();
    for (std::size_t r = i; r < i + n; ++r) {
      const std::vector<Param>& p = rows[r]->params.liste();
      params.insert(params.end(), p.begin(), p.end());
    }
    const int32_t rc = Stmt_Execute(Stapel(st, n), Params(params.data(), params.size()));
    if (rc != kRcOk) return false;
    for (std::size_t r = i; r < i + n; ++r) rows[r]->gesendet = true;
    i += n;
  }
  return true;
}

// The statements of |zeilen|, each once, in the order of their first row.
std::vector<const Statement*> Anweisungen(const std::vector<std::unique_ptr<Zeile>>& zeilen) {
  std::vector<const Statement*> out;
  for (const auto& z : zeilen) {
    if (std::find(out.begin(), out.end(), z->st) == out.end()) out.push_back(z->st);
  }
  return out;
}

// Sends the queued rows of the tables |noetig| says (all when null).
void Schicken(const Statement* noetig) {
  if (g_senden || g_zeilen.empty()) return;
  g_senden = true;
  std::vector<std::unique_ptr<Zeile>> zeilen = std::move(g_zeilen);
  g_zeilen.clear();
  const auto gebraucht = [noetig](const Statement& st) {
    if (noetig == nullptr) return true;
    const auto& t = noetig->tables;
    return std::find(t.begin(), t.end(), st.writes) != t.end();
  };
  const std::vector<const Statement*> alle = Anweisungen(zeilen);
  bool ok = true;
  for (const Statement* st : alle) {
    if (gebraucht(*st)) ok = Senden(*st, zeilen) && ok;
  }
  if (!ok) {
    // One failed: the rest of every table goes too, and each row's
    // completion runs in the order of the rows, the rows of a failed batch
    // inserted one by one just before theirs.
    for (const Statement* st : alle) {
      if (!gebraucht(*st)) Senden(*st, zeilen);
    }
    for (const auto& z : zeilen) {
      if (!z->gesendet) {
        z->st->failed_before = true;  // a savepoint of its own where the server needs one
        z->rc = z->einzeln(z->params.params());
        z->gesendet = true;
      }
    }
  }
  // The rows sent are done; the others wait on.
  for (auto& z : zeilen) {
    if (z->gesendet) {
      z->fertig(z->rc);
    } else {
      g_zeilen.push_back(std::move(z));
    }
  }
  g_tabellen.clear();
  for (const auto& z : g_zeilen) {
    if (!Wartet(z->st->writes)) g_tabellen.push_back(z->st->writes);
  }
  g_senden = false;
}

}  // namespace

const std::vector<const Statement*>& Stapel_Anweisungen() { return Gemacht(); }

bool Stapel_Aktiv(const Statement& st) {
  return g_an && !g_senden && Einheit_Offen() && !Einzeln(st) && st.writes != nullptr &&
         FormVon(st).ok;
}

void Stapel_Einreihen(const Statement& st, Params params, StapelEinzeln einzeln,
                      StapelFertig fertig) {
  if (!Stapel_Aktiv(st) || params.size() != FormVon(st).params) {
    fertig(einzeln(params));
    return;
  }
  if (g_zeilen.size() >= kEinheitSchreibenMax) Stapel_Abschicken();
  g_zeilen.push_back(std::make_unique<Zeile>(st, params, einzeln, std::move(fertig)));
  if (!Wartet(st.writes)) g_tabellen.push_back(st.writes);
  // Counted now: kept copies of the table take the row in or are voided
  // as after the single insert, and every read of it sends the row first.
  ++*st.writes;
}

void Stapel_NichtMehr(const Statement& st) {
  if (!Einzeln(st)) g_einzeln.push_back(&st);
}

void Stapel_VorAnweisung(const Statement& st) {
  if (g_tabellen.empty() || g_senden || Einheit_Wiederholt()) return;
  for (const uint32_t* t : st.tables) {
    if (Wartet(t)) {
      Schicken(&st);
      return;
    }
  }
}

void Stapel_Abschicken() { Schicken(nullptr); }

void Stapel_Verwerfen() {
  g_zeilen.clear();
  g_tabellen.clear();
}

std::size_t Stapel_Offen() { return g_zeilen.size(); }

void Stapel_Schalten(bool an) {
  Stapel_Abschicken();
  g_an = an;
  g_einzeln.clear();
}

std::string Stapel_Text(const Statement& st, std::size_t rows) {
  const Form& f = FormVon(st);
  if (!f.ok) return st.text;
  std::string out = f.kopf;
  std::size_t n = 0;
  for (std::size_t r = 0; r < rows; ++r) {
    if (r > 0) out += ", ";
    out += Dialect_ParameterVerschieben(f.werte, static_cast<int32_t>(r * f.params), &n);
  }
  return out;
}

std::size_t Stapel_ZeilenJe(const Statement& st, Dialect d) {
  const RenderedSql r = Dialect_Render(st.text, d, "s");
  return Dialect_StapelZeilen(d, static_cast<uint32_t>(r.binds.size()));
}
