/*
 * Builds the document in one string, with a stack that holds for each open object or array whether
 * it has a member yet. Values, keys and opening brackets pass through beforeValue, which uses the
 * top of that stack to place commas and line breaks. A key sets afterKey_, so that its value
 * follows on the same line.
 */
#include "common/json_writer.h"

#include <cmath>
#include <cstdio>

#include "common/charset.h"

void JsonWriter::newline() {
  out_ += '\n';
  out_.append(2 * hasMembers_.size(), ' ');
}

void JsonWriter::beforeValue() {
  // The key has already written the comma and the indentation for this member.
  if (afterKey_) {
    afterKey_ = false;
    return;
  }
  if (hasMembers_.empty()) return;
  if (hasMembers_.back()) out_ += ',';
  hasMembers_.back() = true;
  newline();
}

void JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  hasMembers_.push_back(false);
}

void JsonWriter::close(char bracket) {
  bool any = hasMembers_.back();
  hasMembers_.pop_back();
  // The level is popped first, so the bracket lines up with the line that opened it; an empty
  // object stays "{}".
  if (any) newline();
  out_ += bracket;
}

void JsonWriter::endObject() { close('}'); }

void JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  hasMembers_.push_back(false);
}

void JsonWriter::endArray() { close(']'); }

void JsonWriter::key(std::string_view name) {
  beforeValue();
  out_ += jsonString(name);
  out_ += ": ";
  afterKey_ = true;
}

void JsonWriter::string(std::string_view cp437) {
  beforeValue();
  out_ += jsonString(cp437);
}

void JsonWriter::number(std::int64_t value) {
  beforeValue();
  out_ += std::to_string(value);
}

void JsonWriter::real(double value, int decimals) {
  beforeValue();
  if (!std::isfinite(value)) {
    out_ += "null";
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  // Rounding can leave a sign on zero: -0.04 with one decimal prints as "-0.0" and becomes "0.0",
  // while "-0.5" holds another digit and keeps its sign.
  std::string_view shown = text;
  // "-0.0" is a number, but not the one meant.
  if (shown.find_first_not_of("-0.") == std::string_view::npos && shown.starts_with('-')) shown.remove_prefix(1);
  out_ += shown;
}

void JsonWriter::boolean(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
}

void JsonWriter::null() {
  beforeValue();
  out_ += "null";
}

void JsonWriter::nullable(std::string_view name, const std::optional<std::string>& cp437) {
  key(name);
  if (cp437)
    string(*cp437);
  else
    null();
}

void JsonWriter::nullable(std::string_view name, const std::optional<int>& value) {
  key(name);
  if (value)
    number(*value);
  else
    null();
}

std::string JsonWriter::take() {
  out_ += '\n';
  return std::move(out_);
}

std::string jsonString(std::string_view cp437) {
  std::string out = "\"";
  // Escaping comes after the conversion, so the bytes of a multi-byte UTF-8 character, all 0x80 or
  // above, pass unchanged.
  for (char c : toUserCharset(cp437, Charset::utf8)) {
    auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}
