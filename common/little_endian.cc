/*
 * Stores numbers in records lowest byte first, whatever the byte order of the machine, and texts
 * behind a length byte.
 */
#include "common/little_endian.h"

void putU8(unsigned char* record, std::size_t offset, std::uint8_t value) { record[offset] = value; }

void putU16(unsigned char* record, std::size_t offset, std::uint16_t value) {
  record[offset] = static_cast<unsigned char>(value & 0xFF);
  record[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void putI16(unsigned char* record, std::size_t offset, std::int16_t value) {
  putU16(record, offset, static_cast<std::uint16_t>(value));
}

void putI32(unsigned char* record, std::size_t offset, std::int32_t value) {
  auto u = static_cast<std::uint32_t>(value);
  // Shifting the unsigned copy carries the sign along as plain bits: -2 is stored as FE FF FF FF.
  for (int i = 0; i < 4; ++i) record[offset + static_cast<std::size_t>(i)] = static_cast<unsigned char>(u >> (8 * i));
}

void putCountedText(unsigned char* record, std::size_t offset, std::size_t capacity,
                    std::string_view text) {
  // The capacity must not exceed 255, or the length byte could not hold it; "ABCD" in capacity 3
  // is stored as 3, A, B, C.
  std::size_t length = text.size() < capacity ? text.size() : capacity;
  record[offset] = static_cast<unsigned char>(length);
  for (std::size_t i = 0; i < capacity; ++i)
    record[offset + 1 + i] = i < length ? static_cast<unsigned char>(text[i]) : ' ';
}
