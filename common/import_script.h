// The lines of an import script, as the mailbox reads them.
//
// An import script is a text file of mailbox commands, one per line (CR LF),
// carried out from first to last line; its last line names the script itself
// after "impdel ". tallymox and the tell tools build every script line with
// these functions, so the forms the mailbox relies on stand in one place.
// Pure text building; nothing here touches a file.
#pragma once

#include <string>
#include <string_view>

namespace script {

// "S " + recipient + " #" + lifetime + title: a message with a lifetime (tallymox).
std::string sendWithLifetime(std::string_view recipient, std::string_view lifetime,
                             std::string_view title);
// "s " + recipient + " < " + sender + title: a message in the sender's name (harkpost).
std::string sendAs(std::string_view recipient, std::string_view sender, std::string_view title);
// "SB " + rest: a message as the rest of the command describes it (harkmail).
std::string sendBulletin(std::string_view rest);
// Ends a message body: "NNNN" (tallymox, harkmail) or "nnnn" (harkpost).
inline constexpr std::string_view kBodyEnd = "NNNN";
inline constexpr std::string_view kBodyEndSmall = "nnnn";
// "call " + callsign
std::string call(std::string_view callsign);
// "export " + file name + " " + command: the command's output into the file.
std::string exportTo(std::string_view fileName, std::string_view command);
// "o " + program: starts a program.
std::string start(std::string_view program);
// "im " + script: carries out another script.
std::string import(std::string_view scriptName);
// "impdel " + script: the last line of every script.
std::string importDelete(std::string_view scriptName);

// Text from outside (a request's title) put into a command line: every
// control character becomes a blank, so that nothing in it can end the line
// early for the mailbox and start a command of its own.
std::string commandText(std::string_view text);
// A line of a message body taken from outside (an answer file): a CR inside
// it becomes a blank, and a line the mailbox would take for the end mark
// ("NNNN" in any case, blanks around it ignored) gets a ">" in front, so
// that the body cannot end early and the lines after it be carried out.
std::string bodyLine(std::string_view text);
// The same without a copy for a line that stays as it is: gives `text`
// itself, or the changed line, which is kept in `changed`.
std::string_view bodyLine(std::string_view text, std::string& changed);

}  // namespace script
