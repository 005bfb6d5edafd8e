/*
 * Carries one run from settings to exit code, with a single TallyState passed to the chosen query.
 * The settings and the database are opened before the command line is parsed, so even the syntax
 * help needs both.
 */
#include "tallymox/tallymox.h"

#include "tallymox/banner.h"
#include "tallymox/command_line.h"
#include "tallymox/console.h"
#include "tallymox/mybbs_query.h"
#include "tallymox/personal_query.h"
#include "tallymox/simple_answers.h"
#include "tallymox/stored_time.h"
#include "tallymox/tally_state.h"

int runTallymox(const std::vector<std::string>& parameters) {
  TallyState state;
  if (int error = readSettings(state.settings)) return error;
  if (int error = openUserDatabase(state.users)) return error;
  console::newLine();
  console::writeLine(kBannerLine);
  // Set before the query starts, since the script titles contain it.
  state.todayText = dateText(today());
  state.commandLine = parseCommandLine(parameters);
  int error = 0;
  switch (state.commandLine.form) {
    case QueryForm::personal: error = runPersonalQuery(state); break;
    case QueryForm::myBbs: error = runMyBbsQuery(state); break;
    case QueryForm::entryCount: error = runEntryCount(state); break;
    case QueryForm::syntax: showSyntax(); break;
  }
  state.users.close();
  return error;
}
