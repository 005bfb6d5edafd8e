/*
 * Carries one run from its files to its query, with everything the queries share held in one
 * TallyState. Settings and database are loaded before the command line is parsed, so even a run
 * that only shows the syntax needs both steps to succeed.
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
  state.settings = readSettings();
  openUserDatabase(state.users);
  console::newLine();
  console::writeLine(kBannerLine);
  state.todayText = dateText(today());
  state.commandLine = parseCommandLine(parameters);
  switch (state.commandLine.form) {
    case QueryForm::personal: runPersonalQuery(state); break;
    case QueryForm::myBbs: runMyBbsQuery(state); break;
    case QueryForm::entryCount: runEntryCount(state); break;
    case QueryForm::syntax: showSyntax(); break;
  }
  state.users.close();
  return 0;
}
