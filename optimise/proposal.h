// Re-assignment proposals: for a pair of an under-occupied slot U and an
// over-occupied slot O of one day and assignment kind, the first movable
// person of O is proposed for U, and both summary rows are recounted.
// Proposals are only written; the plan detail rows stay as planned.
#pragma once

#include <cstdint>
#include <string>

#include "frame/text.h"
#include "plan/checks.h"

struct BdpSatz;
struct BsmSatz;
struct BssSatz;
struct PnrSatz;

// The proposal key "OPTVS" followed by four draws of the run's generator,
// the last drawn first, in decimal without leading zeros.
void Vorschlag_Schluessel(Text<32>* key);

// A proposal whose key meets an existing row (most likely one of a run
// started in the same second, whose generator draws the same keys) draws
// up to this many further keys of the same form from the process's own
// generator (Zufall_EigenZiehen); the optimisation's later proposals then
// take their keys from there too, while the run's generator draws on as it
// would alone.  Only when every key is taken does the insert fail.
inline constexpr int32_t kVorschlagWeitereSchluessel = 5;

// Starts the proposals of a plan group's optimisation on the run's keys.
void Vorschlaege_Beginnen();

// Prepares the person |pnr| and the requirement record of the
// under-occupied row |unter| for the examination (Fill_PnrBss; |person| is
// reset first, its lists released by the next reset); false for a person of
// assignment kind 3, who is never proposed.
bool Vorschlag_Person(const Text<8>& pnr, const BsmSatz& unter, PnrSatz* person, BssSatz* slot);
// Its part for the person alone, the same for every under-occupied row of
// the day: the requirement record is then Fill_Bss's.
bool Vorschlag_PersonTag(const Text<8>& pnr, const BsmSatz& unter, PnrSatz* person);

// The working-time fit, then the placement checks of the optimisation's
// level, for |person| in |slot|, which leave their finding in its Fnr; true
// when both passed.
bool Vorschlag_Pruefen(PnrSatz* person, const BssSatz* slot);
// Whether part |teil| of that examination passes (the working-time fit
// goes with the part without the qualifications), stopping at the first
// check that fails, where only the answer is wanted.
bool Vorschlag_Passt(PnrSatz* person, const BssSatz* slot, Pruefteil teil);

// What of the requirement record the examination of a person (the two
// above) reads, by its bytes: the plan group (the check switches), the
// position (the qualifications it asks for), start and end.  Two records
// alike in it examine a person alike; a check that comes to read more of
// the slot belongs in it too.  The part without the qualifications reads
// the plan group, start and end (Vorschlag_Zeitmerkmale), the
// qualifications the plan group and the position (Vorschlag_Stellenmerkmale).
std::string Vorschlag_Slotmerkmale(const BssSatz& slot);
std::string Vorschlag_Zeitmerkmale(const BssSatz& slot);
std::string Vorschlag_Stellenmerkmale(const BssSatz& slot);

// Examines the persons of O in the order of their random rank and writes a
// proposal for the first one that can move to U; then U and O are recounted.
// 1 when a proposal was written, else 0.  With a proposal, |neu_ueber|
// (when given) tells whether a recount turned U or O over-occupied (its
// factor from at most 0 to above 0).
int32_t Prf_UebBsz_Pers(BsmSatz unter, BsmSatz ueber, bool* neu_ueber = nullptr);

// Writes the proposal that moves the person of |row| to |slot|.  The
// working-time fit and the placement checks at level 2 leave their finding
// in |person|'s Fnr, which the proposal carries; they never stop it.  0 when
// the person already has an open proposal away from the slot or the insert
// failed, 1 when the row was inserted.
int32_t Erstelle_Umbesetzungsvorschlag(PnrSatz* person, const BssSatz* slot, const BdpSatz* row);
