/*
 * Walks UTF-8 one character at a time through a shared decoder that returns 0 where no valid
 * character starts. The callers differ in how they take that 0: the cut counts one character, the
 * repair re-encodes the byte, the check gives up.
 */
#include "frame/text.h"

namespace {

// Length of the valid UTF-8 character at the start of |v|, or 0 when the
// bytes there start none (a stray continuation byte, an overlong or cut
// sequence, a surrogate, a value beyond U+10FFFF).
std::size_t CharLength(std::string_view v) {
  // Needs a non-empty |v|; the callers' loops ensure it.
  const unsigned char c = static_cast<unsigned char>(v[0]);
  if (c < 0x80) return 1;
  std::size_t len;
  unsigned int cp;
  // 0xC0 and 0xC1 could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    len = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    len = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    len = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (v.size() < len) return 0;
  for (std::size_t i = 1; i < len; ++i) {
    const unsigned char k = static_cast<unsigned char>(v[i]);
    if ((k & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (k & 0x3F);
  }
  // Overlong forms show only once decoded: E0 80 80 gives 0, below 0x800.
  if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
  if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
  return len;
}

}  // namespace

std::size_t Utf8_Prefix(std::string_view v, std::size_t max_chars, std::size_t max_bytes) {
  std::size_t at = 0;
  for (std::size_t chars = 0; chars < max_chars && at < v.size(); ++chars) {
    std::size_t len = CharLength(v.substr(at));
    if (len == 0) len = 1;
    // A character that would pass the byte limit is left out whole.
    if (at + len > max_bytes) break;
    at += len;
  }
  return at;
}

std::string Utf8_Reparieren(std::string_view v) {
  std::string out;
  out.reserve(v.size());
  std::size_t at = 0;
  while (at < v.size()) {
    const std::size_t len = CharLength(v.substr(at));
    if (len > 0) {
      out.append(v.substr(at, len));
      at += len;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(v[at++]);
    // |c| is at least 0x80 here, so two bytes suffice: 0xE4 becomes C3 A4.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

bool Utf8_Gueltig(std::string_view v) {
  for (std::size_t at = 0; at < v.size();) {
    const std::size_t len = CharLength(v.substr(at));
    if (len == 0) return false;
    at += len;
  }
  return true;
}
