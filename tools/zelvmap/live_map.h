// The live state laid onto the map's network: each link of the network
// that the live document names confirmed or stale, and each missing link
// with the stations at its ends where the network has them. Callsigns are
// compared in the live form (upper case, "-0" dropped). A live link whose
// ends the network does not join is not drawn. liveStationText gives what
// the page shows beside a station's report. O(S + L + live entries); cannot
// fail.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zelvmap/live_state.h"
#include "tools/zelvmap/network.h"

struct LiveMissing {
  std::int32_t from = -1, to = -1;  // station indexes, -1 where the network lacks the station
  std::uint32_t entry = 0;          // in LiveState::links
};

struct LiveMap {
  bool on = false;                    // a live document was given
  LiveState state;
  std::vector<std::int32_t> linkLive;  // per network link: its entry in state.links, or -1
  std::vector<LiveMissing> missing;

  const LiveLink* ofLink(std::size_t link) const {
    return on && linkLive[link] >= 0 ? &state.links[static_cast<std::size_t>(linkLive[link])] : nullptr;
  }
};

LiveMap matchLiveState(const Network& network, LiveState state);

// "stale, quality 200, last heard 2027-01-03 22:14 UTC" and the like.
std::string liveLinkText(const LiveLink& link);
// For each station, the lines (LF) of the live entries that name it, empty
// when none does; one pass over the entries.
std::vector<std::string> liveStationTexts(const LiveMap& live, const Network& network);
