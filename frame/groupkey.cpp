#include "frame/groupkey.h"

#include <charconv>

bool Gruppenschluessel_Teile(std::string_view key, std::string_view* teile, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t e = key.find('\0');
    if ((e == std::string_view::npos) != (i + 1 == n)) return false;
    teile[i] = key.substr(0, e);
    key.remove_prefix(e == std::string_view::npos ? key.size() : e + 1);
  }
  return true;
}

bool Gruppenschluessel_Zahl(std::string_view text, int32_t* wert) {
  int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
  *wert = v;
  return true;
}

bool Gruppenschluessel_Slot(std::string_view key, std::string_view* teile, std::size_t n,
                            int32_t* von, int32_t* asw) {
  return n >= 2 && Gruppenschluessel_Teile(key, teile, n) &&
         Gruppenschluessel_Zahl(teile[n - 2], von) && Gruppenschluessel_Zahl(teile[n - 1], asw);
}
