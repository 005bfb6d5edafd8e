// The kernel's NET/ROM tables: the neighbours (/proc/net/nr_neigh) and the
// nodes they lead to (/proc/net/nr_nodes).
//
// Both tables begin with a line of column labels, which is skipped whatever
// it says (the label of the first column differs between kernels); every
// further line is read by the position of its columns:
//   nr_neigh: number callsign device quality locked routes failed [digipeater...]
//   nr_nodes: callsign mnemonic in-use count (quality obsolescence neighbour){count}
// A device "???" means none; a mnemonic "*" means none. A line whose
// callsign is corrupt, or whose columns do not have this shape, is left out
// and added to `corrupt`; a corrupt digipeater is reported and the
// neighbour kept. An incomplete last line is ignored. Pure; cannot fail.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zelvlive/table_text.h"

struct Neighbour {
  int number = 0;
  std::string callsign;                // normal form
  std::optional<std::string> device;   // none for "???"
  int quality = 0;                     // 0 to 255
  bool locked = false;
  int routeCount = 0;
  int failed = 0;
  std::vector<std::string> digipeaters;
};

struct NodeRoute {
  int quality = 0;
  int obsolescence = 0;
  int neighbour = 0;  // the number of a Neighbour
};

struct Node {
  std::string callsign;  // normal form
  std::string mnemonic;  // empty for "*"; safe to print
  int routeInUse = 1;    // 1 to routes.size()
  std::vector<NodeRoute> routes;  // 1 to 3
};

std::vector<Neighbour> parseNeighbours(std::string_view text, std::vector<CorruptEntry>& corrupt);
std::vector<Node> parseNodes(std::string_view text, std::vector<CorruptEntry>& corrupt);
