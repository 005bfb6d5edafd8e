/*
 * Cuts a list into lines and a tail, either from memory or from a file read in chunks. Both ways
 * share cutListLine, which looks at the bytes not taken yet and says what comes next. ListReader
 * keeps those bytes between begin_ and end_ and calls fill when the cut asks for more. copyTail
 * then empties the buffer and the rest of the file, so it belongs after the last nextLine.
 */
#include "tell/list_lines.h"

#include <unistd.h>

#include <cstring>

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kChunk = 65536;
// A list that ends in the middle of a line may be one the mailbox is
// appending to: its end is read again this many times, a millisecond
// apart, before the part line counts as the last line.
constexpr int kPartLineLooks = 3;

}  // namespace

ListCut cutListLine(std::string_view bytes, std::size_t firstCtrlZ, bool fileEnded) {
  if (bytes.empty()) return {fileEnded ? ListCut::end : ListCut::more};
  const void* lineEnd = std::memchr(bytes.data(), '\n', bytes.size());
  std::size_t span = lineEnd != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - bytes.data())
                                        : bytes.size();
  // A Ctrl-Z before the line end makes this line the tail. npos is the largest value, so a list
  // without Ctrl-Z does not take this branch.
  if (firstCtrlZ < span) return {ListCut::tail};
  if (lineEnd == nullptr) {
    if (!fileEnded) return {ListCut::more};
    // A last line without LF is taken whole, and a CR at its end stays part of it.
    return {ListCut::line, span, span};
  }
  // For "AB\r\n" span is 3, length 2 and consumed 4. The test for span > 0 keeps an empty line
  // from reading before the start.
  std::size_t length = span > 0 && bytes[span - 1] == '\r' ? span - 1 : span;
  return {ListCut::line, length, span + 1};
}

ListText splitListText(std::string_view bytes) {
  ListText text;
  std::size_t ctrlZ = bytes.find(kCtrlZ);
  std::size_t pos = 0;
  for (;;) {
    // The Ctrl-Z position is made relative to pos. It cannot wrap, as a line is cut only when its
    // LF comes before the Ctrl-Z.
    ListCut cut = cutListLine(bytes.substr(pos), ctrlZ == std::string_view::npos ? ctrlZ : ctrlZ - pos, true);
    if (cut.kind != ListCut::line) {
      if (cut.kind == ListCut::tail) text.tail = std::string(bytes.substr(pos));
      return text;
    }
    text.lines.emplace_back(bytes.substr(pos, cut.length));
    pos += cut.consumed;
  }
}

int ListReader::open(std::string_view dosName) {
  begin_ = end_ = 0;
  lastRead_ = {};
  ctrlZ_ = std::string::npos;
  ended_ = false;
  endsWithLineEnd_ = true;
  bytesRead_ = 0;
  openStatus_ = FileStatus{};
  int error = file_.open(dosName);
  if (error == 0) file_.status(openStatus_);
  return error;
}

bool ListReader::fill() {
  if (ended_ || !file_.isOpen()) {
    ended_ = true;
    return false;
  }
  if (begin_ > 0) {
    // Moving the kept bytes to the front overwrites what earlier views pointed at, which is why a
    // line is valid only until the next call.
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    if (ctrlZ_ != std::string::npos) ctrlZ_ -= begin_;
    begin_ = 0;
  }
  // The buffer is full of one unfinished line here, so it doubles: a line longer than 65536 bytes
  // gets 131072.
  if (end_ == buffer_.size()) buffer_.resize(buffer_.empty() ? kChunk : 2 * buffer_.size());
  std::size_t wanted = buffer_.size() - end_;
  std::size_t n = file_.read(buffer_.data() + end_, wanted);
  for (int look = 0; n < wanted && look < kPartLineLooks && endsInPartLine(n); ++look) {
    usleep(1000);
    n += file_.read(buffer_.data() + end_ + n, wanted - n);
  }
  bytesRead_ += n;
  if (n < wanted) ended_ = true;  // the file reads short only at its end
  if (ctrlZ_ == std::string::npos) {
    // Searching the new bytes is enough, since the kept ones are known to hold no Ctrl-Z.
    const void* found = std::memchr(buffer_.data() + end_, kCtrlZ, n);
    if (found != nullptr) ctrlZ_ = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
  }
  end_ += n;
  return n > 0;
}

// With a Ctrl-Z present the end belongs to the tail, which is copied as it is, so there is no part
// line to wait for.
bool ListReader::endsInPartLine(std::size_t added) const {
  std::size_t total = end_ + added;
  return total > begin_ && buffer_[total - 1] != '\n' && ctrlZ_ == std::string::npos &&
         std::memchr(buffer_.data() + end_, kCtrlZ, added) == nullptr;
}

bool ListReader::nextLine(std::string_view& line) {
  for (;;) {
    std::string_view rest(buffer_.data() + begin_, end_ - begin_);
    std::size_t ctrlZ = ctrlZ_ == std::string::npos ? ctrlZ_ : ctrlZ_ - begin_;
    ListCut cut = cutListLine(rest, ctrlZ, ended_);
    if (cut.kind == ListCut::more) {
      // The result can be ignored: when nothing more comes, fill sets ended_, and the next cut no
      // longer asks for more.
      fill();
      continue;
    }
    if (cut.kind != ListCut::line) return false;
    line = rest.substr(0, cut.length);
    lastRead_ = rest.substr(0, cut.consumed);
    endsWithLineEnd_ = lastRead_.ends_with('\n');
    begin_ += cut.consumed;
    return true;
  }
}

void ListReader::copyTail(TextWriter& out) {
  lastRead_ = {};
  // Bytes left here are a tail copied unchanged, so appended bytes may follow directly. With none
  // left, the last line's own ending decides.
  if (end_ > begin_) endsWithLineEnd_ = true;
  out.write(std::string_view(buffer_.data() + begin_, end_ - begin_));
  begin_ = end_ = 0;
  while (fill()) {
    endsWithLineEnd_ = true;
    out.write(std::string_view(buffer_.data(), end_));
    // Emptying the buffer after each chunk keeps it from growing with the length of the tail.
    end_ = 0;
  }
}
