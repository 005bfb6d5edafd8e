// Little-endian numbers and length-prefixed texts inside fixed-size records.
//
// Records are read and written field by field at their offsets with these
// helpers, never by casting a struct over the bytes. Callers pass offsets
// inside the record; the helpers do not check them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Inline: a database load decodes some 100,000 fields with them.
inline std::uint8_t getU8(const unsigned char* record, std::size_t offset) { return record[offset]; }
inline std::uint16_t getU16(const unsigned char* record, std::size_t offset) {
  return static_cast<std::uint16_t>(record[offset] | (record[offset + 1] << 8));
}
inline std::int16_t getI16(const unsigned char* record, std::size_t offset) {
  return static_cast<std::int16_t>(getU16(record, offset));
}
inline std::int32_t getI32(const unsigned char* record, std::size_t offset) {
  std::uint32_t value = static_cast<std::uint32_t>(record[offset]) |
                        (static_cast<std::uint32_t>(record[offset + 1]) << 8) |
                        (static_cast<std::uint32_t>(record[offset + 2]) << 16) |
                        (static_cast<std::uint32_t>(record[offset + 3]) << 24);
  return static_cast<std::int32_t>(value);
}

void putU8(unsigned char* record, std::size_t offset, std::uint8_t value);
void putU16(unsigned char* record, std::size_t offset, std::uint16_t value);
void putI16(unsigned char* record, std::size_t offset, std::int16_t value);
void putI32(unsigned char* record, std::size_t offset, std::int32_t value);

// A text field of capacity c: one length byte, then c character bytes of
// which only the first `length` count. Writes the text (cut to `capacity`)
// and fills the unused bytes with blanks.
void putCountedText(unsigned char* record, std::size_t offset, std::size_t capacity,
                    std::string_view text);

