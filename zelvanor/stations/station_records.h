// The records of the station database Zelvanor.FST, decoded field by field.
//
// Zelvanor.FST: station count S and link count L (signed 16-bit, little
// endian), then S station records of 48 bytes and L link records of 25
// bytes. decode* read a record from its bytes at the documented offsets;
// encode* write one (used by the compiler tool and by tests). Text fields
// are a length byte and their capacity in characters; only `length` count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kStationRecordSize = 48;
inline constexpr std::size_t kLinkRecordSize = 25;
inline constexpr std::int64_t kFstHeaderSize = 4;
inline constexpr int kMaxStations = 5000;
inline constexpr int kMaxLinks = 10000;

struct StationRecord {
  std::string callsign = "?";  // capacity 9; upper case, blank-padded to 9 in the file
  std::uint8_t unused10 = 0;
  std::uint8_t stationKind = 0;
  std::string updateDate;      // capacity 4
  std::uint8_t propertyCode1 = 0;
  std::uint8_t propertyCode2 = 0;
  std::uint8_t propertyCode3 = 0;
  std::string frequency;       // capacity 9, e.g. "  438.200"
  std::int32_t accessValue = 0;
  std::string shortName;       // capacity 6
  std::string locator;         // capacity 6
};

struct LinkRecord {
  std::int16_t fromStation = 0;
  std::int16_t toStation = 0;
  std::uint8_t linkKind = 0;
  std::uint8_t linkMode = 0;
  std::string linkDate;        // capacity 4
  std::int32_t linkValue = 0;
  std::uint8_t linkStatus = 0;
  std::uint8_t linkCost = 0;
  std::uint16_t reserved[4] = {0, 0, 0, 0};
};

StationRecord decodeStationRecord(const unsigned char* bytes);
void encodeStationRecord(const StationRecord& record, unsigned char* bytes);
LinkRecord decodeLinkRecord(const unsigned char* bytes);
void encodeLinkRecord(const LinkRecord& record, unsigned char* bytes);
