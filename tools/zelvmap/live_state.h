// What a zelvlive --json document says of the network, as far as the map
// shows it: the own station's confirmed, stale and missing links with the
// far end's quality as a neighbour and the last time it was heard, and the
// reachable stations the database does not have.
//
// parseLiveState checks the document's shape (a "zelvlive" document of
// version 1 whose link and station lists are arrays of objects with the
// members the map uses, of the right types) and gives the reason when it is
// not one, naming the member. Its texts are kept as printable ASCII (any
// other byte becomes '?'), so that whatever the file holds can be written
// into XML and JSON. readLiveState reads the file through the Env first and
// refuses one larger than kMostLiveBytes. O(bytes); nothing half read.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

inline constexpr std::size_t kMostLiveBytes = 16u << 20;

enum class LiveLinkState { confirmed, stale, missing };

struct LiveLink {
  LiveLinkState state = LiveLinkState::confirmed;
  std::string from, to;                  // callsigns as the document gives them
  std::optional<int> quality;            // 0..255 as a neighbour, none when no neighbour
  std::optional<std::string> lastHeard;  // YYYY-MM-DDTHH:MM:SSZ, none when never heard directly
};

struct LiveStation {
  std::string callsign;
  std::optional<std::string> mnemonic, via;
  std::optional<int> quality;
};

struct LiveState {
  std::string ownCall;
  std::string checkedAt;
  std::vector<LiveLink> links;  // confirmed, then stale, then missing, each in the document's order
  std::vector<LiveStation> unknown;
};

struct LiveStateError {
  std::string reason;
};

std::variant<LiveState, LiveStateError> parseLiveState(std::string_view json);
std::variant<LiveState, LiveStateError> readLiveState(const std::string& path);

// The fixed word of a state: "confirmed", "stale", "missing".
std::string_view liveStateWord(LiveLinkState state);
// A callsign in the form both sides compare: upper case, "-0" dropped,
// trailing blanks cut.
std::string liveCallKey(std::string_view callsign);
