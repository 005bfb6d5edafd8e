// The places of an installed program, as the build was configured.
//
// installedDataDirectory: the data directory (the CMake cache variable
// SUITE_DATA_DIR: /var/lib/zelvanor for the package, else
// PREFIX/var/lib/zelvanor), ending in "/". zelvanor looks there last, so an
// installed program answers with nothing set. Only a program that runs from
// the configured binary directory has it; any other copy (a build tree, a
// test's copy) gets "" and so never finds the data of an installation on the
// same machine.
//
// installedLanguageDirectory: the language files shipped with the programs,
// PREFIX/share/zelvanor/ for a program in PREFIX/bin, found from where the
// running program lies (so a tree installed into another prefix finds its
// own); "" for a program that is not in such a bin directory.
//
// toolDataDirectory: where a tool beside zelvanor (zelvmap, zelvlive) finds
// the station database, as a prefix: `directory` when given, else ZELVDATA
// or SPDIR when it holds Zelvanor.STN, else the current directory when it
// does, else the installed data directory when it does, else "" (the
// current one). A few status calls; nothing fails.
//
// The program's path is the Env's (asked for once a process);
// installedDataDirectory also resolves the configured binary directory (a
// readlink a component) with every call.
#pragma once

#include <optional>
#include <string>
#include <string_view>

std::string_view installedDataDirectory();
std::string installedLanguageDirectory();
std::string toolDataDirectory(const std::optional<std::string>& directory);
