// The mailbox's settings file init.zub, as far as the tell tools read it.
//
// Every line is upper-cased (umlauts included) before it is examined. The
// BOXADDRESS and INFOPATH lines are the first lines that contain the key
// anywhere; a value is the text after the line's first blank with every
// blank removed (the whole line when it has no blank). boxCall is the value
// up to its first "."; infoPath is a directory prefix that ends in a
// separator. readMailboxSettings reads the file twice and reports a failure
// as the one line the program writes before it ends; a failed read of the
// open file gives no line but `readError`, the errno the program ends with.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct MailboxSettings {
  std::string boxCall;
  std::string infoPath;
};

// The line a tell tool writes on standard output before it ends with exit
// code 0; empty when the step succeeded.
using FailureLine = std::optional<std::string>;

std::string settingValue(std::string_view upcasedLine);
std::string boxCallOf(std::string_view value);
std::string infoPathOf(std::string_view value);

FailureLine readMailboxSettings(MailboxSettings& settings, int& readError);
