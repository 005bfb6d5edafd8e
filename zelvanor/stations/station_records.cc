/*
 * Writes the records at the same offsets the decoders read, so a change of layout must be made on
 * both sides.
 */
#include "zelvanor/stations/station_records.h"

#include "common/little_endian.h"

// The caller provides 48 bytes: the locator's length byte at 41 and its 6 characters end at 47.
void encodeStationRecord(const StationRecord& r, unsigned char* bytes) {
  putCountedText(bytes, 0, 9, r.callsign);
  putU8(bytes, 10, r.unused10);
  putU8(bytes, 11, r.stationKind);
  putCountedText(bytes, 12, 4, r.updateDate);
  putU8(bytes, 17, r.propertyCode1);
  putU8(bytes, 18, r.propertyCode2);
  putU8(bytes, 19, r.propertyCode3);
  putCountedText(bytes, 20, 9, r.frequency);
  putI32(bytes, 30, r.accessValue);
  putCountedText(bytes, 34, 6, r.shortName);
  putCountedText(bytes, 41, 6, r.locator);
}

void encodeLinkRecord(const LinkRecord& r, unsigned char* bytes) {
  putI16(bytes, 0, r.fromStation);
  putI16(bytes, 2, r.toStation);
  putU8(bytes, 4, r.linkKind);
  putU8(bytes, 5, r.linkMode);
  putCountedText(bytes, 6, 4, r.linkDate);
  putI32(bytes, 11, r.linkValue);
  putU8(bytes, 15, r.linkStatus);
  putU8(bytes, 16, r.linkCost);
  // Four 16-bit zeros at 17, 19, 21 and 23 complete the 25 bytes.
  for (std::size_t i = 0; i < 4; ++i) putU16(bytes, 17 + 2 * i, 0);
}
