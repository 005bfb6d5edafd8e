// A mailbox working directory for the tell tools' end-to-end tests.
//
// The tools upper-case init.zub, so INFOPATH arrives as "INFO" and the
// tree must be found without regard to case. The default board is the
// lower board T below INFO: the list lies in info/info/t/list.zub and the
// tools see its directory as "INFO/INFO/T/".
//
// A tree is laid out in one Spelling (tests/support/dos_spelling.h): in
// lower case as a Linux sysop would lay it out, in DOS capitals as a
// mailbox copied from DOS has it, or mixed. The
// files the test writes as the mailbox get the tree's spelling (write,
// writeList, file); read and exists find a name in any spelling, as the
// tools do (read fails the test when two spellings stand side by side);
// list reads the list in the tree's spelling, so a rewrite that did not
// keep it shows. Tests run over every spelling as a parameter of the
// fixture (MailboxTest).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/dos_spelling.h"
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
  explicit MailboxTree(Spelling spelling = Spelling::lower);
  TempDir dir;
  Spelling spelling;
  // The path of `name` in the tree's spelling.
  std::string file(std::string_view name) const;
  void write(std::string_view name, std::string_view bytes) const;
  void makeDirectory(std::string_view name) const;
  // The one entry that matches `name` ignoring case.
  std::string read(std::string_view name) const;
  bool exists(std::string_view name) const;
  void writeList(const std::vector<std::string>& lines) const;
  std::string list() const { return dir.read(spelled(kListPath, spelling)); }
  ProgramResult run(const std::string& program, const std::string& stdoutPath = "") const;
};

class MailboxTest : public testing::TestWithParam<Spelling> {};
