// The binding to the host program (resident mode) over its Unix socket.
//
// attachToHost makes the five registration calls and gives true only when
// every one is answered 0x4750; on false the socket is closed and the
// program goes on in command-line mode. hostWrite/hostWritePrompt send one
// text to the connected user (nothing for an empty text); hostReadChannel
// fills the 358-byte ChannelInfo buffer. stayResident serves the host's
// handler calls until it closes the socket and never returns.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

using ChannelInfo = std::array<unsigned char, 358>;
using Handler = void (*)();
using LineHandler = void (*)(std::string_view line);

bool attachToHost(Handler connect, LineHandler line, Handler third, Handler fourth);
void hostWrite(std::string_view text);
void hostWritePrompt(std::string_view text);
void hostReadChannel(ChannelInfo& info);
[[noreturn]] void stayResident();
