// RecordText: a text field of a database record, at most N characters,
// held in place (no heap), so that records copy as plain bytes.
//
// Assigning a longer text keeps its first N characters, as the record's
// length byte allows no more. decodeFrom reads a counted text field (one
// length byte, then N character bytes) from record bytes: a length beyond N
// counts as N. Comparisons are those of the characters as texts (bytes
// unsigned, a shorter text first when it is a prefix of the other).
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <concepts>
#include <string>
#include <string_view>

template <std::size_t N>
class RecordText {
  static_assert(N >= 1 && N <= 255, "capacity is 1 to 255");

 public:
  static constexpr std::size_t capacity = N;

  RecordText() = default;
  RecordText(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
  RecordText(const char* text) { assign(text); }       // NOLINT

  RecordText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  RecordText& operator=(const char* text) {
    assign(text);
    return *this;
  }

  void assign(std::string_view text) {
    length_ = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    if (length_ > 0) std::memcpy(chars_, text.data(), length_);
  }
  // The counted text field at `bytes` (its length byte first). All N
  // character bytes are copied (one fixed-size move); only `length` count.
  void decodeFrom(const unsigned char* bytes) {
    length_ = static_cast<std::uint8_t>(bytes[0] < N ? bytes[0] : N);
    std::memcpy(chars_, bytes + 1, N);
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](std::size_t i) const { return chars_[i]; }
  std::string_view view() const { return std::string_view(chars_, length_); }
  std::string str() const { return std::string(view()); }
  bool starts_with(std::string_view prefix) const { return view().starts_with(prefix); }
  operator std::string_view() const { return view(); }  // NOLINT

  // The other side is anything that reads as a string_view (a literal, a
  // std::string, another RecordText), taken as it is: exact matches, so
  // that a comparison and its reversed form are never equally good.
  template <class T>
    requires std::convertible_to<const T&, std::string_view>
  friend bool operator==(const RecordText& a, const T& b) {
    return a.view() == std::string_view(b);
  }
  template <class T>
    requires std::convertible_to<const T&, std::string_view>
  friend std::strong_ordering operator<=>(const RecordText& a, const T& b) {
    return a.view() <=> std::string_view(b);
  }
  // For tests and diagnostics: any stream that takes a string_view.
  template <typename Stream>
  friend Stream& operator<<(Stream& out, const RecordText& text) {
    out << text.view();
    return out;
  }
  friend std::string operator+(const RecordText& a, std::string_view b) {
    std::string out(a.view());
    out += b;
    return out;
  }
  friend std::string operator+(std::string_view a, const RecordText& b) {
    std::string out(a);
    out += b.view();
    return out;
  }

 private:
  char chars_[N] = {};
  std::uint8_t length_ = 0;
};
