#include "frame/batch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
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
// The tables with rows queued (their write counters), and whether those
// rows are updates: a table's queued rows are all of one kind.
struct Wartend {
  const uint32_t* tabelle;
  bool update;
};
std::vector<Wartend> g_tabellen;
std::vector<const Statement*> g_einzeln;        // statements whose rows go one by one
bool g_senden = false;
bool g_an = true;

// A run-log line sends the queued rows first.
const bool g_vor_zeile = (Log_VorZeile(Stapel_Abschicken), true);

// A statement of one row split for its batch form: an INSERT's text up to
// VALUES and its value list, or an UPDATE by key taken apart; and the
// parameters a row has.
struct Form {
  bool ok = false;
  std::string kopf, werte;
  UpdateTeile update;
  std::size_t params = 0;
};

// Splits |st| for its batch form; not ok where it has none.
Form FormAus(const Statement& st) {
  Form f;
  const std::size_t v = st.text.rfind(" VALUES (");
  if (st.inserts != nullptr && v != std::string::npos && st.text.back() == ')' &&
      st.text.find(';') == std::string::npos) {
    f.kopf = st.text.substr(0, v + 8);
    f.werte = st.text.substr(v + 8);
    Dialect_ParameterVerschieben(f.werte, 0, &f.params);
    f.ok = f.params > 0;
  } else if (st.writes != nullptr && st.inserts == nullptr) {
    f.update = Dialect_UpdateTeilen(st.text);
    f.params = f.update.params;
    f.ok = f.update.ok && f.params > 0;
  }
  return f;
}

const Form& FormVon(const Statement& st) {
  static std::map<const Statement*, Form> formen;
  // Rows come in runs of one statement: the last form asked for, first.
  static const Statement* letzte = nullptr;
  static const Form* letzte_form = nullptr;
  if (&st == letzte) return *letzte_form;
  auto it = formen.find(&st);
  if (it == formen.end()) it = formen.emplace(&st, FormAus(st)).first;
  letzte = &st;
  letzte_form = &it->second;
  return it->second;
}

bool IstUpdate(const Statement& st) { return FormVon(st).update.ok; }

// The kinds of a row's parameters, which the VALUES list of an update may
// have to name.
std::vector<ColumnKind> Arten(Params params) {
  std::vector<ColumnKind> arten;
  for (const Param& p : params) {
    arten.push_back(p.kind == Param::kInt      ? ColumnKind::Integer
                    : p.kind == Param::kDouble ? ColumnKind::Double
                                               : ColumnKind::Text);
  }
  return arten;
}

// Every batch statement made, in the order they were made.
std::vector<const Statement*>& Gemacht() {
  static std::vector<const Statement*> alle;
  return alle;
}

// The statement of a batch of |rows| rows of |st| (whose rows' parameters
// are of |arten|), made once for the session's server.
const Statement& Stapel(const Statement& st, std::size_t rows, const std::vector<ColumnKind>& arten) {
  struct Eintrag {
    std::string name;
    std::unique_ptr<Statement> st;
  };
  static std::map<std::tuple<const Statement*, std::size_t, Dialect>, Eintrag> stapel;
  const Dialect d = Session_Dialect();
  Eintrag& e = stapel[{&st, rows, d}];
  if (!e.st) {
    e.name = std::string(st.name) + "[" + std::to_string(rows) + "]";
    e.st = std::make_unique<Statement>(Statement::AdHoc{}, e.name.c_str(),
                                       Stapel_Text(st, rows, d, arten));
    e.st->stapel_zeilen = static_cast<uint32_t>(rows);
    // SQL Server's form names its table after FROM.
    if (e.st->writes == nullptr) e.st->writes = st.writes;
    Gemacht().push_back(e.st.get());
  }
  return *e.st;
}

bool Einzeln(const Statement& st) {
  return std::find(g_einzeln.begin(), g_einzeln.end(), &st) != g_einzeln.end();
}

const Wartend* Wartet(const uint32_t* tabelle) {
  for (const Wartend& w : g_tabellen) {
    if (w.tabelle == tabelle) return &w;
  }
  return nullptr;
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

// The parameters of |rows| one after another.
std::vector<Param> Verketten(const std::vector<Zeile*>& rows) {
  std::vector<Param> params;
  for (const Zeile* z : rows) {
    const std::vector<Param>& p = z->params.liste();
    params.insert(params.end(), p.begin(), p.end());
  }
  return params;
}

// Sends the unsent rows of the insert |st| among |zeilen| in batches, in
// their order, up to the first batch that fails; false when one failed.
bool Einfuegen(const Statement& st, const std::vector<std::unique_ptr<Zeile>>& zeilen) {
  std::vector<Zeile*> rows;
  for (const auto& z : zeilen) {
    if (z->st == &st && !z->gesendet) rows.push_back(z.get());
  }
  const std::size_t je = std::max<std::size_t>(1, Stapel_ZeilenJe(st, Session_Dialect()));
  for (std::size_t i = 0; i < rows.size();) {
    const std::size_t n = Groesse(je, rows.size() - i);
    const std::vector<Zeile*> batch(rows.begin() + i, rows.begin() + i + n);
    const std::vector<Param> params = Verketten(batch);
    const int32_t rc = Stmt_Execute(Stapel(st, n, {}), Params(params.data(), params.size()));
    if (rc != kRcOk) return false;
    for (Zeile* z : batch) z->gesendet = true;
    i += n;
  }
  return true;
}

// The bytes of the key of a queued update.
std::string Schluessel(const Zeile& z) {
  std::string k;
  const std::vector<Param>& p = z.params.liste();
  for (const int32_t i : FormVon(*z.st).update.schluessel_params) {
    if (static_cast<std::size_t>(i) >= p.size()) continue;
    if (p[i].kind == Param::kText) k.append(p[i].text);
    else k.append(std::to_string(p[i].kind == Param::kInt ? p[i].i : p[i].d));
    k.push_back('\0');
  }
  return k;
}

// Sends the unsent rows of the update |st| among |zeilen|.  A batch holds
// the first unsent row of each key as its bytes spell it, in their order,
// so that every update of a key goes after the earlier ones (rows of other
// keys touch other rows: their order among each other does not count).  A
// batch counts as every row's 0 only when it touched as many rows as it
// has: a key names at most one row (the primary key, under the comparison
// of the condition), and a row that two of a batch's rows name (keys that
// the server takes as one) is written and counted once.  A batch of one
// row is the single update, with its own answer.  False when a batch
// failed or touched fewer rows: then no row of |st| is taken as sent, and
// each goes as its single update, in their order.  An update sets every
// column it writes to a value of its own, so running it again after a
// batch wrote its row writes the same row, and the last update of each key
// is the one that stands, as without batches.
bool Aktualisieren(const Statement& st, const std::vector<std::unique_ptr<Zeile>>& zeilen) {
  std::vector<std::pair<Zeile*, std::string>> offen;
  for (const auto& z : zeilen) {
    if (z->st == &st && !z->gesendet) offen.emplace_back(z.get(), Schluessel(*z));
  }
  const std::size_t je = std::max<std::size_t>(1, Stapel_ZeilenJe(st, Session_Dialect()));
  while (!offen.empty()) {
    std::set<std::string_view> gesehen;
    std::vector<Zeile*> frei;
    for (const auto& [z, k] : offen) {
      if (gesehen.insert(k).second) frei.push_back(z);
    }
    frei.resize(Groesse(je, frei.size()));
    bool ok = true;
    if (frei.size() == 1) {
      frei[0]->rc = frei[0]->einzeln(frei[0]->params.params());
    } else {
      const std::vector<Param> params = Verketten(frei);
      uint64_t beruehrt = 0;
      const int32_t rc = Stmt_Execute(Stapel(st, frei.size(), Arten(frei[0]->params.params())),
                                      Params(params.data(), params.size()), &beruehrt);
      ok = rc == kRcOk && beruehrt == frei.size();
    }
    if (!ok) {
      for (const auto& z : zeilen) {
        if (z->st == &st) z->gesendet = false;
      }
      return false;
    }
    for (Zeile* z : frei) z->gesendet = true;
    offen.erase(std::remove_if(offen.begin(), offen.end(),
                               [](const auto& o) { return o.first->gesendet; }),
                offen.end());
  }
  return true;
}

bool Senden(const Statement& st, const std::vector<std::unique_ptr<Zeile>>& zeilen) {
  return IstUpdate(st) ? Aktualisieren(st, zeilen) : Einfuegen(st, zeilen);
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
    if (!Wartet(z->st->writes)) g_tabellen.push_back({z->st->writes, IstUpdate(*z->st)});
  }
  g_senden = false;
}

}  // namespace

const std::vector<const Statement*>& Stapel_Anweisungen() { return Gemacht(); }

bool Stapel_Aktiv(const Statement& st) {
  return g_an && !g_senden && Einheit_Offen() && !Einzeln(st) && st.writes != nullptr &&
         FormVon(st).ok;
}

bool Stapel_Nimmt(const Statement& st, Params params) {
  return Stapel_Aktiv(st) && params.size() == FormVon(st).params;
}

void Stapel_Einreihen(const Statement& st, Params params, StapelEinzeln einzeln,
                      StapelFertig fertig) {
  if (!Stapel_Nimmt(st, params)) {
    fertig(einzeln(params));
    return;
  }
  // Inserts and updates of one table are sent statement by statement: a
  // row of the other kind queued before this one goes first.
  const bool update = IstUpdate(st);
  const Wartend* w = Wartet(st.writes);
  if ((w != nullptr && w->update != update) || g_zeilen.size() >= kEinheitSchreibenMax) {
    Stapel_Abschicken();
  }
  g_zeilen.push_back(std::make_unique<Zeile>(st, params, einzeln, std::move(fertig)));
  if (!Wartet(st.writes)) g_tabellen.push_back({st.writes, update});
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

std::string Stapel_Text(const Statement& st, std::size_t rows, Dialect d,
                        const std::vector<ColumnKind>& arten) {
  const Form& f = FormVon(st);
  if (!f.ok) return st.text;
  if (f.update.ok) return Dialect_StapelUpdate(d, f.update, rows, arten);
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
