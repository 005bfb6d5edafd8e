/*
 * Pins the byte layout of the host protocol's frames and what the decoders accept. A frame is a
 * type letter, a two-byte payload length with the low byte first, and the payload. The encoders
 * return the whole frame while the decoders take the payload alone, so the round trips strip three
 * bytes with substr(3). A payload that does not fit its type must decode to an empty optional.
 */
#include <gtest/gtest.h>

#include "host/host_frames.h"

namespace {

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

TEST(FrameCodec, FramesCarryTypeLittleEndianLengthAndPayload) {
  EXPECT_EQ(encodeInterruptCall(0xDFFF, nullptr), bytes({'I', 2, 0, 0xFF, 0xDF}));
  EXPECT_EQ(encodeRegisters({0x4750, 0x0102, 0x0304, 0x0506}), bytes({'i', 8, 0, 0x50, 0x47, 2, 1, 4, 3, 6, 5}));
  // Entry 1 has no line in its payload, so the text is dropped. Entry 2 puts a length byte before
  // its text, which makes 4 payload bytes for "ab".
  EXPECT_EQ(encodeEntryCall(1, "ignored"), bytes({'E', 1, 0, 1}));
  EXPECT_EQ(encodeEntryCall(2, "ab"), bytes({'E', 4, 0, 2, 2, 'a', 'b'}));
  EXPECT_EQ(encodeOutputCall({0x30000030, 7, 1, 0, "x\r"}),
            bytes({'W', 10, 0, 0x30, 0, 0, 0x30, 7, 1, 0, 2, 'x', '\r'}));
  EXPECT_EQ(encodeChannelCall({0x20000020, 7}), bytes({'C', 5, 0, 0x20, 0, 0, 0x20, 7}));
  EXPECT_EQ(encodeHandlerReturn(1), bytes({'R', 1, 0, 1}));
  RegistrationBlock block{};
  block[0] = 0x34;
  block[2] = 1;
  std::string call = encodeInterruptCall(0xDF00, &block);
  ASSERT_EQ(call.size(), 3u + 2 + 18);
  EXPECT_EQ(call.substr(0, 6), bytes({'I', 20, 0, 0x00, 0xDF, 0x34}));
}

TEST(FrameCodec, DecodingRoundTrips) {
  // The explicit length 12 keeps the leading NUL, where a plain C string would end.
  std::string w = encodeOutputCall({0x12345678, 3, 0, 1, std::string("\0\xFF%c de %y >", 12)});
  std::optional<OutputCall> out = decodeOutputCall(std::string_view(w).substr(3));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->routine, 0x12345678u);
  EXPECT_EQ(out->bl, 3);
  EXPECT_EQ(out->cl, 1);
  EXPECT_EQ(out->text, std::string("\0\xFF%c de %y >", 12));
  std::optional<EntryCall> entry = decodeEntryCall(std::string_view(encodeEntryCall(2, "Q")).substr(3));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->entry, 2);
  EXPECT_EQ(entry->line, "Q");
  std::optional<Registers> r = decodeRegisters(std::string_view(encodeRegisters({1, 2, 3, 4})).substr(3));
  ASSERT_TRUE(r);
  // The fourth word becomes the high half and the second the low half.
  EXPECT_EQ(r->esBx(), 0x00040002u);
}

TEST(FrameCodec, LongTextsAreCutAt255) {
  std::string w = encodeOutputCall({0, 0, 0, 0, std::string(300, 'a')});
  // The payload is 263 bytes, 0x0107, so both bytes of the length field are in use.
  EXPECT_EQ(w.size(), 3u + 7 + 1 + 255);
  std::optional<EntryCall> entry = decodeEntryCall(std::string_view(encodeEntryCall(2, std::string(400, 'b'))).substr(3));
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->line.size(), 255u);
}

TEST(FrameCodec, PayloadsThatDoNotFitTheirTypeAreRejected) {
  EXPECT_FALSE(decodeEntryCall(""));
  EXPECT_FALSE(decodeEntryCall(bytes({0})));
  EXPECT_FALSE(decodeEntryCall(bytes({5})));
  // Entry 1 takes no line, so even a zero length byte is surplus.
  EXPECT_FALSE(decodeEntryCall(bytes({1, 0})));
  EXPECT_FALSE(decodeEntryCall(bytes({2})));
  EXPECT_FALSE(decodeEntryCall(bytes({2, 3, 'a', 'b'})));       // line shorter than its length byte
  EXPECT_FALSE(decodeEntryCall(bytes({2, 1, 'a', 'b'})));       // bytes after the line
  EXPECT_FALSE(decodeRegisters(bytes({0x50, 0x47})));
  EXPECT_FALSE(decodeInterruptCall(bytes({0x00, 0xDF, 1, 2})));  // registration without its block
  EXPECT_FALSE(decodeInterruptCall(bytes({0xFF, 0xDF, 0})));
  EXPECT_FALSE(decodeOutputCall(bytes({0, 0, 0, 0, 0, 0, 0, 5, 'a'})));
  EXPECT_FALSE(decodeChannelCall(bytes({0, 0, 0, 0})));
  EXPECT_FALSE(decodeChannelData(std::string(357, '\0')));
  EXPECT_FALSE(decodeHandlerReturn(""));
  EXPECT_TRUE(decodeEntryCall(bytes({4})));
  // A zero length byte is a valid empty line; leaving the byte out is not.
  EXPECT_TRUE(decodeEntryCall(bytes({2, 0})));
}

}  // namespace
