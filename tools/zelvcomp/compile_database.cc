/*
 * Runs one compile from start to end in one of two ways that share their reading and building
 * steps. compileDatabase checks that no output name is a source, builds the records from both
 * lists, saves converted lists back, then writes and dates the database. compileInto hands the
 * converted texts and the encoded database to installStationSet instead. Problems gather in a
 * Diagnostics object that lives for one run, and buildDatabase looks at its count, so a problem
 * met while reading also stops the build.
 */
#include "tools/zelvcomp/compile_database.h"

#include "common/directory_lock.h"
#include "common/dos_path.h"
#include "common/env.h"
#include "common/text.h"
#include "tools/zelvcomp/database_build.h"
#include "tools/zelvcomp/diagnostics.h"
#include "tools/zelvcomp/fst_writer.h"
#include "tools/zelvcomp/install_set.h"
#include "tools/zelvcomp/replace_file.h"
#include "tools/zelvcomp/source_file.h"
#include "tools/zelvcomp/source_lines.h"

namespace {

constexpr const char* kScratchName = "Zelvanor.$$$";

// Compares what hostPath makes of the names, not the names as typed.
bool sameFile(const std::string& a, const std::string& b) { return hostPath(a) == hostPath(b); }

// The scratch file in the directory of `file`.
std::string scratchBeside(const std::string& file) {
  std::size_t slash = file.find_last_of("/\\");
  // The separator is kept: lists/A.STN gives lists/Zelvanor.$$$, and a bare A.STN gives
  // Zelvanor.$$$.
  return (slash == std::string::npos ? "" : file.substr(0, slash + 1)) + kScratchName;
}

// One list in the two forms the later steps need: the decoded text for saving it, the lines for
// buildDatabase.
struct Source {
  std::string fileName;
  DecodedSource decoded;
  std::vector<SourceLine> lines;
};

std::optional<Source> readSource(const std::string& fileName, Diagnostics& diagnostics) {
  std::optional<std::string> bytes = readSourceFile(fileName, diagnostics);
  if (!bytes) return std::nullopt;
  Source source{fileName, decodeSource(*bytes), {}};
  source.lines = splitSourceLines(source.decoded);
  return source;
}

// zelvanor reads Zelvanor.STN itself, in code page 437 and from its first
// byte, so a source that came in UTF-8 or with a byte-order mark is saved
// again the way zelvanor reads it (both sources alike).
bool rewriteInCodePage437(const Source& source, const CompilePaths& paths, Diagnostics& diagnostics) {
  // A list that decoding left unchanged is not written, so its time stamp stays as it was.
  if (!source.decoded.changed()) return true;
  std::string scratch = scratchBeside(source.fileName);
  // Both lists are compared, because the scratch file beside one may bear the name of the other:
  // with lists/Zelvanor.$$$ as the link list, saving lists/A.STN would overwrite it.
  for (const std::string& other : {paths.stationFile, paths.linkFile}) {
    if (sameFile(scratch, other)) {
      diagnostics.reportProblem(other, 0, "is named like the scratch file " + std::string(kScratchName) +
                                              " that saving " + source.fileName + " in code page 437 needs");
      return false;
    }
  }
  if (auto failure = replaceFileDurably(source.decoded.text, source.fileName, scratch)) {
    diagnostics.reportProblem(failure->file, 0, failure->reason);
    return false;
  }
  if (source.decoded.byteOrderMarkRemoved) diagnostics.note(source.fileName, 0, "byte-order mark removed");
  for (int line : source.decoded.convertedLines) {
    diagnostics.note(source.fileName, line, "converted from UTF-8 to code page 437");
  }
  diagnostics.note(source.fileName, 0, "saved in code page 437, as zelvanor reads it");
  return true;
}

std::string summary(const std::string& databaseFile, const CompiledDatabase& database) {
  return databaseFile + ": " + decimal(static_cast<std::int64_t>(database.stations.size())) +
         " station records, " + decimal(static_cast<std::int64_t>(database.links.size())) + " link records\n";
}

// Both names reach one directory.
bool sameDirectory(const std::string& a, const std::string& b) {
  FileStatus first, second;
  // Device and inode identify a directory whatever path leads to it. When either status call fails
  // the answer is false, and compileInto goes on to the steps that report an unreachable directory
  // themselves.
  return env().status(directoryOfPrefix(a), first) && env().status(directoryOfPrefix(b), second) &&
         first.device == second.device && first.inode == second.inode;
}

}  // namespace

CompilePaths pathsInDirectory(const std::string& directory) {
  std::string prefix = directoryPrefix(directory);
  return {prefix + "Zelvanor.STN", prefix + "Zelvanor.LNK", prefix + "Zelvanor.FST", prefix + kScratchName};
}

CompilePaths pathsOfFiles(const std::string& stationFile, const std::string& linkFile,
                          const std::string& databaseFile) {
  // The scratch file follows the database, not the lists, because a rename cannot cross from one
  // file system to another.
  return {stationFile, linkFile, databaseFile, scratchBeside(databaseFile)};
}

CompileResult compileDatabase(const CompilePaths& paths) {
  Diagnostics diagnostics;
  // Tests the four pairs before anything is read or written.
  for (const std::string& output : {paths.databaseFile, paths.scratchFile}) {
    for (const std::string& source : {paths.stationFile, paths.linkFile}) {
      if (sameFile(output, source)) {
        diagnostics.reportProblem(output, 0, "is a source as well; it would be overwritten");
        return {1, ""};
      }
    }
  }
  auto stations = readSource(paths.stationFile, diagnostics);
  auto links = readSource(paths.linkFile, diagnostics);
  // Tested after both reads, so that one run reports trouble in either list.
  if (!stations || !links) return {1, ""};

  auto database = buildDatabase({paths.stationFile, stations->lines}, {paths.linkFile, links->lines}, diagnostics);
  if (!database) return {1, ""};
  // The lists are saved after the build, so a bad line leaves both unchanged, and before the
  // database is written, so that dateAfterSources compares it with their final time stamps.
  if (!rewriteInCodePage437(*stations, paths, diagnostics) || !rewriteInCodePage437(*links, paths, diagnostics)) {
    return {1, ""};
  }
  if (!writeDatabaseFile(encodeDatabase(*database), paths.databaseFile, paths.scratchFile, diagnostics)) return {1, ""};
  if (!dateAfterSources(paths.databaseFile, {paths.stationFile, paths.linkFile}, diagnostics)) return {1, ""};

  return {0, summary(paths.databaseFile, *database)};
}

CompileResult compileInto(const std::string& sourceDirectory, const std::string& dataDirectory) {
  Diagnostics diagnostics;
  // Installing here would rename new files over the very lists this mode must leave alone.
  if (sameDirectory(sourceDirectory, dataDirectory)) {
    diagnostics.reportProblem(dataDirectory, 0,
                              "is the directory of the lists as well; compile them in place with zelvcomp " +
                                  sourceDirectory);
    return {2, ""};
  }
  const std::string from = directoryPrefix(sourceDirectory);
  auto stations = readSource(from + "Zelvanor.STN", diagnostics);
  auto links = readSource(from + "Zelvanor.LNK", diagnostics);
  if (!stations || !links) return {1, ""};
  auto database = buildDatabase({stations->fileName, stations->lines}, {links->fileName, links->lines}, diagnostics);
  if (!database) return {1, ""};
  // The decoded texts go in, so the installed lists are in code page 437 however the sources were
  // saved.
  StationSet set{stations->decoded.text, links->decoded.text, encodeDatabase(*database)};
  if (!installStationSet(set, dataDirectory, diagnostics)) return {1, ""};
  return {0, summary(directoryPrefix(dataDirectory) + "Zelvanor.FST", *database)};
}
