// The shape of a command-line query, read the way the service reads
// numbers: a real number is optional leading blanks, an optional sign, one
// or more digits, optionally "." and one or more digits, optionally "E" or
// "e", an optional sign and one or more digits, and nothing after it.
//
// middleDigitsTest: characters 3 and 4 of the query (positions from 1)
// form such a number ("JN48AB" yes, "DB0ABC" no). readStopsAtBlank: the
// query holds a blank, and the text before its first blank is such a
// number ("145.200  " yes; "145.20000", with no blank, and "1E" no).
// firstBlankPosition: position (from 1) of the first blank, 0 for none.
// All pure; cannot fail.
#pragma once

#include <cstddef>
#include <string_view>

bool readsAsReal(std::string_view text);
bool middleDigitsTest(std::string_view query);
bool readStopsAtBlank(std::string_view query);
std::size_t firstBlankPosition(std::string_view query);
