/*
 * Turns the words of the command line into a query form, a search key and switches. The number of
 * words decides which one holds the switches, and the first word alone decides the form; nothing
 * is rejected here, since a line that fits no form keeps the default form. The program information
 * options are answered separately, through the shared option parser.
 */
#include "tallymox/command_line.h"

#include <string_view>

#include "common/program_info.h"
#include "common/standard_output.h"
#include "common/text.h"

namespace {

Switches switchesOf(const std::string& parameter) {
  Switches switches;
  // Unknown characters are skipped, so "-pf" and "pf" set the same two switches.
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

constexpr std::string_view kHelp =
    "Usage: tallymox CALL [-f]\n"
    "       tallymox b BOX [-pfs]\n"
    "       tallymox c\n"
    "       tallymox --help | --version\n"
    "\n"
    "User statistics of the mailbox for the sysop, run in the mailbox's working\n"
    "directory, where it reads tallymox.cfg and users.zub.\n"
    "\n"
    "  CALL    the stored data of that user (a call of 4 to 6 characters)\n"
    "  b BOX   the number of users whose home mailbox is BOX\n"
    "  c       the number of users\n"
    "\n"
    "Switches: p shows the calls of b on the console, f also writes the answer as\n"
    "an import script into the directory savepfad, s sorts the calls of that\n"
    "script. Any other command line shows the syntax help.\n"
    "See tallymox(1) and tallymox.cfg(5).\n";

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& parameters) {
  CommandLine line;
  if (parameters.size() == 3) line.switches = switchesOf(parameters[2]);
  // With two words the second serves twice: "b fs" searches for "FS" and also sets writeImportFile
  // and sortImportList. With four or more words no switch is set.
  if (parameters.size() == 2) line.switches = switchesOf(parameters[1]);
  if (parameters.empty()) return line;
  line.firstParameter = parameters[0];
  std::size_t length = line.firstParameter.size();
  // The length is tested first, but "b" and "c" have one character and cannot be caught by it.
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

bool answerProgramInfo(int argc, const char* const* argv) {
  switch (programInfoOption(argc, argv)) {
    case ProgramInfoOption::help: writeStandardOutput(kHelp); return true;
    case ProgramInfoOption::version: writeStandardOutput(versionText("tallymox")); return true;
    case ProgramInfoOption::none: return false;
  }
  // The switch returns for each named option; this covers a value outside them.
  return false;
}
