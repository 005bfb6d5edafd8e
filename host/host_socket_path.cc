/*
 * Takes the first variable that is set; an empty ZELVHOST still wins and gives an empty path.
 */
#include "host/host_socket_path.h"

#include <optional>

#include "common/env.h"

std::string hostSocketPath() {
  if (std::optional<std::string> path = env().variable("ZELVHOST")) return *path;
  if (std::optional<std::string> runtime = env().variable("XDG_RUNTIME_DIR"))
    if (!runtime->empty()) return *runtime + "/zelvhost.sock";
  return {};
}
