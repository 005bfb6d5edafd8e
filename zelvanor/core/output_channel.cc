#include "zelvanor/core/output_channel.h"

#include <string>

#include "common/env.h"
#include "common/standard_output.h"
#include "zelvanor/core/globals.h"
#include "zelvanor/core/host_link.h"
#include "zelvanor/core/messages.h"

namespace {

constexpr char kCr = '\r';

// Composes the parts in the ReplyBuffer (cut at 255) and flushes it.
void send(std::initializer_list<int> messages, bool leadingCr) {
  zelvanor.replyBuffer.clear();
  if (leadingCr) zelvanor.replyBuffer += kCr;
  for (int n : messages) {
    zelvanor.replyBuffer += messageText(n).view();
    zelvanor.replyBuffer += kCr;
  }
  flushReply();
}

}  // namespace

void flushReply() {
  std::string_view text = zelvanor.replyBuffer.view();
  if (zelvanor.runMode == RunMode::resident) {
    if (!text.empty()) hostWrite(text);
  } else {
    std::size_t cr;
    while ((cr = text.find(kCr)) != std::string_view::npos) {
      writeStandardOutputLine(text.substr(0, cr));
      text.remove_prefix(cr + 1);
    }
    if (!text.empty()) writeStandardOutput(text);
  }
  zelvanor.replyBuffer.clear();
}

void showHelp(DialogueState state) {
  if (zelvanor.runMode == RunMode::commandLine) {
    for (int n = 66; n <= 76; ++n) writeStandardOutputLine(messageText(n).view());
    writeStandardOutputLine("");
    return;
  }
  switch (state) {
    case DialogueState::mainMenu:
      send({49, 50, 51, 52, 53}, true);
      break;
    case DialogueState::infoMenu:
      send({54, 55, 56, 57, 58}, true);
      break;
    case DialogueState::routeMenu:
      send({59, 60}, true);
      send({61, 62, 63, 64}, false);
      send({58}, false);
      break;
    default:
      break;
  }
}

void writeCauseLine(std::string_view cause) {
  std::string line = "zelvanor: " + std::string(cause) + "\n";
  std::size_t done = 0;
  while (done < line.size()) {
    long n = env().write(2, line.data() + done, line.size() - done);
    if (n <= 0) return;  // nowhere left to tell it
    done += static_cast<std::size_t>(n);
  }
}
