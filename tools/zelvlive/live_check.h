// The station database held against what the node knows: its neighbours
// and nodes (kernel tables or a saved ROUTES listing) and the stations it
// heard.
//
// A station is live when it is a neighbour (at any quality) or was heard
// directly, not through digipeaters, within `days` before `now`. For the
// own station's links:
//   stale      a link shown in operation, disturbed or testing (linkStatus
//              2 to 255, linkMode 0 to 2) whose far end is not live;
//   confirmed  a link whose far end is live, with its cost, the
//              neighbour's quality and the last time heard directly;
//   missing    a neighbour of quality above 0, or a station of the database
//              heard directly within the days, with no link from the own
//              station.
// For the network:
//   unknown    a node of nr_nodes or the listing that the database lacks;
//   status wrong  a station shown switched off, being built or planned
//              (propertyCode1 3 to 5) that is heard within the days or
//              reachable, and an own link shown switched off or planned
//              (linkStatus 2 to 255, linkMode 3 or 4) whose far end is live.
// Corrupt table entries come in with the tables and go out in the report;
// they are never matched. The own station never counts as its own partner.
// Pure; cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/zelvlive/heard_list.h"
#include "tools/zelvlive/netrom_tables.h"
#include "tools/zelvlive/routes_listing.h"
#include "tools/zelvlive/station_list.h"
#include "tools/zelvlive/table_text.h"

struct LiveTables {
  std::vector<Neighbour> neighbours;
  std::vector<Node> nodes;
  std::vector<HeardStation> heard;
  std::vector<ListedRoute> routes;
  std::vector<CorruptEntry> corrupt;
};

struct CheckSettings {
  std::string ownCall;  // normal form, a station of the database
  int days = 7;
  std::int64_t now = 0;  // seconds since 1970
};

// What the tables know of one callsign.
struct LiveView {
  std::optional<int> neighbourQuality;   // best quality as a neighbour
  std::optional<std::int64_t> lastHeardDirect;  // latest, however old
  std::optional<std::int64_t> lastHeard;        // directly or not, however old
  bool node = false;                             // in nr_nodes or the listing
};

struct OwnLink {
  std::string from, to;
  std::uint8_t linkMode = 0, linkStatus = 0, linkCost = 0;
  std::optional<int> quality;  // as a neighbour
  std::optional<std::int64_t> lastHeard;  // directly
};

struct MissingLink {
  std::string from, to;
  bool inDatabase = false;
  std::optional<int> quality;
  std::optional<std::int64_t> lastHeard;  // directly
};

struct UnknownStation {
  std::string callsign;
  std::string mnemonic;            // may be empty
  std::optional<std::string> via;  // the neighbour of the route in use
  std::optional<int> quality;      // of the route in use
  std::string source;              // "nr_nodes" or "routes"
};

struct StatusWrong {
  bool link = false;
  std::string callsign;  // the station, or the link's far end
  std::string from;      // a link's own end
  std::uint8_t code = 0;  // propertyCode1, or a link's linkMode
  bool heard = false;
  bool reachable = false;  // a neighbour or a node
};

struct LiveFindings {
  std::vector<OwnLink> stale;
  std::vector<MissingLink> missing;
  std::vector<UnknownStation> unknown;
  std::vector<StatusWrong> statusWrong;
  std::vector<CorruptEntry> corrupt;
  std::vector<OwnLink> confirmed;

  bool anythingReported() const {
    return !stale.empty() || !missing.empty() || !unknown.empty() || !statusWrong.empty() || !corrupt.empty();
  }
};

LiveFindings checkLive(const StationList& database, const LiveTables& tables, const CheckSettings& settings);
