/*
 * Sorts the parameter words into query form, search key and switches; their number decides which
 * word holds the switches, and the first word decides the form.
 */
#include "tallymox/command_line.h"

#include "common/text.h"

namespace {

Switches switchesOf(const std::string& parameter) {
  Switches switches;
  // Other letters are ignored, and case counts: "pfs" sets all three, "PFS" none.
  for (char c : parameter) {
    if (c == 'p') switches.showCalls = true;
    if (c == 'f') switches.writeImportFile = true;
    if (c == 's') switches.sortImportList = true;
  }
  return switches;
}

Text255 searchKeyOf(const std::string& parameter) {
  Text255 key(parameter);
  for (std::size_t i = 0; i < key.size(); ++i) key[i] = plainUpcase(key[i]);
  return key;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& parameters) {
  CommandLine line;
  if (parameters.size() == 3) line.switches = switchesOf(parameters[2]);
  if (parameters.size() == 2) line.switches = switchesOf(parameters[1]);
  if (parameters.empty()) return line;
  line.firstParameter = parameters[0];
  std::size_t length = line.firstParameter.size();
  // Length alone makes a personal query, as with "DL1ABC"; "b" and "c" are too short to clash.
  if (length >= 4 && length <= 6) {
    line.form = QueryForm::personal;
    line.searchKey = searchKeyOf(parameters[0]);
  } else if (line.firstParameter == "b") {
    line.form = QueryForm::myBbs;
    if (parameters.size() >= 2) line.searchKey = searchKeyOf(parameters[1]);
  } else if (line.firstParameter == "c") {
    line.form = QueryForm::entryCount;
  }
  return line;
}
