// Summary rows of slots that persons of another unit were placed into.
//
// A person may work at an additional location, so a unit's slot can get
// plan rows when another unit is planned.  The summary rows of a unit are
// written right after its own persons are placed; a unit planned earlier,
// or one outside the requested scope, would not count such a row.  Those
// slot days are remembered and counted again once the scope is planned;
// the plan group run owns what is remembered (it starts without any).
#pragma once

struct BdpSatz;

// Remembers the slot day of |row|, placed for a person of another unit or
// removed to plan its person again.
void Fremdbesetzung_Merken(const BdpSatz& row);
// Counts the summary row of every remembered slot day again from its plan
// rows (counts, costs, indicator sums, proposals, factor) and forgets them.
// A slot day without a summary row is left alone.
void Fremdbesetzung_Nachzaehlen();
