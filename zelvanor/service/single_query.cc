#include "zelvanor/service/single_query.h"

#include <string>

#include "common/program_exit.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/output_channel.h"
#include "zelvanor/service/query_shape.h"
#include "zelvanor/stations/database_loader.h"
#include "zelvanor/stations/listing_reports.h"
#include "zelvanor/stations/locator_reports.h"
#include "zelvanor/stations/station_report.h"

namespace {

[[noreturn]] void showLanguageInUse(int exitCode) {
  writeStandardOutputLine(std::string(messageText(112).view()) + " " + std::string(zelvanor.currentLanguage.view()));
  writeStandardOutputLine("");
  if (exitCode == 0) {
    if (std::string cause = storeDefaultLanguage(); !cause.empty()) writeCauseLine(cause);
  }
  exitProgram(exitCode);
}

[[noreturn]] void showLanguageList() {
  std::string line(messageText(111).view());
  for (const std::string& code : listLanguages()) line += " " + code;
  writeStandardOutputLine(line);
  writeStandardOutputLine("");
  exitProgram(0);
}

[[noreturn]] void runOption(std::string_view argument) {
  Text255 option = argument;
  upcaseText(option);
  std::string_view text = option.view();
  if (text == "/STAT") {
    databaseStatistics();
    exitProgram(0);
  }
  if (text == "/?") {
    showHelp(DialogueState::mainMenu);
    exitProgram(0);
  }
  if (text.starts_with("/L")) {
    if (zelvanor.arguments.size() - 1 == 4) showLanguageInUse(3);
    if (text.size() > 2 && text[2] == ':' && selectLanguage(text.substr(3))) showLanguageInUse(0);
    showLanguageList();
  }
  exitProgram(0);  // an option not known: nothing after the banner
}

void freshStationBuffers() {
  zelvanor.database.stationA = StationRecord{};
  zelvanor.database.stationB = StationRecord{};
}

}  // namespace

void runSingleQuery() {
  const std::string& argument = zelvanor.arguments[1];
  zelvanor.queryText = argument.substr(0, 9) + std::string(9, ' ');
  upcaseText(zelvanor.queryText);
  std::string_view query = zelvanor.queryText.view();
  if (query[0] == '/') runOption(argument);

  const bool middleDigits = middleDigitsTest(query);
  const std::size_t blank = firstBlankPosition(query);
  if (middleDigits && blank == 7) {
    freshStationBuffers();
    locatorReport();
    exitProgram(0);
  }
  if (!loadStationDatabase()) exitProgram(0);
  if (middleDigits && blank == 5) {
    freshStationBuffers();
    fieldReport();
    exitProgram(0);
  }
  if (readStopsAtBlank(query)) {
    frequencyReport();
    exitProgram(0);
  }
  if (argument.size() > 3 && stationReport() == ReportOutcome::answered) exitProgram(0);
  if (argument.size() <= 5 && prefixReport() == ReportOutcome::answered) exitProgram(0);
  writeStandardOutputLine(messageText(47).view());
  writeStandardOutputLine("");
  exitProgram(0);
}
