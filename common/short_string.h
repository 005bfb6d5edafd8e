// ShortString: a length-counted text of at most N single-byte characters.
//
// Every text value of the programs has this form. Assigning or appending
// beyond the capacity keeps the first N characters and drops the rest
// without notice; that cut is part of the behaviour the programs rely on
// (a callsign of 9, a reply of 255). Positions in the accessors are 0-based.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "capacity is 1 to 255");

 public:
  static constexpr std::size_t capacity = N;

  ShortString() = default;
  ShortString(std::string_view text) { assign(text); }  // NOLINT: implicit on purpose
  ShortString(const char* text) { assign(text); }       // NOLINT
  template <std::size_t M>
  ShortString(const ShortString<M>& other) { assign(other.view()); }  // NOLINT

  ShortString& operator=(std::string_view text) {
    assign(text);
    return *this;
  }
  ShortString& operator=(const char* text) {
    assign(text);
    return *this;
  }
  ShortString& operator+=(std::string_view text) {
    append(text);
    return *this;
  }
  ShortString& operator+=(char c) {
    if (text_.size() < N) text_.push_back(c);
    return *this;
  }

  void assign(std::string_view text) { text_.assign(text.substr(0, std::min(text.size(), N))); }
  void append(std::string_view text) {
    std::size_t room = N - text_.size();
    text_.append(text.substr(0, std::min(text.size(), room)));
  }
  void clear() { text_.clear(); }
  // Removes `count` characters from `pos` (clamped to the text).
  void erase(std::size_t pos, std::size_t count = std::string::npos) {
    if (pos < text_.size()) text_.erase(pos, count);
  }
  // Keeps at most `length` characters.
  void truncate(std::size_t length) {
    if (length < text_.size()) text_.resize(length);
  }
  char& operator[](std::size_t i) { return text_[i]; }
  char operator[](std::size_t i) const { return text_[i]; }

  std::size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }
  std::string_view view() const { return text_; }
  const std::string& str() const { return text_; }
  operator std::string_view() const { return text_; }  // NOLINT

  friend bool operator==(const ShortString& a, const ShortString& b) { return a.text_ == b.text_; }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }

 private:
  std::string text_;
};

using Text255 = ShortString<255>;
