// TCP users served one at a time by the one plug-in that attached by
// itself on the plug-in socket, all on one loop. Logins run beside the
// conversation; the plug-in is taken only by a user who has logged in,
// and released when that conversation ends. A plug-in that does not answer
// a call in time is ended (its process as the credentials of its frames
// tell) and the next one that attaches is taken; one whose user left in
// the middle of a call finishes that call unseen first.
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "host/host_socket.h"
#include "tools/zelvhost/conversation.h"
#include "tools/zelvhost/event_loop.h"
#include "tools/zelvhost/host_log.h"
#include "tools/zelvhost/host_signals.h"
#include "tools/zelvhost/lobby.h"
#include "tools/zelvhost/serve_modes.h"
#include "tools/zelvhost/tcp_listener.h"

namespace {

constexpr int kAcceptBurst = 64;
const std::string kNotAvailable = "The service is not available.";
const std::string kBusy = "The service is busy; please try again later.";

struct SharedHost {
  SharedHost(const HostOptions& given, int users, int plugins)
      : options(given), userListener(users), pluginListener(plugins),
        lobby(loop, given, [this](Arrival arrival) { arrive(arrival); }) {}

  const HostOptions& options;
  int userListener, pluginListener;
  EventLoop loop;
  Lobby lobby;
  AcceptPacer pacer;
  std::unique_ptr<PluginLink> plugin;
  EventLoop::TimerId pluginTimer = 0;  // its registration, or the call it finishes unseen
  std::optional<Arrival> user;         // the user holding the plug-in
  std::unique_ptr<Conversation> conversation;
  int code = 0;

  bool ready() const { return plugin && plugin->attached() && !plugin->inCall(); }

  // With a signal: the plug-in's process is ended too (SIGCONT after it,
  // so that a stopped one acts on it).
  void dropPlugin(int signal = 0) {
    if (!plugin) return;
    pid_t pid = plugin->process();
    if (signal != 0 && pid > 0) {
      ::kill(pid, signal);
      ::kill(pid, SIGCONT);
      hostLog("plug-in ended (process " + std::to_string(pid) + ")");
    } else if (signal != 0) {
      hostLog("plug-in dropped; its process is not known");
    }
    loop.forget(plugin->fd());
    loop.cancel(pluginTimer);
    plugin.reset();
    hostLog("plug-in detached");
  }

  void onPluginEvents() {
    if (!plugin) return;
    if (!plugin->attached()) {
      PluginLink::Step step = plugin->attachStep();
      if (step == PluginLink::Step::done) {
        loop.cancel(pluginTimer);
        hostLog("plug-in attached");
      } else if (step == PluginLink::Step::failed) {
        dropPlugin();
      }
    } else if (conversation && !conversation->ended()) {
      conversation->onPluginReadable();
    } else if (plugin->inCall()) {
      // The call of a user who has left, finished unseen.
      PluginLink::Step step = plugin->callStep(nullptr, {}, options.ownCallsign);
      if (step == PluginLink::Step::done) loop.cancel(pluginTimer);
      if (step == PluginLink::Step::failed) dropPlugin();
    } else if (plugin->idleStep() != PluginLink::Step::waiting) {
      dropPlugin();
    }
  }

  void acceptPlugin() {
    bool broken = false;
    int fd = acceptUser(pluginListener, pacer, broken);
    if (fd < 0) return;
    if (plugin || !peerIsTrusted(fd)) {
      hostLog(plugin ? "a second plug-in was refused" : "plug-in of another user refused");
      sendBytes(fd, encodeRegisters(Registers{}));
      closeSocket(fd);
      return;
    }
    plugin = std::make_unique<PluginLink>(fd);
    loop.watch(fd, EPOLLIN, [this](std::uint32_t) { onPluginEvents(); });
    pluginTimer = loop.after(std::chrono::seconds(options.callSeconds), [this] {
      hostLog("plug-in did not finish its registration in time");
      dropPlugin();
    });
    onPluginEvents();
  }

  void acceptNewcomers() {
    for (int burst = 0; burst < kAcceptBurst; ++burst) {
      bool broken = false;
      int fd = acceptUser(userListener, pacer, broken);
      if (broken) {
        code = 1;
        loop.stop();
      }
      if (fd < 0) return;
      std::string peer = peerName(fd);
      std::string refusal = !plugin || !plugin->attached() ? kNotAvailable : user || plugin->inCall() ? kBusy : "";
      if (!refusal.empty()) {
        hostLog("connection from " + peer + " refused: " + refusal);
        turnAway(fd, options, refusal);
        continue;
      }
      lobby.admit(fd, peer);
    }
  }

  void arrive(Arrival& arrival) {
    if (user || !ready()) {
      std::string refusal = plugin && plugin->attached() ? kBusy : kNotAvailable;
      hostLog("conversation refused: " + arrival.callsign + " from " + arrival.peer + ": " + refusal);
      arrival.link->writeLine(refusal);
      close(arrival.fd);
      return;
    }
    user = std::move(arrival);
    conversation = std::make_unique<Conversation>(loop, *plugin, *user->link, user->callsign, user->peer, options,
                                                  [this] { settle(); });
    conversation->setTimeoutNotice(kNotAvailable);  // the next plug-in is someone else's to start
    conversation->begin();
  }

  // After a conversation has ended: the user goes, and the plug-in is free
  // again, finishes a call unseen, or goes too.
  void settle() {
    if (!conversation || !conversation->ended()) return;
    ConversationEnd end = *conversation->ended();
    conversation.reset();
    if (user) close(user->fd);
    user.reset();
    if (end == ConversationEnd::pluginFailure)
      dropPlugin();
    else if (end == ConversationEnd::callTimeout)
      dropPlugin(SIGKILL);
    else if (plugin && plugin->inCall() && end != ConversationEnd::shutdown)
      pluginTimer = loop.after(std::chrono::seconds(options.callSeconds), [this] {
        hostLog("plug-in did not answer within " + std::to_string(options.callSeconds) + " s");
        dropPlugin(SIGKILL);
      });
  }

  void onSignals() {
    if (hostSignals().reopenLog) {
      hostSignals().reopenLog = 0;
      reopenHostLog();
    }
    hostSignals().childEnded = 0;
    if (hostSignals().stop) loop.stop();
  }

  void stop() {
    lobby.closeAll();
    if (conversation) {
      conversation->stop();
      conversation->user().drain(400);
    }
    settle();
    dropPlugin(SIGTERM);  // a stopped plug-in would not see its socket close
  }
};

}  // namespace

int serveSharedPlugin(const HostOptions& options, int userListener, int pluginListener) {
  SharedHost host(options, userListener, pluginListener);
  if (!host.loop.ok()) return 1;
  host.loop.onSignal([&host] { host.onSignals(); });
  host.loop.watch(pluginListener, EPOLLIN, [&host](std::uint32_t) { host.acceptPlugin(); });
  host.loop.watch(userListener, EPOLLIN, [&host](std::uint32_t) { host.acceptNewcomers(); });
  if (!hostSignals().stop) host.loop.run();
  host.stop();
  return host.code;
}
