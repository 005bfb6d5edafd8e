/*
 * Reads the fixed columns of one list line and derives from them what a request needs: sender,
 * target, command and answer file name. The line itself is not modified; a new status mark is held
 * beside it and joined in when the pieces before and after it are written.
 */
#include "tell/list_entry.h"

#include <algorithm>

#include "common/text.h"

namespace {

// Columns count from 1, so column 15 is index 14.
constexpr std::size_t kMarkColumn = 15;
constexpr std::size_t kTargetColumn = 32;
constexpr std::size_t kTitleColumn = 62;

bool isLetterOrDigit(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string_view ListEntry::columns(std::size_t column, std::size_t count) const {
  std::string_view all = text_;
  // substr throws when it starts beyond the end, so a short line gives an empty view here.
  if (column - 1 >= all.size()) return {};
  return all.substr(column - 1, count);
}

ListEntry::ListEntry(std::string_view text)
    : text_(text), mark_(text.size() >= kMarkColumn ? text[kMarkColumn - 1] : '\0') {}

void ListEntry::setStatusMark(char mark) {
  if (text_.size() >= kMarkColumn) mark_ = mark;
}

// Compares with the mark in the text, so setting the same mark again counts as unchanged.
bool ListEntry::statusMarkChanged() const { return text_.size() >= kMarkColumn && mark_ != text_[kMarkColumn - 1]; }

std::string_view ListEntry::beforeMark() const { return text_.substr(0, std::min(text_.size(), kMarkColumn - 1)); }

std::string_view ListEntry::afterMark() const {
  return text_.size() >= kMarkColumn ? text_.substr(kMarkColumn) : std::string_view();
}

std::string ListEntry::senderCall() const { return withoutBlanks(columns(9, 6)); }

std::string_view ListEntry::entryTitle() const { return columns(kTitleColumn, std::string_view::npos); }

// The blank test needs all six columns: a line that ends at column 35 does not pass as blank.
bool isAddressedHere(const ListEntry& entry, std::string_view boxCall) {
  return entry.columns(kTargetColumn, 6) == "      " ||
         entry.columns(kTargetColumn, boxCall.size()) == boxCall;
}

std::string requestCommand(std::string_view entryTitle) {
  std::size_t at = entryTitle.find('@');
  if (at == std::string_view::npos) return std::string(entryTitle);
  // Without this, at - 1 would wrap around and give the whole title. Otherwise "DIR @X" has its
  // "@" at 4 and gives "DIR".
  if (at == 0) return {};
  return std::string(entryTitle.substr(0, at - 1));
}

std::string answerFileName(std::int64_t entryNumber) { return "harkback." + decimal(entryNumber); }

bool isPlainCall(std::string_view call) {
  if (call.empty()) return false;
  for (char c : call)
    if (!isLetterOrDigit(c)) return false;
  return true;
}
