/*
 * Cuts the bytes of the heard daemon's file into records of the layout's size and turns each used
 * one into a HeardStation. A record that fails a check goes to the caller's corrupt list and the
 * walk goes on, so one bad record does not cost the others.
 */
#include "tools/zelvlive/heard_list.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "tools/zelvlive/callsign.h"

const HeardLayout kHostHeardLayout{sizeof(std::time_t)};

namespace {

// The daemon writes its numbers as the machine holds them.
template <typename T>
T nativeAt(const unsigned char* record, std::size_t offset) {
  // The bytes are copied because a record may start at an address that is not aligned for T.
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

std::int64_t timeAt(const unsigned char* record, std::size_t offset, std::size_t size) {
  // A 4-byte time is widened as a signed number, so one with its top bit set becomes negative and
  // plausibleTime refuses it.
  return size == 4 ? nativeAt<std::int32_t>(record, offset) : nativeAt<std::int64_t>(record, offset);
}

std::string portOf(const unsigned char* record) {
  const char* port = reinterpret_cast<const char*>(record + kHeardPortOffset);
  // The length is bounded by the field, so a name that fills all 20 bytes without a NUL does not
  // run on into what follows.
  return shownText(std::string_view(port, strnlen(port, kHeardPortSize)));
}

// From 1970 to the end of 9999: what a date of four digits can show.
bool plausibleTime(std::int64_t seconds) { return seconds >= 0 && seconds <= 253402300799; }

}  // namespace

std::vector<HeardStation> parseHeardList(std::string_view bytes, const HeardLayout& layout,
                                         std::vector<CorruptEntry>& corrupt) {
  std::vector<HeardStation> out;
  const std::size_t size = layout.recordSize();
  // The index also counts zero-filled records, so it gives the place in the file: with 264-byte
  // records, "record 3" starts at byte 528.
  for (std::size_t at = 0, index = 1; at + size <= bytes.size(); at += size, ++index) {
    const auto* record = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    if (std::all_of(record, record + size, [](unsigned char b) { return b == 0; })) continue;
    std::string where = "record " + std::to_string(index);
    std::optional<std::string> callsign = shiftedCallsign(record);
    if (!callsign) {
      corrupt.push_back({"mheard", where, "corrupt callsign", shownBytes(record, kShiftedCallsignSize)});
      continue;
    }
    HeardStation s;
    s.digipeaterCount = nativeAt<std::uint32_t>(record, kHeardDigipeaterCountOffset);
    if (s.digipeaterCount > kHeardDigipeaterLimit) {
      corrupt.push_back({"mheard", where, "malformed record", *callsign + " with " +
                                                               std::to_string(s.digipeaterCount) + " digipeaters"});
      continue;
    }
    s.callsign = *callsign;
    s.port = portOf(record);
    s.frames = nativeAt<std::uint32_t>(record, kHeardCountOffset);
    s.firstHeard = timeAt(record, layout.firstHeardOffset(), layout.timeSize);
    s.lastHeard = timeAt(record, layout.lastHeardOffset(), layout.timeSize);
    if (!plausibleTime(s.firstHeard) || !plausibleTime(s.lastHeard)) {
      corrupt.push_back({"mheard", where, "malformed record", *callsign + " with a time out of range"});
      continue;
    }
    s.frameType = nativeAt<std::uint32_t>(record, layout.typeOffset());
    s.modeBits = nativeAt<std::uint32_t>(record, layout.modeOffset());
    out.push_back(std::move(s));
  }
  return out;
}
