// The records of the station database Zelvanor.FST, decoded field by field.
//
// Zelvanor.FST: station count S and link count L (signed 16-bit, little
// endian), then S station records of 48 bytes and L link records of 25
// bytes. decode* read a record from its bytes at their fixed offsets;
// encode* write one (used by the compiler tool and by tests). Text fields
// are a length byte and their capacity in characters; only `length` count.
// Both records hold their texts in place and copy as plain bytes: a load
// fills 10,000 link entries and the reports copy station records between
// their buffers. The last 8 bytes of a link record carry nothing the system
// uses; they are not kept, and encodeLinkRecord writes them as zeros.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "common/little_endian.h"
#include "zelvanor/stations/record_text.h"

inline constexpr std::size_t kStationRecordSize = 48;
inline constexpr std::size_t kLinkRecordSize = 25;
inline constexpr std::int64_t kFstHeaderSize = 4;
inline constexpr int kMaxStations = 5000;
inline constexpr int kMaxLinks = 10000;

struct StationRecord {
  RecordText<9> callsign = "?";  // upper case, blank-padded to 9 in the file
  std::uint8_t unused10 = 0;
  std::uint8_t stationKind = 0;
  RecordText<4> updateDate;
  std::uint8_t propertyCode1 = 0;
  std::uint8_t propertyCode2 = 0;
  std::uint8_t propertyCode3 = 0;
  RecordText<9> frequency;  // e.g. "  438.200"
  std::int32_t accessValue = 0;
  RecordText<6> shortName;
  RecordText<6> locator;
};

struct LinkRecord {
  std::int16_t fromStation = 0;
  std::int16_t toStation = 0;
  std::uint8_t linkKind = 0;
  std::uint8_t linkMode = 0;
  RecordText<4> linkDate;
  std::int32_t linkValue = 0;
  std::uint8_t linkStatus = 0;
  std::uint8_t linkCost = 0;
};

static_assert(std::is_trivially_copyable_v<StationRecord>);
static_assert(std::is_trivially_copyable_v<LinkRecord>);

// Inline and into place: a load decodes 10,000 link records straight into
// the table, a record read decodes into readBuffer.
inline void decodeStationRecord(const unsigned char* bytes, StationRecord& r) {
  r.callsign.decodeFrom(bytes + 0);
  r.unused10 = getU8(bytes, 10);
  r.stationKind = getU8(bytes, 11);
  r.updateDate.decodeFrom(bytes + 12);
  r.propertyCode1 = getU8(bytes, 17);
  r.propertyCode2 = getU8(bytes, 18);
  r.propertyCode3 = getU8(bytes, 19);
  r.frequency.decodeFrom(bytes + 20);
  r.accessValue = getI32(bytes, 30);
  r.shortName.decodeFrom(bytes + 34);
  r.locator.decodeFrom(bytes + 41);
}

// The fields that name and place a station, seen in the record's bytes
// where they are (the texts decodeStationRecord gives, without a copy).
template <std::size_t N>
std::string_view textFieldIn(const unsigned char* field) {
  return {reinterpret_cast<const char*>(field + 1), field[0] < N ? field[0] : N};
}
inline std::string_view stationCallsignIn(const unsigned char* bytes) { return textFieldIn<9>(bytes + 0); }
inline std::uint8_t stationKindIn(const unsigned char* bytes) { return getU8(bytes, 11); }
inline std::string_view stationFrequencyIn(const unsigned char* bytes) { return textFieldIn<9>(bytes + 20); }
inline std::string_view stationLocatorIn(const unsigned char* bytes) { return textFieldIn<6>(bytes + 41); }

// The fields of a link record that the searches read, where they lie.
inline std::int16_t linkFromStationIn(const unsigned char* bytes) { return getI16(bytes, 0); }
inline std::int16_t linkToStationIn(const unsigned char* bytes) { return getI16(bytes, 2); }
inline std::uint8_t linkKindIn(const unsigned char* bytes) { return getU8(bytes, 4); }
inline std::uint8_t linkCostIn(const unsigned char* bytes) { return getU8(bytes, 16); }

inline void decodeLinkRecord(const unsigned char* bytes, LinkRecord& r) {
  r.fromStation = linkFromStationIn(bytes);
  r.toStation = linkToStationIn(bytes);
  r.linkKind = linkKindIn(bytes);
  r.linkMode = getU8(bytes, 5);
  r.linkDate.decodeFrom(bytes + 6);
  r.linkValue = getI32(bytes, 11);
  r.linkStatus = getU8(bytes, 15);
  r.linkCost = linkCostIn(bytes);
}

inline StationRecord decodeStationRecord(const unsigned char* bytes) {
  StationRecord r;
  decodeStationRecord(bytes, r);
  return r;
}

inline LinkRecord decodeLinkRecord(const unsigned char* bytes) {
  LinkRecord r;
  decodeLinkRecord(bytes, r);
  return r;
}

void encodeStationRecord(const StationRecord& record, unsigned char* bytes);
void encodeLinkRecord(const LinkRecord& record, unsigned char* bytes);
