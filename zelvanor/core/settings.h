// What the front found at start-up and every query of the program reads:
// the run mode, the arguments and the names of the data files.
//
// The front fills one Settings for the program and hands it down; the
// engine only reads it (the dialogue's connect sets the run mode).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/short_string.h"

enum class RunMode : std::uint8_t { commandLine, resident };

struct Settings {
  RunMode runMode = RunMode::commandLine;
  std::vector<std::string> arguments;  // [0] = program path, then the arguments 1..n
  Text255 dataDirectory;               // the prefix of every data file, "" or ending in "/"
  Text255 stnFileName;
  Text255 lnkFileName;

  // Sets the data directory and the names of Zelvanor.STN and .LNK in it.
  void useDataDirectory(std::string_view prefix) {
    dataDirectory = prefix;
    stnFileName = std::string(prefix) + "Zelvanor.STN";
    lnkFileName = std::string(prefix) + "Zelvanor.LNK";
  }
};
