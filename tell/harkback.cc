#include "tell/harkback.h"

#include "common/standard_output.h"
#include "common/text.h"
#include "tell/board_directory.h"
#include "tell/check_request.h"
#include "tell/import_script.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/scratch_files.h"

namespace {

int endWith(const FailureLine& failure) {
  writeStandardOutputLine(*failure);
  return 0;
}

}  // namespace

int runHarkback() {
  installScratchCleanup();
  MailboxSettings settings;
  if (FailureLine failure = readMailboxSettings(settings)) return endWith(failure);
  std::string boardDirectory;
  if (FailureLine failure = findBoardDirectory(settings.infoPath, boardDirectory)) return endWith(failure);
  ListRewrite rewrite;
  if (FailureLine failure = rewrite.openListRewrite(boardDirectory, "harkback.imp")) return endWith(failure);

  TextWriter& script = rewrite.script();
  std::int64_t entryNumber = 0;
  for (const std::string& line : rewrite.entries()) {
    ListEntry entry(line);
    ++entryNumber;
    if (entry.statusMark() == '>' && isAddressedHere(entry, settings.boxCall)) {
      entry.setStatusMark('R');
      std::string sender = entry.senderCall();
      if (isPlainCall(sender) && checkRequest(entry.entryTitle())) {
        script.writeLine(script::call(sender));
        script.writeLine(script::exportTo("harkback." + decimal(entryNumber), requestCommand(entry.entryTitle())));
      }
    }
    rewrite.writeEntry(entry.text());
  }
  script.writeLine(script::call(settings.boxCall));
  script.writeLine(script::start("harkpost"));
  script.writeLine(script::import("harkpost.imp"));
  script.writeLine(script::importDelete("harkback.imp"));
  rewrite.finishListRewrite();
  return 0;
}
