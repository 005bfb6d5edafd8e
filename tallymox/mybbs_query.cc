#include "tallymox/mybbs_query.h"

#include <algorithm>

#include "common/text.h"
#include "tallymox/banner.h"
#include "tallymox/console.h"
#include "tallymox/import_file.h"
#include "tallymox/shown_text.h"

namespace {

constexpr int kCallsPerLine = 11;

}  // namespace

std::string listedCall(std::string_view call) {
  std::string shown = shownText(call);
  return shown.size() == 4 || shown.size() == 5 ? padRight(shown, 6) : shown;
}

void sortCallList(std::vector<std::string>& callList) {
  // std::string compares its characters as unsigned bytes.
  std::stable_sort(callList.begin(), callList.end());
}

void runMyBbsQuery(TallyState& state) {
  const Switches& switches = state.commandLine.switches;
  const std::string key = shownText(state.commandLine.searchKey);
  const bool sorted = switches.writeImportFile && switches.sortImportList;
  TextWriter& script = state.importFile;

  console::write("Searching ");
  if (switches.showCalls) console::newLine();
  if (switches.writeImportFile) {
    openImportFile(state, " User-Liste " + key + "  (" + state.todayText + ")");
    script.writeLine("");
    script.writeLine("User mit MYBBS @ " + key + "  (Stand: " + state.todayText + ")");
    script.writeLine("");
  }

  console::watchKeys();
  std::vector<std::string> callList;
  long recordsRead = 0;
  long count = 0;
  int onLine = 0;
  const std::string_view searchKey = state.commandLine.searchKey.view();
  while (const unsigned char* record = state.users.nextRecord()) {
    ++recordsRead;
    if (!switches.showCalls && recordsRead % 1000 == 0) console::write("*");
    if (myBbsOf(record) == searchKey) {
      ++count;
      if (switches.showCalls || switches.writeImportFile) {
        std::string listed = listedCall(callOf(record));
        if (switches.showCalls) console::write(listed + " ");
        if (sorted)
          callList.push_back(listed);
        else if (switches.writeImportFile)
          script.write(listed + " ");
        if (++onLine >= kCallsPerLine) {
          if (switches.showCalls) console::newLine();
          if (switches.writeImportFile && !sorted) script.writeLine("");
          onLine = 0;
        }
      }
    }
    if (console::keyPending()) break;
  }

  if (state.users.atEnd()) {
    if (sorted) {
      sortCallList(callList);
      for (std::size_t i = 0; i < callList.size(); ++i) {
        script.write(callList[i] + " ");
        if ((i + 1) % kCallsPerLine == 0) script.writeLine("");
      }
    }
    console::newLine();
    console::writeLine("counted " + decimal(count) + " user at " + key);
    if (switches.writeImportFile) {
      script.writeLine("");
      script.writeLine("");
      script.writeLine(decimal(count) + " User mit MYBBS @ " + key);
      script.writeLine("");
      script.writeLine(kBannerLine);
      writeScriptEnd(state);
    }
  }
  if (console::keyPending()) {
    console::newLine();
    console::writeLine("terminated...");
  }
  if (switches.writeImportFile) script.close();
  console::restoreTerminal();
}
