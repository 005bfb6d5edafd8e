// A small stand-in for the mailbox, for the tests of the whole tell chain.
//
// carryOut runs an import script the way the tell tools rely on the mailbox
// to: "call" names the current user, "export FILE CMD" writes a short
// output of the command into FILE, "o harkpost" runs the real harkpost of
// build/bin, "im NAME" carries out another script, "impdel NAME" deletes
// it, and "s"/"SB"/"S" lines start a message whose body runs up to the line
// "nnnn" or "NNNN". Any other line is recorded as unknown. A script that
// is not there is nothing to carry out. `harkpostEnvironment` is the whole
// environment harkpost runs with.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

struct StandInMessage {
  std::string sendLine;
  std::vector<std::string> body;
};

struct StandInLog {
  std::vector<StandInMessage> messages;
  std::vector<std::string> exports;  // "user: command"
  std::vector<std::string> unknown;
};

void carryOut(const TempDir& dir, const std::string& scriptName, StandInLog& log,
              const std::vector<std::string>& harkpostEnvironment = {});
