// One line of the tell board's list.zub, with the columns the tell tools use.
//
// Columns count from 1: 9 to 14 the sender's call, 15 the status mark (">"
// new, "R" taken by harkback, "T" answered by harkpost), 32 on the mailbox
// the request is addressed to (six blanks for this one), 62 to the end the
// request's title. Every other column is kept as it stands. A line shorter
// than 15 characters has no status mark and is never taken. A ListEntry
// looks at the line where it lies (the caller keeps it there) and holds a
// changed status mark of its own. Pure text work; nothing here fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ListEntry {
 public:
  explicit ListEntry(std::string_view text);

  // The line as it was read, without a changed status mark.
  std::string_view text() const { return text_; }
  // The mark in column 15, or '\0' for a line shorter than 15 characters.
  char statusMark() const { return mark_; }
  // Only for a line that has a status mark.
  void setStatusMark(char mark);
  bool statusMarkChanged() const;
  // The line with its status mark, in the pieces before, at and after the mark.
  std::string_view beforeMark() const;
  std::string_view afterMark() const;
  // Columns 9 to 14 without any blank.
  std::string senderCall() const;
  // Column 62 to the end; empty for a shorter line.
  std::string_view entryTitle() const;
  // `count` characters from column `column` (fewer at the end of the line).
  std::string_view columns(std::size_t column, std::size_t count) const;

 private:
  std::string_view text_;
  char mark_;
};

// Columns 32 to 37 are six blanks, or the text from column 32 begins with boxCall.
bool isAddressedHere(const ListEntry& entry, std::string_view boxCall);

// The title before its first "@", without the character just before it (the
// blank between command and "@"). A title without "@" is the command as a whole.
std::string requestCommand(std::string_view entryTitle);

// The answer file of the request on list line `entryNumber`: "harkback." and the number.
std::string answerFileName(std::int64_t entryNumber);

// A call that can stand in a script line: letters and digits, at least one.
bool isPlainCall(std::string_view call);
