#include "tell/harkmail.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/cp437.h"
#include "common/dos_path.h"
#include "common/files.h"
#include "common/import_script.h"
#include "common/standard_output.h"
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

// The script the mailbox has not carried out yet, as the mailbox reads it:
// up to its first Ctrl-Z (the end of a DOS text file; a block added after
// it would never be carried out), ending with a line end so that the new
// block starts on a line of its own.
WholeFileRead readWaitingScript(std::string& bytes) {
  if (!fileExists(kScript)) return {};
  WholeFileRead read = readWholeFile(kScript, bytes);
  bytes.resize(std::min(bytes.find(kCtrlZ), bytes.size()));
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  return read;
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

// A run that fails before its script is in place has sent nothing: the
// record and the scratch go and the claimed lines become tell.dat again
// (unless a new tell.dat came meanwhile; then the next run sends them
// first). Gives `error` back, for the run to end with.
int giveBack(int error) {
  eraseFile(kRecord);
  eraseFile(kScratch);
  if (fileExists(kClaimed) && !fileExists(kInput)) renameFile(kClaimed, kInput);
  return error;
}

// 0 with `whole` set when the record says the scratch is complete, or the
// error of a failed read.
int readRecord(bool& whole) {
  std::string bytes;
  WholeFileRead read = readWholeFile(kRecord, bytes, true);
  whole = read.openError == 0 && read.readError == 0 && bytes == kRecordText;
  return read.readError;
}

}  // namespace

Leftover recoverHarkmail(int& error) {
  error = 0;
  int claim = ownFileState(kClaimed);
  int record = ownFileState(kRecord);
  for (auto [name, state] : {std::pair{kClaimed, claim}, std::pair{kRecord, record}})
    if (state != 0 && state != ENOENT) {
      refuseFile(name, state);
      return Leftover::refused;
    }
  bool claimed = claim == 0;
  bool whole = false;
  if (claimed && record == 0 && (error = readRecord(whole)) != 0) return Leftover::none;
  if (claimed && whole && !fileExists(kScratch)) {
    // Sent: the rename of the complete scratch happened.
    if ((error = eraseFile(kClaimed)) != 0) return Leftover::none;
    claimed = false;
  }
  if (record == 0 && (error = eraseFile(kRecord)) != 0) return Leftover::none;
  return claimed ? Leftover::claim : Leftover::none;
}

// Every error ends the run here, with its number as the exit code: until
// the script's rename through giveBack, after it as things are (the record
// then lets the next run finish).
int runHarkmail() {
  int error = 0;
  Leftover leftover = recoverHarkmail(error);
  if (error != 0) return error;
  if (leftover == Leftover::refused) return 0;
  bool pending = leftover == Leftover::claim;
  TextReader lines;
  if (pending) {
    if ((error = lines.openOwn(kClaimed)) != 0) return error;
  } else if ((error = lines.open(kInput)) != 0) {
    reportCause(kInput, error);
    return endWith("Error opening TELL.dat");
  }
  std::string waiting;
  WholeFileRead read = readWaitingScript(waiting);
  if (read.readError != 0) return read.readError;
  if (read.openError != 0) {
    reportCause(kScript, read.openError);
    return endWith("Error opening HARKMAIL.IMP");
  }
  TextWriter script;
  if ((error = script.createFresh(kScratch)) != 0) {
    reportCause(kScratch, error);
    return endWith("Error opening HARKMAIL.IMP");
  }
  if (!pending) {
    // tell.dat stays open: its lines are read from the file claimed.
    if ((error = renameFile(kInput, kClaimed)) != 0) return giveBack(error);
    if ((error = syncDirectoryOf(kClaimed)) != 0) return giveBack(error);
    stepReached("claimed");
  }

  script.write(waiting);
  Text255 line;
  while (lines.readLine(line)) {
    script.writeLine(script::sendBulletin(scriptText(line.view())));
    script.writeLine("");
    script.writeLine(script::kBodyEnd);
  }
  if ((error = lines.error()) != 0) return giveBack(error);
  lines.close();
  script.writeLine(script::importDelete(kScript));
  if ((error = script.closeDurably()) != 0) return giveBack(error);
  stepReached("script-written");

  TextWriter record;
  if ((error = record.createFresh(kRecord)) != 0) return giveBack(error);
  record.write(kRecordText);
  if ((error = record.closeDurably()) != 0) return giveBack(error);
  if ((error = syncDirectoryOf(kRecord)) != 0) return giveBack(error);
  stepReached("record-written");

  if ((error = renameFile(kScratch, kScript)) != 0) return giveBack(error);
  if ((error = syncDirectoryOf(kScript)) != 0) return error;
  stepReached("script-placed");
  if ((error = eraseFile(kClaimed)) != 0) return error;
  stepReached("input-erased");
  return eraseFile(kRecord);
}
