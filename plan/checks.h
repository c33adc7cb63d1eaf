// Placement checks: qualifications, daily working time, rest and overlaps.
// They never refuse a placement; their findings travel in the person record
// (indicators Id1..Id6, error number Fnr, the overlap mark Mfb) into the
// plan detail row and the error log.
#pragma once

#include <cstdint>

struct PnrSatz;
struct BssSatz;

// Error numbers of failed checks.
inline constexpr int32_t kFnrQualifikation = 1511;
inline constexpr int32_t kFnrArbeitszeit = 1521;
inline constexpr int32_t kFnrRuhezeit = 1531;
inline constexpr int32_t kFnrMehrfach = 1541;

// Runs Prefix_IndikatorPrf, then the checks switched on for |level| (1 plan
// creation, 2 optimisation, 3) in the plan group row of the slot.  1 when
// no switched-on check failed, else 0.
int32_t Besetzung_Pruefen(PnrSatz* person, const BssSatz* slot, int32_t level);
// Which of those checks Besetzung_Passt runs: all, all but the
// qualifications (the one that reads, and the one that reads only the
// slot's position), the qualifications alone.
enum class Pruefteil : uint8_t { kAlle, kOhneQualifikation, kQualifikation };
// Whether all checks of part |teil| pass, the qualifications last and none
// after the first that fails: the person's indicators and Fnr then tell
// nothing.
bool Besetzung_Passt(PnrSatz* person, const BssSatz* slot, int32_t level, Pruefteil teil);
// Refreshes TagAzt, Mfb, VorEnde and NchBeginn of the person for the slot.
void Prefix_IndikatorPrf(PnrSatz* person, const BssSatz* slot);
int32_t Qualifikationen_OK(PnrSatz* person, const BssSatz* slot);
int32_t ArbZt_Pruefen(PnrSatz* person, const BssSatz* slot);
int32_t RuheZt_Pruefen(PnrSatz* person, const BssSatz* slot);
int32_t Mehrfach_Pruefen(PnrSatz* person, const BssSatz* slot);
// TagAzt := the length of the union of the person's rows of the day and the
// working time, when that is above 0.
void TagArbZt_Netto(PnrSatz* person);
// 1 when the working time of the day, or for a person of assignment kind 1
// one of its substitute models, fits the slot sv..sb; |kind| gets the overlap
// kind.  Fnr: 1501 for a partial cover, 1412 without a fit.
int32_t ArbZt_Passend(PnrSatz* person, int32_t sv, int32_t sb, int32_t* kind);
