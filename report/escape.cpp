// Escaping and repair of database texts for the report.
#include "report/escape.h"

#include <cstdint>

namespace {

constexpr uint32_t kErsatz = 0xFFFD;

// Windows-1252 characters of the bytes 0x80..0x9F; 0 where the code page
// leaves a byte undefined.
constexpr uint16_t kCp1252[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code point of a single byte that is no valid UTF-8 start.
uint32_t Einzelbyte(unsigned char b) {
  if (b < 0x80) return b;
  if (b < 0xA0) return kCp1252[b - 0x80] ? kCp1252[b - 0x80] : kErsatz;
  return b;
}

// Length of the valid UTF-8 sequence at |s[i]| and its code point; 0 when
// the bytes there do not form one.
std::size_t Sequenz(std::string_view s, std::size_t i, uint32_t* cp) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  std::size_t n;
  uint32_t v;
  uint32_t min;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    n = 2, v = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, v = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, v = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    v = (v << 6) | (c & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

void Anhaengen(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool Steuerzeichen(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

// Calls |f| with every character of |s| as read by the rules above.
template <class F>
void Zeichenweise(std::string_view s, F f) {
  for (std::size_t i = 0; i < s.size();) {
    uint32_t cp = 0;
    std::size_t n = Sequenz(s, i, &cp);
    if (n == 0) {
      cp = Einzelbyte(static_cast<unsigned char>(s[i]));
      n = 1;
    }
    f(cp);
    i += n;
  }
}

}  // namespace

std::string Html_Text(std::string_view s) {
  std::string out;
  out.reserve(s.size() + s.size() / 8);
  Zeichenweise(s, [&](uint32_t cp) {
    switch (cp) {
      case '&': out += "&amp;"; return;
      case '<': out += "&lt;"; return;
      case '>': out += "&gt;"; return;
      case '"': out += "&quot;"; return;
      case '\'': out += "&#39;"; return;
      case '\t': case '\n': case '\r': out += static_cast<char>(cp); return;
    }
    Anhaengen(out, Steuerzeichen(cp) ? kErsatz : cp);
  });
  return out;
}

std::string Klartext(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  Zeichenweise(s, [&](uint32_t cp) { Anhaengen(out, Steuerzeichen(cp) ? '?' : cp); });
  return out;
}

std::size_t Zeichen_Anzahl(std::string_view utf8) {
  std::size_t n = 0;
  for (char c : utf8) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}
