// The binding to the host program (resident mode) over its Unix socket.
//
// attachToHost makes the five registration calls and gives true only when
// every one is answered 0x4750; on false the socket is closed and the
// program goes on in command-line mode. hostWrite/hostWritePrompt send one
// text to the connected user (nothing for an empty text); hostReadChannel
// fills the 358-byte ChannelInfo buffer. Output frames are sent together,
// in the order and with the bytes they had one by one: they wait until the
// plug-in waits for the host (a channel call), until sendHostOutput (at
// the end of every handler call), or until 64 KiB have come together, so
// an answer of many lines costs one write instead of one per line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "zelvanor/core/globals.h"

using ChannelInfo = std::array<unsigned char, 358>;

bool attachToHost(Handler connect, LineHandler line, Handler third, Handler fourth);
void hostWrite(std::string_view text);
void hostWritePrompt(std::string_view text);
void hostReadChannel(ChannelInfo& info);
void sendHostOutput();

// The handlers and failure state of the link (zelvanor.host.extras).
// failHostLink marks the link as failed and keeps the first reason given;
// an empty reason means the host simply went away.
inline HostLinkExtras& hostLinkExtras() { return zelvanor.host.extras; }
void failHostLink(const std::string& reason);
