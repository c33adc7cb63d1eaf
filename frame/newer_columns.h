// The newer columns of a table (a later release's), which an older
// production schema may lack: the statements are written with and without
// them, and the run falls back to the older list on the first 207.
#pragma once

#include <cstdint>

#include "frame/rc.h"

// The run-wide newer-column flag of one table: set while the table is taken
// to have its newer columns.  A 207 clears it for the rest of the
// connection; every new connection starts with it set again.
class NewerColumns {
 public:
  bool available() const;
  void clear();

 private:
  uint32_t cleared_in_ = 0;  // connection generation of the clear; 0 = never
};

// Runs |run(newer)| with the newer column list while |flag| is set; when
// that fails with 207 (missing column) clears the flag and runs the older
// list in the same call.  Any other error is returned as it is.
template <class Run>
int32_t Stmt_NewerFallback(NewerColumns& flag, Run run) {
  if (flag.available()) {
    int32_t rc = run(true);
    if (rc != kRcMissingColumn) return rc;
    flag.clear();
  }
  return run(false);
}
