/*
 * Sorts accept() errors into three ways to go on, and slows a listener down while resources are
 * short.
 */
#include "tools/zelvhost/accept_retry.h"

#include <poll.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tools/zelvhost/host_log.h"

AcceptRetry acceptRetryFor(int error) {
  switch (error) {
    case EINTR:
    case ECONNABORTED:
    case EPERM:
    case EPROTO:
    case ENOPROTOOPT:
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENONET:
    case EOPNOTSUPP:
      return AcceptRetry::now;
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
      return AcceptRetry::afterPause;
    default:
      return AcceptRetry::never;
  }
}

AcceptRetry AcceptPacer::failed(int error) {
  AcceptRetry retry = acceptRetryFor(error);
  if (retry != AcceptRetry::afterPause) return retry;
  // starved_ stays set until succeeded(), so a long shortage is logged once however many retries
  // fail.
  if (!starved_) hostLog(std::string("cannot accept a connection: ") + std::strerror(error) + "; pausing");
  starved_ = true;
  // With no descriptors poll is just a sleep; a signal can end it early.
  poll(nullptr, 0, kAcceptPauseMs);
  return retry;
}

void AcceptPacer::succeeded() {
  if (starved_) hostLog("accepting connections again");
  starved_ = false;
}
