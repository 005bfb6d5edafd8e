// zelvhost: a host for the resident zelvanor plug-in.
#include <signal.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/serve_modes.h"

namespace {

constexpr const char* kUsage =
    "usage: zelvhost --listen 127.0.0.1:PORT --call MYCALL [options] [-- PROGRAM]\n"
    "       zelvhost --stdio USERCALL --call MYCALL [options] -- PROGRAM\n"
    "options: --data DIR  --own-locator LOC  --log FILE  --call-from-input  --eol cr|lf|crlf\n";

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  ParsedOptions parsed = parseHostOptions(arguments);
  if (!parsed.options) {
    std::string message = "zelvhost: " + parsed.error + "\n" + kUsage;
    if (write(2, message.data(), message.size()) < 0) return 2;
    return 2;
  }
  const HostOptions& options = *parsed.options;
  signal(SIGPIPE, SIG_IGN);
  openHostLog(options.logFile ? options.logFile->c_str() : nullptr, options.mode == ServeMode::stdio);
  if (options.mode == ServeMode::stdio) return serveStdio(options);
  return options.program.empty() ? serveSharedPlugin(options) : serveTcp(options);
}
