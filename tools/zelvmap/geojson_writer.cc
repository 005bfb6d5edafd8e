/*
 * Builds the collection by hand as JSON text: one feature per station, then per link, then per
 * missing live link. appendGeoJson sets the commas between features, while the helpers above it
 * each write one complete object or field. Station fields are read from the session's database,
 * record by record; link fields come through linkRecordOf. Stations and links are spilled as they
 * are finished, so the document's text holds only the latest of them when streaming.
 */
#include "tools/zelvmap/geojson_writer.h"

#include "tools/zelvmap/map_style.h"
#include "tools/zelvmap/markup_text.h"
#include "zelvanor/stations/database_loader.h"

namespace {

void appendPosition(std::string& out, const Coordinates& c) {
  out += '[';
  appendFixed(out, c.longitude, 6);
  out += ',';
  appendFixed(out, c.latitude, 6);
  out += ']';
}

// The value goes in as it is, so the caller must pass finished JSON: a quoted text, a number, an
// array or null. The first field of an object passes true, or a stray comma would follow the
// brace.
void appendField(std::string& out, std::string_view name, std::string_view jsonValue, bool first = false) {
  if (!first) out += ',';
  out += jsonEscaped(name);
  out += ':';
  out += jsonValue;
}

std::string number(std::int64_t v) {
  std::string s;
  appendInteger(s, v);
  return s;
}

void appendStation(const MapScene& scene, const MapStation& s, std::string& out) {
  StationRecord r;
  readStation(*scene.network.session, s.firstRecord, r);
  out += "{\"type\":\"Feature\",\"geometry\":";
  if (s.located) {
    out += "{\"type\":\"Point\",\"coordinates\":";
    appendPosition(out, s.position());
    out += '}';
  } else {
    out += "null";
  }
  out += ",\"properties\":{";
  appendField(out, "feature", "\"station\"", true);
  appendField(out, "callsign", jsonText(s.callsign()));
  appendField(out, "number", number(s.number));
  appendField(out, "kind", number(r.stationKind));
  appendField(out, "kind_text", jsonText(scene.labels.kind[kindClass(r.stationKind)]));
  appendField(out, "date", jsonText(r.updateDate.view()));
  appendField(out, "property1", number(r.propertyCode1));
  appendField(out, "property2", number(r.propertyCode2));
  appendField(out, "property3", number(r.propertyCode3));
  appendField(out, "locator", jsonText(r.locator.view()));
  appendField(out, "short_name", jsonText(r.shortName.view()));
  std::string frequencies = "[", access = "[", names = "[";
  // Follows the station's chain of records from firstRecord until 0, which is the end mark and no
  // record. With firstRecord 4, nextRecord[4] = 9 and nextRecord[9] = 0, each list gets two
  // entries. The three lists grow together, so entry k of each comes from the same record.
  for (int n = s.firstRecord; n != 0; n = scene.network.nextRecord[static_cast<std::size_t>(n)]) {
    StationRecord each;
    readStation(*scene.network.session, n, each);
    if (n != s.firstRecord) frequencies += ',', access += ',', names += ',';
    frequencies += jsonText(each.frequency.view());
    access += number(each.accessValue);
    names += jsonText(each.shortName.view());
  }
  appendField(out, "frequencies", frequencies + "]");
  appendField(out, "access_values", access + "]");
  appendField(out, "short_names", names + "]");
  appendField(out, "links", number(s.linkCount));
  out += "}}";
}

// The live state of a link: null for a link the live document does not name.
void appendLiveFields(const LiveLink* live, std::string& out) {
  // Without live data the three fields are written as null, not left out, so the features have the
  // same properties. A live link may still lack lastHeard or quality, and then just that field is
  // null.
  appendField(out, "live", live != nullptr ? jsonEscaped(liveStateWord(live->state)) : "null");
  appendField(out, "lastHeard", live != nullptr && live->lastHeard ? jsonEscaped(*live->lastHeard) : "null");
  appendField(out, "quality", live != nullptr && live->quality ? number(*live->quality) : "null");
}

void appendLink(const MapScene& scene, const MapLink& link, std::string& out) {
  const MapStation& a = scene.network.stations[static_cast<std::size_t>(link.from)];
  const MapStation& b = scene.network.stations[static_cast<std::size_t>(link.to)];
  const LinkRecord& r = linkRecordOf(scene.network, link);
  out += "{\"type\":\"Feature\",\"geometry\":";
  // A link with an end that has no position keeps its properties and loses only its line.
  if (bothLocated(scene.network, link)) {
    out += "{\"type\":\"LineString\",\"coordinates\":[";
    appendPosition(out, a.position());
    out += ',';
    appendPosition(out, b.position());
    out += "]}";
  } else {
    out += "null";
  }
  out += ",\"properties\":{";
  appendField(out, "feature", "\"link\"", true);
  appendField(out, "from", jsonText(a.callsign()));
  appendField(out, "to", jsonText(b.callsign()));
  appendField(out, "kind", number(r.linkKind));
  appendField(out, "mode", number(r.linkMode));
  appendField(out, "date", jsonText(r.linkDate.view()));
  appendField(out, "baud", number(r.linkValue));
  appendField(out, "status", number(r.linkStatus));
  appendField(out, "status_text", jsonText(scene.labels.state[linkStateClass(r.linkStatus, r.linkMode)]));
  appendField(out, "cost", number(r.linkCost));
  appendField(out, "records", number(link.recordCount));
  // The link's index is worked out from its address, so link must be a reference into
  // scene.network.links; a copy would give a meaningless index. When the live state is off, these
  // fields are absent altogether.
  if (scene.live.on) appendLiveFields(scene.live.ofLink(static_cast<std::size_t>(&link - scene.network.links.data())), out);
  out += "}}";
}

// A missing link of the live state: a line where both ends are located.
void appendMissingLink(const MapScene& scene, const LiveMissing& m, std::string& out) {
  const Network& network = scene.network;
  const LiveLink& live = scene.live.state.links[m.entry];
  out += "{\"type\":\"Feature\",\"geometry\":";
  // A negative index means that the end is no station of the network. It is tested before the
  // cast, which would turn -1 into a huge index.
  if (m.from >= 0 && m.to >= 0 && network.stations[static_cast<std::size_t>(m.from)].located &&
      network.stations[static_cast<std::size_t>(m.to)].located) {
    out += "{\"type\":\"LineString\",\"coordinates\":[";
    appendPosition(out, network.stations[static_cast<std::size_t>(m.from)].position());
    out += ',';
    appendPosition(out, network.stations[static_cast<std::size_t>(m.to)].position());
    out += "]}";
  } else {
    out += "null";
  }
  out += ",\"properties\":{";
  appendField(out, "feature", "\"link\"", true);
  // The names come from the live entry because an end may have no station to take a callsign from.
  appendField(out, "from", jsonEscaped(live.from));
  appendField(out, "to", jsonEscaped(live.to));
  appendLiveFields(&live, out);
  out += "}}";
}

}  // namespace

void appendGeoJson(const MapScene& scene, DocumentOut& doc) {
  std::string& out = doc.text;
  out += "{\"type\":\"FeatureCollection\",\"name\":\"zelvmap\",\"database_date\":";
  out += jsonEscaped(databaseDate(scene.network.databaseTime));
  out += ",\"features\":[\n";
  // Shared by the three loops, so the commas are right even when there are no stations. It cannot
  // be told from the text, which spill may just have emptied.
  bool first = true;
  for (const MapStation& s : scene.network.stations) {
    if (!first) out += ",\n";
    first = false;
    appendStation(scene, s, out);
    // Spilling clears doc.text in place, so the reference out stays good for the next feature.
    doc.spill();
  }
  for (const MapLink& link : scene.network.links) {
    if (!first) out += ",\n";
    first = false;
    appendLink(scene, link, out);
    doc.spill();
  }
  for (const LiveMissing& m : scene.live.missing) {
    if (!first) out += ",\n";
    first = false;
    appendMissingLink(scene, m, out);
  }
  // This tail stays in doc.text until the caller's finish() writes it.
  out += "\n]}\n";
}
