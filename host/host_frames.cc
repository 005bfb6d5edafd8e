/*
 * Builds a frame by appending fields to a payload string and wrapping it in encodeFrame, and takes
 * a payload apart again by fixed offsets. The byteAt, wordAt and longAt helpers check no bounds,
 * so a decoder has to compare the payload size before it reads. Decoders never see the type byte;
 * the caller picks the one that fits. Each encoder and its decoder share one field layout, so a
 * change to one needs the same change in the other.
 */
#include "host/host_frames.h"

#include <algorithm>

namespace {

// Low byte first whatever the machine's own order: 0x4750 becomes the bytes 50 47.
void putWord(std::string& out, std::uint16_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>(value >> 8);
}

// The low word goes first, so an address made by farAddress travels as offset, then segment.
void putLong(std::string& out, std::uint32_t value) {
  putWord(out, static_cast<std::uint16_t>(value & 0xFFFF));
  putWord(out, static_cast<std::uint16_t>(value >> 16));
}

// The cut keeps the size within its single length byte; an empty text still gives one zero byte.
void putCounted(std::string& out, std::string_view text) {
  std::string_view cut = text.substr(0, std::min<std::size_t>(text.size(), 255));
  out += static_cast<char>(cut.size());
  out += cut;
}

std::uint8_t byteAt(std::string_view bytes, std::size_t at) { return static_cast<unsigned char>(bytes[at]); }

std::uint16_t wordAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8);
}

std::uint32_t longAt(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(wordAt(bytes, at)) | static_cast<std::uint32_t>(wordAt(bytes, at + 2)) << 16;
}

// A length-prefixed text that must end exactly at the end of `bytes`.
std::optional<std::string> countedAtEnd(std::string_view bytes, std::size_t at) {
  if (at >= bytes.size()) return std::nullopt;
  std::size_t length = byteAt(bytes, at);
  // Both a short text and trailing bytes are refused: with `at` 0, the bytes 02 41 42 fit because
  // 3 = 0 + 1 + 2, while a fourth byte gives std::nullopt.
  if (bytes.size() != at + 1 + length) return std::nullopt;
  return std::string(bytes.substr(at + 1));
}

}  // namespace

std::string encodeFrame(char type, std::string_view payload) {
  std::string out(1, type);
  // Length field and payload are capped at the same 65535 bytes, so the reader of the stream stays
  // in step with the frames.
  putWord(out, static_cast<std::uint16_t>(std::min<std::size_t>(payload.size(), 0xFFFF)));
  out += payload.substr(0, 0xFFFF);
  return out;
}

// Skips the type byte at index 0; the header 69 08 00 gives 8.
std::uint16_t payloadLength(const unsigned char* header) {
  return static_cast<std::uint16_t>(header[1] | header[2] << 8);
}

// A null block leaves just the two bytes of AX. Nothing here ties the block to AX, but
// decodeInterruptCall accepts one for 0xDF00 only and insists on it there.
std::string encodeInterruptCall(std::uint16_t ax, const RegistrationBlock* block) {
  std::string payload;
  putWord(payload, ax);
  if (block != nullptr) payload.append(reinterpret_cast<const char*>(block->data()), block->size());
  return encodeFrame(frame::interruptCall, payload);
}

std::string encodeRegisters(const Registers& registers) {
  std::string payload;
  // The order fixes the offsets 0, 2, 4 and 6 that decodeRegisters reads.
  for (std::uint16_t word : {registers.ax, registers.bx, registers.cx, registers.es}) putWord(payload, word);
  return encodeFrame(frame::registers, payload);
}

std::string encodeEntryCall(std::uint8_t entry, std::string_view line) {
  std::string payload(1, static_cast<char>(entry));
  // Entry 2 carries the length byte even for an empty line (02 00); the decoder refuses it without
  // one.
  if (entry == 2) putCounted(payload, line);
  return encodeFrame(frame::entryCall, payload);
}

// Layout: routine at 0, BL at 4, BH at 5, CL at 6, and the counted text from 7 to the end.
std::string encodeOutputCall(const OutputCall& call) {
  std::string payload;
  putLong(payload, call.routine);
  payload += static_cast<char>(call.bl);
  payload += static_cast<char>(call.bh);
  payload += static_cast<char>(call.cl);
  putCounted(payload, call.text);
  return encodeFrame(frame::output, payload);
}

std::string encodeChannelCall(const ChannelCall& call) {
  std::string payload;
  putLong(payload, call.routine);
  payload += static_cast<char>(call.bl);
  return encodeFrame(frame::channelCall, payload);
}

std::string encodeChannelData(const std::array<unsigned char, kChannelInfoSize>& info) {
  return encodeFrame(frame::channelData, std::string_view(reinterpret_cast<const char*>(info.data()), info.size()));
}

std::string encodeHandlerReturn(std::uint8_t bl) {
  return encodeFrame(frame::handlerReturn, std::string(1, static_cast<char>(bl)));
}

std::optional<InterruptCall> decodeInterruptCall(std::string_view payload) {
  if (payload.size() < 2) return std::nullopt;
  InterruptCall call;
  call.ax = wordAt(payload, 0);
  if (call.ax == 0xDF00) {
    // Exactly 20 bytes, AX and the 18 of the block, so the copy below fills the array and cannot
    // run past it.
    if (payload.size() != 2 + kRegistrationSize) return std::nullopt;
    RegistrationBlock block{};
    std::copy(payload.begin() + 2, payload.end(), block.begin());
    call.block = block;
  } else if (payload.size() != 2) {
    return std::nullopt;
  }
  return call;
}

std::optional<Registers> decodeRegisters(std::string_view payload) {
  if (payload.size() != 8) return std::nullopt;
  return Registers{wordAt(payload, 0), wordAt(payload, 2), wordAt(payload, 4), wordAt(payload, 6)};
}

std::optional<EntryCall> decodeEntryCall(std::string_view payload) {
  if (payload.empty()) return std::nullopt;
  EntryCall call;
  call.entry = byteAt(payload, 0);
  if (call.entry < 1 || call.entry > 4) return std::nullopt;
  if (call.entry != 2) {
    if (payload.size() != 1) return std::nullopt;
    return call;
  }
  std::optional<std::string> line = countedAtEnd(payload, 1);
  if (!line) return std::nullopt;
  call.line = *line;
  return call;
}

std::optional<OutputCall> decodeOutputCall(std::string_view payload) {
  // Four bytes of routine, three registers and the length byte of an empty text make 8 the
  // smallest payload.
  if (payload.size() < 8) return std::nullopt;
  std::optional<std::string> text = countedAtEnd(payload, 7);
  if (!text) return std::nullopt;
  return OutputCall{longAt(payload, 0), byteAt(payload, 4), byteAt(payload, 5), byteAt(payload, 6), *text};
}

std::optional<ChannelCall> decodeChannelCall(std::string_view payload) {
  if (payload.size() != 5) return std::nullopt;
  return ChannelCall{longAt(payload, 0), byteAt(payload, 4)};
}

std::optional<std::array<unsigned char, kChannelInfoSize>> decodeChannelData(std::string_view payload) {
  if (payload.size() != kChannelInfoSize) return std::nullopt;
  std::array<unsigned char, kChannelInfoSize> info{};
  std::copy(payload.begin(), payload.end(), info.begin());
  return info;
}

std::optional<std::uint8_t> decodeHandlerReturn(std::string_view payload) {
  if (payload.size() != 1) return std::nullopt;
  return byteAt(payload, 0);
}
