// Staff and working days of one planning unit: the persons assigned to the
// unit in the plan period, each person's working days, which of them are
// planned, and the hand-over of each planned day to slot matching.
#pragma once

#include <cstdint>

#include "frame/text.h"

struct PgzSatz;
struct PnrSatz;

// Plans every person assigned to the unit (location and position of |unit|)
// in the plan period g_Prm.PrmPlanVon..PrmPlanBis.  Records 1111 when nobody
// is assigned; stamps the unit with Protokollierung unless reading the
// persons failed.
void Personen_Ermitteln(const PgzSatz* unit);

// Plans all working days of the person in |person| (person, Plg, Azk, Rzk
// set) within the person's planning range.  Records 1411 (no working day),
// 1402 (employment period unreadable) and 1412 (empty working time).
void Person_ArbZtErmitteln(PnrSatz* person);

// The person's planning range: the later of Gvo and |von|, to the earlier of
// Gbi and |bis| (an empty Gbi means |bis|); dates compare as text.
void Planbereich_Ermitteln(const PnrSatz* person, const char* von, const char* bis,
                           Text<8>* range_von, Text<8>* range_bis);

// Fills KorrTage with the days in von..bis on which the person has a plan
// row of status |sts|.  Returns 1, or 0 when reading failed (the list keeps
// the days read so far).  Ends the program when memory runs out.
int32_t checkKorrekturTage(PnrSatz* person, const char* von, const char* bis, const char* sts);

// Fills Mld with the person's daily messages in von..bis.  Returns 1, or 0
// when reading failed.  Ends the program when memory runs out.
int32_t checkTagesmeldungen(PnrSatz* person, const char* von, const char* bis);
// The second half of checkTagesmeldungen: fills Mld with at most |count|
// messages (the count as CountTagesmeldungen gives it).
int32_t Tagesmeldungen_Lesen(PnrSatz* person, const char* von, const char* bis, int32_t count);

// 1 when Dat may be planned with respect to employment periods (inside the
// cached period, or read: found or none covering the day), 0 when reading
// the employment period failed.
int32_t isDateInBsv(PnrSatz* person);

// Copies the message codes of Dat from Mld into Fc1..Fc3; codes not greater
// than three blanks leave their field as it is.
void Tagesmeldungen_Setzen(PnrSatz* person);
