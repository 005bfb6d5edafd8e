// The standard options every program of the suite answers: --help and
// --version, given as the only argument.
//
// programInfoOption tells which one the command line asks for; it looks at
// nothing else, so a program keeps every other answer it gives. The texts
// are written by the program itself through standard output; versionText is
// the one line all programs share ("NAME (zelvanor suite) VERSION"), VERSION
// that of the first entry of debian/changelog without its epoch, taken when
// the build is configured.
#pragma once

#include <string>
#include <string_view>

enum class ProgramInfoOption { none, help, version };

ProgramInfoOption programInfoOption(int argc, const char* const* argv);
std::string versionText(std::string_view program);
