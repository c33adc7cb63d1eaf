// The flow mode of the optimisation (run request "FLOW_OPTIM"): per day
// the moves of a maximum flow over the moves the greedy scan
// (optimise/scan) could make, as many as it makes, of those as many as
// possible whose checks pass, and then the ones its order prefers (the
// nearest level, the most over- and under-occupied slots, the lowest random
// rank).  They are written as the scan writes its proposals: the same
// examination, proposal row and recounts (optimise/proposal).
#pragma once

struct PrmSatz;

// Optimises PrmPlanVon..PrmPlanBis of |prm| at the level text in PrmAkt,
// for the under-occupied slots of plan group |plg|, of its location |eso|
// or of that location's position |esa| (empty: not restricted).  The scan
// ends at the last day the base calendar holds.
void Fluss_Optimieren(const PrmSatz* prm, const char* plg, const char* eso, const char* esa);
