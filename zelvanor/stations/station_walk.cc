/*
 * Refills the block; count_ below 1 makes record() read again.
 */
#include "zelvanor/stations/station_walk.h"

const unsigned char* StationWalk::readBlock(int n) {
  first_ = n;
  count_ = database_.readStations(n, kBlockRecords, block_);
  return count_ > 0 ? block_ : nullptr;
}
