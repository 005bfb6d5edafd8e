// The one writer of the SVG's elements: collects the pieces of one or a few
// elements in a fixed buffer and appends them to a document text in one
// piece (when the buffer would overflow, and at the latest when the
// ElementText ends). The map puts some 40 short pieces per station and
// link, which cost a call and a size check each when appended to the
// string one by one. Every write is checked against the room left; a piece
// longer than the buffer goes straight on, so an element of any length is
// written whole. The bytes are those of the same pieces appended in turn;
// cannot fail.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "tools/zelvmap/markup_text.h"

class ElementText {
 public:
  explicit ElementText(std::string& out) : out_(out) {}
  ~ElementText() { flush(); }
  ElementText(const ElementText&) = delete;
  ElementText& operator=(const ElementText&) = delete;

  [[gnu::always_inline]] ElementText& operator<<(std::string_view text) {
    if (text.empty()) return *this;  // whose data may be no pointer at all
    if (text.size() > room()) {
      flush();
      if (text.size() > kSize) {
        out_.append(text);
        return *this;
      }
    }
    std::memcpy(end_, text.data(), text.size());
    end_ += text.size();
    return *this;
  }
  // A literal: its size is known here, so the copy is a few moves.
  template <std::size_t N>
  ElementText& operator<<(const char (&text)[N]) {
    static_assert(N - 1 <= kSize);
    if (room() < N - 1) flush();
    std::memcpy(end_, text, N - 1);
    end_ += N - 1;
    return *this;
  }
  ElementText& operator<<(const std::string& text) { return *this << std::string_view(text); }
  ElementText& operator<<(char c) {
    if (room() == 0) flush();
    *end_++ = c;
    return *this;
  }
  ElementText& fixed(double value, int decimals) {
    if (room() < kNumberSpace) flush();
    end_ = writeFixed(end_, value, decimals);
    return *this;
  }
  ElementText& integer(std::int64_t value) {
    if (room() < kNumberSpace) flush();
    end_ = writeInteger(end_, value);
    return *this;
  }
  // Code page 437 as escaped UTF-8 (xmlText).
  ElementText& xml(std::string_view cp437) {
    if (plainXmlText(cp437)) return *this << cp437;
    return *this << std::string_view(xmlText(cp437));
  }
  // Bytes collected and not yet appended.
  std::size_t pending() const { return static_cast<std::size_t>(end_ - buffer_); }
  void flush() {
    out_.append(buffer_, static_cast<std::size_t>(end_ - buffer_));
    end_ = buffer_;
  }

 private:
  static constexpr std::size_t kSize = 2048;
  std::size_t room() const { return static_cast<std::size_t>(buffer_ + kSize - end_); }
  std::string& out_;
  char buffer_[kSize];
  char* end_ = buffer_;
};
