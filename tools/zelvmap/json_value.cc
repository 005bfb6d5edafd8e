/*
 * Turns JSON text into a tree of JsonValue, with one cursor, at_, shared by the reading methods.
 * parse picks a method by the first character, and array and object call parse again for what they
 * hold. Each method leaves the cursor just past what it read; false means stop, and is passed up
 * unchanged to document, which adds the byte position. readJsonFile loads a whole file within a
 * size limit and hands it to parseJson.
 */
#include "tools/zelvmap/json_value.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "common/env.h"

// names[i] belongs to members[i]. The search is linear and gives the first of repeated names, or
// null when there is none.
const JsonValue* JsonValue::member(std::string_view name) const {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return &members[i];
  return nullptr;
}

namespace {

// A recursive-descent reader; the first fault it meets is the reason.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  std::variant<JsonValue, JsonError> document() {
    JsonValue value;
    // Blanks are skipped only after a good parse, and then the text must be used up. "{} x" gives
    // "text after the document at byte 3".
    if (!parse(value, 0) || (skipBlanks(), at_ != text_.size() && !fail("text after the document"))) {
      return JsonError{(error_.empty() ? std::string("unexpected text") : error_) + " at byte " + std::to_string(at_)};
    }
    return value;
  }

 private:
  bool fail(const char* why) {
    // Keeps the earliest reason and returns false, so that callers can write return fail(...).
    if (error_.empty()) error_ = why;
    return false;
  }
  void skipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool literal(std::string_view word) {
    // What follows the word is not looked at here: "truex" reads as true and leaves the x for the
    // caller to refuse.
    if (text_.substr(at_, word.size()) != word) return fail("unknown word");
    at_ += word.size();
    return true;
  }
  bool parse(JsonValue& out, int depth) {
    // The outermost value has depth 0 and each array or object adds 1. The limit bounds the
    // recursion, so a long run of [ gives an error instead of using up the stack.
    if (depth > kMostJsonDepth) return fail("nested too deeply");
    skipBlanks();
    if (at_ >= text_.size()) return fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return object(out, depth);
    if (c == '[') return array(out, depth);
    if (c == '"') {
      out.type = JsonValue::Type::string;
      return string(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = JsonValue::Type::boolean;
      out.truth = c == 't';
      return literal(c == 't' ? "true" : "false");
    }
    // Sets no type, so the value keeps the one it was created with.
    if (c == 'n') return literal("null");
    return number(out);
  }
  // The digits from `at`, giving where they end.
  std::size_t digits(std::size_t at) const {
    while (at < text_.size() && text_[at] >= '0' && text_[at] <= '9') ++at;
    return at;
  }
  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, as JSON writes numbers.
  bool number(JsonValue& out) {
    // The form is checked by hand first because from_chars also takes texts that JSON does not
    // allow, such as "inf" or "1.".
    std::size_t end = at_;
    if (end < text_.size() && text_[end] == '-') ++end;
    if (end >= text_.size() || text_[end] < '0' || text_[end] > '9') return fail(end == at_ ? "not a value" : "not a number");
    // A leading 0 ends the whole part, so "012" reads as 0 and the caller then meets the "12" and
    // refuses it.
    end = text_[end] == '0' ? end + 1 : digits(end);
    if (end < text_.size() && text_[end] == '.') {
      const std::size_t fraction = end + 1;
      if ((end = digits(fraction)) == fraction) return fail("not a number");
    }
    if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < text_.size() && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
      if ((end = digits(exponent)) == exponent) return fail("not a number");
    }
    const char* begin = text_.data() + at_;
    auto [ptr, ec] = std::from_chars(begin, text_.data() + end, out.number);
    // A number beyond the range of a double, such as 1e999, is refused rather than stored as
    // infinity.
    if (ec != std::errc() || ptr != text_.data() + end || !std::isfinite(out.number)) return fail("not a number");
    out.type = JsonValue::Type::number;
    at_ = end;
    return true;
  }
  // Four hexadecimal digits of a \u escape, or -1.
  long hex4() {
    if (at_ + 4 > text_.size()) return -1;
    long v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_ + static_cast<std::size_t>(i)];
      const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    // Moves only when all four digits are good, so a failed call leaves the cursor where it was.
    at_ += 4;
    return v;
  }
  // The first byte tells the length and each further byte carries six bits: U+00E9 becomes C3 A9.
  static void appendUtf8(std::string& out, long c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  bool unicodeEscape(std::string& out) {
    long c = hex4();
    if (c < 0) return fail("bad \\u escape in a string");
    if (c >= 0xD800 && c < 0xDC00 && text_.substr(at_, 2) == "\\u") {
      const std::size_t mark = at_;
      at_ += 2;
      const long low = hex4();
      if (low >= 0xDC00 && low < 0xE000) {
        // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
        // U+1F600.
        appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        return true;
      }
      at_ = mark;  // not a pair: the next escape is read on its own
    }
    if (c >= 0xD800 && c < 0xE000) {
      // Half a pair on its own has no UTF-8 form, so a question mark takes its place.
      out += '?';
    } else {
      appendUtf8(out, c);
    }
    return true;
  }
  bool string(std::string& out) {
    ++at_;  // the opening quote
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // The cast matters where char is signed: the bytes of UTF-8 letters would be negative and be
      // refused as control characters.
      if (static_cast<unsigned char>(c) < 0x20) return fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      // The two texts run in parallel: n is at index 5 of the first, and index 5 of the second is
      // the line feed.
      static constexpr std::string_view kPlain = "\"\\/bfnrt", kMeant = "\"\\/\b\f\n\r\t";
      if (e == 'u') {
        if (!unicodeEscape(out)) return false;
      } else if (std::size_t k = kPlain.find(e); k != std::string_view::npos) {
        out += kMeant[k];
      } else {
        return fail("bad escape in a string");
      }
    }
    return fail("unterminated string");
  }
  bool array(JsonValue& out, int depth) {
    out.type = JsonValue::Type::array;
    ++at_;
    skipBlanks();
    // The empty array is settled before the loop, so inside it a value must follow each comma and
    // "[1,]" fails with "not a value".
    if (at_ < text_.size() && text_[at_] == ']') return ++at_, true;
    for (;;) {
      out.items.emplace_back();
      // The reference to the last item stays good during the call, since nested values are added
      // to that item's own vectors.
      if (!parse(out.items.back(), depth + 1)) return false;
      skipBlanks();
      if (at_ >= text_.size()) return fail("unterminated array");
      if (text_[at_] == ']') return ++at_, true;
      if (text_[at_] != ',') return fail("expected , or ]");
      ++at_;
    }
  }
  bool object(JsonValue& out, int depth) {
    out.type = JsonValue::Type::object;
    ++at_;
    skipBlanks();
    if (at_ < text_.size() && text_[at_] == '}') return ++at_, true;
    for (;;) {
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != '"') return fail("expected a member name");
      std::string name;
      if (!string(name)) return false;
      skipBlanks();
      if (at_ >= text_.size() || text_[at_] != ':') return fail("expected :");
      ++at_;
      // Name and member are added together, so the two vectors keep the same length. Repeated
      // names are all kept.
      out.names.push_back(std::move(name));
      out.members.emplace_back();
      if (!parse(out.members.back(), depth + 1)) return false;
      skipBlanks();
      if (at_ >= text_.size()) return fail("unterminated object");
      if (text_[at_] == '}') return ++at_, true;
      if (text_[at_] != ',') return fail("expected , or }");
      ++at_;
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

std::variant<JsonValue, JsonError> parseJson(std::string_view text) { return JsonReader(text).document(); }

std::variant<JsonValue, JsonError> readJsonFile(const std::string& path, std::size_t mostBytes) {
  Env& os = env();
  bool regular = false;
  const int fd = os.openForReading(path, regular);
  // A negative descriptor carries the error number with its sign turned.
  if (fd < 0) return JsonError{std::strerror(-fd)};
  std::string text;
  char buffer[65536];
  long n = 0;
  while ((n = os.read(fd, buffer, sizeof buffer)) > 0) {
    // Checked before appending, so the text never grows past mostBytes; a file of exactly that
    // size is accepted.
    if (text.size() + static_cast<std::size_t>(n) > mostBytes) {
      os.close(fd);
      return JsonError{"larger than " + std::to_string(mostBytes >> 20) + " MiB"};
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  // Both the end of the file (0) and a read error (negative) lead here, so the file is closed
  // before the two are told apart.
  os.close(fd);
  if (n < 0) return JsonError{std::strerror(static_cast<int>(-n))};
  auto parsed = parseJson(text);
  // Only faults in the text get this prefix; failures to open or read have returned above.
  if (auto* error = std::get_if<JsonError>(&parsed)) error->reason = "not JSON: " + error->reason;
  return parsed;
}
