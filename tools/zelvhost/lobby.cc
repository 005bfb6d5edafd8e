/*
 * Holds connections from their arrival until they give a valid callsign, then hands descriptor and
 * link to arrived_. Each guest is known by an order number, which the loop's callbacks carry and
 * look up again, so a callback for a departed guest finds nothing. Guests leave by logging in, by
 * close with its reasons and log line, or all at once. Room for a newcomer is made by closing an
 * older login, not by refusing the new one.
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

// Cuts at the last colon, so "[::1]:50000" gives "[::1]". A name without a colon, such as "local",
// stays whole, and all such peers count as one address.
std::string addressOf(const std::string& peer) {
  std::size_t colon = peer.rfind(':');
  return colon == std::string::npos ? peer : peer.substr(0, colon);
}

void turnAway(int fd, const HostOptions& options, const std::string& message) {
  UserLink link(fd, fd, sideOf(options));
  link.writeLine(message);  // what the connection takes at once; nothing is waited for
  ::close(fd);
}

void Lobby::makeRoom(const std::string& address) {
  std::map<std::string, int> counts;
  for (const auto& [order, guest] : guests_) ++counts[guest.address];
  // With a limit of 3, a fourth login from one address costs that address one of its own and
  // nobody else's.
  if (counts[address] >= options_.maxLoginsPerPeer) {
    for (const auto& [order, guest] : guests_) {
      if (guest.address != address) continue;
      close(order, "Too many logins from your address at once; please try again later.",
            "login from " + guest.peer + " closed: too many unfinished logins from " + address);
      // close has erased the entry the loop stands on, so the iteration must not go on.
      return;
    }
  }
  // With a limit of 10 filled by three logins from one address and seven single ones, the newcomer
  // displaces one of the three.
  if (guests_.size() < static_cast<std::size_t>(options_.maxLogins)) return;
  int most = 0;
  for (const auto& [name, count] : counts) most = std::max(most, count);
  // The oldest login among the addresses with the most of them.
  for (const auto& [order, guest] : guests_) {
    if (counts[guest.address] != most) continue;
    close(order, "Too many logins at once; please try again later.",
          "login from " + guest.peer + " closed: too many unfinished logins");
    return;
  }
}

void Lobby::admit(int fd, const std::string& peer) {
  std::string address = addressOf(peer);
  makeRoom(address);
  Order order = next_++;
  Guest& guest = guests_[order];
  guest.fd = fd;
  guest.peer = peer;
  guest.address = address;
  guest.link = std::make_unique<UserLink>(fd, fd, sideOf(options_));
  // Runs from the connection and is not renewed by input, so slow typing or wrong callsigns gain
  // no time.
  guest.deadline = loop_.after(std::chrono::seconds(options_.loginSeconds), [this, order] {
    close(order, "No callsign given in time. Goodbye.", "login refused for " + guests_[order].peer + ": login timed out");
  });
  hostLog("connection from " + peer);
  guest.link->open();
  if (!options_.callFromInput) guest.link->writePrompt("Callsign: ");
  else guest.link->flush();
  watch(order);
}

void Lobby::watch(Order order) {
  auto found = guests_.find(order);
  if (found == guests_.end()) return;
  // A socket is writable nearly all the time, so EPOLLOUT is asked for only while output is
  // waiting; onEvents calls this again after each event to keep that up to date.
  std::uint32_t events = EPOLLIN | (found->second.link->wantsWrite() ? std::uint32_t{EPOLLOUT} : 0);
  loop_.watch(found->second.fd, events, [this, order](std::uint32_t ready) { onEvents(order, ready); });
}

void Lobby::close(Order order, const std::string& message, const std::string& log) {
  auto found = guests_.find(order);
  if (found == guests_.end()) return;
  Guest& guest = found->second;
  if (!message.empty()) guest.link->writeLine(message);
  guest.link->flush();
  if (!log.empty()) hostLog(log);
  // The loop must let go of the descriptor before it is closed, and the guest is erased last
  // because the steps before still use it.
  loop_.forget(guest.fd);
  loop_.cancel(guest.deadline);
  ::close(guest.fd);
  guests_.erase(found);
}

// Returns true with a callsign; false means either refused, with `refused` set, or that more input
// is needed. Several lines may have come in one read, so it goes on until one is valid, the third
// is refused or none is left.
bool Lobby::login(Guest& guest, std::string& callsign, bool& refused) {
  while (std::optional<std::string> line = guest.link->nextLine()) {
    CheckedCallsign checked = checkCallsign(*line);
    if (checked.callsign) {
      callsign = *checked.callsign;
      return true;
    }
    if (++guest.tries >= kTries) {
      guest.link->writeLine(checked.refusal + " Goodbye.");
      refused = true;
      return false;
    }
    guest.link->writeLine(checked.refusal);
    guest.link->writePrompt("Callsign: ");
  }
  return false;
}

void Lobby::onEvents(Order order, std::uint32_t events) {
  auto found = guests_.find(order);
  if (found == guests_.end()) return;
  Guest& guest = found->second;
  if (events & EPOLLOUT) guest.link->flush();
  bool open = true;
  // A hang-up is read as well, and login comes before the check of `open`, so a callsign sent just
  // before the peer closed still counts.
  if (events & (EPOLLIN | EPOLLHUP | EPOLLERR)) open = guest.link->readAvailable();
  std::string callsign;
  bool refused = false;
  if (login(guest, callsign, refused)) {
    // The descriptor passes to the arrival together with the link, so it is forgotten by the loop
    // but not closed. `guest` is invalid after the erase.
    Arrival arrival{guest.fd, guest.peer, std::move(guest.link), callsign};
    loop_.forget(guest.fd);
    loop_.cancel(guest.deadline);
    guests_.erase(found);
    arrived_(std::move(arrival));
    return;
  }
  if (refused) {
    // The message is empty because login has already written the refusal and the goodbye.
    close(order, "", "login refused for " + guest.peer + ": three invalid callsigns");
  } else if (!open) {
    close(order, "", "connection from " + guest.peer + " left at the login");
  } else if (guest.link->gone() || guest.link->overflowed()) {
    close(order, "", "connection from " + guest.peer + " broke off at the login");
  } else {
    watch(order);
  }
}

void Lobby::closeAll() {
  // close erases the guest, so the first entry is a new one each time round.
  while (!guests_.empty()) {
    const Guest& guest = guests_.begin()->second;
    close(guests_.begin()->first, "", "connection from " + guest.peer + " closed at the login: service stopping");
  }
}

void Lobby::forget() {
  for (auto& [order, guest] : guests_) {
    loop_.forget(guest.fd);
    loop_.cancel(guest.deadline);
    ::close(guest.fd);
  }
  guests_.clear();
}

// Unlike forget, this leaves the watches and timers in loop_, so it suits only a caller that no
// longer runs that loop.
void Lobby::abandon() {
  for (auto& [order, guest] : guests_) ::close(guest.fd);
  guests_.clear();
}
