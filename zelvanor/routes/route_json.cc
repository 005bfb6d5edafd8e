/*
 * Turns finished route values into JSON text, reading no database. routeJson puts one route's
 * members straight into the document object, while routesJson gives each route its own object in
 * an array. Both use routeMembers, so a route looks the same in either document.
 */
#include "zelvanor/routes/route_json.h"

#include "common/json_writer.h"
#include "common/text.h"
#include "zelvanor/stations/answer_json.h"
#include "zelvanor/stations/station_messages.h"

namespace {

// Writes members only: the caller must have opened the object and must close it.
void routeMembers(JsonWriter& json, const RouteValue& r) {
  json.member("start", r.startCallsign);
  json.member("destination", r.destinationCallsign);
  json.key("exclusions");
  json.beginArray();
  for (const RouteExclusionValue& e : r.exclusions) {
    json.beginObject();
    // A station number other than 0 marks an excluded station; with 0 the entry is an excluded
    // link, given by its two ends.
    if (e.station != 0) {
      json.member("station", e.callsign);
    } else {
      json.member("from", e.fromCallsign);
      json.member("to", e.toCallsign);
    }
    json.endObject();
  }
  json.endArray();
  json.key("hops");
  json.beginArray();
  for (const RouteHopValue& hop : r.hops) {
    json.beginObject();
    json.member("callsign", hop.callsign);
    distanceMember(json, "distanceKm", hop.distanceKm);
    json.key("link");
    // A hop without a link record still gets the key, with null.
    if (!hop.link) {
      json.null();
    } else {
      json.beginObject();
      // The blanks that space the marker in the printed route are dropped: " <---> " becomes
      // "<--->".
      json.member("marker", withoutEdgeBlanks(hop.marker));
      json.member("baud", hop.link->linkValue);
      json.member("cost", hop.link->linkCost);
      std::string_view word = linkStateWord(hop.link->linkStatus, hop.link->linkMode);
      json.nullable("state", word.empty() ? std::nullopt : std::optional<std::string>(word));
      json.endObject();
    }
    json.endObject();
  }
  json.endArray();
  json.member("qualityPercent", roundHalfAway(r.qualityPercent));
  json.key("pathKm");
  if (r.pathKm > 0)
    json.number(roundHalfAway(r.pathKm));
  else
    json.null();
  json.key("directKm");
  // The test is on the unrounded value, so 0.3 km gives 0 and not null.
  if (r.directKm > 0)
    json.number(roundHalfAway(r.directKm));
  else
    json.null();
  json.key("bearingDegrees");
  // The bearing needs more than 1 km: at 0.6 km directKm is 1 but bearingDegrees is null.
  if (r.directKm > 1.0)
    json.number(roundHalfAway(r.bearingDegrees));
  else
    json.null();
}

}  // namespace

std::string routeJson(const RouteValue& route) {
  JsonWriter json;
  json.beginObject();
  json.member("document", "route");
  json.member("version", 1);
  routeMembers(json, route);
  json.endObject();
  return json.take();
}

std::string routesJson(const std::vector<RouteValue>& routes, bool more) {
  JsonWriter json;
  json.beginObject();
  json.member("document", "routes");
  json.member("version", 1);
  json.key("routes");
  json.beginArray();
  for (const RouteValue& r : routes) {
    json.beginObject();
    routeMembers(json, r);
    json.endObject();
  }
  json.endArray();
  json.memberBool("more", more);
  json.endObject();
  return json.take();
}
