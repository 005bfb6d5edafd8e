// Opening a data directory through zelvanor's engine: the globals of
// zelvanor/core/globals.h set up for command-line mode, the language chosen
// and Zelvanor.FST loaded.
//
// The directory is DIR when given, else ZELVDATA or SPDIR when it holds
// Zelvanor.STN, else the current directory when it does, else the data
// directory the build was configured with when it does, else the current one. The language is chosen as
// zelvanor chooses it at start-up (rundat.zub, then Zelvanor.SPK's default),
// or by --language X as zelvanor's /L:X does, but nothing is stored.
// Failures come back as a value: the text for standard error (a failed load
// gives zelvanor's own load message, bytes as zelvanor writes them) and the
// exit code. Loading costs what zelvanor's load costs.
#pragma once

#include <optional>
#include <string>

struct SessionFailure {
  std::string message;  // for standard error
  int exitCode = 1;
};

std::optional<SessionFailure> openDatabase(const std::optional<std::string>& directory,
                                           const std::optional<std::string>& language);
