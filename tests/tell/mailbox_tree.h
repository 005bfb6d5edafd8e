// A mailbox working directory for the tell tools' end-to-end tests.
//
// The tree is in lower case, as a Linux sysop would lay it out; the tools
// upper-case init.zub, so INFOPATH arrives as "INFO" and the tree must be
// found case-insensitively. The default board is the lower board T
// below INFO: the list lies in info/info/t/list.zub and the tools see its
// directory as "INFO/INFO/T/".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

inline constexpr std::string_view kListPath = "info/info/t/list.zub";
inline constexpr std::string_view kBoardShown = "INFO/INFO/T/";

// A list.zub line: sender in columns 9-14, mark in 15, target box from 32,
// title from 62.
std::string listLine(std::string_view sender, char mark, std::string_view target, std::string_view title);
// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);

struct MailboxTree {
  MailboxTree();
  TempDir dir;
  void writeList(const std::vector<std::string>& lines) const;
  std::string list() const { return dir.read(kListPath); }
  ProgramResult run(const std::string& program, const std::string& stdoutPath = "") const;
};
