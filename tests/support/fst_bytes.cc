/*
 * Builds the file image in memory: header, then all station records, then all link records,
 * without gaps.
 */
#include "tests/support/fst_bytes.h"

#include "common/little_endian.h"

std::string fstBytes(int stationCount, int linkCount, const std::vector<StationRecord>& stations,
                     const std::vector<LinkRecord>& links) {
  // Sized by the records given, not by the counts; the zero fill covers header bytes that the two
  // counts leave unset.
  std::string bytes(static_cast<std::size_t>(kFstHeaderSize) + stations.size() * kStationRecordSize +
                        links.size() * kLinkRecordSize,
                    '\0');
  auto* data = reinterpret_cast<unsigned char*>(bytes.data());
  putI16(data, 0, static_cast<std::int16_t>(stationCount));
  putI16(data, 2, static_cast<std::int16_t>(linkCount));
  // The first link therefore starts at kFstHeaderSize + stations.size() * kStationRecordSize.
  std::size_t offset = static_cast<std::size_t>(kFstHeaderSize);
  for (const StationRecord& s : stations) {
    encodeStationRecord(s, data + offset);
    offset += kStationRecordSize;
  }
  for (const LinkRecord& l : links) {
    encodeLinkRecord(l, data + offset);
    offset += kLinkRecordSize;
  }
  return bytes;
}

std::string fstBytes(const std::vector<StationRecord>& stations, const std::vector<LinkRecord>& links) {
  return fstBytes(static_cast<int>(stations.size()), static_cast<int>(links.size()), stations, links);
}
