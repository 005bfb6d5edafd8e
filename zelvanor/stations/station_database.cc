/*
 * Reads fixed-size station and link records by number, either from an open file or from bytes in
 * memory. The numbered reads check their range, turn the number into a byte offset and mostly go
 * through readRecords, which takes the file when file_ is set. Link offsets depend on
 * stationCount, so the counts must be in place before a read. Pointers from heldStation and
 * heldLink last until the held bytes are replaced or dropped.
 */
#include "zelvanor/stations/station_database.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Links start where station stationCount + 1 would lie: with 10 stations of 48 bytes, link 3 is
// 480 + 50 bytes past the header.
std::int64_t linkRecordOffset(int stationCount, int k) {
  return stationRecordOffset(stationCount + 1) + static_cast<std::int64_t>(kLinkRecordSize) * (k - 1);
}

}  // namespace

void StationDatabase::readByRecord(std::unique_ptr<InputFile> file) {
  file_ = std::move(file);
  held_.reset();
  heldSize_ = 0;
}

void StationDatabase::hold(std::unique_ptr<unsigned char[]> bytes, std::size_t size) {
  // The file must go, since readRecords prefers it to the held bytes.
  file_.reset();
  held_ = std::move(bytes);
  heldSize_ = size;
}

int StationDatabase::readRecords(std::int64_t offset, std::size_t size, int count, unsigned char* records) {
  if (count < 1 || offset < 0) return 0;
  std::size_t bytes = size * static_cast<std::size_t>(count);
  if (file_) {
    bytes = file_->readAt(offset, reinterpret_cast<char*>(records), bytes);
  } else {
    const auto at = static_cast<std::size_t>(offset);
    // The comparison comes first because heldSize_ - at would wrap for an offset past the end.
    bytes = at < heldSize_ ? std::min(bytes, heldSize_ - at) : 0;
    if (bytes > 0) std::memcpy(records, held_.get() + at, bytes);
  }
  // The division drops a partial record: 100 bytes of 48-byte records count as 2.
  return static_cast<int>(bytes / size);
}

int StationDatabase::readStations(int first, int count, unsigned char* records) {
  if (first < 1 || first > stationCount) return 0;
  // From record 9 of 10, a request for 5 becomes 2.
  count = std::min(count, stationCount - first + 1);
  return readRecords(stationRecordOffset(first), kStationRecordSize, count, records);
}

int StationDatabase::readLinks(int first, int count, unsigned char* records) {
  if (first < 1 || first > linkCount) return 0;
  count = std::min(count, linkCount - first + 1);
  return readRecords(linkRecordOffset(stationCount, first), kLinkRecordSize, count, records);
}

bool StationDatabase::readLink(int k, LinkRecord& link) {
  if (k == 0 || k == linkCount + 1) {
    link = LinkRecord{};
    return true;
  }
  if (k < 1 || k > linkCount) return false;
  if (!file_) {  // held: decoded where it lies
    const unsigned char* held = heldLink(k);
    if (held == nullptr) return false;
    decodeLinkRecord(held, link);
    return true;
  }
  unsigned char record[kLinkRecordSize];
  if (readRecords(linkRecordOffset(stationCount, k), kLinkRecordSize, 1, record) != 1) return false;
  decodeLinkRecord(record, link);
  return true;
}

const unsigned char* StationDatabase::heldStation(int n) const {
  if (n < 1 || n > stationCount) return nullptr;
  const auto at = static_cast<std::size_t>(stationRecordOffset(n));
  // By record heldSize_ is 0, so this test gives null there too.
  return at + kStationRecordSize <= heldSize_ ? held_.get() + at : nullptr;
}

const unsigned char* StationDatabase::heldLink(int k) const {
  if (k < 1 || k > linkCount || !held_) return nullptr;
  const auto at = static_cast<std::size_t>(linkRecordOffset(stationCount, k));
  return at + kLinkRecordSize <= heldSize_ ? held_.get() + at : nullptr;
}
