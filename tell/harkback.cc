#include "tell/harkback.h"

#include <cstdint>
#include <vector>

#include "common/dos_path.h"
#include "common/text.h"
#include "tell/check_request.h"
#include "common/import_script.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/scratch_files.h"

int runHarkback() {
  MailboxSettings settings;
  ListRewrite rewrite;
  int error = 0;
  if (!startListPass("harkback.imp", settings, rewrite, error)) return error;

  TextWriter& script = rewrite.script();
  RequestCheck check;
  std::vector<std::int64_t> taken;  // list line numbers of the requests taken
  std::int64_t entryNumber = 0;
  std::string_view line;
  while (rewrite.nextEntry(line)) {
    ListEntry entry(line);
    ++entryNumber;
    if (entry.statusMark() == '>' && isAddressedHere(entry, settings.boxCall)) {
      entry.setStatusMark('R');
      taken.push_back(entryNumber);
      std::string sender = entry.senderCall();
      if (isPlainCall(sender) && check.allows(entry.entryTitle())) {
        script.writeLine(script::call(sender));
        script.writeLine(script::exportTo(answerFileName(entryNumber), requestCommand(entry.entryTitle())));
      }
      if (check.error() != 0) return rewrite.abandon(check.error());
    }
    rewrite.writeEntry(entry);
  }
  script.writeLine(script::call(settings.boxCall));
  script.writeLine(script::start("harkpost"));
  script.writeLine(script::import("harkpost.imp"));
  script.writeLine(script::importDelete("harkback.imp"));
  // An answer file of a request taken now can only be left over from an
  // earlier request on the same list line (a harkpost run that ended before
  // it erased it). harkpost would send it as the answer to a refused
  // request, so it goes, before the script is in place: once it is, the
  // mailbox may write the new one at any moment.
  for (std::int64_t number : taken) {
    std::string name = answerFileName(number);
    if (rewrite.workingDirectory().mayHold(name) && isNormalFile(name)) eraseFile(name);
  }
  return rewrite.finishListRewrite();
}
