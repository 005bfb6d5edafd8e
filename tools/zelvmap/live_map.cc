/*
 * Joins a live document to the network through the keys of liveCallKey. matchLiveState builds
 * tables from key to station and from station pair to link, then walks the live entries once and
 * records matches as indexes. liveStationTexts works on that result and gathers the sentences of
 * liveLinkText under the stations they name.
 */
#include "tools/zelvmap/live_map.h"

#include <algorithm>
#include <unordered_map>

LiveMap matchLiveState(const Network& network, LiveState state) {
  LiveMap live;
  live.on = true;
  // The argument is moved from here, so the code below reads live.state; linkLive and missing hold
  // indexes into its links, whose order must therefore not change.
  live.state = std::move(state);
  live.linkLive.assign(network.links.size(), -1);
  std::unordered_map<std::string, std::int32_t> stationOf;
  for (std::size_t i = 0; i < network.stations.size(); ++i)
    stationOf.emplace(liveCallKey(network.stations[i].callsign()), static_cast<std::int32_t>(i));
  auto find = [&stationOf](const std::string& call) {
    auto it = stationOf.find(liveCallKey(call));
    return it == stationOf.end() ? -1 : it->second;
  };
  // The network's links by their ends, the lower station index first.
  std::unordered_map<std::uint64_t, std::size_t> linkOf;
  // Gives one key for either direction: stations 7 and 3, or 3 and 7, put 3 in the upper half and
  // 7 in the lower. The lookup below turns away an end of -1 first.
  auto pairKey = [](std::int32_t a, std::int32_t b) {
    return static_cast<std::uint64_t>(std::min(a, b)) << 32 | static_cast<std::uint32_t>(std::max(a, b));
  };
  for (std::size_t k = 0; k < network.links.size(); ++k)
    linkOf.emplace(pairKey(network.links[k].from, network.links[k].to), k);
  for (std::size_t e = 0; e < live.state.links.size(); ++e) {
    const LiveLink& link = live.state.links[e];
    const std::int32_t a = find(link.from), b = find(link.to);
    // Handled before the test of the ends, because a missing link is kept even when the network
    // lacks a station.
    if (link.state == LiveLinkState::missing) {
      live.missing.push_back({a, b, static_cast<std::uint32_t>(e)});
      continue;
    }
    if (a < 0 || b < 0) continue;
    auto it = linkOf.find(pairKey(a, b));
    // The first entry for a link wins; confirmed entries are read before stale ones, so a pair
    // listed as both counts as confirmed.
    if (it != linkOf.end() && live.linkLive[it->second] < 0) live.linkLive[it->second] = static_cast<std::int32_t>(e);
  }
  return live;
}

std::string liveLinkText(const LiveLink& link) {
  std::string text(liveStateWord(link.state));
  text += link.quality ? ", quality " + std::to_string(*link.quality) : std::string(", not a neighbour");
  if (link.lastHeard) {
    // 2027-01-03T22:14:09Z as 2027-01-03 22:14 UTC
    text += ", last heard " + link.lastHeard->substr(0, 10) + " " + link.lastHeard->substr(11, 5) + " UTC";
  } else {
    text += ", not heard directly";
  }
  return text;
}

std::vector<std::string> liveStationTexts(const LiveMap& live, const Network& network) {
  std::vector<std::string> texts(network.stations.size());
  if (!live.on) return texts;
  std::unordered_map<std::string, std::size_t> stationOf;
  for (std::size_t i = 0; i < network.stations.size(); ++i)
    stationOf.emplace(liveCallKey(network.stations[i].callsign()), i);
  auto textOf = [&](const std::string& call) -> std::string* {
    auto it = stationOf.find(liveCallKey(call));
    return it == stationOf.end() ? nullptr : &texts[it->second];
  };
  if (std::string* own = textOf(live.state.ownCall))
    *own += "Checked against the live tables " + live.state.checkedAt + "\n";
  for (const LiveLink& link : live.state.links) {
    const std::string line = "Link " + link.from + " - " + link.to + ": " + liveLinkText(link) + "\n";
    std::string* from = textOf(link.from);
    std::string* to = textOf(link.to);
    if (from != nullptr) *from += line;
    // When both ends resolve to the same station, the line is added once.
    if (to != nullptr && to != from) *to += line;
  }
  return texts;
}
