/*
 * Puts a value in place of a message's bracketed part, numbers going through decimal and fillText;
 * the two brackets are searched independently, so either may be absent.
 */
#include "zelvanor/stations/message_fill.h"

#include <string>

#include "common/text.h"

void appendFilled(Text255& out, std::string_view message, std::string_view value) {
  std::size_t open = message.find('[');
  std::size_t close = message.find(']');
  // "at [x] km" with the value 5 gives "at ", "5" and " km".
  if (open != std::string_view::npos) out += message.substr(0, open);
  out += value;
  // Without "]" the rest is the whole message (no "[" either) or nothing.
  if (close != std::string_view::npos) {
    out += message.substr(close + 1);
  } else if (open == std::string_view::npos) {
    out += message;
  }
}

Text255 fillText(std::string_view message, std::string_view value) {
  Text255 result;
  appendFilled(result, message, value);
  return result;
}

Text255 fillNumber(std::string_view message, std::int32_t number) { return fillText(message, decimal(number)); }
