/*
 * Builds station databases in memory by laying out the bytes of a file and handing them over.
 * setLinkTable keeps the order it is given, so a caller that needs table order sorts first with
 * the other two functions.
 */
#include "tests/support/link_table.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "common/little_endian.h"

void setLinkTable(StationDatabase& database, int stations, const std::vector<LinkRecord>& links) {
  database = StationDatabase{};
  database.stationCount = static_cast<std::int16_t>(stations);
  database.linkCount = static_cast<std::int16_t>(links.size());
  // The bytes of a file with blank station records and these links.
  const std::size_t linksAt = static_cast<std::size_t>(stationRecordOffset(stations + 1));
  // Links begin where one more station record would: with 3 stations, at the offset of record 4.
  const std::size_t size = linksAt + links.size() * kLinkRecordSize;
  auto bytes = std::make_unique<unsigned char[]>(size);  // zeroed
  putI16(bytes.get(), 0, database.stationCount);
  putI16(bytes.get(), 2, database.linkCount);
  for (std::size_t k = 0; k < links.size(); ++k) encodeLinkRecord(links[k], bytes.get() + linksAt + k * kLinkRecordSize);
  database.hold(std::move(bytes), size);
}

std::vector<LinkRecord> inTableOrder(std::vector<LinkRecord> links) {
  // The sort must be stable: from 2-5, 1-3, 2-4 it makes 1-3, 2-5, 2-4.
  std::stable_sort(links.begin(), links.end(),
                   [](const LinkRecord& a, const LinkRecord& b) { return a.fromStation < b.fromStation; });
  return links;
}

void addBothWays(std::vector<FixtureLink>& links, int a, int b, int cost) {
  links.push_back({a, b, cost});
  links.push_back({b, a, cost});
  std::stable_sort(links.begin(), links.end(), [](const FixtureLink& x, const FixtureLink& y) { return x.from < y.from; });
}
