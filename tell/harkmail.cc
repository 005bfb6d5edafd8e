#include "tell/harkmail.h"

#include <algorithm>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "common/import_script.h"
#include "tell/scratch_files.h"
#include "tell/whole_file.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kScript = "harkmail.imp";
constexpr std::string_view kScratch = "harkmail.$$$";

// The script the mailbox has not carried out yet, as the mailbox reads it:
// up to its first Ctrl-Z (the end of a DOS text file; a block added after
// it would never be carried out), ending with a line end so that the new
// block starts on a line of its own.
bool readWaitingScript(std::string& bytes) {
  if (!fileExists(kScript)) return true;
  if (!readWholeFile(kScript, bytes)) return false;
  bytes.resize(std::min(bytes.find(kCtrlZ), bytes.size()));
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  return true;
}

int endWith(std::string_view line) {
  writeStandardOutputLine(line);
  return 0;
}

}  // namespace

int runHarkmail() {
  installScratchCleanup();
  TextReader tellData;
  if (tellData.open("tell.dat") != 0) return endWith("Error opening TELL.dat");
  std::string waiting;
  TextWriter script;
  if (!readWaitingScript(waiting) || script.create(kScratch) != 0) return endWith("Error opening HARKMAIL.IMP");
  keepScratchFile(kScratch);

  script.write(waiting);
  Text255 line;
  while (tellData.readLine(line)) {
    script.writeLine(script::sendBulletin(line));
    script.writeLine("");
    script.writeLine(script::kBodyEnd);
  }
  tellData.close();
  script.writeLine(script::importDelete(kScript));
  script.closeDurably();
  if (int error = renameFile(kScratch, kScript)) fatalIoError(error);
  releaseScratchFile(kScratch);
  if (int error = eraseFile("tell.dat")) fatalIoError(error);
  return 0;
}
