#include "tell/harkback.h"

#include "common/text.h"
#include "tell/check_request.h"
#include "tell/import_script.h"
#include "tell/list_entry.h"
#include "tell/list_file.h"
#include "tell/list_pass.h"
#include "tell/scratch_files.h"

int runHarkback() {
  installScratchCleanup();
  MailboxSettings settings;
  ListRewrite rewrite;
  if (!startListPass("harkback.imp", settings, rewrite)) return 0;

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
