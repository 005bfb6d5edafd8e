// One user's connection: lines in, the plug-in's output out.
//
// Input lines end at CR, LF or CR LF; only the first 255 characters of a
// longer line count and the rest of it is skipped; any other byte is passed
// on. Output: every CR of a text becomes the chosen line end, and in prompt
// output (mode 1) "%c" becomes the user's callsign and "%y" our own. Each
// write goes out at once. Once the peer is gone, writes do nothing.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>

class UserLink {
 public:
  UserLink(int inFd, int outFd, std::string endOfLine) : in_(inFd), out_(outFd), eol_(std::move(endOfLine)) {}

  // One read of whatever is available; false at the end of input.
  bool readAvailable();
  // The next complete line already read, if any.
  std::optional<std::string> nextLine();
  // Blocks until a line is complete; nothing at the end of input.
  std::optional<std::string> readLine();

  void writeOutput(std::string_view text, int mode, const std::string& userCall, const std::string& ownCall);
  // The text as it is, followed by the line end.
  void writeLine(std::string_view text);
  bool gone() const { return gone_; }

 private:
  void take(char c);
  void writeRaw(std::string_view bytes);

  int in_, out_;
  bool notSocket_ = false;
  std::string eol_;
  std::string pending_;  // the line being read, at most 255 characters
  std::deque<std::string> complete_;
  bool afterCr_ = false;  // an LF right after a CR ends no further line
  bool gone_ = false;
};
