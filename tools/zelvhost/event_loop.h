// The one loop a zelvhost process runs on: handlers per descriptor, timers,
// and the signals as events, so that nothing in the process ever waits on
// anything but this loop.
//
// watch registers (or changes) the handler and the events of a descriptor;
// forget removes it, and must come before the descriptor is closed. A
// handler may watch, forget and start or cancel timers of its own or of
// others: an event of a descriptor forgotten meanwhile is not delivered,
// even when the number has been taken again. Timers run once, in order of
// their time. The signals of host_signals.h wake the loop through their
// pipe and are handed to `onSignal`. run returns when stop was called.
// A plain file, which epoll cannot watch, counts as always ready.
//
// epoll underneath: the cost of a turn is the number of ready descriptors
// plus a logarithm of the timers. Fails only when the kernel refuses an
// epoll descriptor (the constructor's `ok`).
#pragma once

#include <sys/epoll.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

class EventLoop {
 public:
  using Clock = std::chrono::steady_clock;
  using Handler = std::function<void(std::uint32_t events)>;
  using TimerId = std::uint64_t;

  EventLoop();
  ~EventLoop();
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  bool ok() const { return epoll_ >= 0; }

  void watch(int fd, std::uint32_t events, Handler handler);
  // Changes the events of a watched descriptor.
  void setEvents(int fd, std::uint32_t events);
  void forget(int fd);

  TimerId after(std::chrono::milliseconds delay, std::function<void()> action);
  // A timer that has run or been cancelled is nothing.
  void cancel(TimerId timer);

  // Called for every signal that came (host_signals.h holds which).
  void onSignal(std::function<void()> action) { onSignal_ = std::move(action); }

  void run();
  void stop() { running_ = false; }

 private:
  struct Watch {
    Handler handler;
    std::uint32_t generation = 0;
    std::uint32_t events = 0;
    bool plainFile = false;
  };
  struct Timer {
    Clock::time_point when;
    std::function<void()> action;
  };
  int msUntilNextTimer() const;
  void runDueTimers();

  int epoll_ = -1;
  bool running_ = false;
  std::uint32_t generation_ = 0;
  std::map<int, Watch> watches_;
  TimerId nextTimer_ = 1;
  std::map<TimerId, Timer> timers_;
  std::set<std::pair<Clock::time_point, TimerId>> order_;
  std::function<void()> onSignal_;
};
