#include "zelvanor/stations/station_walk.h"

#include <cstddef>

const unsigned char* StationWalk::record(int n) {
  if (n < first_ || n >= first_ + count_) {
    first_ = n;
    count_ = database_.readStations(n, kBlockRecords, block_);
    if (count_ == 0) return nullptr;
  }
  return block_ + static_cast<std::size_t>(n - first_) * kStationRecordSize;
}
