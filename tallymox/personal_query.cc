/*
 * Searches the database for one call, decodes the record found and turns it into report lines. The
 * same lines go to the console and, when asked for, into the import script, so both show the same
 * text. The scan ends on a match, a key press, a read error or the end of the database, and the
 * tests after the loop tell these apart.
 */
#include "tallymox/personal_query.h"

#include "common/text.h"
#include "tallymox/console.h"
#include "tallymox/import_file.h"
#include "tallymox/shown_text.h"
#include "tallymox/stored_time.h"

namespace {

constexpr std::size_t kLabelWidth = 16;

// The label with its leading blank fills 16 characters: " Call:" has 6 and gets 10 blanks, so the
// values line up.
std::string labelled(std::string_view word, std::string_view value) {
  return padRight(" " + std::string(word), kLabelWidth) + std::string(value);
}

}  // namespace

// Stored texts pass through shownText because these lines also enter the script, where a control
// character could start a new line. The empty strings are the blank lines between groups.
std::vector<std::string> reportLines(const UserRecord& user) {
  return {
      labelled("Call:", shownText(user.call)),
      labelled("Name:", shownText(user.name)),
      "",
      labelled("MyBBS:", shownText(user.myBbs)),
      labelled("MybbsOk:", decimal(user.myBbsOk)),
      labelled("Mybbs-Time:", storedTimeText(user.myBbsTime)),
      "",
      labelled("Logins:", decimal(user.logins)),
      labelled("MailSent:", decimal(user.mailSent)),
      labelled("MailGot:", decimal(user.mailGot)),
      labelled("MailRead:", decimal(user.mailRead)),
      "",
      labelled("LastBoxLogin:", storedTimeText(user.lastBoxLogin)),
      labelled("LastDirNews:", storedTimeText(user.lastDirNews)),
      labelled("LastQuit:", storedTimeText(user.lastQuit)),
      "",
      labelled("Prompt:", shownText(user.prompt)),
      labelled("Speak:", shownText(user.speak)),
      labelled("Password:", user.hasPassword ? "(set)" : "(none)"),
      labelled("Readable:", decimal(user.readable)),
      labelled("NoPurge:", decimal(user.noPurge)),
      labelled("Helplevel:", decimal(user.helpLevel)),
      labelled("Lines:", decimal(user.lines)),
      labelled("Login-Command:", shownText(user.loginCommand)),
      labelled("Alter Reject:", shownText(user.alterReject)),
  };
}

int runPersonalQuery(TallyState& state) {
  const Text255& key = state.commandLine.searchKey;
  console::write("Searching ");
  console::watchKeys();
  UserRecord user;
  bool found = false;
  long recordsRead = 0;
  while (const unsigned char* record = state.users.nextRecord()) {
    if (++recordsRead % 1000 == 0) console::write("*");
    if (callOf(record) == key.view()) {
      // Decoding waits for the match; the records passed over are compared by call only.
      user = decodeUserRecord(record);
      found = true;
      break;
    }
    if (console::keyPending()) break;
  }
  // Tested first, because a failed read must not be taken for a call that does not exist.
  if (int error = state.users.error()) {
    console::restoreTerminal();
    return error;
  }
  console::newLine();
  int error = 0;
  // "Not found" needs the end of the database. After a stop by key the rest is unread, so that
  // case falls to the next branch, where the key still counts as pending because keyPending leaves
  // it unread.
  if (!found && state.users.atEnd()) {
    console::newLine();
    console::writeLine(shownText(key) + " not found.");
  } else if (console::keyPending()) {
    console::write("terminated...");
  } else {
    std::vector<std::string> lines = reportLines(user);
    console::newLine();
    for (const std::string& line : lines) console::writeLine(line);
    // The script is opened only when the switch is set. If that fails, error keeps the exit code
    // and the script is skipped, with the report already on the screen.
    if (state.commandLine.switches.writeImportFile &&
        (error = openImportFile(state, " User " + shownText(user.call) + "  (" + state.todayText + ")")) == 0) {
      state.importFile.writeLine("");
      for (const std::string& line : lines) state.importFile.writeLine(line);
      state.importFile.writeLine("");
      writeScriptEnd(state);
      error = finishImportFile(state);
    }
  }
  console::restoreTerminal();
  return error;
}
