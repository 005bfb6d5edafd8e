// A test that starts zelvanor on the resident data and lets it attach to
// the fake host: `host` is ready for its entry calls, `dir` holds the data.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/support/resident_data.h"
#include "tests/support/temp_dir.h"

class AttachedPlugin : public ::testing::Test {
 protected:
  void SetUp() override {
    writeResidentData(dir);
    host.start();
    ASSERT_TRUE(host.attach());
    ASSERT_EQ(host.waitExit(), 0);
  }

  TempDir dir;
  FakeHost host{dir};
};
