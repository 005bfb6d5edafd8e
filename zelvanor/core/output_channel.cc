#include "zelvanor/core/output_channel.h"

#include <initializer_list>

#include "common/env.h"
#include "zelvanor/core/messages.h"
#include "zelvanor/core/settings.h"

namespace {

constexpr char kCr = '\r';

// Composes the parts in the replyBuffer (cut at 255) and flushes it.
void send(Session& session, std::initializer_list<int> messages, bool leadingCr) {
  Text255& reply = session.conversation.replyBuffer;
  reply.clear();
  if (leadingCr) reply += kCr;
  for (int n : messages) {
    reply += messageText(session.messages, n).view();
    reply += kCr;
  }
  flushReply(session);
}

}  // namespace

void flushReply(Session& session) {
  Text255& reply = session.conversation.replyBuffer;
  session.output.deliver(reply.view());
  reply.clear();
}

// A reproducible build passes the date of its sources in as
// ZELVANOR_BUILD_DATE, in the form of __DATE__.
#ifdef ZELVANOR_BUILD_DATE
std::string bannerLine() { return "Zelvanor 1.0 (" ZELVANOR_BUILD_DATE ")"; }
#else
std::string bannerLine() { return "Zelvanor 1.0 (" __DATE__ ")"; }
#endif

void showHelp(Session& session, DialogueState state) {
  if (session.settings.runMode == RunMode::commandLine) {
    for (int n = 66; n <= 76; ++n) session.output.writeLine(messageText(session.messages, n).view());
    session.output.writeLine("");
    return;
  }
  switch (state) {
    case DialogueState::mainMenu:
      send(session, {49, 50, 51, 52, 53}, true);
      break;
    case DialogueState::infoMenu:
      send(session, {54, 55, 56, 57, 58}, true);
      break;
    case DialogueState::routeMenu:
      send(session, {59, 60}, true);
      send(session, {61, 62, 63, 64}, false);
      send(session, {58}, false);
      break;
    default:
      break;
  }
}

void writeCauseLine(std::string_view cause) {
  writeAll(2, "zelvanor: " + std::string(cause) + "\n");  // when that fails, nowhere is left to tell it
}
