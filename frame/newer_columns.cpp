#include "frame/newer_columns.h"

#include "frame/session.h"

bool NewerColumns::available() const { return cleared_in_ != Session_Generation(); }

void NewerColumns::clear() { cleared_in_ = Session_Generation(); }
