// Error log Kvs746Err.
#include "store/errlog.h"

#include <string>

#include "frame/columns.h"
#include "frame/statement.h"
#include "store/additional_location.h"

namespace {

struct ErrSpalten {
  using Satz = ErrSatz;
  template <class R, class F>
  static void Jede(R& e, F&& f) {
    f(Spalte{"ErrPlg"}, e.ErrPlg);
    f(Spalte{"ErrKng"}, e.ErrKng);
    f(Spalte{"ErrDat", Spalte::kZeitpunkt}, e.ErrDat);
    f(Spalte{"ErrLfn"}, e.ErrLfn);
    f(Spalte{"ErrPnr"}, e.ErrPnr);
    f(Spalte{"ErrEso"}, e.ErrEso);
    f(Spalte{"ErrEsa"}, e.ErrEsa);
    f(Spalte{"ErrKnz"}, e.ErrKnz);
    f(Spalte{"ErrBdt", Spalte::kDatum}, e.ErrBdt);
    f(Spalte{"ErrZtv"}, e.ErrZtv);
    f(Spalte{"ErrZtb"}, e.ErrZtb);
    f(Spalte{"ErrFnr"}, e.ErrFnr);
    f(Spalte{"ErrErf"}, e.ErrErf);
    f(Spalte{"ErrJbd"}, e.ErrJbd);
    f(Spalte{"ErrJbk"}, e.ErrJbk);
  }
};

const std::vector<Spalte>& kErr = Spalten<ErrSpalten>();

const Statement kErrInsert("Err_Insert", Spalten_Insert("Kvs746Err", kErr));

// The rows of a plan group and kind that a new run replaces: a day in the
// period, no day, or a day before now (which takes in today and the base
// date 1900-01-01 of rows written without a day).
constexpr const char* kErrDeleteSql =
    "DELETE FROM {S}.Kvs746Err WHERE ErrPlg = {0} AND ErrKng = {1}"
    " AND (ErrBdt BETWEEN {d2} AND {d3} OR ErrBdt IS NULL OR ErrBdt < {NOW})";

// An entry of a placement ({6}..{7} but for {8}) as a placement of its person.
constexpr const char* kPlatzierung = " ErrFnr BETWEEN {6} AND {7} AND ErrFnr <> {8}";
constexpr PlatzSpalten kErrPlatz{"ErrPnr", "ErrPlg", "ErrEso", "ErrEsa", "ErrBdt"};

// At a location (a position: |scope|) the entries follow the removal of
// the plan rows: those of the period of placements that other units'
// planning made there stay, and those of placements at the additional
// locations of the persons whom |einheit| plans (a condition on PbvEso,
// PbvEsa) go too, as their rows do.
std::string Bereich(const std::string& scope, const std::string& einheit) {
  return std::string(kErrDeleteSql) + " AND ((" + scope + " AND NOT (ErrBdt BETWEEN {d2} AND {d3}" +
         " AND" + kPlatzierung + " AND" + Zusatzort_AusAndererEinheit(kErrPlatz) +
         ")) OR (ErrEso <> {4} AND" + kPlatzierung + " AND" +
         Zusatzort_VonEinheit(kErrPlatz, einheit) + "))";
}

// One statement per scope: plan group, location, position of a location.
const Statement kErrDeletePlg("Err_Delete_Plg", kErrDeleteSql);
const Statement kErrDeleteEso("Err_Delete_Eso", Bereich("ErrEso = {4}", "PbvEso = {4}"));
const Statement kErrDeleteEsa("Err_Delete_Esa", Bereich("ErrEso = {4} AND ErrEsa = {5}",
                                                        "PbvEso = {4} AND PbvEsa = {5}"));

}  // namespace

int32_t Err_Insert(const ErrSatz* rec) {
  return Stmt_Execute(kErrInsert, SpaltenWerte::Von<ErrSpalten>(*rec).params());
}

void Err_Einreihen(const ErrSatz* rec, StapelFertig fertig) {
  Stapel_Einreihen(kErrInsert, SpaltenWerte::Von<ErrSpalten>(*rec).params(),
                   [](Params p) { return Stmt_Execute(kErrInsert, p); }, std::move(fertig));
}

int32_t Err_Delete(const char* plg, const char* kind, const char* von, const char* bis,
                   const char* eso, const char* esa, const ErrNummern& platzierung) {
  const bool ohneEso = eso == nullptr || *eso == '\0';
  const bool ohneEsa = esa == nullptr || *esa == '\0';
  const Statement& st = ohneEso ? kErrDeletePlg : ohneEsa ? kErrDeleteEso : kErrDeleteEsa;
  return Stmt_Execute(st, {P(plg), P(kind), P(von), P(bis), P(eso), P(esa), P(platzierung.von),
                           P(platzierung.bis), P(platzierung.ausser)});
}

std::string Err_SelectListe() { return Spalten_Select(Spalten<ErrSpalten>()); }
void Err_Lesen(Row& r, ErrSatz& e) { Spalten_Lesen<ErrSpalten>(r, e); }
