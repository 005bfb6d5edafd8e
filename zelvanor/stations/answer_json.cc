/*
 * Turns finished report values into JSON text through a JsonWriter; it computes no distances and
 * reads no database. Each document is built in the order its members appear: a key is written
 * first, then exactly one value, and objects and arrays are closed by the function that fills
 * them. Small helpers decide how missing values look, mostly as null under a key that stays
 * present, so a reader can rely on the same members in each answer of a kind.
 */
#include "zelvanor/stations/answer_json.h"

#include <cmath>

#include "common/text.h"
#include "zelvanor/stations/report_text.h"

namespace {

constexpr int kCoordinateDecimals = 5;

// Fields are padded with blanks, so a field of blanks only counts as missing and gives null, not
// an empty string.
std::optional<std::string> textOrNull(std::string_view text) {
  std::string t = withoutEdgeBlanks(text);
  return t.empty() ? std::nullopt : std::optional<std::string>(t);
}

// The key is written before the test, so a missing position still gets its value, null.
void position(JsonWriter& json, std::string_view name, const std::optional<Coordinates>& at) {
  json.key(name);
  if (!at) return json.null();
  json.beginObject();
  json.key("longitude");
  json.real(at->longitude, kCoordinateDecimals);
  json.key("latitude");
  json.real(at->latitude, kCoordinateDecimals);
  json.endObject();
}

// Keeps the field's own text beside the parsed number, since not every field parses: mhz is then
// null while text still shows what was stored. noAccess looks for "-1.0" anywhere in the text and
// does not depend on the parsed number.
void frequency(JsonWriter& json, std::string_view name, std::string_view field) {
  json.key(name);
  json.beginObject();
  json.nullable("text", textOrNull(field));
  json.key("mhz");
  if (std::optional<double> mhz = frequencyMHz(field))
    json.real(*mhz, 3);
  else
    json.null();
  json.memberBool("noAccess", contains(field, "-1.0"));
  json.endObject();
}

// Leaves the object open: the caller adds its members and must call endObject before take.
void document(JsonWriter& json, std::string_view name) {
  json.beginObject();
  json.member("document", name);
  json.member("version", 1);
}

// Shared by the frequency and prefix answers, which differ only in the document name and in the
// key that repeats the query. No matches give an empty array.
std::string callsignsDocument(std::string_view name, std::string_view queryKey, std::string_view query,
                              const std::vector<std::string>& callsigns) {
  JsonWriter json;
  document(json, name);
  json.member(queryKey, query);
  json.key("stations");
  json.beginArray();
  for (const std::string& c : callsigns) json.string(trimmedCallsign(c));
  json.endArray();
  json.endObject();
  return json.take();
}

}  // namespace

// Removes blanks only, not tabs or line ends, and keeps those inside. For two blanks, "AB C" and
// one blank, first is 2 and the last non-blank is 5, so 5 - 2 + 1 = 4 characters are taken.
std::string withoutEdgeBlanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The code is written unconditionally, so a reader can still tell values apart when the word or
// the language's text is null.
void codedMember(JsonWriter& json, std::string_view name, const CodedText& coded) {
  json.key(name);
  json.beginObject();
  json.member("code", coded.code);
  json.nullable("word", coded.word.empty() ? std::nullopt : std::optional<std::string>(coded.word));
  json.nullable("text", textOrNull(coded.text.view()));
  json.endObject();
}

// The finite test comes before rounding, so infinity and NaN never reach the integer conversion;
// they become -1 and thus null like a negative distance. Zero is a valid distance and is written
// as 0.
void distanceMember(JsonWriter& json, std::string_view name, double km) {
  json.key(name);
  std::int64_t rounded = std::isfinite(km) ? roundHalfAway(km) : -1;
  if (rounded < 0)
    json.null();
  else
    json.number(rounded);
}

// Judged by the rounded distance, not the raw one: 0.4 km rounds to 0, so distanceMember writes 0
// while the bearing is null, as two places shown at no distance have no direction.
void bearingMember(JsonWriter& json, std::string_view name, double km, double degrees) {
  json.key(name);
  std::int64_t rounded = std::isfinite(km) ? roundHalfAway(km) : -1;
  if (rounded <= 0 || !std::isfinite(degrees))
    json.null();
  else
    json.number(roundHalfAway(degrees));
}

std::string stationJson(const StationReportValue& v) {
  JsonWriter json;
  document(json, "station");
  json.member("callsign", trimmedCallsign(v.station.callsign.view()));
  codedMember(json, "kind", v.kind);
  json.member("updated", shownDate(v.station.updateDate.view()));
  codedMember(json, "status", v.state);
  codedMember(json, "mode", v.mode);
  codedMember(json, "power", v.power);
  json.nullable("locator", textOrNull(v.station.locator.view()));
  position(json, "position", v.position);
  json.key("remarks");
  json.beginObject();
  json.nullable("first", textOrNull(v.remarks.first));
  json.nullable("last", textOrNull(v.remarks.last));
  json.endObject();
  json.key("access");
  json.beginArray();
  // One entry per record: the station-wide members above come from v.station, while frequency,
  // baud rate and short name may differ from record to record.
  for (const StationRecord& r : v.records) {
    json.beginObject();
    frequency(json, "frequency", r.frequency.view());
    json.member("baud", r.accessValue);
    json.nullable("shortName", textOrNull(r.shortName.view()));
    json.endObject();
  }
  json.endArray();
  json.key("links");
  json.beginArray();
  for (const StationLinkValue& l : v.links) {
    json.beginObject();
    json.member("to", trimmedCallsign(l.partner.callsign.view()));
    json.nullable("locator", textOrNull(l.partner.locator.view()));
    distanceMember(json, "distanceKm", l.distanceKm);
    bearingMember(json, "bearingDegrees", l.distanceKm, l.bearingDegrees);
    json.member("date", shownDate(l.link.linkDate.view()));
    json.member("baud", l.link.linkValue);
    codedMember(json, "state", l.state);
    json.member("kind", l.link.linkKind);
    json.member("cost", l.link.linkCost);
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.take();
}

std::string locatorJson(const LocatorReportValue& v) {
  JsonWriter json;
  document(json, "locator");
  json.member("locator", v.locator);
  position(json, "position", v.position);
  json.key("own");
  // Without an own locator the whole "own" object is null, so distance and bearing do not appear
  // at all; fieldJson instead keeps both keys in each station.
  if (!v.ownLocator) {
    json.null();
  } else {
    json.beginObject();
    json.member("locator", *v.ownLocator);
    distanceMember(json, "distanceKm", v.distanceKm);
    bearingMember(json, "bearingDegrees", v.distanceKm, v.bearingDegrees);
    json.endObject();
  }
  json.endObject();
  return json.take();
}

std::string fieldJson(const FieldReportValue& v) {
  JsonWriter json;
  document(json, "field");
  json.member("field", v.field);
  json.key("stations");
  json.beginArray();
  for (const FieldStationValue& f : v.stations) {
    json.beginObject();
    json.member("callsign", trimmedCallsign(f.station.callsign.view()));
    codedMember(json, "status", f.state);
    codedMember(json, "kind", f.kind);
    frequency(json, "frequency", f.station.frequency.view());
    // Unlike in stationJson, a blank locator here gives an empty string, not null.
    json.member("locator", withoutEdgeBlanks(f.station.locator.view()));
    if (f.ownLocator) {
      distanceMember(json, "distanceKm", f.distanceKm);
      bearingMember(json, "bearingDegrees", f.distanceKm, f.bearingDegrees);
    } else {
      // Both keys are written even without an own locator, so each station object has the same
      // members.
      json.key("distanceKm"), json.null();
      json.key("bearingDegrees"), json.null();
    }
    json.endObject();
  }
  json.endArray();
  json.endObject();
  return json.take();
}

std::string frequencyJson(const FrequencyReportValue& v) {
  return callsignsDocument("frequency", "query", withoutEdgeBlanks(v.shownQuery), v.callsigns);
}

std::string prefixJson(const PrefixReportValue& v) { return callsignsDocument("prefix", "prefix", v.prefix, v.callsigns); }

std::string statisticsJson(const StatisticsValue& v) {
  JsonWriter json;
  document(json, "statistics");
  json.member("stations", v.stationCount);
  json.member("stationLimit", v.stationLimit);
  json.member("links", v.linkCount);
  json.member("linkLimit", v.linkLimit);
  json.member("freeMemoryBytes", v.freeMemory);
  json.endObject();
  return json.take();
}

// Has no document name or version; the "error" member marks it. Line ends and bells count as
// blanks, and a blank is dropped at the start or after another one. So CR LF, "No station", CR LF,
// CR LF, "found", CR LF becomes "No station found", once the loop below has removed the last
// blank. An answer without words gives an empty string.
std::string errorJson(std::string_view textAnswer) {
  std::string words;
  for (char c : textAnswer) {
    if (c == '\r' || c == '\n' || c == '\x07') c = ' ';
    if (c == ' ' && (words.empty() || words.back() == ' ')) continue;
    words += c;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  JsonWriter json;
  json.beginObject();
  json.member("error", words);
  json.endObject();
  return json.take();
}
