// The return codes of every data operation.
//
// 0 and 100 are the normal outcomes; everything else is a failure that the
// caller logs with its number and then goes on, except the two that end the
// run (Rc_EndsRun).  Server errors are mapped onto the numbers the program
// reasons about (see Dialect_ErrorNumber).
#pragma once

#include <cstdint>

inline constexpr int32_t kRcOk = 0;              // done, or a row was read
inline constexpr int32_t kRcInfo = 1;            // done, with information from the server
inline constexpr int32_t kRcNoRow = 100;         // no (further) row, or no row touched
inline constexpr int32_t kRcFailed = -1;         // no handle, no open cursor, or no error number known
inline constexpr int32_t kRcMissingColumn = 207; // invalid column name (older table layout)
inline constexpr int32_t kRcMissingTable = 208;  // invalid object name
inline constexpr int32_t kRcDuplicateKey = 2627; // a row with this key exists (primary key or unique index)
inline constexpr int32_t kRcLockTimeout = 1222;  // a lock of another session held past the lock timeout
inline constexpr int32_t kRcConnectionLost = -2;  // the connection to the server is gone
inline constexpr int32_t kRcOutOfSpace = 1105;    // the database, its log or the server has no space left
inline constexpr int32_t kRcUnitLost = -3;        // the server rolled a unit of work back as a whole

// Reading a file (Datei_Lesen).
inline constexpr int32_t kRcFileMissing = 2;     // no file of that name
inline constexpr int32_t kRcFileRefused = 3;     // no regular file, too large, or unreadable

// Whether |rc| is one of the two normal outcomes of a read or a delete.
inline bool Rc_OkOrNoRow(int32_t rc) { return rc == kRcOk || rc == kRcNoRow; }

// Whether |rc| leaves the run no way on: every further request would fail
// alike, and the plan cannot be completed.
inline bool Rc_EndsRun(int32_t rc) { return rc == kRcConnectionLost || rc == kRcOutOfSpace; }
