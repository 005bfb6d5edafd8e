// Where an answer goes: an Output takes a reply as composed in the
// conversation's replyBuffer (deliver: a CR ends a line) and bytes written
// as they stand (write, writeLine: the text and CR LF).
//
// LineOutput is the command line's form: each CR of a reply becomes CR LF
// and text after the last CR stays an open line; StandardOutput writes it
// to standard output (a failed write ends the program, through the platform
// layer), StringOutput keeps it in a string (the map's popups, tests). In
// resident mode the HostLink is the output (host_link.h): a reply goes to
// the host in one call, nothing for an empty one. A new way to show an
// answer is a new Output, or a writer of the reports' values.
#pragma once

#include <string>
#include <string_view>
#include <utility>

class Output {
 public:
  virtual ~Output() = default;
  virtual void deliver(std::string_view reply) = 0;
  virtual void write(std::string_view bytes) = 0;
  void writeLine(std::string_view text) {
    write(text);
    write("\r\n");
  }
};

class LineOutput : public Output {
 public:
  void deliver(std::string_view reply) override;
};

class StandardOutput : public LineOutput {
 public:
  void write(std::string_view bytes) override;
};

class StringOutput : public LineOutput {
 public:
  void write(std::string_view bytes) override { text_ += bytes; }
  const std::string& text() const { return text_; }
  // What was written since the last take; the output goes on.
  std::string take() { return std::exchange(text_, {}); }
  // Forgets what was written, keeping the room for the next text.
  void clear() { text_.clear(); }

 private:
  std::string text_;
};
