// A writer of heard-list records for the tests, after the heard daemon's
// record: 7-byte shifted sender and destination, a 20-byte port name,
// five 32-bit counts (frames, S, U, I, digipeaters), 8 digipeater
// addresses, first and last heard as time_t (4 or 8 bytes), type and mode,
// 128 spare bytes; numbers in this machine's byte order.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

// The size of time_t on this machine, which the heard daemon writes.
inline constexpr int kTimeSize = static_cast<int>(sizeof(std::time_t));

struct TestHeard {
  std::string callsign = "DB0ABC";  // "CALL" or "CALL-N"; written shifted as it stands
  std::string port = "ax0";
  std::uint32_t digipeaters = 0;
  std::int64_t lastHeard = 0;
  std::int64_t firstHeard = 0;
  std::uint32_t frames = 1;
};

// One record; timeSize 8 (264 bytes) or 4 (256 bytes).
std::string heardRecord(const TestHeard& heard, int timeSize = kTimeSize);
// A zero-filled record, as the daemon leaves between used ones.
std::string heardGap(int timeSize = kTimeSize);
// The 7 bytes of a shifted AX.25 address.
std::string shifted(const std::string& callsign);
