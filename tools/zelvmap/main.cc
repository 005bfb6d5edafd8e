// zelvmap: the station network as a map, a page and GeoJSON.
#include <string>
#include <variant>
#include <vector>

#include "common/program_info.h"
#include "common/standard_output.h"
#include "tools/zelvmap/document_out.h"
#include "tools/zelvmap/map_options.h"
#include "tools/zelvmap/zelvmap_run.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  auto parsed = parseMapOptions(arguments);
  // A parse error ends the program with exit code 2. This relies on exitProgram not returning: the
  // std::get below would throw on a variant that holds the error.
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    writeStandardErrorText("zelvmap: " + error->reason + "; see zelvmap --help\n");
    exitProgram(2);
  }
  const MapOptions& options = std::get<MapOptions>(parsed);
  if (options.help) {
    writeStandardOutput(kZelvmapHelp);
    exitProgram(0);
  }
  if (options.version) {
    writeStandardOutput(versionText("zelvmap"));
    exitProgram(0);
  }
  // The run's result becomes the exit code.
  exitProgram(runZelvmap(options));
}
