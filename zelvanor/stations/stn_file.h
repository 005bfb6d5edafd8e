// What zelvanor reads of a Zelvanor.STN line: its 9-character key and the
// two remark fields. Pure; cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/text_file_copy.h"
#include "zelvanor/stations/record_text.h"

// Blanks inserted before the first comma until it stands in column 10, then
// the first 9 characters; a line without a comma gets ten blanks in front.
RecordText<9> stnLineKey(std::string_view line);
// Whether stnLineKey(line) is `key` (a 9-character text), told from the
// line as it stands, without forming the key: the station report tests
// every line up to the callsign's.
bool stnLineHasKey(std::string_view line, std::string_view key);

struct StnRemarks {
  std::string first;  // stnRemarkFirst: between the last two commas, leading blanks removed
  std::string last;   // stnRemarkLast: after the last comma, leading blanks removed
};
StnRemarks stnRemarks(std::string_view line);

// Zelvanor.STN in memory for a resident conversation or a map, which ask
// for many reports: the copy (checked against the file at every refresh) and, for
// the copy it was made from, the first line of every key. refresh gives 0
// or the error number of the failed open; the database load refreshes it,
// so that a conversation answers from the lists of the set it loaded, and
// refreshOnce gives that result again (refreshing only when no refresh was
// made). lineOf the first line whose key is the 9-character key, nothing
// when no line has it.
class StnCopy {
 public:
  int refresh(std::string_view dosName) { return *(refreshed_ = file_.refresh(dosName)); }
  int refreshOnce(std::string_view dosName) { return refreshed_ ? *refreshed_ : refresh(dosName); }
  // True once a refresh was made: the reports then answer from the copy.
  bool isTaken() const { return refreshed_.has_value(); }
  std::optional<std::string_view> lineOf(std::string_view key);

 private:
  TextFileCopy file_;
  std::optional<int> refreshed_;
  std::uint64_t indexed_ = 0;  // the generation of file_ that firstLine_ belongs to
  std::unordered_map<std::string, int> firstLine_;
};
