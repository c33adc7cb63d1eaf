// File names made from values that come from outside (the schema name).
#pragma once

#include <string>
#include <string_view>

// |name| with every byte outside letters, digits, '_', '-' and '.' replaced
// by '_', and a leading '.' too: the result names a file in the folder it
// is put into, never a path, a hidden file or a name of control bytes.
std::string Dateiname_Sicher(std::string_view name);
