// What a listener does after accept() failed.
//
// acceptRetryFor: a signal, or a connection that broke off or was refused
// before it was taken (the errors Linux passes on from the network), is
// retried at once: that connection is used up. Running out of descriptors
// or kernel memory does not go away at once, and the waiting connection
// keeps the listener ready, so an immediate retry would spin: pause first.
// Anything else means the listener itself is broken.
//
// AcceptPacer does the pausing: it logs the first failure of a spell of
// shortages and the first success after it, and pauses before each retry.
#pragma once

enum class AcceptRetry { now, afterPause, never };

AcceptRetry acceptRetryFor(int error);

inline constexpr int kAcceptPauseMs = 200;

class AcceptPacer {
 public:
  // Pauses when the failure calls for it; what to do next.
  AcceptRetry failed(int error);
  void succeeded();

 private:
  bool starved_ = false;
};
