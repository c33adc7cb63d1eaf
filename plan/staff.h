// Staff and working days of one planning unit.
#pragma once

#include <cstdint>

struct PgzSatz;
struct PnrSatz;

void Personen_Ermitteln(const PgzSatz* unit);
void Person_ArbZtErmitteln(PnrSatz* person);
// Fills KorrTage; 1, or 0 when reading failed.
int32_t checkKorrekturTage(PnrSatz* person, const char* von, const char* bis, const char* sts);
// Fills Mld; 1, or 0 when reading failed.
int32_t checkTagesmeldungen(PnrSatz* person, const char* von, const char* bis);
// 1 when Dat may be planned with respect to employment periods.
int32_t isDateInBsv(PnrSatz* person);
// Copies the message codes of Dat into Fc1..Fc3.
void Tagesmeldungen_Setzen(PnrSatz* person);
