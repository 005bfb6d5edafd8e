/*
 * Chains the steps before a tool's own list pass so that the first failure skips the rest;
 * `failure` carries a line to print, `error` an errno, and the errno wins.
 */
#include "tell/list_pass.h"

#include <string>

#include "common/standard_output.h"
#include "tell/board_directory.h"
#include "tell/list_record.h"

bool startListPass(std::string_view scriptName, MailboxSettings& settings, ListRewrite& rewrite, int& error) {
  error = 0;
  std::string boardDirectory;
  FailureLine failure = readMailboxSettings(settings, error);
  if (!failure && error == 0) failure = findBoardDirectory(settings.infoPath, boardDirectory, error);
  if (error != 0) return false;
  // Recovery must come before openListRewrite, which creates list.$$$ afresh and would destroy the
  // copy a half-done rewrite still needs.
  if (!failure && !recoverListRewrite(settings.infoPath, error)) return false;
  if (!failure) failure = rewrite.openListRewrite(boardDirectory, scriptName);
  if (!failure) return true;
  writeStandardOutputLine(*failure);
  return false;
}
