#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through Log::Capture; keep stderr quiet.
  engine::Log::SetEchoToStderr(false);
  return RUN_ALL_TESTS();
}
