#include "store/requirement.h"

#include <string>

#include "frame/statement.h"
#include "store/summary.h"

namespace {

// The 17 slot columns in the order every slot read selects them.
constexpr const char* kBssSpalten =
    "BssPlg, BssEso, BssEsa, BssTtp, BssBsz, BssVon, BssBis, BssTxt,"
    " BssSol, BssMin, BssMax, BssMwt, BssVtg, BssAtg, BssKgw, BssKmw, BssAsw";

// Binds kBssSpalten; in memory the maximum comes before the minimum.
void BindBss(Row& r, BssSatz& b) {
  r.text(b.Plg);
  r.text(b.Eso);
  r.text(b.Esa);
  r.text(b.Ttp);
  r.text(b.Bsz);
  r.i32(b.Von);
  r.i32(b.Bis);
  r.text(b.Txt);
  r.i32(b.Sol);
  r.i32(b.Min);
  r.i32(b.Max);
  r.f64(b.Mwt);
  r.i32(b.Vtg);
  r.i32(b.Atg);
  r.i32(b.Kgw);
  r.i32(b.Kmw);
  r.i32(b.Asw);
}

const Statement kBssPKeyRead("Bss_PKeyRead",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " AND BssVon = {4} AND BssAsw = {5}");

const Statement kBsaReadSoll("Bsa_ReadSoll",
    "SELECT BsaSol FROM {S}.Kvs724Bsa"
    " WHERE BsaPlg = {0} AND BsaEso = {1} AND BsaEsa = {2} AND BsaTtp = {3}"
    " AND BsaVon = {4} AND BsaAsw = {5} AND BsaDtm = {d6}"
    " ORDER BY BsaPlg, BsaEso, BsaEsa, BsaTtp, BsaVon, BsaAsw, BsaDtm, BsaSol");

// The slots of the location itself and of the person's additional locations
// valid on the day.  A person number is never empty, so the empty one of the
// occupancy summaries matches no additional location at all.
const Statement kBssBssTtp("Bss_BssTtp",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss"
    " WHERE BssPlg = {0} AND BssEsa = {2} AND BssTtp = {3}"
    " AND (BssEso = {1} OR BssEso IN (SELECT PeoEso FROM {S}.Kvs711Peo"
    " WHERE PeoPnr = {4} AND PeoPnr <> '' AND PeoVon <= {d5}"
    " AND (PeoBis >= {d5} OR PeoBis IS NULL)))"
    " ORDER BY BssPlg, BssEso, BssEsa, BssTtp, BssVon, BssAsw");

Cursor g_BssBssTtp;

}  // namespace

int32_t Bss_PKeyRead(BssSatz* rec) {
  return Stmt_ReadOne(kBssPKeyRead,
                      {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Ttp), P(rec->Von),
                       P(rec->Asw)},
                      rec, BindBss);
}

int32_t Bsa_ReadSoll(const BsmSatz* rec, int32_t* sol) {
  int32_t wert = 0;  // a NULL target delivers 0
  int32_t rc = Stmt_ReadOne(kBsaReadSoll,
                            {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Ttp), P(rec->Szv),
                             P(rec->Asw), P(rec->Bdt)},
                            &wert, [](Row& r, int32_t& x) { r.i32(x); });
  if (rc == 0) *sol = wert;
  return rc;
}

int32_t Bss_BssTtp_Open(const char* plg, const char* eso, const char* esa, const char* ttp,
                        const char* pnr, const char* day) {
  return Cursor_Open(g_BssBssTtp, kBssBssTtp,
                     {P(plg), P(eso), P(esa), P(ttp), P(pnr), P(day)});
}

int32_t Bss_BssTtp_Read(BssSatz* rec) { return Cursor_Read(g_BssBssTtp, rec, BindBss); }

int32_t Bss_BssTtp_Close() { return Cursor_Close(g_BssBssTtp); }

// ---- requirement mean values -------------------------------------------------

namespace {

// The primary key orders the slots completely, so every server reads them
// in one order; it also covers the order, so SQL Server keeps the cursor
// as it was asked for.
const Statement kBssPlgCur("Bss_PlgCur_Open",
    std::string("SELECT ") + kBssSpalten + " FROM {S}.Kvs720Bss WHERE BssPlg = {0}"
    " ORDER BY BssEso, BssEsa, BssTtp, BssVon, BssAsw");

const Statement kBssMwtUpd("Bss_Mwt_Upd",
    "UPDATE {S}.Kvs720Bss SET BssMwt = {6}"
    " WHERE BssPlg = {0} AND BssEso = {1} AND BssEsa = {2} AND BssTtp = {3}"
    " AND BssVon = {4} AND BssAsw = {5}");

Cursor g_BssPlgCur;

}  // namespace

int32_t Bss_PlgCur_Open(const char* plg) { return Cursor_Open(g_BssPlgCur, kBssPlgCur, {P(plg)}); }

int32_t Bss_PlgCur_Read(BssSatz* rec) { return Cursor_Read(g_BssPlgCur, rec, BindBss); }

int32_t Bss_PlgCur_Close() { return Cursor_Close(g_BssPlgCur); }

int32_t Bss_Mwt_Upd(const BssSatz* rec) {
  return Stmt_Execute(kBssMwtUpd, {P(rec->Plg), P(rec->Eso), P(rec->Esa), P(rec->Ttp),
                                   P(rec->Von), P(rec->Asw), P(rec->Mwt)});
}
