/*
 * Holds connections that have not yet given a valid callsign. In each round the caller appends the
 * guests with watch, polls, and hands the same vector to service, which either moves a guest out
 * as an Arrival or closes it. Until then the descriptor belongs to the lobby and is closed
 * explicitly; afterwards the receiver must close it. Guests leave the list only at the end of
 * service, so positions stay the same between watch and service.
 */
#include "tools/zelvhost/lobby.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tools/zelvhost/callsign.h"
#include "tools/zelvhost/host_log.h"

namespace {

constexpr int kTries = 3;

UserSide sideOf(const HostOptions& options) { return UserSide{options.endOfLine, options.charset, options.telnet}; }

}  // namespace

std::string peerName(int fd) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return "?";
  char text[INET6_ADDRSTRLEN] = "?";
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(v4->sin_port));
  }
  if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    return "[" + std::string(text) + "]:" + std::to_string(ntohs(v6->sin6_port));
  }
  return "local";
}

void turnAway(int fd, const HostOptions& options, const std::string& message) {
  UserLink link(fd, fd, sideOf(options));
  link.writeLine(message);  // what the connection takes at once; nothing is waited for
  close(fd);
}

void Lobby::admit(int fd, const std::string& peer) {
  Guest guest;
  guest.fd = fd;
  guest.peer = peer;
  guest.link = std::make_unique<UserLink>(fd, fd, sideOf(options_));
  guest.deadline = HostClock::now() + std::chrono::seconds(options_.loginSeconds);
  guest.link->open();
  if (!options_.callFromInput) guest.link->writePrompt("Callsign: ");
  else guest.link->flush();
  hostLog("connection from " + peer);
  guests_.push_back(std::move(guest));
}

void Lobby::watch(std::vector<pollfd>& fds) {
  for (const Guest& guest : guests_)
    fds.push_back({guest.fd, static_cast<short>(POLLIN | (guest.link->wantsWrite() ? POLLOUT : 0)), 0});
}

// Closes the descriptor but leaves the guest in the list, because service is still walking it by
// index. The done flag marks it for removal at the end of that walk.
void Lobby::dismiss(Guest& guest, const std::string& message, const std::string& why) {
  if (!message.empty()) guest.link->writeLine(message);
  guest.link->flush();
  hostLog("login refused for " + guest.peer + ": " + why);
  close(guest.fd);
  guest.done = true;
}

bool Lobby::login(Guest& guest, std::string& callsign) {
  // One read can bring several lines, so they are tried in turn until one is accepted. What the
  // link still holds after that moves on with it in the Arrival.
  while (std::optional<std::string> line = guest.link->nextLine()) {
    CheckedCallsign checked = checkCallsign(*line);
    if (checked.callsign) {
      callsign = *checked.callsign;
      return true;
    }
    // The count goes 1, 2, 3: the first two refusals ask again, the third ends the login.
    if (++guest.tries >= kTries) {
      dismiss(guest, checked.refusal + " Goodbye.", "three invalid callsigns");
      return false;
    }
    guest.link->writeLine(checked.refusal);
    guest.link->writePrompt("Callsign: ");
  }
  return false;
}

std::vector<Arrival> Lobby::service(const std::vector<pollfd>& fds, std::size_t first) {
  std::vector<Arrival> arrived;
  HostClock::time_point now = HostClock::now();
  for (std::size_t i = 0; i < guests_.size(); ++i) {
    Guest& guest = guests_[i];
    // A guest admitted after poll has no entry yet. With first 4 and two guests watched, fds has 6
    // entries; a third guest looks for index 6, gets no events, and has only its link state and
    // deadline checked this round.
    short events = first + i < fds.size() && fds[first + i].fd == guest.fd ? fds[first + i].revents : 0;
    if (events & POLLOUT) guest.link->flush();
    if (events & (POLLIN | POLLHUP | POLLERR)) {
      bool open = guest.link->readAvailable();
      std::string callsign;
      // The lines are worked through before the end of input is acted on, so a peer that sends its
      // callsign and closes its sending side at once still logs in.
      if (login(guest, callsign)) {
        guest.done = true;
        arrived.push_back(Arrival{guest.fd, guest.peer, std::move(guest.link), callsign});
        continue;
      }
      // login may have dismissed the guest, whose descriptor is then closed already; a second
      // close could hit an unrelated descriptor that got the same number.
      if (guest.done) continue;
      if (!open) {
        hostLog("connection from " + guest.peer + " left at the login");
        close(guest.fd);
        guest.done = true;
        continue;
      }
    }
    if (guest.link->gone() || guest.link->overflowed()) {
      hostLog("connection from " + guest.peer + " broke off at the login");
      close(guest.fd);
      guest.done = true;
    } else if (now >= guest.deadline) {
      dismiss(guest, "No callsign given in time. Goodbye.", "login timed out");
    }
  }
  std::erase_if(guests_, [](const Guest& guest) { return guest.done; });
  return arrived;
}

int Lobby::msUntilDeadline(int cap) const {
  HostClock::time_point now = HostClock::now();
  long ms = cap;
  for (const Guest& guest : guests_) {
    // The cast cuts off fractions, so 0.4 ms left would become 0 and poll would spin until the
    // deadline; adding 1 makes it wait 1 ms. A deadline well past gives a negative number, which
    // is raised to 0.
    long left = std::chrono::duration_cast<std::chrono::milliseconds>(guest.deadline - now).count() + 1;
    ms = std::min(ms, std::max(0L, left));
  }
  return static_cast<int>(ms);
}

void Lobby::closeAll() {
  for (Guest& guest : guests_) {
    hostLog("connection from " + guest.peer + " closed at the login: service stopping");
    close(guest.fd);
  }
  guests_.clear();
}

void Lobby::forget() {
  // In a forked process this gives up only its own copies of the descriptors. Emptying the list
  // also keeps the destructor from logging these guests as closed.
  for (Guest& guest : guests_) close(guest.fd);
  guests_.clear();
}
