// Fixed-width, always terminated text fields for the table records.
//
// A Text<N> holds at most N characters plus a terminator.  Texts are UTF-8,
// so the field has room for N characters of up to four bytes each.  Every
// way of writing into it cuts the text after N characters, and only at a
// character boundary, so a record field can never overflow, lose its
// terminator or end in half a character.  A byte that starts no valid UTF-8
// character counts as one character of its own (and is kept as it is).
// A value-initialised Text<N> is empty.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// The number of bytes of the first |max_chars| characters of |v| that fit
// into |max_bytes| bytes.
std::size_t Utf8_Prefix(std::string_view v, std::size_t max_chars, std::size_t max_bytes);

// |v| with every byte that starts no valid UTF-8 character taken as a
// Latin-1 character and written as UTF-8 (input from outside, such as a
// command line in a single-byte code page).
std::string Utf8_Reparieren(std::string_view v);

// Whether every byte of |v| belongs to a valid UTF-8 character (what
// Utf8_Reparieren leaves as it is), checked without a copy of |v|.
bool Utf8_Gueltig(std::string_view v);

template <std::size_t N>
struct Text {
  static constexpr std::size_t kBytes = 4 * N;  // N characters of UTF-8
  char s[kBytes + 1];

  // Characters, not bytes.
  static constexpr std::size_t capacity() { return N; }

  // Copies at most N characters of |v|; the rest is cut.
  void assign(std::string_view v) {
    std::size_t n = Utf8_Prefix(v, N, kBytes);
    if (n) std::memmove(s, v.data(), n);
    s[n] = '\0';
  }
  void assign(const char* v) { assign(std::string_view(v ? v : "")); }
  template <std::size_t M>
  void assign(const Text<M>& v) { assign(v.view()); }

  Text& operator=(std::string_view v) { assign(v); return *this; }
  Text& operator=(const char* v) { assign(v); return *this; }

  void clear() { s[0] = '\0'; }
  const char* c_str() const { return s; }
  std::string_view view() const { return std::string_view(s, std::strlen(s)); }
  // Bytes.
  std::size_t size() const { return std::strlen(s); }
  bool empty() const { return s[0] == '\0'; }

  // Cuts the text at its first blank (command-line keys and the user).
  void cut_at_blank() {
    if (char* p = std::strchr(s, ' ')) *p = '\0';
  }

  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }
  template <std::size_t M>
  friend bool operator==(const Text& a, const Text<M>& b) { return a.view() == b.view(); }
};
