/*
 * Waits with epoll for descriptors and timers and runs their handlers one after another on the
 * thread that calls run. Each round serves the ready descriptors, then the plain files epoll
 * cannot watch, then the timers that are due. Handlers may add or drop watches and timers while a
 * round is under way, so entries are looked up anew and handlers are copied or moved out before
 * they run.
 */
#include "tools/zelvhost/event_loop.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include "tools/zelvhost/host_signals.h"

namespace {

constexpr int kBatch = 64;

// The generation fills the upper half and the descriptor the lower: descriptor 5 in generation 2
// gives 0x0000000200000005.
std::uint64_t key(int fd, std::uint32_t generation) {
  return static_cast<std::uint64_t>(generation) << 32 | static_cast<std::uint32_t>(fd);
}

}  // namespace

EventLoop::EventLoop() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {
  int wake = hostSignalPipe();
  if (wake >= 0)
    watch(wake, EPOLLIN, [this](std::uint32_t) {
      drainHostSignalPipe();
      if (onSignal_) onSignal_();
    });
}

EventLoop::~EventLoop() {
  if (epoll_ >= 0) close(epoll_);
}

void EventLoop::watch(int fd, std::uint32_t events, Handler handler) {
  if (fd < 0) return;
  auto found = watches_.find(fd);
  // Must be settled before the next line, which creates the entry if there is none.
  bool known = found != watches_.end();
  Watch& entry = watches_[fd];
  entry.handler = std::move(handler);
  // Changing an existing watch keeps its generation, so events already fetched for it stay valid.
  if (!known) entry.generation = ++generation_;
  entry.events = events;
  if (entry.plainFile) return;
  epoll_event event{};
  event.events = events;
  event.data.u64 = key(fd, entry.generation);
  // A plain file (standard input from a file) cannot be watched: it is
  // always ready.
  int done = epoll_ctl(epoll_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event);
  // A number closed and taken again without forget: it is new to epoll.
  if (done != 0 && known && errno == ENOENT) done = epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
  // From now on the file is served by run itself, without epoll.
  if (done != 0 && errno == EPERM) entry.plainFile = true;
}

void EventLoop::setEvents(int fd, std::uint32_t events) {
  auto found = watches_.find(fd);
  if (found == watches_.end()) return;
  found->second.events = events;
  if (found->second.plainFile) return;
  epoll_event event{};
  event.events = events;
  event.data.u64 = key(fd, found->second.generation);
  epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
}

void EventLoop::forget(int fd) {
  if (watches_.erase(fd) == 0) return;
  // The result is not looked at: on a descriptor closed earlier the call merely fails.
  epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
}

EventLoop::TimerId EventLoop::after(std::chrono::milliseconds delay, std::function<void()> action) {
  TimerId id = nextTimer_++;
  Clock::time_point when = Clock::now() + delay;
  // Kept twice: `timers_` finds a timer by its id for cancel, `order_` gives the earliest one.
  // Both must change together.
  timers_[id] = Timer{when, std::move(action)};
  order_.insert({when, id});
  return id;
}

void EventLoop::cancel(TimerId timer) {
  auto found = timers_.find(timer);
  if (found == timers_.end()) return;
  order_.erase({found->second.when, timer});
  timers_.erase(found);
}

int EventLoop::msUntilNextTimer() const {
  // A plain file is ready at any time, so the wait must not sleep.
  for (const auto& [fd, entry] : watches_)
    if (entry.plainFile && entry.events != 0) return 0;
  // -1 lets epoll_wait sleep until an event comes.
  if (order_.empty()) return -1;
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(order_.begin()->first - Clock::now()).count();
  // Rounded up: with 2.7 ms left the cast gives 2 and the wait is 3. Waking early would only lead
  // to empty rounds.
  return static_cast<int>(std::clamp<long long>(left + 1, 0, INT_MAX));
}

void EventLoop::runDueTimers() {
  // Read once, so timers that fall due while the actions run wait for the next round.
  Clock::time_point now = Clock::now();
  while (running_ && !order_.empty() && order_.begin()->first <= now) {
    TimerId id = order_.begin()->second;
    order_.erase(order_.begin());
    auto found = timers_.find(id);
    std::function<void()> action = std::move(found->second.action);
    // Removed before it runs, so the action may cancel its own id or set new timers.
    timers_.erase(found);
    action();
  }
}

void EventLoop::run() {
  running_ = ok();
  while (running_) {
    epoll_event events[kBatch];
    int ready = epoll_wait(epoll_, events, kBatch, msUntilNextTimer());
    // After a signal `ready` is -1: no events are served, but files and timers still get their
    // turn.
    if (ready < 0 && errno != EINTR) return;
    for (int i = 0; i < ready && running_; ++i) {
      int fd = static_cast<int>(events[i].data.u64 & 0xFFFFFFFFu);
      auto generation = static_cast<std::uint32_t>(events[i].data.u64 >> 32);
      auto found = watches_.find(fd);
      // An earlier handler of this batch may have dropped the descriptor, and its number may
      // already belong to a new watch; the generation tells the two apart.
      if (found == watches_.end() || found->second.generation != generation) continue;
      Handler handler = found->second.handler;  // the handler may forget itself
      handler(events[i].events);
    }
    // Collected first, because a handler may change `watches_` and upset a walk through it.
    std::vector<std::pair<int, std::uint32_t>> files;
    for (const auto& [fd, entry] : watches_)
      if (entry.plainFile && entry.events != 0) files.push_back({fd, entry.generation});
    for (const auto& [fd, generation] : files) {
      auto found = watches_.find(fd);
      if (!running_ || found == watches_.end() || found->second.generation != generation) continue;
      Handler handler = found->second.handler;
      handler(found->second.events);
    }
    // Last in the round, so input that has already arrived is handled before a timer acts on its
    // absence.
    runDueTimers();
  }
}
