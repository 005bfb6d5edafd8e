#include "tests/zelvanor_reports/report_fixture.h"

#include <map>

#include "tests/support/data_directory.h"
#include "tests/support/fst_bytes.h"
#include "tests/support/language_files.h"

namespace {

// Messages that take a value read "M<n>[x]", so the value shows where it
// is filled in; 43 and 44 take two values.
std::string reportLanguage() {
  std::map<int, std::string> lines;
  for (int n : {36, 37, 38, 39, 40, 42, 46, 129, 131, 132, 139, 189, 190, 197}) lines[n] = "M" + std::to_string(n) + "[x]";
  for (int n : {43, 44}) lines[n] = "M" + std::to_string(n) + "[own]/[value]";
  lines[133] = "(M133)";  // shown without parentheses in the field report
  return languageFile("M", 240, lines);
}

}  // namespace

ReportData::ReportData() { dir.write("Zelvanor.G", reportLanguage()); }

void ReportData::database(const std::vector<StationRecord>& stations, const std::vector<LinkRecord>& links,
                          const std::vector<std::string>& stnLines) {
  std::string stn;
  for (const std::string& line : stnLines) stn += line + "\r\n";
  writeDatabase(dir, fstBytes(stations, links), "", {stn, ""});
}

ProgramResult ReportData::run(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment) const {
  return runZelvanor(dir.path(), arguments, environment);
}
