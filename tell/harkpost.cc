#include "tell/harkpost.h"

#include <cerrno>
#include <vector>

#include "common/dos_path.h"
#include "common/files.h"
#include "common/text.h"
#include "common/import_script.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/scratch_files.h"
#include "tell/tell_run.h"

namespace {

constexpr int kBodyLimit = 530;

// The answers of one run: one reader and one line for all answer files.
struct AnswerBodies {
  WorkingDirectory& directory;
  TextReader answer;
  std::string changed;  // a body line as it had to be changed
};

// Writes the body of one answer; true when an answer file was copied.
bool writeAnswerBody(TextWriter& script, AnswerBodies& bodies, const std::string& answerName,
                     std::string_view command) {
  TextReader& answer = bodies.answer;
  // An answer is sent only from a file the mailbox wrote: a link or
  // another account's file at the name is not followed (its cause goes to
  // standard error) and the request is answered as one without output.
  // The open itself checks the file it gets, so nothing is looked at twice.
  int state = bodies.directory.mayHold(answerName) ? answer.openOwn(answerName) : ENOENT;
  if (state != 0 && state != ENOENT) reportCause(answerName, state);
  if (state != 0) {
    script.writeLine("");
    script.writeLine("Invalid command: " + script::commandText(command));
    return false;
  }
  int copied = 0;
  Text255 line;
  while (copied < kBodyLimit && answer.readLine(line)) {
    script.writeLine(script::bodyLine(line, bodies.changed));
    ++copied;
  }
  if (copied == 0) script.writeLine("");
  if (copied == kBodyLimit && !answer.atEnd()) {
    script.writeLine("");
    script.writeLine("*** Aborted.");
  }
  answer.close();
  return true;
}

}  // namespace

int runHarkpost() {
  MailboxSettings settings;
  ListRewrite rewrite;
  int error = 0;
  if (!startListPass("harkpost.imp", settings, rewrite, error)) return error;

  TextWriter& script = rewrite.script();
  const std::string& boxCall = settings.boxCall;
  script.writeLine(script::call(boxCall));
  AnswerBodies bodies{rewrite.workingDirectory(), TextReader{}, {}};
  std::vector<std::string> answered;
  std::string title;
  std::int64_t entryNumber = 0;
  std::string_view line;
  while (rewrite.nextEntry(line)) {
    ListEntry entry(line);
    ++entryNumber;
    if (entry.statusMark() == 'R' && isAddressedHere(entry, boxCall)) {
      entry.setStatusMark('T');
      std::string sender = entry.senderCall();
      if (isPlainCall(sender)) {
        std::string command = requestCommand(entry.entryTitle());
        title.assign(" Tell Response de ").append(boxCall).append(": ").append(script::commandText(command));
        script.writeLine(script::sendAs(sender, boxCall, title));
        std::string answerName = answerFileName(entryNumber);
        if (writeAnswerBody(script, bodies, answerName, command)) answered.push_back(answerName);
        if (int readError = bodies.answer.error()) return rewrite.abandon(readError);
        script.writeLine(script::kBodyEndSmall);
      }
    }
    rewrite.writeEntry(entry);
  }
  script.writeLine(script::call(boxCall));
  script.writeLine(script::importDelete("harkpost.imp"));
  return rewrite.finishListRewrite(answered);
}
