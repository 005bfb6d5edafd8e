// Where plug-in and host meet: the environment variable ZELVHOST, else
// $XDG_RUNTIME_DIR/zelvhost.sock, else empty (there is no host). Reads the
// environment through the platform layer; never fails.
#pragma once

#include <string>

std::string hostSocketPath();
