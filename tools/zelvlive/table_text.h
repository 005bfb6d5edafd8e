// The pieces every text table of zelvlive is cut into, and what a table
// entry that cannot be used is reported as.
//
// completeLines gives the lines that end in a line feed (a carriage return
// before it is dropped); a last line without one was cut off while it was
// written and is left out. words splits a line at blanks and tabs.
// smallNumber reads decimal digits only, up to `limit`. Pure; cannot fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An entry of a table that was left out, and why.
struct CorruptEntry {
  std::string source;  // "nr_neigh", "nr_nodes", "mheard", "routes"
  std::string where;   // "line 3", "record 12"
  std::string reason;  // "corrupt callsign", "malformed line", "malformed record"
  std::string text;    // the value or line, safe to print (shownText, shownBytes)
};

struct NumberedLine {
  int number = 0;  // from 1
  std::string_view text;
};

std::vector<NumberedLine> completeLines(std::string_view text);
std::vector<std::string_view> words(std::string_view line);
std::optional<int> smallNumber(std::string_view text, int limit);
