// Slot matching and assignment of one person's working day.
#pragma once

#include <cstdint>

struct PnrSatz;
struct BssSatz;
struct BdpSatz;
struct ErrSatz;

void Besetzung_Ermitteln(PnrSatz* person);
void AddBesetzung(PnrSatz* person, const BssSatz* slot, ErrSatz* err);
void Fill_BdpSatz(BdpSatz* out, const BssSatz* slot, const PnrSatz* person, const char* user);
// Break minutes of the working-time model within the slot.
int32_t BdpPauZt_Ermitteln(int32_t sv, int32_t sb, const char* model);
void LetzteBesetzung_Merken(PnrSatz* person, const BssSatz* slot);
