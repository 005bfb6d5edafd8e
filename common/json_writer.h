// A JSON document written as it is built: objects, arrays, strings,
// numbers, booleans and null, indented by two blanks a level, one member or
// element a line, ended by a line feed.
//
// Strings are taken in code page 437, the suite's character set, and
// written as UTF-8 with the control characters, '"' and '\' escaped, so
// that any bytes give a valid document. The caller keeps keys and values in
// order (key before each member's value); the writer adds the commas. Pure;
// cannot fail.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class JsonWriter {
 public:
  void beginObject();
  void endObject();
  void beginArray();
  void endArray();
  void key(std::string_view name);
  void string(std::string_view cp437);
  void number(std::int64_t value);
  // A real number with `decimals` places ("8.04167"); null when it is not
  // finite, which JSON cannot hold.
  void real(double value, int decimals);
  void boolean(bool value);
  void null();
  // Convenience: a member with a value, or null when there is none.
  void member(std::string_view name, std::string_view cp437) { key(name), string(cp437); }
  void member(std::string_view name, std::int64_t value) { key(name), number(value); }
  void memberBool(std::string_view name, bool value) { key(name), boolean(value); }
  void nullable(std::string_view name, const std::optional<std::string>& cp437);
  void nullable(std::string_view name, const std::optional<int>& value);

  // The document; the writer is finished with it.
  std::string take();

 private:
  void beforeValue();
  void close(char bracket);
  void newline();

  std::string out_;
  std::vector<bool> hasMembers_;  // one per open object or array
  bool afterKey_ = false;
};

// `text` as a JSON string literal, quotes included.
std::string jsonString(std::string_view cp437);
