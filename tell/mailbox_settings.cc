/*
 * Looks up each key in a pass of its own over init.zub, so the order of the lines does not matter,
 * then cuts the value to its final form. A failure comes back either as a FailureLine or as a
 * nonzero readError, so a caller tests both before using the settings.
 */
#include "tell/mailbox_settings.h"

#include "common/dos_path.h"
#include "common/files.h"
#include "common/text.h"
#include "tell/tell_run.h"

namespace {

enum class Lookup { found, missing, unreadable, readError };

// Finds the first upper-cased line of init.zub that contains `key`.
Lookup findSettingLine(std::string_view key, Text255& line, int& readError) {
  TextReader file;
  if (int error = file.open("init.zub")) {
    reportCause("init.zub", error);
    return Lookup::unreadable;
  }
  while (file.readLine(line)) {
    upcaseText(line);
    if (line.view().find(key) != std::string_view::npos) return Lookup::found;
  }
  // The loop ends the same way at the end of the file and on a failed read; only the reader's
  // error tells them apart.
  readError = file.error();
  return readError != 0 ? Lookup::readError : Lookup::missing;
}

FailureLine readSetting(std::string_view key, std::string& value, int& readError) {
  Text255 line;
  switch (findSettingLine(key, line, readError)) {
    case Lookup::readError: return std::nullopt;
    case Lookup::unreadable: return "Error reading INIT.ZUB";
    case Lookup::missing: return std::string(key) + " not found.";
    case Lookup::found: break;
  }
  value = settingValue(line);
  return std::nullopt;
}

}  // namespace

std::string settingValue(std::string_view upcasedLine) {
  std::size_t blank = upcasedLine.find(' ');
  // "BOXADDRESS AB1C.DE F" leaves "AB1C.DE F" here and "AB1C.DEF" once its blanks are gone;
  // boxCallOf then gives "AB1C".
  if (blank != std::string_view::npos) upcasedLine.remove_prefix(blank + 1);
  return withoutBlanks(upcasedLine);
}

// Without a "." find gives npos, and substr keeps the whole value.
std::string boxCallOf(std::string_view value) { return std::string(value.substr(0, value.find('.'))); }

std::string infoPathOf(std::string_view value) {
  if (value.empty()) return "/";
  return directoryPrefix(value);
}

FailureLine readMailboxSettings(MailboxSettings& settings, int& readError) {
  readError = 0;
  std::string value;
  if (FailureLine failure = readSetting("BOXADDRESS", value, readError); failure || readError != 0) return failure;
  settings.boxCall = boxCallOf(value);
  if (FailureLine failure = readSetting("INFOPATH", value, readError); failure || readError != 0) return failure;
  settings.infoPath = infoPathOf(value);
  return std::nullopt;
}
