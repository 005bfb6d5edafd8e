// zelvlive: the station database held against the node's live tables.
#include <string>
#include <variant>
#include <vector>

#include "common/env.h"
#include "common/program_info.h"
#include "common/standard_output.h"
#include "tools/zelvlive/live_options.h"
#include "tools/zelvlive/zelvlive_run.h"

// Maps the outcome of parseLiveOptions to output and exit status: an error goes to standard error
// with status 2, help and version to standard output with 0, and otherwise runZelvlive supplies
// the status. Reading the options after the error branch relies on exitProgram not returning.
int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = parseLiveOptions(arguments);
  if (auto* error = std::get_if<LiveOptionsError>(&parsed)) {
    std::string line = "zelvlive: " + error->reason + "; see zelvlive --help\n";
    env().write(2, line.data(), line.size());
    exitProgram(2);
  }
  const LiveOptions& options = std::get<LiveOptions>(parsed);
  if (options.help) {
    writeStandardOutput(kZelvliveHelp);
    exitProgram(0);
  }
  if (options.version) {
    writeStandardOutput(versionText("zelvlive"));
    exitProgram(0);
  }
  exitProgram(runZelvlive(options));
}
