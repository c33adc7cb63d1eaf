// Error-log entries and the run protocol (stamps on the planning structure).
// An int32_t result is a return code (0 done, frame/rc.h); a bool says
// whether the step did what it names.
#pragma once

#include <cstdint>

struct ErrSatz;
struct PrmSatz;
struct PgzSatz;
struct PnrSatz;
struct BdpSatz;
struct BsmSatz;

// Error-log kinds: 1 "PLANG", 2 "PLANO", 3 "PLANK", 4 "PLANU".
const char* ErrKind_Text(int32_t kind);

// Clears |rec| and sets plan group, kind, user and job data of the run.
void ErrLog_Init(const char* plg, ErrSatz* rec, const PrmSatz* prm, int32_t kind);
// Removes the entries of the previous run of this kind (kind 1 also
// removes "PLANO") for the period and scope of |prm|.
void ErrLog_Loeschen(const PrmSatz* prm, const char* plg, int32_t kind);

// Writes one entry with error number |nr|.  The hundreds of the number
// choose which record fills the entry (11xx group assignment, 14xx person,
// 15xx plan detail, 16xx summary); a record of another kind than the
// number names fills nothing, and the entry keeps its cleared fields.
void Err_Write(const PgzSatz& src, int32_t nr, ErrSatz* rec);
void Err_Write(const PnrSatz& src, int32_t nr, ErrSatz* rec);
void Err_Write(const BdpSatz& src, int32_t nr, ErrSatz* rec);
void Err_Write(const BsmSatz& src, int32_t nr, ErrSatz* rec);
// An entry without a source record.
void Err_Write(int32_t nr, ErrSatz* rec);

// Records a summary row that is off its target; whether an entry was
// written.
bool BsmError_Check(const BsmSatz* row, ErrSatz* rec);

// Stamps a plan group (plg alone), a location (eso alone) or a group
// assignment (all three) with the run's user and timestamp; a key that is
// not given is nullptr.  Returns the code of a failed read or update.
int32_t Protokollierung(const char* plg, const char* eso, const char* esa, const PrmSatz* prm);
