// One line of the tell board's list.zub, with the columns the tell tools use.
//
// Columns count from 1: 9 to 14 the sender's call, 15 the status mark (">"
// new, "R" taken by harkback, "T" answered by harkpost), 32 on the mailbox
// the request is addressed to (six blanks for this one), 62 to the end the
// request's title. Every other column is kept as it stands. A line shorter
// than 15 characters has no status mark and is never taken. Pure text work;
// nothing here fails.
#pragma once

#include <string>
#include <string_view>

class ListEntry {
 public:
  explicit ListEntry(std::string text) : text_(std::move(text)) {}

  const std::string& text() const { return text_; }
  // The mark in column 15, or '\0' for a line shorter than 15 characters.
  char statusMark() const;
  // Only for a line that has a status mark.
  void setStatusMark(char mark);
  // Columns 9 to 14 without any blank.
  std::string senderCall() const;
  // Column 62 to the end; empty for a shorter line.
  std::string_view entryTitle() const;
  // `count` characters from column `column` (fewer at the end of the line).
  std::string_view columns(std::size_t column, std::size_t count) const;

 private:
  std::string text_;
};

// Columns 32 to 37 are six blanks, or the text from column 32 begins with boxCall.
bool isAddressedHere(const ListEntry& entry, std::string_view boxCall);

// The title before its first "@", without the character just before it (the
// blank between command and "@"). A title without "@" is the command as a whole.
std::string requestCommand(std::string_view entryTitle);

// A call that can stand in a script line: letters and digits, at least one.
bool isPlainCall(std::string_view call);
