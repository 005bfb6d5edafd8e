// One line of Zelvanor.LNK: a link between two stations, for both directions.
//
//   FROM,TO,KIND,MODE,YYMM,VALUE,STATUS,COST
//
// Exactly eight fields, none of them empty. The callsigns may be written in
// either case; they are compared in capitals. The record comes back with
// every field but the two station numbers, which the caller fills in.
// parseLinkLine gives the reason a line is bad, or an empty text. A line
// whose first character other than a blank is "#" is a comment. Pure.
#pragma once

#include <string>

#include "zelvanor/stations/station_records.h"

struct LinkLine {
  std::string fromCallsign;  // in capitals, unpadded
  std::string toCallsign;
  LinkRecord record;
};

inline constexpr std::size_t kLinkFieldCount = 8;

bool isLinkComment(const std::string& text);
std::string parseLinkLine(const std::string& text, LinkLine& out);
