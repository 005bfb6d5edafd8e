#include "tests/support/link_table.h"

#include <algorithm>
#include <cstdint>

void setLinkTable(StationDatabase& database, int stations, const std::vector<LinkRecord>& links) {
  database = StationDatabase{};
  database.stationCount = static_cast<std::int16_t>(stations);
  database.linkTable.assign(1, LinkRecord{});
  database.linkTable.insert(database.linkTable.end(), links.begin(), links.end());
  database.linkTable.push_back(LinkRecord{});
  database.linkCount = static_cast<std::int16_t>(links.size());
}

std::vector<LinkRecord> inTableOrder(std::vector<LinkRecord> links) {
  std::stable_sort(links.begin(), links.end(),
                   [](const LinkRecord& a, const LinkRecord& b) { return a.fromStation < b.fromStation; });
  return links;
}

void addBothWays(std::vector<FixtureLink>& links, int a, int b, int cost) {
  links.push_back({a, b, cost});
  links.push_back({b, a, cost});
  std::stable_sort(links.begin(), links.end(), [](const FixtureLink& x, const FixtureLink& y) { return x.from < y.from; });
}
