// The character set of a source file: code page 437, as zelvanor reads it,
// or UTF-8 as today's editors save it.
//
// A file that begins with the UTF-8 byte-order mark, or whose text up to a
// Ctrl-Z holds bytes above 0x7F and is valid UTF-8 throughout, is taken as
// UTF-8: every character is turned into its code page 437 byte, and a line
// that held a character outside ASCII is named in `convertedLines`. A
// character without such a byte, or (after a byte-order mark) a byte that
// is not UTF-8, is a problem of its line (the first one of each line).
// Any other file is code page 437 already and comes back unchanged, apart
// from a byte-order mark, which goes. Bytes from a Ctrl-Z on are kept as
// they are. Line numbers count LF from 1, as the line reader does. Pure.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct DecodedSource {
  std::string text;  // code page 437
  bool byteOrderMarkRemoved = false;
  std::vector<int> convertedLines;
  std::vector<std::pair<int, std::string>> problems;  // line number, reason
  // The text differs from the file's bytes, so the file is to be rewritten.
  bool changed() const { return byteOrderMarkRemoved || !convertedLines.empty(); }
};

DecodedSource decodeSource(std::string_view bytes);
