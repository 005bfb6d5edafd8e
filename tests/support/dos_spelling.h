// Mailboxes spelled as DOS left them: the same tree in lower case, in DOS
// capitals (INFO/INFO/T/LIST.ZUB) or mixed (Info/Info/T/List.Zub), as a
// parameter of a test fixture, and a case-blind look at what a program
// left there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

enum class Spelling { lower, dos, mixed };
inline const auto kSpellings = testing::Values(Spelling::lower, Spelling::dos, Spelling::mixed);

// `name` (a path written in lower case) in the given spelling.
std::string spelled(std::string_view name, Spelling spelling);
std::string spellingName(const testing::TestParamInfo<Spelling>& info);

// The path of `name` below `root`, each part matched ignoring case: empty
// when a part has no match, "?" when a part matches two entries.
std::string findIgnoringCase(const std::string& root, std::string_view name);
// The bytes of the one file that matches `name` ignoring case; a failure of
// the test (and "") when there is none or there are two.
std::string readIgnoringCase(const std::string& root, std::string_view name);
