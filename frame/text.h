// Fixed-width, always terminated text fields for the table records.
//
// A Text<N> holds at most N characters plus a terminator.  Every way of
// writing into it truncates to N characters, so a record field can never
// overflow or lose its terminator.  A value-initialised Text<N> is empty.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

template <std::size_t N>
struct Text {
  char s[N + 1];

  static constexpr std::size_t capacity() { return N; }

  // Copies at most N characters of |v|; the rest is cut.
  void assign(std::string_view v) {
    std::size_t n = v.size() < N ? v.size() : N;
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
