// The settings of tallymox, read from tallymox.cfg in the current directory.
//
// A line sets a value when it starts in column 1 with one of the keys
// "lifetime=", "savepfad=", "savename=" or "sysop=" (case-sensitive); the
// rest of the line is the value, taken unchanged. Lines starting with "#"
// and all other lines are ignored; the last line of a key wins. Missing
// keys leave their value empty.
#pragma once

#include <string_view>

#include "common/short_string.h"

struct StatisticsSettings {
  Text255 lifetime;  // after "#" on the send line of the MyBBS list script
  Text255 savepfad;  // directory of the import scripts
  Text255 savename;  // recipient of the MyBBS list script
  Text255 sysop;     // recipient of the personal-data script
};

// Applies one line of tallymox.cfg to the settings.
void applySettingsLine(StatisticsSettings& settings, std::string_view line);

// Reads tallymox.cfg into `settings`: 0, or the exit code the run ends
// with. When it cannot be opened the console is cleared and the error is
// shown at the foot of the screen with the tone: the errno of the failed
// open; a read error gives its errno.
int readSettings(StatisticsSettings& settings);
