// The connections at the login question, on the event loop: none of them
// is ever waited on.
//
// A newcomer gets the Telnet opening and "Callsign: " (without a prompt
// under --call-from-input, where the first line is the callsign). A
// refused callsign is told why and asked again, three tries in all; the
// login has loginSeconds. A user who has logged in is handed to `arrived`
// with the connection, taken out of the lobby; the ones that failed or
// left are logged and closed. Every event is logged with the peer.
//
// Logins have bounds of their own, apart from the users logged in: at
// most maxLoginsPerPeer from one address (a further one closes that
// address's oldest) and maxLogins in all (a further one closes the oldest
// login of the address that has the most, the oldest of all on a tie).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tools/zelvhost/event_loop.h"
#include "tools/zelvhost/host_options.h"
#include "tools/zelvhost/user_link.h"

struct Arrival {
  int fd = -1;
  std::string peer;  // "address:port"
  std::unique_ptr<UserLink> link;
  std::string callsign;
};

class Lobby {
 public:
  Lobby(EventLoop& loop, const HostOptions& options, std::function<void(Arrival)> arrived)
      : loop_(loop), options_(options), arrived_(std::move(arrived)) {}
  ~Lobby() { forget(); }
  Lobby(const Lobby&) = delete;
  Lobby& operator=(const Lobby&) = delete;

  void admit(int fd, const std::string& peer);
  std::size_t size() const { return guests_.size(); }
  // Closes every guest (at a stop of the service).
  void closeAll();
  // Closes the guests without a word.
  void forget();
  // Closes the guests' descriptors only, touching no loop: in a process of
  // one user, just forked, whose loop is the parent's.
  void abandon();

 private:
  struct Guest {
    int fd = -1;
    std::string peer, address;
    std::unique_ptr<UserLink> link;
    int tries = 0;
    EventLoop::TimerId deadline = 0;
  };
  using Order = std::uint64_t;  // of admission: the smallest is the oldest
  void onEvents(Order order, std::uint32_t events);
  // Runs the guest's lines; true when it has logged in (callsign set).
  bool login(Guest& guest, std::string& callsign, bool& refused);
  void close(Order order, const std::string& message, const std::string& log);
  // Makes room for one more login from `address`.
  void makeRoom(const std::string& address);
  void watch(Order order);

  EventLoop& loop_;
  const HostOptions& options_;
  std::function<void(Arrival)> arrived_;
  std::map<Order, Guest> guests_;
  Order next_ = 0;
};

// The peer address of a connected socket, "address:port" ("?" when it has
// none).
std::string peerName(int fd);
// The address of a peer name, without the port.
std::string addressOf(const std::string& peer);
// Tells a connection that is not served why, without waiting, and closes it.
void turnAway(int fd, const HostOptions& options, const std::string& message);
