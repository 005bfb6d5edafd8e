#include "tests/zelvlive/heard_records.h"

#include <cstring>

namespace {

template <typename T>
void put(std::string& record, std::size_t offset, T value) {
  std::memcpy(record.data() + offset, &value, sizeof value);
}

std::size_t recordSize(int timeSize) { return 112 + 2 * static_cast<std::size_t>(timeSize) + 8 + 128; }

}  // namespace

std::string shifted(const std::string& callsign) {
  std::size_t dash = callsign.find('-');
  std::string base = callsign.substr(0, dash);
  int ssid = dash == std::string::npos ? 0 : std::stoi(callsign.substr(dash + 1));
  std::string out(7, '\0');
  for (std::size_t i = 0; i < 6; ++i)
    out[i] = static_cast<char>((i < base.size() ? static_cast<unsigned char>(base[i]) : ' ') << 1);
  // The SSID takes bits 1 to 4: -7 gives 0x60 | 0x0E = 0x6E.
  out[6] = static_cast<char>(0x60 | ((ssid & 0x0F) << 1));
  return out;
}

std::string heardRecord(const TestHeard& heard, int timeSize) {
  std::string record(recordSize(timeSize), '\0');
  record.replace(0, 7, shifted(heard.callsign));
  record.replace(7, 7, shifted("ID"));
  // At most 19 bytes, so the 20th stays zero and ends the name.
  std::memcpy(record.data() + 14, heard.port.data(), heard.port.size() < 19 ? heard.port.size() : 19);
  put<std::uint32_t>(record, 36, heard.frames);
  put<std::uint32_t>(record, 52, heard.digipeaters);
  // Eight addresses fill offsets 56 to 111; a ninth would run into the heard times at 112.
  for (std::uint32_t d = 0; d < heard.digipeaters && d < 8; ++d) record.replace(56 + 7 * d, 7, shifted("DB0DIG"));
  std::size_t first = 112, last = 112 + static_cast<std::size_t>(timeSize);
  if (timeSize == 4) {
    put<std::int32_t>(record, first, static_cast<std::int32_t>(heard.firstHeard));
    put<std::int32_t>(record, last, static_cast<std::int32_t>(heard.lastHeard));
  } else {
    put<std::int64_t>(record, first, heard.firstHeard);
    put<std::int64_t>(record, last, heard.lastHeard);
  }
  put<std::uint32_t>(record, 112 + 2 * static_cast<std::size_t>(timeSize), 9);  // an I frame
  put<std::uint32_t>(record, 116 + 2 * static_cast<std::size_t>(timeSize), 0x10);  // NET/ROM
  return record;
}

std::string heardGap(int timeSize) { return std::string(recordSize(timeSize), '\0'); }
