// The character set on a user's side of the suite's code page 437 texts.
//
// toUserCharset converts code page 437 text for the user; a character the
// target set has no form for becomes kStandIn. InputDecoder converts what
// the user types back into code page 437, keeping a UTF-8 sequence that a
// read cut in two until its rest arrives; a character code page 437 lacks,
// and a byte that is no valid UTF-8, becomes kStandIn. Bytes below 0x80 pass
// unchanged both ways. localeIsUtf8 tells whether the locale of character
// handling (the first of LC_ALL, LC_CTYPE and LANG that is set) is UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class Charset { cp437, utf8, latin1 };

inline constexpr char kStandIn = '?';

std::optional<Charset> charsetNamed(std::string_view name);  // "cp437", "utf-8", "latin1"
std::string_view charsetName(Charset charset);
std::string toUserCharset(std::string_view cp437, Charset to);

class InputDecoder {
 public:
  explicit InputDecoder(Charset from) : from_(from) {}
  // The code page 437 form of the bytes given so far (less an unfinished
  // UTF-8 sequence at their end).
  std::string take(std::string_view bytes);

 private:
  void finishSequence(std::string& out);

  Charset from_;
  std::uint32_t codePoint_ = 0;
  int missing_ = 0;  // continuation bytes still to come
  int length_ = 0;   // bytes of the sequence so far
};

bool localeIsUtf8();
