// The person window: while the caches are in use (frame/runcache.h), the
// placement checks of plan creation take the rows around a placement from
// one read of the person's rows over the whole planning range (Bdp_Fenster)
// instead of reading them for every placement (Bdp_Umfeld).
//
// Lifetime: PersonFenster_Beginnen when a person's planning starts (the
// rows are read at the first placement), PersonFenster_Beenden when it
// ends.  A row plan creation inserts for the person meanwhile is added
// (PersonFenster_Eingefuegt) when that insert was the one write of plan
// rows since the window was exact; after any other write of plan rows
// (the statement layer counts them), or where the row cannot be added
// exactly, the window is read anew at its next use.  The windows of a piece
// of the unit's persons may be read at once beforehand
// (PersonFenster_EinheitVorlesen); a person's first read is then answered
// from them.  A window that cannot
// be kept (a read failed, too many rows, rows whose order or day it cannot
// tell) answers nothing, and the rows are read per placement as without it.
#pragma once

#include <vector>

#include "store/plandetail.h"

struct PnrSatz;

// Reads at once, for a piece of the persons of group assignment eso/esa
// planned over von..bis from person |pnr| on, their windows over that range
// and the person reads of Person_EinheitVorlesen; nothing happens while the
// caches are not in use.
void PersonFenster_EinheitVorlesen(const char* plg, const char* eso, const char* esa,
                                   const char* von, const char* bis, const char* pnr);

// Whether the person being planned may be answered from the piece: one of
// its persons, no plan row written since its planning began.
bool PersonFenster_Vorgelesen();

// A plan row of person |pnr| other than an insert told below was written.
void PersonFenster_Geschrieben(const char* pnr);
// A placement of the person being planned was written again with another
// number (BdpBnr, which the window does not hold), every other column as
// it was written: the window stays when that was the one write since.
void PersonFenster_Umnummeriert(const char* pnr);

// Opens the window of the person |pnr| over the range von..bis (YYYYMMDD);
// nothing happens while the caches are not in use.
void PersonFenster_Beginnen(const char* pnr, const char* von, const char* bis);
void PersonFenster_Beenden();

// The rows Bdp_Umfeld would read for the person and day of |p|, with what
// they count for, in its order; false, leaving |rows|, when the window does
// not answer for that person and day.
bool PersonFenster_Umfeld(const PnrSatz* p, std::vector<BdpUmfeld>* rows);

// The rows Bdp_PnrDat would read for the person and day of |p| (active,
// neither dummy nor replaced), in its order, with the columns the window
// holds; false, leaving |rows|, when the window does not answer for that
// person and day or holds rows of one slot start and end that differ.
bool PersonFenster_Tag(const PnrSatz* p, std::vector<BdpSatz>* rows);

// Whether the window holds the person's rows exactly and would take |row|
// in: then no row of the person has |row|'s key on the server either (the
// window holds every row of the person in the range, and a row of the same
// day and BdpAkt that it cannot order for sure answers false), and the
// insert meets no duplicate key.
bool PersonFenster_KeinDoppel(const BdpSatz& row);

// A row plan creation has just inserted.
void PersonFenster_Eingefuegt(const BdpSatz& row);
