// The file of an import script, written whole or not at all.
//
// create opens the scratch file the script is written under; the lines
// are kept in memory (a script holds a report or a list of calls, a few
// bytes per user) and go out only in finish, which writes them, forces the
// file to disk, closes it, renames it over the script's name and forces
// the directory, so that a power cut leaves the old script or the whole new
// one. Every step gives its failure back as a value, with the path and the
// errno, instead of ending the program; drop closes and erases the scratch
// file. Paths are host paths.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct ScriptFailure {
  std::string what;  // "script out/DL1ABC.$TM cannot be written", ...
  int error = 0;
};

class ScriptFile {
 public:
  ScriptFile() = default;
  ScriptFile(const ScriptFile&) = delete;
  ScriptFile& operator=(const ScriptFile&) = delete;
  ~ScriptFile();

  // 0 or the errno of the failed create.
  int create(const std::string& scratchPath);
  void writeLine(std::string_view text);
  // Puts the script in place under `scriptPath`. On a failure before the
  // rename the scratch file is erased.
  std::optional<ScriptFailure> finish(const std::string& scriptPath);
  void drop();

 private:
  int fd_ = -1;
  std::string scratchPath_;
  std::string text_;
};
