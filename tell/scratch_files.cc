/*
 * One process-wide list of names links the three calls; files are tracked by name, not by open
 * handle.
 */
#include "tell/scratch_files.h"

#include <algorithm>
#include <vector>

#include "common/dos_path.h"

namespace {

// The scratch files of the running program.
std::vector<std::string> scratchFiles;

}  // namespace

void keepScratchFile(std::string_view dosName) { scratchFiles.emplace_back(dosName); }

// The spelling must equal the kept one; duplicates go together.
void releaseScratchFile(std::string_view dosName) {
  std::erase(scratchFiles, std::string(dosName));
}

void eraseScratchFiles() {
  for (const std::string& name : scratchFiles) eraseFile(name);
  scratchFiles.clear();
}
