#include "tools/zelvcomp/compile_database.h"

#include "common/dos_path.h"
#include "common/standard_output.h"
#include "common/text.h"
#include "tools/zelvcomp/database_build.h"
#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/fst_writer.h"
#include "tools/zelvcomp/source_lines.h"

namespace {

constexpr const char* kScratchName = "Zelvanor.$$$";

bool sameFile(const std::string& a, const std::string& b) { return hostPath(a) == hostPath(b); }

}  // namespace

CompilePaths pathsInDirectory(const std::string& directory) {
  std::string prefix = directoryPrefix(directory);
  return {prefix + "Zelvanor.STN", prefix + "Zelvanor.LNK", prefix + "Zelvanor.FST", prefix + kScratchName};
}

CompilePaths pathsOfFiles(const std::string& stationFile, const std::string& linkFile,
                          const std::string& databaseFile) {
  std::size_t slash = databaseFile.find_last_of("/\\");
  std::string directory = slash == std::string::npos ? "" : databaseFile.substr(0, slash + 1);
  return {stationFile, linkFile, databaseFile, directory + kScratchName};
}

int compileDatabase(const CompilePaths& paths) {
  Diagnostics diagnostics;
  for (const std::string& output : {paths.databaseFile, paths.scratchFile}) {
    for (const std::string& source : {paths.stationFile, paths.linkFile}) {
      if (sameFile(output, source)) {
        diagnostics.reportProblem(output, 0, "is a source as well; it would be overwritten");
        return 1;
      }
    }
  }
  auto stationLines = readSourceLines(paths.stationFile, diagnostics);
  auto linkLines = readSourceLines(paths.linkFile, diagnostics);
  if (!stationLines || !linkLines) return 1;

  auto database = buildDatabase({paths.stationFile, *stationLines}, {paths.linkFile, *linkLines}, diagnostics);
  if (!database) return 1;
  if (!writeDatabaseFile(encodeDatabase(*database), paths.databaseFile, paths.scratchFile, diagnostics)) return 1;
  if (!dateAfterSources(paths.databaseFile, {paths.stationFile, paths.linkFile}, diagnostics)) return 1;

  writeStandardOutput(paths.databaseFile + ": " + decimal(static_cast<std::int64_t>(database->stations.size())) +
                      " station records, " + decimal(static_cast<std::int64_t>(database->links.size())) +
                      " link records\n");
  return 0;
}
