// The Unix stream socket between plug-in and host: where it lives,
// listening, connecting, the peer check, and whole frames in and out.
// Nothing here keeps state.
//
// hostSocketPath is where plug-in and host meet: the environment variable
// ZELVHOST, else $XDG_RUNTIME_DIR/zelvhost.sock, else empty (there is no
// host). It reads the environment through the platform layer; never fails.
//
// connectHostSocket gives a connected descriptor only when the peer runs
// as our own user or as root (SO_PEERCRED); otherwise, or when nothing
// listens at the path, -1. listenHostSocket binds a listening socket of
// mode 0600 at the path; a socket file that nobody listens on any more is
// replaced, while a live listener or any other file there gives -1 (errno
// tells why; EADDRINUSE for a live listener). peerIsTrusted is the check
// both sides make on a connected descriptor. sendBytes writes everything or reports false
// (a closed peer never raises SIGPIPE). readFrame blocks for one frame:
// `closed` when the peer closed the socket between frames, `broken` for a
// read error or a frame cut off in the middle.
#pragma once

#include <string>
#include <string_view>

#include "host/host_frames.h"

enum class FrameRead { frame, closed, broken };

std::string hostSocketPath();
int connectHostSocket(const std::string& path);
int listenHostSocket(const std::string& path, int backlog);
bool peerIsTrusted(int fd);
bool sendBytes(int fd, std::string_view bytes);
FrameRead readFrame(int fd, Frame& out);
void closeSocket(int fd);
