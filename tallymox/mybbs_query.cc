/*
 * Scans the user database once, counts the records that match the search key, and sends their
 * calls to the console, the script or both. Unsorted calls go straight into ScriptCallLines;
 * sorted ones wait in callList until the end of the database is reached. The script is opened
 * before the scan and finished or dropped after it, and the watched terminal is restored on each
 * way out after watchKeys.
 */
#include "tallymox/mybbs_query.h"

#include <algorithm>

#include "common/text.h"
#include "tallymox/banner.h"
#include "tallymox/console.h"
#include "tallymox/import_file.h"
#include "tallymox/shown_text.h"
#include "common/import_script.h"

namespace {

constexpr int kCallsPerLine = 11;

// The calls in the script, 11 to a line. A line goes out through
// script::bodyLine, so that no line of calls (a lone call "NNNN") can read
// as the end of the message and turn the lines after it into commands.
class ScriptCallLines {
 public:
  explicit ScriptCallLines(ScriptFile& file) : file_(file) {}
  void add(const std::string& listed) {
    line_ += listed + " ";
    if (++onLine_ == kCallsPerLine) endLine();
  }
  // Also writes a line when no call is waiting: after 22 calls two full lines are out, and the
  // closing endLine of the query passes an empty text on.
  void endLine() {
    file_.writeLine(script::bodyLine(line_));
    line_.clear();
    onLine_ = 0;
  }

 private:
  ScriptFile& file_;
  std::string line_;
  int onLine_ = 0;
};

}  // namespace

std::string listedCall(std::string_view call) {
  std::string shown = shownText(call);
  // "DL1AB" gets one blank and "DL1A" two, which keeps the columns even; shorter calls and those
  // of 6 or more characters stay as they are.
  return shown.size() == 4 || shown.size() == 5 ? padRight(shown, 6) : shown;
}

void sortCallList(std::vector<std::string>& callList) {
  // std::string compares its characters as unsigned bytes.
  std::stable_sort(callList.begin(), callList.end());
}

int runMyBbsQuery(TallyState& state) {
  const Switches& switches = state.commandLine.switches;
  const std::string key = shownText(state.commandLine.searchKey);
  // Sorting concerns the script alone; the console shows calls in the order they are found.
  const bool sorted = switches.writeImportFile && switches.sortImportList;
  ScriptFile& script = state.importFile;
  ScriptCallLines scriptCalls(script);

  console::write("Searching ");
  if (switches.showCalls) console::newLine();
  if (switches.writeImportFile) {
    // This return comes before watchKeys, so there is no terminal mode to restore yet.
    if (int error = openImportFile(state, " User-Liste " + key + "  (" + state.todayText + ")")) return error;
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
  const MyBbsKey wanted(searchKey);
  while (const unsigned char* record = state.users.nextRecord()) {
    ++recordsRead;
    // The progress stars are left out when calls are shown, as they would land among them.
    if (!switches.showCalls && recordsRead % 1000 == 0) console::write("*");
    if (wanted.matches(record)) {
      ++count;
      if (switches.showCalls || switches.writeImportFile) {
        std::string listed = listedCall(callOf(record));
        if (switches.showCalls) {
          console::write(listed + " ");
          if (++onLine == kCallsPerLine) {
            console::newLine();
            onLine = 0;
          }
        }
        if (sorted)
          callList.push_back(listed);
        else if (switches.writeImportFile)
          scriptCalls.add(listed);
      }
    }
    if (console::keyPending()) break;
  }

  // A failed read also ends the loop, so it is ruled out before the count is shown or the script
  // finished.
  if (int error = state.users.error()) {
    if (switches.writeImportFile) dropImportFile(state);
    console::restoreTerminal();
    return error;
  }
  // Reaching the end of the database, not the state of the keyboard, decides whether the count
  // appears and the script is kept.
  const bool wholeFileRead = state.users.atEnd();
  if (wholeFileRead) {
    if (sorted) {
      sortCallList(callList);
      // The sorted calls take the same path as unsorted ones, so line length and end mark
      // protection are the same.
      for (const std::string& listed : callList) scriptCalls.add(listed);
    }
    console::newLine();
    console::writeLine("counted " + decimal(count) + " user at " + key);
    if (switches.writeImportFile) {
      scriptCalls.endLine();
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
  // A scan stopped by a key leaves no script: the mailbox would carry out
  // one without its count and its end lines.
  int error = 0;
  if (switches.writeImportFile) {
    if (wholeFileRead)
      error = finishImportFile(state);
    else
      dropImportFile(state);
  }
  console::restoreTerminal();
  return error;
}
