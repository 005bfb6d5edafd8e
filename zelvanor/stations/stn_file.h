// What zelvanor reads of a Zelvanor.STN line: its 9-character key and the
// two remark fields. Pure; cannot fail.
#pragma once

#include <string>
#include <string_view>

#include "zelvanor/stations/record_text.h"

// Blanks inserted before the first comma until it stands in column 10, then
// the first 9 characters; a line without a comma gets ten blanks in front.
RecordText<9> stnLineKey(std::string_view line);

struct StnRemarks {
  std::string first;  // stnRemarkFirst: between the last two commas, leading blanks removed
  std::string last;   // stnRemarkLast: after the last comma, leading blanks removed
};
StnRemarks stnRemarks(std::string_view line);
