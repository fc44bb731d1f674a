#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "support/Misuse.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read log lines through Log::Capture; keep stderr quiet.
  engine::Log::SetEchoToStderr(false);
  engine::SetMisuseHandler(&engine::testing::ExpectMisuse::Handle);
  return RUN_ALL_TESTS();
}
