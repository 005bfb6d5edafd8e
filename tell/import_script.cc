/*
 * Builds the lines of an import script as strings. The command builders join their pieces
 * unchanged, while commandText and bodyLine alter text so that it cannot break the script's line
 * structure or end a message body early.
 */
#include "tell/import_script.h"

namespace script {

namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace

// The title follows the lifetime with no blank between, so the caller's title must bring its own
// separator: "7" and " Hello" give "#7 Hello". sendAs joins its title the same way.
std::string sendWithLifetime(std::string_view recipient, std::string_view lifetime,
                             std::string_view title) {
  return joined({"S ", recipient, " #", lifetime, title});
}

std::string sendAs(std::string_view recipient, std::string_view sender, std::string_view title) {
  return joined({"s ", recipient, " < ", sender, title});
}

std::string sendBulletin(std::string_view rest) { return joined({"SB ", rest}); }
std::string call(std::string_view callsign) { return joined({"call ", callsign}); }

std::string exportTo(std::string_view fileName, std::string_view command) {
  return joined({"export ", fileName, " ", command});
}

std::string start(std::string_view program) { return joined({"o ", program}); }
std::string import(std::string_view scriptName) { return joined({"im ", scriptName}); }
std::string importDelete(std::string_view scriptName) { return joined({"impdel ", scriptName}); }

std::string commandText(std::string_view text) {
  std::string out(text);
  // The cast keeps bytes from 0x80 up: as a signed char they would be negative, fall below 0x20
  // and turn into blanks.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

std::string bodyLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r') c = ' ';
  // Blanks around the mark are ignored, and a CR has already become a blank, so " nn " style
  // padding does not hide an end mark.
  std::size_t first = out.find_first_not_of(' ');
  std::size_t last = out.find_last_not_of(' ');
  if (first != std::string::npos && last - first + 1 == kBodyEnd.size()) {
    bool endMark = true;
    for (std::size_t i = 0; i < kBodyEnd.size(); ++i)
      if (out[first + i] != 'N' && out[first + i] != 'n') endMark = false;
    // The ">" in front makes the line differ from the end mark, so the body goes on.
    if (endMark) return ">" + out;
  }
  return out;
}

}  // namespace script
