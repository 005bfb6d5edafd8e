/*
 * Cuts the listing into complete lines and words, then decides for each line whether it is a route
 * at all, is malformed or can be kept. A route is added only once its columns have passed, so a
 * rejected line leaves at most an entry in `corrupt`.
 */
#include "tools/zelvlive/routes_listing.h"

#include <optional>

#include "tools/zelvlive/callsign.h"

namespace {

constexpr int kLargeNumber = 999999999;

}  // namespace

std::vector<ListedRoute> parseRoutesListing(std::string_view text, std::vector<CorruptEntry>& corrupt) {
  std::vector<ListedRoute> out;
  for (const NumberedLine& line : completeLines(text)) {
    std::vector<std::string_view> w = words(line.text);
    ListedRoute route;
    std::size_t i = 0;
    // The marker may be a word of its own ("> 1") or joined to the port (">1"); i ends on the port
    // either way.
    if (!w.empty() && w[0].front() == '>') {
      route.inUse = true;
      if (w[0].size() == 1)
        ++i;
      else
        w[0].remove_prefix(1);  // ">1"
    }
    if (i >= w.size() || !smallNumber(w[i], kLargeNumber)) continue;  // not a route line
    auto malformed = [&] {
      corrupt.push_back({"routes", "line " + std::to_string(line.number), "malformed line", shownText(line.text)});
    };
    // Port, callsign, quality and count are needed, counted from i.
    if (w.size() < i + 4) {
      malformed();
      continue;
    }
    route.port = *smallNumber(w[i], kLargeNumber);
    std::string_view count = w[i + 3];
    // "4!" gives a locked route and leaves "4" to be read as the count.
    if (!count.empty() && count.back() == '!') {
      route.locked = true;
      count.remove_suffix(1);
    }
    if (w.size() > i + 4 && w[i + 4] == "!") route.locked = true;
    std::optional<int> quality = smallNumber(w[i + 2], 255);
    std::optional<int> nodes = smallNumber(count, kLargeNumber);
    if (!quality || !nodes) {
      malformed();
      continue;
    }
    std::optional<std::string> callsign = normalCallsign(w[i + 1]);
    if (!callsign) {
      corrupt.push_back({"routes", "line " + std::to_string(line.number), "corrupt callsign", shownText(w[i + 1])});
      continue;
    }
    route.callsign = *callsign;
    route.quality = *quality;
    route.nodeCount = *nodes;
    out.push_back(std::move(route));
  }
  return out;
}
