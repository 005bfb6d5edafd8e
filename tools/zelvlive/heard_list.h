// The heard list mheard.dat of the AX.25 heard daemon: a flat array of
// fixed-size records, one per station and port, in the byte order and the
// layout of the machine the daemon runs on.
//
// A record: the sender and the destination as 7-byte shifted AX.25
// addresses (0, 7), the port name (14, 20 bytes, ended by a NUL), five
// unsigned 32-bit counts (36: frames, S, U and I frames, digipeaters), up
// to 8 digipeater addresses (56), first and last heard as time_t (112, then
// 112 + the size of time_t), frame type and mode bits (32-bit each), and 128
// spare bytes. With a 64-bit time_t a record has 264 bytes, with a 32-bit
// one 256. kHostHeardLayout is the layout of this machine.
//
// parseHeardList skips the zero-filled records the daemon leaves between
// used ones and an incomplete last record; a record with a corrupt sender
// more than 8 digipeaters or a time before 1970 or after 9999 is left out and added to `corrupt`. Pure;
// cannot fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/zelvlive/table_text.h"

struct HeardLayout {
  std::size_t timeSize = 8;  // 4 or 8
  std::size_t recordSize() const { return 112 + 2 * timeSize + 8 + 128; }
  std::size_t firstHeardOffset() const { return 112; }
  std::size_t lastHeardOffset() const { return 112 + timeSize; }
  std::size_t typeOffset() const { return 112 + 2 * timeSize; }
  std::size_t modeOffset() const { return 116 + 2 * timeSize; }
};

extern const HeardLayout kHostHeardLayout;

inline constexpr std::size_t kHeardPortOffset = 14;
inline constexpr std::size_t kHeardPortSize = 20;
inline constexpr std::size_t kHeardCountOffset = 36;
inline constexpr std::size_t kHeardDigipeaterCountOffset = 52;
inline constexpr std::size_t kHeardDigipeatersOffset = 56;
inline constexpr std::uint32_t kHeardDigipeaterLimit = 8;

struct HeardStation {
  std::string callsign;  // normal form
  std::string port;      // safe to print
  std::uint32_t frames = 0;
  std::uint32_t digipeaterCount = 0;  // 0: heard directly
  std::int64_t firstHeard = 0;        // seconds since 1970
  std::int64_t lastHeard = 0;
  std::uint32_t frameType = 0;
  std::uint32_t modeBits = 0;
};

std::vector<HeardStation> parseHeardList(std::string_view bytes, const HeardLayout& layout,
                                         std::vector<CorruptEntry>& corrupt);
