#include "tell/harkmail.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/cp437.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/import_script.h"
#include "common/program_exit.h"
#include "common/standard_output.h"
#include "tell/scratch_files.h"
#include "tell/tell_run.h"
#include "tell/whole_file.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kScript = "harkmail.imp";
constexpr std::string_view kScratch = "harkmail.$$$";
constexpr std::string_view kInput = "tell.dat";
constexpr std::string_view kClaimed = "tell.wrk";
constexpr std::string_view kRecord = "harkmail.stp";
constexpr std::string_view kRecordText = "harkmail.$$$ complete\r\n";

bool committed = false;  // the new script is in place

// The script the mailbox has not carried out yet, as the mailbox reads it:
// up to its first Ctrl-Z (the end of a DOS text file; a block added after
// it would never be carried out), ending with a line end so that the new
// block starts on a line of its own. 0 or the errno of the failed open.
int readWaitingScript(std::string& bytes) {
  if (!fileExists(kScript)) return 0;
  if (int error = readWholeFile(kScript, bytes)) return error;
  bytes.resize(std::min(bytes.find(kCtrlZ), bytes.size()));
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  return 0;
}

// A line of tell.dat in code page 437, as the script is: a line that a
// UTF-8 editor wrote is converted (common/cp437.h). Only the first 255
// bytes of a line are read, so a long UTF-8 line may end inside a
// character; that piece goes.
std::string scriptText(std::string_view line) {
  if (std::optional<std::string> converted = utf8LineAsCp437(line)) return *converted;
  if (line.size() == Text255::capacity)
    for (std::size_t cut = 1; cut <= 3; ++cut) {
      unsigned char byte = static_cast<unsigned char>(line[line.size() - cut]);
      if (byte < 0x80) break;
      if (byte < 0xC0) continue;  // a continuation byte: the lead is further back
      if (std::optional<std::string> converted = utf8LineAsCp437(line.substr(0, line.size() - cut))) return *converted;
      break;
    }
  return std::string(line);
}

int endWith(std::string_view line) {
  writeStandardOutputLine(line);
  return 0;
}

void failIf(int error) {
  if (error != 0) fatalIoError(error);
}

// Before the script is in place nothing was sent: the record and the
// scratch go and the claimed lines become tell.dat again (unless a new
// tell.dat came meanwhile; then the next run sends them first).
void giveBack() {
  if (!committed) {
    eraseFile(kRecord);
    eraseScratchFiles();
    if (fileExists(kClaimed) && !fileExists(kInput)) renameFile(kClaimed, kInput);
  }
}

bool recordIsWhole() {
  std::string bytes;
  return readWholeFile(kRecord, bytes, true) == 0 && bytes == kRecordText;
}

}  // namespace

Leftover recoverHarkmail() {
  int claim = ownFileState(kClaimed);
  int record = ownFileState(kRecord);
  for (auto [name, state] : {std::pair{kClaimed, claim}, std::pair{kRecord, record}})
    if (state != 0 && state != ENOENT) {
      refuseFile(name, state);
      return Leftover::refused;
    }
  bool claimed = claim == 0;
  if (claimed && record == 0 && recordIsWhole() && !fileExists(kScratch)) {
    failIf(eraseFile(kClaimed));  // sent: the rename of the complete scratch happened
    claimed = false;
  }
  if (record == 0) failIf(eraseFile(kRecord));
  return claimed ? Leftover::claim : Leftover::none;
}

int runHarkmail() {
  committed = false;
  Leftover leftover = recoverHarkmail();
  if (leftover == Leftover::refused) return 0;
  bool pending = leftover == Leftover::claim;
  setFatalCleanup(giveBack);
  TextReader lines;
  if (pending) {
    failIf(lines.openOwn(kClaimed));
  } else if (int error = lines.open(kInput)) {
    reportCause(kInput, error);
    return endWith("Error opening TELL.dat");
  }
  std::string waiting;
  TextWriter script;
  if (int error = readWaitingScript(waiting)) {
    reportCause(kScript, error);
    return endWith("Error opening HARKMAIL.IMP");
  }
  if (int error = script.createFresh(kScratch)) {
    reportCause(kScratch, error);
    return endWith("Error opening HARKMAIL.IMP");
  }
  keepScratchFile(kScratch);
  if (!pending) {
    // tell.dat stays open: its lines are read from the file claimed.
    failIf(renameFile(kInput, kClaimed));
    failIf(syncDirectoryOf(kClaimed));
    stepReached("claimed");
  }

  script.write(waiting);
  Text255 line;
  while (lines.readLine(line)) {
    script.writeLine(script::sendBulletin(scriptText(line.view())));
    script.writeLine("");
    script.writeLine(script::kBodyEnd);
  }
  lines.close();
  script.writeLine(script::importDelete(kScript));
  script.closeDurably();
  stepReached("script-written");

  TextWriter record;
  failIf(record.createFresh(kRecord));
  record.write(kRecordText);
  record.closeDurably();
  failIf(syncDirectoryOf(kRecord));
  stepReached("record-written");

  failIf(renameFile(kScratch, kScript));
  committed = true;
  releaseScratchFile(kScratch);
  failIf(syncDirectoryOf(kScript));
  stepReached("script-placed");
  failIf(eraseFile(kClaimed));
  stepReached("input-erased");
  failIf(eraseFile(kRecord));
  setFatalCleanup(nullptr);
  return 0;
}
