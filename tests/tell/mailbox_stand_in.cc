/*
 * Carries out an import script line by line on the files of a temporary directory and notes the
 * outcome in the caller's log. The script is read and split in full before its first line runs, so
 * it may delete itself with impdel. The current user belongs to one script and starts out empty in
 * a nested one, while the log is shared by all of them.
 */
#include "tests/tell/mailbox_stand_in.h"

#include <filesystem>

#include "tests/support/run_program.h"

namespace {

std::vector<std::string> scriptLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find("\r\n", start);
    // A last line without CR LF is kept; start then lies past the end and the loop stops.
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

bool isBodyEnd(const std::string& line) { return line == "nnnn" || line == "NNNN"; }

std::string after(const std::string& line, std::size_t prefix) { return line.substr(prefix); }

}  // namespace

void carryOut(const TempDir& dir, const std::string& scriptName, StandInLog& log,
              const std::vector<std::string>& harkpostEnvironment) {
  if (!dir.exists(scriptName)) return;
  std::vector<std::string> lines = scriptLines(dir.read(scriptName));
  std::string user;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.starts_with("call ")) {
      user = after(line, 5);
    } else if (line.starts_with("export ")) {
      std::string rest = after(line, 7);
      std::size_t blank = rest.find(' ');
      std::string file = rest.substr(0, blank), command = rest.substr(blank + 1);
      dir.write(file, "Output of " + command + "\r\nfor " + user + "\r\n");
      log.exports.push_back(user + ": " + command);
    } else if (line == "o harkpost") {
      ProgramRun run;
      run.program = "harkpost";
      run.directory = dir.path();
      run.environment = harkpostEnvironment;
      ProgramResult result = runProgram(run);
      // harkpost should succeed silently; anything else goes to unknown, where a test expecting
      // that list to be empty will notice it.
      if (result.exitCode != 0 || !result.output.empty())
        log.unknown.push_back("harkpost: " + std::to_string(result.exitCode) + " " + result.output);
    } else if (line.starts_with("im ")) {
      carryOut(dir, after(line, 3), log, harkpostEnvironment);
    } else if (line.starts_with("impdel ")) {
      std::filesystem::remove(dir.file(after(line, 7)));
    } else if (line.starts_with("s ") || line.starts_with("SB ") || line.starts_with("S ")) {
      // The inner loop advances the outer index, so body lines are not run as commands. Without an
      // end line the rest of the script becomes the body.
      StandInMessage message{line, {}};
      while (++i < lines.size() && !isBodyEnd(lines[i])) message.body.push_back(lines[i]);
      log.messages.push_back(message);
    } else {
      log.unknown.push_back(line);
    }
  }
}
