#include "zelvanor/core/banner.h"
#include "tests/zelvanor_reports/report_fixture.h"
#include "zelvanor/core/banner.h"

#include "zelvanor/core/banner.h"
#include "tests/support/fst_bytes.h"
#include "zelvanor/core/banner.h"

namespace {

// Messages that take a value; each reads "M<n>[x]" so the value shows where
// it is filled in. 43 and 44 take two values.
bool takesValue(int n) {
  for (int v : {36, 37, 38, 39, 40, 42, 46, 129, 131, 132, 139, 189, 190, 197})
    if (n == v) return true;
  return false;
}

std::string languageFile() {
  std::string text;
  for (int n = 1; n <= 240; ++n) {
    std::string line = "M" + std::to_string(n);
    if (takesValue(n)) line += "[x]";
    if (n == 43 || n == 44) line += "[own]/[value]";
    if (n == 133) line = "(M133)";  // shown without parentheses in the field report
    text += line + "\r\n";
  }
  return text;
}

}  // namespace

StationRecord station(const std::string& callsign, const std::string& frequency, const std::string& locator) {
  StationRecord r;
  r.callsign = callsign + std::string(callsign.size() < 9 ? 9 - callsign.size() : 0, ' ');
  r.updateDate = "9405";
  r.frequency = frequency;
  r.accessValue = 1200;
  r.shortName = "      ";
  r.locator = locator;
  return r;
}

LinkRecord link(int from, int to, int value) {
  LinkRecord r;
  r.fromStation = static_cast<std::int16_t>(from);
  r.toStation = static_cast<std::int16_t>(to);
  r.linkDate = "9612";
  r.linkValue = value;
  r.linkStatus = 2;
  return r;
}

ReportData::ReportData() { dir.write("Zelvanor.G", languageFile()); }

void ReportData::database(const std::vector<StationRecord>& stations, const std::vector<LinkRecord>& links,
                          const std::vector<std::string>& stnLines) {
  std::string fst = fstBytes(stations, links);
  std::string stn;
  for (const std::string& line : stnLines) stn += line + "\r\n";
  dir.write("Zelvanor.FST", fst);
  dir.write("Zelvanor.STN", stn);
  dir.write("Zelvanor.LNK", "");
  dir.age("Zelvanor.STN", 100);
  dir.age("Zelvanor.LNK", 100);
}

ProgramResult ReportData::run(const std::vector<std::string>& arguments,
                              const std::vector<std::string>& environment) const {
  ProgramRun run;
  run.program = "zelvanor";
  run.arguments = arguments;
  run.environment = {"ZELVDATA=" + dir.path()};
  run.environment.insert(run.environment.end(), environment.begin(), environment.end());
  run.directory = dir.path();
  return runProgram(run);
}

std::string banner() { return "\r\n" + bannerLine() + "\r\n\r\n"; }
