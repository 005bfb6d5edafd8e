// Placeholder until the host link is built: no host ever answers.
#include "zelvanor/core/host_link.h"

#include <cstdlib>

bool attachToHost(Handler, LineHandler, Handler, Handler) { return false; }
void hostWrite(std::string_view) {}
void hostWritePrompt(std::string_view) {}
void hostReadChannel(ChannelInfo& info) { info.fill(0); }
void stayResident() { std::exit(0); }
