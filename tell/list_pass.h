// The steps harkback and harkpost share before their own pass over list.zub:
// the mailbox settings, the tell board's directory, the recovery of a
// rewrite an earlier run left half done, and the rewrite of its list with
// the program's import script. On a failure the program's line has
// been written to standard output and false comes back; the program then
// ends with exit code 0 and list.zub is untouched. False with `error` set:
// a read of init.zub or bulletin.zub, or the recovery, failed, and the
// program ends with that errno.
#pragma once

#include <string_view>

#include "tell/list_file.h"
#include "tell/mailbox_settings.h"

bool startListPass(std::string_view scriptName, MailboxSettings& settings, ListRewrite& rewrite, int& error);
