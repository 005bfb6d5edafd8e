/*
 * Builds station and link records from a few test values and fills other fields with fixed ones;
 * linkRecords converts a whole list in its given order.
 */
#include "tests/support/station_fixtures.h"

#include <cstdint>

StationRecord station(const std::string& callsign, const std::string& frequency, const std::string& locator) {
  StationRecord r;
  // A call of 6 characters gets 9 - 6 = 3 blanks. The size test keeps the unsigned subtraction
  // from wrapping; a call longer than 9 stays uncut.
  r.callsign = callsign + std::string(callsign.size() < 9 ? 9 - callsign.size() : 0, ' ');
  r.updateDate = "9405";
  r.frequency = frequency;
  r.accessValue = 1200;
  r.shortName = "      ";
  r.locator = locator;
  return r;
}

LinkRecord link(const FixtureLink& fields) {
  LinkRecord r;
  r.fromStation = static_cast<std::int16_t>(fields.from);
  r.toStation = static_cast<std::int16_t>(fields.to);
  // The cast keeps the low 8 bits, so a cost of 300 would become 44.
  r.linkCost = static_cast<std::uint8_t>(fields.cost);
  r.linkKind = static_cast<std::uint8_t>(fields.kind);
  r.linkMode = static_cast<std::uint8_t>(fields.mode);
  r.linkStatus = static_cast<std::uint8_t>(fields.status);
  r.linkValue = fields.value;
  r.linkDate = "9612";
  return r;
}

std::vector<LinkRecord> linkRecords(const std::vector<FixtureLink>& fields) {
  std::vector<LinkRecord> records;
  records.reserve(fields.size());
  for (const FixtureLink& f : fields) records.push_back(link(f));
  return records;
}
