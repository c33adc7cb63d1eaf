// Slot matching and assignment of one person's working day: the slots of the
// day type that the person can fill, the choice among them by assignment
// kind, and the plan detail row written for each placement.
#pragma once

#include <cstdint>

struct PnrSatz;
struct BssSatz;
struct BdpSatz;
struct ErrSatz;

// Error number carried by a placement whose working time covers the slot
// only partly, and the cap of BdpFnr.
inline constexpr int32_t kFnrTeilabdeckung = 1501;
inline constexpr int32_t kFnrHoechstwert = 1505;

// Places the person of |person| on the day Dat: assignment kind 1 into the
// one best-covered slot (the first read on equal coverage), kind 2 into every
// fitting slot.  Records 1415 when slots were read but none of the person's
// kind; a read failure of the slot cursor ends the day after its log line.
void Besetzung_Ermitteln(PnrSatz* person);

// Builds the plan row for person and slot (creator: err->ErrErf) and inserts
// it unless a row with its key exists; records the person's Fnr with the row
// in the error log when the row's Fnr is above 1500.
void AddBesetzung(PnrSatz* person, const BssSatz* slot, ErrSatz* err);

// Builds the plan row of a placement in |out| (cleared first); |user| is the
// creator.  A failed calendar lookup is logged and leaves the calendar
// columns 0.  BdpDat is left to the insert.
void Fill_BdpSatz(BdpSatz* out, const BssSatz* slot, const PnrSatz* person, const char* user);

// Break minutes of the working-time model within the slot sv..sb; 0 for an
// empty model.  A failed read of the breaks is logged; the sum so far counts.
int32_t BdpPauZt_Ermitteln(int32_t sv, int32_t sb, const char* model);

// Sets VorEnde to the end of |slot| as YYYYMMDDHHMMSS: on Dat, or on the day
// after when the slot crosses midnight (BssBis <= BssVon).
void LetzteBesetzung_Merken(PnrSatz* person, const BssSatz* slot);
