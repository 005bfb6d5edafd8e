// A JSON document (RFC 8259) read whole into values: objects keep their
// members in order, numbers are doubles, strings hold UTF-8 with their
// escapes resolved (a \u escape as UTF-8, a lone surrogate as '?').
//
// parseJson gives the value, or why the text is not JSON and the byte where
// it stopped; nesting deeper than kMostJsonDepth is refused, so that no
// input can exhaust the stack. readJsonFile reads a file through the Env
// first and refuses one larger than `mostBytes`. Any bytes give a value or
// a reason, nothing half read. O(bytes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

inline constexpr int kMostJsonDepth = 64;

struct JsonValue {
  enum class Type { null, boolean, number, string, array, object } type = Type::null;
  bool truth = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;     // an array's
  std::vector<std::string> names;   // an object's member names
  std::vector<JsonValue> members;   // and their values

  // The first member of that name, or nullptr (also when not an object).
  const JsonValue* member(std::string_view name) const;
};

struct JsonError {
  std::string reason;
};

std::variant<JsonValue, JsonError> parseJson(std::string_view text);
std::variant<JsonValue, JsonError> readJsonFile(const std::string& path, std::size_t mostBytes);
