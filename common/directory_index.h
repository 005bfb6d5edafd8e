// The spelling of a name in a directory, matched without regard to ASCII case.
//
// Looking a name up lists the directory once and keeps an index of it; the
// index serves later lookups for as long as the directory's modification
// time (to the nanosecond) stays the same, so a name that is not there costs
// one stat of its directory instead of a whole listing. forgetDirectories
// drops every index; the file layer calls it after it creates, renames or
// erases a file, so the program always sees its own changes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The entry of `directory` (a host path; "" for the current directory)
// whose name equals `name` ignoring case, the lowest such name when there
// are several; empty when there is none.
std::optional<std::string> caseVariant(const std::string& directory, std::string_view name);
void forgetDirectories();
