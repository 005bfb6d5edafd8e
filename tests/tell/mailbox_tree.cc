/*
 * Builds the mailbox directory the tests run in and the list lines they compare. File names pass
 * through spelled on writing, while read and exists search without regard to case. The constructor
 * lays out settings, boards, rules and the board directory but no list.zub, so a test must write
 * one before a run that needs it.
 */
#include "tests/tell/mailbox_tree.h"

// The sender may have at most 6 characters and the target 30. A longer one wraps the unsigned
// subtraction around, and the string of blanks throws std::length_error.
std::string listLine(std::string_view sender, char mark, std::string_view target, std::string_view title) {
  std::string text = "   12 03";
  text += std::string(sender) + std::string(6 - sender.size(), ' ');
  text += mark;
  text += "0512 1530   1234";
  text += std::string(target) + std::string(30 - target.size(), ' ');
  return text + std::string(title);
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\r\n";
  return out;
}

MailboxTree::MailboxTree(Spelling s) : spelling(s) {
  write("init.zub", "mycall db0abc\r\nboxaddress   db0abc.#bay.deu.eu\r\ninfopath info\r\n");
  write("bulletin.zub", "ALLE general\r\nINFO information\r\n T tell requests\r\nIT computers\r\n");
  write("harkback.chk", "3 DIRECTORY\r\n1 READ\r\n4 LIST\r\n");
  makeDirectory("info/info/t");
}

std::string MailboxTree::file(std::string_view name) const { return dir.file(spelled(name, spelling)); }

void MailboxTree::write(std::string_view name, std::string_view bytes) const { dir.write(spelled(name, spelling), bytes); }

void MailboxTree::makeDirectory(std::string_view name) const { dir.makeDirectory(spelled(name, spelling)); }

std::string MailboxTree::read(std::string_view name) const { return readIgnoringCase(dir.path(), name); }

bool MailboxTree::exists(std::string_view name) const { return !findIgnoringCase(dir.path(), name).empty(); }

void MailboxTree::writeList(const std::vector<std::string>& lines) const { write(kListPath, crlf(lines)); }

// Programs start inside the tree, as they look for their files in the current directory.
ProgramResult MailboxTree::run(const std::string& program, const std::string& stdoutPath) const {
  ProgramRun run;
  run.program = program;
  run.directory = dir.path();
  run.stdoutPath = stdoutPath;
  return runProgram(run);
}
