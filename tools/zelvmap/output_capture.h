// Catching what zelvanor's engine writes to standard output.
//
// The engine answers through flushReply, which writes to standard output in
// command-line mode. While an OutputCapture is active, every write to file
// descriptor 1 is kept in memory instead; all other calls go on to the Env
// that was installed before. finish() flushes the engine's output buffer
// into the capture, restores the previous Env and gives the bytes (CR LF
// line ends, code page 437, as zelvanor writes them). One capture at a time;
// it costs a copy of the captured bytes and cannot fail.
#pragma once

#include <string>

class OutputCapture {
 public:
  OutputCapture();
  ~OutputCapture();
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // What was captured since the start or the last take; the capture goes on.
  std::string take();
  // take(), then the previous Env is back.
  std::string finish();

 private:
  class Impl;
  Impl* impl_;
};
