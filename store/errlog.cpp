// Error log Kvs746Err.
#include "store/errlog.h"

#include <string>

#include "frame/statement.h"

namespace {

const Statement kErrInsert("Err_Insert",
    "INSERT INTO {S}.Kvs746Err (ErrPlg, ErrKng, ErrDat, ErrLfn, ErrPnr, ErrEso, ErrEsa, ErrKnz,"
    " ErrBdt, ErrZtv, ErrZtb, ErrFnr, ErrErf, ErrJbd, ErrJbk)"
    " VALUES ({0}, {1}, {NOW}, {2}, {3}, {4}, {5}, {6}, {d7}, {8}, {9}, {10}, {11}, {12}, {13})");

// The rows of a plan group and kind that a new run replaces: a day in the
// period, no day, or a day before now (which takes in today and the base
// date 1900-01-01 of rows written without a day).
constexpr const char* kErrDeleteSql =
    "DELETE FROM {S}.Kvs746Err WHERE ErrPlg = {0} AND ErrKng = {1}"
    " AND (ErrBdt BETWEEN {d2} AND {d3} OR ErrBdt IS NULL OR ErrBdt < {NOW})";

// One statement per scope: plan group, location, position of a location.
const Statement kErrDeletePlg("Err_Delete_Plg", kErrDeleteSql);
const Statement kErrDeleteEso("Err_Delete_Eso", std::string(kErrDeleteSql) + " AND ErrEso = {4}");
const Statement kErrDeleteEsa("Err_Delete_Esa",
                              std::string(kErrDeleteSql) + " AND ErrEso = {4} AND ErrEsa = {5}");

}  // namespace

int32_t Err_Insert(const ErrSatz* rec) {
  return Stmt_Execute(kErrInsert,
                      {P(rec->ErrPlg), P(rec->ErrKng), P(rec->ErrLfn), P(rec->ErrPnr),
                       P(rec->ErrEso), P(rec->ErrEsa), P(rec->ErrKnz), P(rec->ErrBdt),
                       P(rec->ErrZtv), P(rec->ErrZtb), P(rec->ErrFnr), P(rec->ErrErf),
                       P(rec->ErrJbd), P(rec->ErrJbk)});
}

int32_t Err_Delete(const char* plg, const char* kind, const char* von, const char* bis,
                   const char* eso, const char* esa) {
  const bool ohneEso = eso == nullptr || *eso == '\0';
  const bool ohneEsa = esa == nullptr || *esa == '\0';
  const Statement& st = ohneEso ? kErrDeletePlg : ohneEsa ? kErrDeleteEso : kErrDeleteEsa;
  return Stmt_Execute(st, {P(plg), P(kind), P(von), P(bis), P(eso), P(esa)});
}
