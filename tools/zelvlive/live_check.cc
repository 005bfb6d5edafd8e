/*
 * Merges neighbours, routes, nodes and heard stations into one view per callsign, then holds the
 * database's links and stations against these views. The order in checkLive matters: checkOwnLinks
 * collects the partners that checkMissing must leave out, and checkStationStatus puts its stations
 * in front of the links that checkOwnLinks has already added to statusWrong.
 */
#include "tools/zelvlive/live_check.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using LiveMap = std::map<std::string, LiveView>;

template <typename T>
void keepGreatest(std::optional<T>& slot, T value) {
  // An empty slot takes any value, later ones only a greater one: qualities 100, 192 and 50 leave
  // 192, in whatever order they come.
  if (!slot || *slot < value) slot = value;
}

LiveMap liveViews(const LiveTables& tables) {
  LiveMap views;
  // Indexing the map creates the view at the first mention, so a callsign found in several tables
  // still has a single view.
  for (const Neighbour& n : tables.neighbours) keepGreatest(views[n.callsign].neighbourQuality, n.quality);
  for (const ListedRoute& r : tables.routes) {
    LiveView& v = views[r.callsign];
    keepGreatest(v.neighbourQuality, r.quality);
    v.node = true;
  }
  for (const Node& n : tables.nodes) views[n.callsign].node = true;
  for (const HeardStation& h : tables.heard) {
    LiveView& v = views[h.callsign];
    keepGreatest(v.lastHeard, h.lastHeard);
    // Both times are kept because links are judged by direct reception, while checkStationStatus
    // accepts reception through digipeaters too.
    if (h.digipeaterCount == 0) keepGreatest(v.lastHeardDirect, h.lastHeard);
  }
  return views;
}

class Liveness {
 public:
  // since_ is the oldest time that still counts: with now at 1000000 and 7 days it is 1000000 -
  // 604800 = 395200, and a station heard in exactly that second is included.
  Liveness(const LiveTables& tables, const CheckSettings& settings)
      : views_(liveViews(tables)), since_(settings.now - static_cast<std::int64_t>(settings.days) * 86400) {}

  // The pointer leads into views_, so it must not outlive this object; null means that no table
  // names the callsign.
  const LiveView* find(const std::string& callsign) const {
    auto it = views_.find(callsign);
    return it == views_.end() ? nullptr : &it->second;
  }
  bool heardDirectly(const LiveView& v) const { return v.lastHeardDirect && *v.lastHeardDirect >= since_; }
  bool heard(const LiveView& v) const { return v.lastHeard && *v.lastHeard >= since_; }
  // Tests whether a quality is present, not its value, so a neighbour of quality 0 is live.
  bool live(const LiveView* v) const { return v && (v->neighbourQuality || heardDirectly(*v)); }
  const LiveMap& views() const { return views_; }

 private:
  LiveMap views_;
  std::int64_t since_;
};

bool shownByMode(const LinkRecord& link) { return link.linkStatus >= 2; }

void checkOwnLinks(const StationList& database, const Liveness& liveness, const std::string& own,
                   LiveFindings& out, std::set<std::string>& partners) {
  const ListedStation* ownStation = database.find(own);
  for (const LinkRecord& link : database.links) {
    // Stations are compared by address, which relies on find and station pointing to the same
    // entries.
    if (database.station(link.fromStation) != ownStation) continue;
    const ListedStation* far = database.station(link.toStation);
    if (far == ownStation) continue;
    // Entered before any test of mode or status, so even a link shown switched off keeps its far
    // end out of the missing links.
    partners.insert(far->callsign);
    const LiveView* view = liveness.find(far->callsign);
    OwnLink found{own, far->callsign, link.linkMode, link.linkStatus, link.linkCost, std::nullopt, std::nullopt};
    if (view) {
      found.quality = view->neighbourQuality;
      found.lastHeard = view->lastHeardDirect;
    }
    bool live = liveness.live(view);
    // The mode plays no part here, so a live link shown switched off appears both as confirmed and
    // as status wrong.
    if (live) out.confirmed.push_back(found);
    if (shownByMode(link) && link.linkMode <= 2 && !live) out.stale.push_back(found);
    // live is true only when view is not null, which the dereference below depends on.
    if (shownByMode(link) && (link.linkMode == 3 || link.linkMode == 4) && live)
      out.statusWrong.push_back(
          {true, far->callsign, own, link.linkMode, liveness.heardDirectly(*view), view->neighbourQuality.has_value()});
  }
}

void checkMissing(const StationList& database, const Liveness& liveness, const std::string& own,
                  const std::set<std::string>& partners, LiveFindings& out) {
  for (const auto& [callsign, view] : liveness.views()) {
    if (callsign == own || partners.count(callsign)) continue;
    bool inDatabase = database.find(callsign) != nullptr;
    // A neighbour of quality 0 is not enough by itself: it must also be in the database and heard
    // directly.
    bool neighbour = view.neighbourQuality && *view.neighbourQuality > 0;
    if (neighbour || (inDatabase && liveness.heardDirectly(view)))
      out.missing.push_back({own, callsign, inDatabase, view.neighbourQuality, view.lastHeardDirect});
  }
}

void checkUnknown(const StationList& database, const LiveTables& tables, const std::string& own,
                  LiveFindings& out) {
  std::map<int, const Neighbour*> byNumber;
  for (const Neighbour& n : tables.neighbours) byNumber.emplace(n.number, &n);
  std::set<std::string> seen;
  for (const Node& node : tables.nodes) {
    // The insertion comes last, so only callsigns about to be reported enter seen; a later listing
    // entry for the same callsign is then dropped in favour of the node.
    if (node.callsign == own || database.find(node.callsign) || !seen.insert(node.callsign).second) continue;
    // routeInUse counts from 1, and nodeOf lets only 1 to the number of routes through, so the
    // index stays in range.
    const NodeRoute& route = node.routes[static_cast<std::size_t>(node.routeInUse - 1)];
    auto via = byNumber.find(route.neighbour);
    out.unknown.push_back({node.callsign, node.mnemonic,
                           via == byNumber.end() ? std::nullopt : std::optional<std::string>(via->second->callsign),
                           route.quality, "nr_nodes"});
  }
  for (const ListedRoute& r : tables.routes) {
    if (r.callsign == own || database.find(r.callsign) || !seen.insert(r.callsign).second) continue;
    out.unknown.push_back({r.callsign, "", std::nullopt, r.quality, "routes"});
  }
  std::sort(out.unknown.begin(), out.unknown.end(),
            [](const UnknownStation& a, const UnknownStation& b) { return a.callsign < b.callsign; });
}

void checkStationStatus(const StationList& database, const Liveness& liveness, LiveFindings& out) {
  std::vector<StatusWrong> stations;
  for (const ListedStation& s : database.stations) {
    if (s.propertyCode1 < 3 || s.propertyCode1 > 5) continue;
    const LiveView* view = liveness.find(s.callsign);
    if (!view) continue;
    // Unlike the link checks, this accepts a station heard through digipeaters.
    bool heard = liveness.heard(*view);
    bool reachable = view->neighbourQuality.has_value() || view->node;
    if (heard || reachable) stations.push_back({false, s.callsign, "", s.propertyCode1, heard, reachable});
  }
  out.statusWrong.insert(out.statusWrong.begin(), stations.begin(), stations.end());
}

}  // namespace

LiveFindings checkLive(const StationList& database, const LiveTables& tables, const CheckSettings& settings) {
  LiveFindings out;
  Liveness liveness(tables, settings);
  std::set<std::string> partners;
  checkOwnLinks(database, liveness, settings.ownCall, out, partners);
  checkMissing(database, liveness, settings.ownCall, partners, out);
  checkUnknown(database, tables, settings.ownCall, out);
  checkStationStatus(database, liveness, out);
  out.corrupt = tables.corrupt;
  return out;
}
