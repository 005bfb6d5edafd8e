// The frames of the host link, both directions, as bytes.
//
// A frame is one type byte, a 16-bit little-endian payload length and the
// payload. encode* build whole frames (type and length included); decode*
// take a payload and give std::nullopt when its length or content does not
// fit the frame type, so a broken or hostile peer can never read past a
// payload. Pure functions; nothing here touches a socket.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frame {
inline constexpr char interruptCall = 'I';  // plug-in -> host
inline constexpr char registers = 'i';      // host -> plug-in
inline constexpr char entryCall = 'E';      // host -> plug-in
inline constexpr char output = 'W';         // plug-in -> host
inline constexpr char channelCall = 'C';    // plug-in -> host
inline constexpr char channelData = 'c';    // host -> plug-in
inline constexpr char handlerReturn = 'R';  // plug-in -> host
}  // namespace frame

inline constexpr std::size_t kFrameHeaderSize = 3;
inline constexpr std::size_t kRegistrationSize = 18;
inline constexpr std::size_t kChannelInfoSize = 358;
inline constexpr std::uint16_t kHostAnswer = 0x4750;

using RegistrationBlock = std::array<unsigned char, kRegistrationSize>;

struct Frame {
  char type = 0;
  std::string payload;
};

// A far address as the frames carry it: offset word, then segment word.
inline std::uint32_t farAddress(std::uint16_t segment, std::uint16_t offset) {
  return static_cast<std::uint32_t>(segment) << 16 | offset;
}

struct Registers {
  std::uint16_t ax = 0, bx = 0, cx = 0, es = 0;
  std::uint32_t esBx() const { return farAddress(es, bx); }
};

struct InterruptCall {
  std::uint16_t ax = 0;
  std::optional<RegistrationBlock> block;  // present for AX = 0xDF00
};

struct EntryCall {
  std::uint8_t entry = 0;
  std::string line;  // entry 2 only
};

struct OutputCall {
  std::uint32_t routine = 0;
  std::uint8_t bl = 0, bh = 0, cl = 0;
  std::string text;
};

struct ChannelCall {
  std::uint32_t routine = 0;
  std::uint8_t bl = 0;
};

std::string encodeFrame(char type, std::string_view payload);
// The payload length of a frame header (3 bytes).
std::uint16_t payloadLength(const unsigned char* header);

std::string encodeInterruptCall(std::uint16_t ax, const RegistrationBlock* block);
std::string encodeRegisters(const Registers& registers);
// The line is cut to 255 characters.
std::string encodeEntryCall(std::uint8_t entry, std::string_view line);
// The text is cut to 255 characters.
std::string encodeOutputCall(const OutputCall& call);
std::string encodeChannelCall(const ChannelCall& call);
std::string encodeChannelData(const std::array<unsigned char, kChannelInfoSize>& info);
std::string encodeHandlerReturn(std::uint8_t bl);

std::optional<InterruptCall> decodeInterruptCall(std::string_view payload);
std::optional<Registers> decodeRegisters(std::string_view payload);
// Entries 1 to 4; entry 2 carries exactly one length-prefixed line.
std::optional<EntryCall> decodeEntryCall(std::string_view payload);
std::optional<OutputCall> decodeOutputCall(std::string_view payload);
std::optional<ChannelCall> decodeChannelCall(std::string_view payload);
std::optional<std::array<unsigned char, kChannelInfoSize>> decodeChannelData(std::string_view payload);
std::optional<std::uint8_t> decodeHandlerReturn(std::string_view payload);
