// The JSON writer: layout, nesting, null members and the escapes that keep
// any bytes a valid document.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/json_writer.h"

namespace {

// One expected text pins the whole layout: two blanks for each level, a comma after all but the
// last item, empty containers closed on the same line, and a line end after the last brace.
TEST(JsonWriter, NestedMembersOneALine) {
  JsonWriter json;
  json.beginObject();
  json.member("name", "DB0ABC");
  json.member("count", -5);
  json.nullable("quality", std::optional<int>());
  json.nullable("via", std::optional<std::string>("DB0XYZ"));
  json.key("empty");
  json.beginArray();
  json.endArray();
  json.key("list");
  json.beginArray();
  json.boolean(true);
  json.beginObject();
  json.endObject();
  json.null();
  json.endArray();
  json.endObject();
  EXPECT_EQ(json.take(),
            "{\n"
            "  \"name\": \"DB0ABC\",\n"
            "  \"count\": -5,\n"
            "  \"quality\": null,\n"
            "  \"via\": \"DB0XYZ\",\n"
            "  \"empty\": [],\n"
            "  \"list\": [\n"
            "    true,\n"
            "    {},\n"
            "    null\n"
            "  ]\n"
            "}\n");
}

TEST(JsonWriter, StringsAreUtf8WithEscapes) {
  EXPECT_EQ(jsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  // Tab, CR and LF get the four-digit form with capital hex digits too, not the short \t, \r and
  // \n; 0x7F is escaped like them.
  EXPECT_EQ(jsonString(std::string("\x01\t\r\n\x7f", 5)), "\"\\u0001\\u0009\\u000D\\u000A\\u007F\"");
  // The length is needed: built from the bare literal, the string would stop at the zero byte and
  // be empty.
  EXPECT_EQ(jsonString(std::string("\x00", 1)), "\"\\u0000\"");
  EXPECT_EQ(jsonString("M\x81nchen \xF8"), "\"M\xC3\xBCnchen \xC2\xB0\"");  // code page 437 u-umlaut, degree
  EXPECT_EQ(jsonString(""), "\"\"");
}

}  // namespace
