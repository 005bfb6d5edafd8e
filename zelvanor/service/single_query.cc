/*
 * Answers one command-line word by testing its shape, cheapest case first: options and full
 * locators are settled before the station database is loaded, the other queries after it. The
 * tests work on an upper-cased, blank-padded copy in the conversation's queryText, while the
 * length limits for callsigns and prefixes use the argument as typed. Reports leave read errors in
 * the conversation's ioError, which then becomes the exit code.
 */
#include "zelvanor/service/single_query.h"

#include <string>

#include "common/text.h"
#include "zelvanor/core/session_objects.h"
#include "zelvanor/service/query_shape.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

// The language becomes the stored default only after a successful choice (exit code 0) and without
// a catalogue read error. A failure to store it is written as a cause line and leaves the exit
// code unchanged.
int showLanguageInUse(Session& s, int exitCode) {
  s.output.writeLine(std::string(messageText(s.messages, 112).view()) + " " +
                     std::string(s.messages.currentLanguage.view()));
  s.output.writeLine("");
  if (exitCode == 0 && s.messages.readError == 0) {
    if (std::string cause = storeDefaultLanguage(s.messages); !cause.empty()) writeCauseLine(cause);
  }
  return exitCode;
}

int showLanguageList(Session& s) {
  std::string line(messageText(s.messages, 111).view());
  for (const std::string& code : listLanguages(s.messages)) line += " " + code;
  s.output.writeLine(line);
  s.output.writeLine("");
  return 0;
}

int runOption(Session& s, std::string_view argument) {
  Text255 option = argument;
  upcaseText(option);
  std::string_view text = option.view();
  if (text == "/STAT") {
    databaseStatistics(s);
    return s.conversation.ioError;
  }
  if (text == "/?") {
    showHelp(s, DialogueState::mainMenu);
    return 0;
  }
  if (text.starts_with("/L")) {
    // Argument 0 is the program path, so this means three words after the option. It is tested
    // before the colon, so "/L:" with a code also ends here with 3 and selects nothing.
    if (s.settings.arguments.size() - 1 == 4) return showLanguageInUse(s, 3);
    if (text.size() > 2 && text[2] == ':') {
      LanguageChoice choice = selectLanguage(s.messages, text.substr(3));
      if (choice == LanguageChoice::noLanguageFile) return noLanguageFile(s.output);
      if (choice == LanguageChoice::matched) return showLanguageInUse(s, 0);
    }
    return showLanguageList(s);
  }
  return 0;  // an option not known: nothing after the banner
}

void freshStationBuffers(Conversation& conversation) {
  conversation.stationA = StationRecord{};
  conversation.stationB = StationRecord{};
}

}  // namespace

int runSingleQuery(Session& s) {
  Conversation& c = s.conversation;
  const std::string& argument = s.settings.arguments[1];
  // The added blanks keep query[0] readable even for an empty argument.
  c.queryText = argument.substr(0, 9) + std::string(9, ' ');
  upcaseText(c.queryText);
  std::string_view query = c.queryText.view();
  if (query[0] == '/') return runOption(s, argument);

  const bool middleDigits = middleDigitsTest(query);
  const std::size_t blank = firstBlankPosition(query);
  if (middleDigits && blank == 7) {
    // This path skips the database load, which would otherwise reset these buffers.
    freshStationBuffers(c);
    locatorReport(s);
    return 0;
  }
  if (!loadStationDatabase(s)) return c.ioError;
  // A report that cannot read what it needs answers nothing, and the query
  // ends with the error.
  if (middleDigits && blank == 5) {
    freshStationBuffers(c);
    fieldReport(s);
    return c.ioError;
  }
  if (readStopsAtBlank(query)) {
    frequencyReport(s);
    return c.ioError;
  }
  // Lengths overlap on purpose: three characters or fewer go only to the prefix report, six or
  // more only to the station report, and four or five try the callsign first, then the prefix.
  // After each attempt ioError separates a failed read from a plain "not found".
  if (argument.size() > 3 && stationReport(s) == ReportOutcome::answered) return 0;
  if (c.ioError != 0) return c.ioError;
  if (argument.size() <= 5 && prefixReport(s) == ReportOutcome::answered) return 0;
  if (c.ioError != 0) return c.ioError;
  s.output.writeLine(messageText(s.messages, 47).view());
  s.output.writeLine("");
  return 0;
}
