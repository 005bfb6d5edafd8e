// The output channel: where a reply goes, flushReply, and the help texts.
//
// An Output takes a reply as composed in the conversation's replyBuffer
// (deliver: a CR ends a line) and bytes written as they stand (write).
// LineOutput is the command line's form: each CR of a reply becomes CR LF
// and text after the last CR stays an open line; StandardOutput writes it
// to standard output, StringOutput keeps it in a string (the map's popups,
// tests). In resident mode the HostLink is the output (host_link.h): a
// reply goes to the host in one call, nothing for an empty one.
//
// flushReply(session) delivers the replyBuffer through the session's output
// and empties it. The buffer holds 255 characters; what is appended beyond
// is cut.
//
// showHelp: in command-line mode messages 66..76 as lines and an empty line,
// for any state; in resident mode the help of the main, information or route
// menu composed in the buffer and flushed (the route menu in three sends),
// nothing for any other state.
//
// writeCauseLine: one line "zelvanor: " + cause on standard error, for the
// sysop, beside the answer (which it does not change); in either mode.
// Writing it never fails the program.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "zelvanor/core/conversation.h"
#include "zelvanor/core/session.h"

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

 private:
  std::string text_;
};

void flushReply(Session& session);
void showHelp(Session& session, DialogueState state);
void writeCauseLine(std::string_view cause);
