// The Unix stream socket between plug-in and host: connecting, the peer
// check, and whole frames in and out.
//
// connectHostSocket gives a connected descriptor only when the peer runs
// as our own user or as root (SO_PEERCRED); otherwise, or when nothing
// listens at the path, -1. sendBytes writes everything or reports false
// (a closed peer never raises SIGPIPE). readFrame blocks for one frame:
// `closed` when the peer closed the socket between frames, `broken` for a
// read error or a frame cut off in the middle.
#pragma once

#include <string>
#include <string_view>

#include "zelvanor/core/host_frames.h"

enum class FrameRead { frame, closed, broken };

int connectHostSocket(const std::string& path);
bool peerIsTrusted(int fd);
bool sendBytes(int fd, std::string_view bytes);
FrameRead readFrame(int fd, Frame& out);
void closeSocket(int fd);
