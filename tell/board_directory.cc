/*
 * Scans bulletin.zub for the line naming T, remembering the latest main board on the way, and
 * builds the directory from infoPath and that name. A found board and a failed read both return
 * nullopt, so the caller must also look at readError, which is written only when the lines run
 * out.
 */
#include "tell/board_directory.h"

#include "common/dos_path.h"
#include "common/files.h"
#include "common/text.h"
#include "tell/tell_run.h"

bool isTellBoardLine(std::string_view upcasedLine) {
  // Only one blank goes; after two, the name is empty and does not match.
  if (upcasedLine.starts_with(' ')) upcasedLine.remove_prefix(1);
  return boardName(upcasedLine) == "T";
}

std::string boardName(std::string_view mainBoardLine) {
  return std::string(mainBoardLine.substr(0, mainBoardLine.find(' ')));
}

std::string boardDirectoryOf(std::string_view infoPath, std::string_view mainBoard) {
  std::string directory(infoPath);
  if (!mainBoard.empty()) directory = directoryPrefix(directory + std::string(mainBoard));
  // Main board "DX" gives infoPath + "DX/T/", main board "T" just infoPath + "T/".
  if (mainBoard != "T") directory = directoryPrefix(directory + "T");
  return directory;
}

FailureLine findBoardDirectory(std::string_view infoPath, std::string& boardDirectory, int& readError) {
  TextReader file;
  if (int error = file.open("bulletin.zub")) {
    reportCause("bulletin.zub", error);
    return "Error reading BULLETIN.ZUB";
  }
  std::string mainBoard;
  Text255 line;
  while (file.readLine(line)) {
    upcaseText(line);
    if (line[0] != ' ') mainBoard = boardName(line);
    if (isTellBoardLine(line)) {
      boardDirectory = boardDirectoryOf(infoPath, mainBoard);
      return std::nullopt;
    }
  }
  if ((readError = file.error()) != 0) return std::nullopt;
  return "Board not found.";
}
