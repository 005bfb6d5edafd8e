/*
 * Recognises the two shared options by exact match and builds the version line; with a further
 * argument beside it, an option counts as none.
 */
#include "common/program_info.h"

#ifndef SUITE_VERSION
#error "SUITE_VERSION comes from the build (debian/changelog)"
#endif

ProgramInfoOption programInfoOption(int argc, const char* const* argv) {
  if (argc != 2) return ProgramInfoOption::none;
  std::string_view argument = argv[1];
  if (argument == "--help") return ProgramInfoOption::help;
  if (argument == "--version") return ProgramInfoOption::version;
  return ProgramInfoOption::none;
}

std::string versionText(std::string_view program) {
  return std::string(program) + " (zelvanor suite) " + SUITE_VERSION + "\n";
}
