// zelvanor's data directory for tests: the station database with its text
// sources, and the engine's objects pointing at a directory in-process.
#pragma once

#include <string>

#include "tests/support/temp_dir.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/session_objects.h"

// Zelvanor.STN and Zelvanor.LNK. The loader only wants them older than
// Zelvanor.FST; the station report reads its remarks from Zelvanor.STN.
struct StationSources {
  std::string stn = "DB0AAA,Somewhere,first,last\r\n";
  std::string lnk = "DB0AAA,DB0BBB\r\n";
};

// Writes <dir>/<sub>Zelvanor.STN and Zelvanor.LNK ten seconds old and
// Zelvanor.FST with `fst` new. `sub` is empty or ends in "/".
void writeDatabase(const TempDir& dir, const std::string& fst, const std::string& sub = "",
                   const StationSources& sources = {});

// One of each object zelvanor's front holds, as a test makes them: the
// settings (command-line mode), the messages, the station database and a
// conversation, with two sessions over them: `session` answers on standard
// output, `resident` through the host link (set settings.runMode for it).
// A test may make as many as it needs; none sees another.
struct TestEngine {
  Settings settings;
  MessageCatalog messages;
  StationDatabase database;
  Conversation conversation;
  StandardOutput standardOutput;
  HostLink host;
  Session session{settings, messages, database, standardOutput, conversation};
  Session resident{settings, messages, database, host, conversation, &host};

  TestEngine() = default;
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // The data directory (and station and link file names) is `path`,
  // speaking `language`.
  void useDataDirectory(const std::string& path, const std::string& language);
  // The same for `dir`, with the generated language G written into it.
  void useDataDirectory(const TempDir& dir);
};
