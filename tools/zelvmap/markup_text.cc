#include "tools/zelvmap/markup_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/cp437.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes that XML text can carry as they are: printable ASCII but & < > ".
struct PlainBytes {
  // Indexed by the unsigned byte; control bytes, 0x7F and bytes from 0x80 up stay false, so text
  // holding them takes the slower path through xmlEscaped.
  bool plain[256] = {};
  constexpr PlainBytes() {
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '&' && c != '<' && c != '>' && c != '"';
  }
};
constexpr PlainBytes kPlain;

}  // namespace

bool plainXmlText(std::string_view text) {
  for (char c : text)
    if (!kPlain.plain[static_cast<unsigned char>(c)]) return false;
  return true;
}

std::string xmlEscaped(std::string_view utf8) {
  if (plainXmlText(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\n':
      case '\t': out += c; break;
      default:
        // Bytes from 0x80 up belong to UTF-8 sequences and pass unchanged; without the cast, a
        // signed char would make them look smaller than 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) out += kReplacement;
        else out += c;
    }
  }
  return out;
}

void appendXmlText(std::string& out, std::string_view cp437) {
  if (plainXmlText(cp437)) out += cp437;
  else out += xmlEscaped(cp437ToUtf8(cp437));
}

std::string xmlText(std::string_view cp437) {
  if (plainXmlText(cp437)) return std::string(cp437);
  return xmlEscaped(cp437ToUtf8(cp437));
}

namespace {

// The bytes that stand as they are in a JSON string inside a <script>
// element: printable ASCII but " \ < > &, and from 0x80 up the bytes of
// UTF-8 text (a code page 437 byte there is a character to convert).
struct JsonPlainBytes {
  bool plain[256] = {};
  constexpr explicit JsonPlainBytes(bool utf8) {
    for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
    for (int c = 0x80; c < 0x100; ++c) plain[c] = utf8;
  }
};
constexpr JsonPlainBytes kJsonPlainCp437(false), kJsonPlainUtf8(true);

// `text` as a JSON string literal appended to `out`, in one pass: each run
// of bytes that stand as they are is copied at once, each other byte
// written as its escape or, for a code page 437 byte from 0x80 up, as its
// character in UTF-8.
void appendJsonString(std::string& out, std::string_view text, const JsonPlainBytes& plain) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const char* const run = at;
    while (at != end && plain.plain[static_cast<unsigned char>(*at)]) ++at;
    out.append(run, static_cast<std::size_t>(at - run));
    if (at == end) break;
    const auto u = static_cast<unsigned char>(*at++);
    switch (u) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '<': out += "\\u003c"; break;
      case '>': out += "\\u003e"; break;
      case '&': out += "\\u0026"; break;
      default:
        if (u >= 0x80) {
          appendUtf8(out, cp437CodePoint(u));
        } else {
          const char escape[] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
          out.append(escape, sizeof escape);
        }
    }
  }
  out += '"';
}

}  // namespace

void appendJsonText(std::string& out, std::string_view cp437) { appendJsonString(out, cp437, kJsonPlainCp437); }

std::string jsonText(std::string_view cp437) {
  std::string out;
  appendJsonString(out, cp437, kJsonPlainCp437);
  return out;
}

std::string jsonEscaped(std::string_view utf8) {
  std::string out;
  appendJsonString(out, utf8, kJsonPlainUtf8);
  return out;
}

char* writeAnyFixed(char* out, double value, int decimals) {
  static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  decimals = decimals < 0 ? 0 : decimals > 8 ? 8 : decimals;
  const double scaled = value * kPowers[decimals];
  if (!(std::fabs(scaled) <= 9e15)) {  // out of range, infinite or not a number
    *out++ = '0';
    return out;
  }
  // In whole units of the last digit.
  std::int64_t units = roundedUnits(scaled);
  if (units < 0) {
    *out++ = '-';
    units = -units;
  }
  // The digits, at least one before the point, written from the last; two
  // at a time before the point.
  auto u = static_cast<std::uint64_t>(units);
  int count = 1;
  for (std::uint64_t rest = u; rest >= 10; rest /= 10) ++count;
  if (count <= decimals) count = decimals + 1;
  char* const end = out + count + (decimals > 0 ? 1 : 0);
  char* p = end;
  for (int i = 0; i < decimals; ++i, u /= 10) *--p = static_cast<char>('0' + u % 10);
  if (decimals > 0) *--p = '.';
  for (; u >= 100; u /= 100) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * (u % 100), 2);
  }
  if (u >= 10) {
    p -= 2;
    std::memcpy(p, kDigitPairs + 2 * u, 2);
  } else if (p != out) {
    *--p = static_cast<char>('0' + u);
  }
  return end;
}

char* writeInteger(char* out, std::int64_t value) {
  if (value >= 0 && value < 10) {  // the map's classes
    *out = static_cast<char>('0' + value);
    return out + 1;
  }
  if (value >= 0 && value < 10000) {  // station indexes and most baud rates
    const auto v = static_cast<std::uint32_t>(value);
    // low points at the last two digits: 1205 is written as 12 then 05, 205 as 2 then 05, and a
    // value below 100 comes from low alone.
    const char* low = kDigitPairs + 2 * (v % 100);
    if (v >= 1000) {
      std::memcpy(out, kDigitPairs + 2 * (v / 100), 2);
      out += 2;
    } else if (v >= 100) {
      *out++ = static_cast<char>('0' + v / 100);
    } else {
      *out++ = low[0];
      *out = low[1];
      return out + 1;
    }
    std::memcpy(out, low, 2);
    return out + 2;
  }
  // The longest int64 text has 20 characters with its sign, so 24 suffice and the error code can
  // be ignored.
  return std::to_chars(out, out + 24, value).ptr;
}

void appendFixed(std::string& out, double value, int decimals) {
  // The longest text of writeFixed is a sign, 16 digits and a point, well within this space.
  char text[kNumberSpace];
  out.append(text, static_cast<std::size_t>(writeFixed(text, value, decimals) - text));
}

std::string fixed(double value, int decimals) {
  std::string out;
  appendFixed(out, value, decimals);
  return out;
}

void appendInteger(std::string& out, std::int64_t value) {
  char text[kNumberSpace];
  out.append(text, static_cast<std::size_t>(writeInteger(text, value) - text));
}
