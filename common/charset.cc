/*
 * Outgoing text is converted in one call, byte by byte, while incoming text goes through a decoder
 * object that carries a half-read UTF-8 sequence from one take to the next. take gathers the bits
 * of a sequence and finishSequence turns them into one output byte. A decoder therefore belongs to
 * a single stream and must receive its bytes in order.
 */
#include "common/charset.h"

#include "common/cp437.h"
#include "common/env.h"

namespace {

char cp437Or(std::uint32_t codePoint) {
  std::optional<unsigned char> byte = cp437ByteFor(codePoint);
  return byte ? static_cast<char>(*byte) : kStandIn;
}

}  // namespace

std::optional<Charset> charsetNamed(std::string_view name) {
  if (name == "cp437") return Charset::cp437;
  if (name == "utf-8") return Charset::utf8;
  if (name == "latin1") return Charset::latin1;
  return std::nullopt;
}

std::string_view charsetName(Charset charset) {
  switch (charset) {
    case Charset::cp437: return "cp437";
    case Charset::utf8: return "utf-8";
    default: return "latin1";
  }
}

std::string toUserCharset(std::string_view cp437, Charset to) {
  if (to == Charset::cp437) return std::string(cp437);
  if (to == Charset::utf8) return cp437ToUtf8(cp437);
  std::string out;
  out.reserve(cp437.size());
  for (char c : cp437) {
    std::uint32_t codePoint = cp437CodePoint(static_cast<unsigned char>(c));
    // Latin-1 bytes equal the first 256 Unicode code points, so no second table is needed.
    out += codePoint <= 0xFF ? static_cast<char>(codePoint) : kStandIn;
  }
  return out;
}

void InputDecoder::finishSequence(std::string& out) {
  // Refuses overlong forms: C1 81 gathers 0x41 with length 2, which is below 0x80, so it gives
  // kStandIn and not a second spelling of "A".
  bool shortest = (length_ == 2 && codePoint_ >= 0x80) || (length_ == 3 && codePoint_ >= 0x800) ||
                  (length_ == 4 && codePoint_ >= 0x10000 && codePoint_ < 0x110000);
  out += shortest ? cp437Or(codePoint_) : kStandIn;
  missing_ = length_ = 0;
}

std::string InputDecoder::take(std::string_view bytes) {
  if (from_ == Charset::cp437) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (from_ == Charset::latin1) {
      out += cp437Or(byte);
      continue;
    }
    if (missing_ > 0) {
      if ((byte & 0xC0) == 0x80) {
        // Each continuation byte adds six low bits: C3 A9 gives 3 << 6 | 0x29 = 0xE9.
        codePoint_ = codePoint_ << 6 | (byte & 0x3F);
        ++length_;
        if (--missing_ == 0) finishSequence(out);
        continue;
      }
      out += kStandIn;  // the sequence broke off; this byte starts afresh
      missing_ = length_ = 0;
    }
    if (byte < 0x80) {
      out += c;
    } else if ((byte & 0xE0) == 0xC0) {
      codePoint_ = byte & 0x1F, missing_ = 1, length_ = 1;
    } else if ((byte & 0xF0) == 0xE0) {
      codePoint_ = byte & 0x0F, missing_ = 2, length_ = 1;
    } else if ((byte & 0xF8) == 0xF0) {
      codePoint_ = byte & 0x07, missing_ = 3, length_ = 1;
    } else {
      out += kStandIn;
    }
  }
  return out;
}

bool localeIsUtf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    std::optional<std::string> value = env().variable(name);
    // An empty variable counts as unset. The first non-empty one decides alone, so LC_ALL=C gives
    // false even when LANG names UTF-8.
    if (!value || value->empty()) continue;
    std::string lower = *value;
    for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
  }
  return false;
}
