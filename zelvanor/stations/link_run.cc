/*
 * Finds a station's first link, then serves the links after it from one shared block. The probes
 * read single records and leave the block alone; only the walk back and readLink refill it,
 * through record(). A pointer from record() into the block therefore holds only until the next
 * refill.
 */
#include "zelvanor/stations/link_run.h"

#include <algorithm>
#include <cstddef>

#include "zelvanor/stations/first_link_search.h"

const unsigned char* LinkRun::record(int k, bool walkingBack) {
  if (const unsigned char* held = database_.heldLink(k)) return held;
  if (k < first_ || k >= first_ + count_) {
    // Walking back to k = 100 starts the block at 100 + 2 - 64 = 38, so it spans 38 to 101 and
    // keeps the hit at 101; max stops it at record 1.
    first_ = walkingBack ? std::max(1, k + 2 - kBlockRecords) : k;
    count_ = database_.readLinks(first_, kBlockRecords, block_);
    if (k < first_ || k >= first_ + count_) {
      count_ = 0;  // a read that did not reach k is not kept
      return nullptr;
    }
  }
  return block_ + static_cast<std::size_t>(k - first_) * kLinkRecordSize;
}

std::int16_t LinkRun::findFirst(int station) {
  LinkRecord probed;
  auto probe = [&](int k, std::int16_t& from) {
    if (!database_.readLink(k, probed)) return false;
    from = probed.fromStation;
    return true;
  };
  // Walking back looks at the fromStation of each record in place.
  auto walkBack = [&](int k, std::int16_t& from) {
    const unsigned char* bytes = record(k, true);
    if (bytes == nullptr) return false;
    from = linkFromStationIn(bytes);
    return true;
  };
  return firstLinkSearch(database_.linkCount, station, probe, walkBack);
}

bool LinkRun::readLink(int k, LinkRecord& link) {
  if (k < 1 || k > database_.linkCount) return database_.readLink(k, link);  // the spares, or nothing
  const unsigned char* bytes = record(k, false);
  if (bytes == nullptr) return false;
  decodeLinkRecord(bytes, link);
  return true;
}
