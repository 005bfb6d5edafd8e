// A ROUTES listing saved from node software whose tables are not the
// kernel's: one neighbour a line,
//   > 1 DB0ABC-15  200 4!
// an optional ">" for the route in use, the port, the neighbour's callsign,
// its quality (0 to 255) and the number of nodes reached through it, "!"
// (after the count or apart) when the route is locked; further columns are
// ignored. Lines that do not begin with a port number (after the ">"), such
// as headings and prompts, are passed over; a line that does but lacks the
// rest, or whose callsign is corrupt, is left out and added to `corrupt`.
// An incomplete last line is ignored. Pure; cannot fail.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/zelvlive/table_text.h"

struct ListedRoute {
  int port = 0;
  std::string callsign;  // normal form
  int quality = 0;
  int nodeCount = 0;
  bool inUse = false;
  bool locked = false;
};

std::vector<ListedRoute> parseRoutesListing(std::string_view text, std::vector<CorruptEntry>& corrupt);
