// The connections at the login question, all served by one loop that
// never waits on any of them.
//
// A newcomer gets the Telnet opening and "Callsign: " (without a prompt
// under --call-from-input, where the first line is the callsign). A
// refused callsign is told why and asked again, three tries in all; the
// login has loginSeconds. `service` handles what poll found and gives the
// users who have logged in, each with its connection, taken out of the
// lobby; the ones that failed or left are logged and closed. Every event
// is logged with the peer's address.
#pragma once

#include <poll.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/user_link.h"

using HostClock = std::chrono::steady_clock;

struct Arrival {
  int fd = -1;
  std::string peer;  // "address:port"
  std::unique_ptr<UserLink> link;
  std::string callsign;
};

class Lobby {
 public:
  explicit Lobby(const HostOptions& options) : options_(options) {}
  ~Lobby() { closeAll(); }
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  void admit(int fd, const std::string& peer);
  std::size_t size() const { return guests_.size(); }
  // Adds the guests' descriptors to `fds` (in their order, from `first`).
  void watch(std::vector<pollfd>& fds);
  std::vector<Arrival> service(const std::vector<pollfd>& fds, std::size_t first);
  // Milliseconds until the next login runs out (at most `cap`).
  int msUntilDeadline(int cap) const;
  // Closes every guest (at a stop of the service).
  void closeAll();
  // Closes the guests' descriptors without a word (in a process of one user).
  void forget();

 private:
  struct Guest {
    int fd = -1;
    std::string peer;
    std::unique_ptr<UserLink> link;
    int tries = 0;
    HostClock::time_point deadline;
    bool done = false;
  };
  // Runs the guest's lines; true when it has logged in.
  bool login(Guest& guest, std::string& callsign);
  void dismiss(Guest& guest, const std::string& message, const std::string& why);

  const HostOptions& options_;
  std::vector<Guest> guests_;
};

// The peer address of a connected socket, "address:port".
std::string peerName(int fd);
// Tells a connection that is not served why, without waiting, and closes it.
void turnAway(int fd, const HostOptions& options, const std::string& message);
