/*
 * Puts script lines together from their parts and alters outside text that the mailbox could
 * misread. The command builders copy their arguments as given, so outside text has to pass through
 * commandText first; bodyLine does the like for message bodies.
 */
#include "common/import_script.h"

namespace script {

namespace {

std::string joined(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace

std::string sendWithLifetime(std::string_view recipient, std::string_view lifetime,
                             std::string_view title) {
  // No blank is added before the title, so it must bring its own: "ALL", "7" and " News" give "S
  // ALL #7 News".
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
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

namespace {

bool isEndMark(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  // Only the outer blanks are ignored: in "  nNnN " first is 2 and last is 5, a length of 4. A
  // text of blanks alone leaves first at npos.
  if (first == std::string_view::npos || last - first + 1 != kBodyEnd.size()) return false;
  for (std::size_t i = 0; i < kBodyEnd.size(); ++i)
    if (text[first + i] != 'N' && text[first + i] != 'n') return false;
  return true;
}

}  // namespace

// The result points into `text` or into `changed`, so both must outlive it.
std::string_view bodyLine(std::string_view text, std::string& changed) {
  if (text.find('\r') == std::string_view::npos && !isEndMark(text)) return text;
  changed.assign(text);
  for (char& c : changed)
    if (c == '\r') c = ' ';
  // Tested again now that CRs are blanks: a CR before "NNNN" has made it " NNNN", an end mark,
  // which leaves as "> NNNN".
  if (isEndMark(changed)) changed.insert(0, 1, '>');
  return changed;
}

std::string bodyLine(std::string_view text) {
  std::string changed;
  return std::string(bodyLine(text, changed));
}

}  // namespace script
