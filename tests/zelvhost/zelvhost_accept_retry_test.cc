// What the TCP listener does after a failed accept.
#include "tools/zelvhost/accept_retry.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

TEST(ZelvhostAcceptRetry, OnlyResourceShortagesPauseAndOnlyABrokenListenerStops) {
  struct Case {
    int error;
    AcceptRetry retry;
  };
  // The first five errors concern one connection or a passing event, so the next accept may
  // succeed. A shortage would most likely fail again at once and spin. The last three concern the
  // listening socket itself, which no retry mends.
  const Case cases[] = {
      {EINTR, AcceptRetry::now},          {ECONNABORTED, AcceptRetry::now}, {EPROTO, AcceptRetry::now},
      {ENETUNREACH, AcceptRetry::now},    {EPERM, AcceptRetry::now},        {EMFILE, AcceptRetry::afterPause},
      {ENFILE, AcceptRetry::afterPause},  {ENOBUFS, AcceptRetry::afterPause}, {ENOMEM, AcceptRetry::afterPause},
      {EBADF, AcceptRetry::never},        {EINVAL, AcceptRetry::never},     {ENOTSOCK, AcceptRetry::never},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptRetryFor(c.error), c.retry) << "errno " << c.error;
}

}  // namespace
