/*
 * Sets up a temporary mailbox directory and runs the tell tools inside it. The constructor writes
 * settings, boards and harkback.chk but no list.zub, so a test has to write the list before a run
 * that should find one.
 */
#include "tests/tell/mailbox_tree.h"

std::string listLine(std::string_view sender, char mark, std::string_view target, std::string_view title) {
  // The fixed parts of 8 and 16 characters keep the columns in place. Sender and target must not
  // exceed 6 and 30 characters, as the pad length is unsigned.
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

MailboxTree::MailboxTree() {
  dir.write("init.zub", "mycall db0abc\r\nboxaddress   db0abc.#bay.deu.eu\r\ninfopath info\r\n");
  dir.write("bulletin.zub", "ALLE general\r\nINFO information\r\n T tell requests\r\nIT computers\r\n");
  dir.write("harkback.chk", "3 DIRECTORY\r\n1 READ\r\n4 LIST\r\n");
  dir.makeDirectory("info/info/t");
}

void MailboxTree::writeList(const std::vector<std::string>& lines) const { dir.write(kListPath, crlf(lines)); }

ProgramResult MailboxTree::run(const std::string& program, const std::string& stdoutPath) const {
  ProgramRun run;
  run.program = program;
  run.directory = dir.path();
  run.stdoutPath = stdoutPath;
  return runProgram(run);
}
