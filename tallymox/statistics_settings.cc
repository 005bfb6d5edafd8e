/*
 * Reads the settings file line by line and stores the values of known keys in the settings. Each
 * line is applied on its own, so the order of keys does not matter.
 */
#include "tallymox/statistics_settings.h"

#include "common/files.h"
#include "tallymox/console.h"

namespace {

constexpr std::string_view kSettingsFile = "tallymox.cfg";

// Sets `value` to the rest of `line` when the line starts with `key`.
bool takeValue(std::string_view line, std::string_view key, Text255& value) {
  if (!line.starts_with(key)) return false;
  // "sysop=DL1ABC" loses the 6 characters of its key and leaves "DL1ABC".
  value = line.substr(key.size());
  return true;
}

}  // namespace

void applySettingsLine(StatisticsSettings& settings, std::string_view line) {
  if (line.starts_with('#')) return;
  // The chain stops at the first key that matches; an unknown line falls through all four.
  takeValue(line, "lifetime=", settings.lifetime) || takeValue(line, "savepfad=", settings.savepfad) ||
      takeValue(line, "savename=", settings.savename) || takeValue(line, "sysop=", settings.sysop);
}

int readSettings(StatisticsSettings& settings) {
  TextReader reader;
  int error = reader.open(kSettingsFile);
  if (error != 0) {
    console::clearScreen();
    console::placeCursor(2, 24);
    console::write("error: tallymox.cfg not found");
    console::tone();
    reportFileError(kSettingsFile, error);
    return error;
  }
  Text255 line;
  while (reader.readLine(line)) applySettingsLine(settings, line);
  return reader.error();
}
