// The character set of a source file, line by line: code page 437, as
// zelvanor reads it, or UTF-8 as today's editors save it. A list that was
// saved in code page 437 and then edited in a UTF-8 editor holds both.
//
// A line that is valid UTF-8 (shortest forms, no surrogates, at most
// U+10FFFF) and holds a character outside ASCII is taken as UTF-8: every
// character is turned into its code page 437 byte and the line is named in
// `convertedLines`; a character without such a byte is a problem of its
// line (the first one of the line only). Any other line, overlong and other
// invalid UTF-8 included, is code page 437 already and comes back as it is.
// A byte-order mark at the start goes. Bytes from a Ctrl-Z on are kept as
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
