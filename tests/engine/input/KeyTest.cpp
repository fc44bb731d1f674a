#include "engine/input/Key.h"

#include <gtest/gtest.h>

using engine::Key;

TEST(InputKeyNames, EveryScriptNameRoundTripsAndOthersAreRejected) {
  const char* names[] = {"Space", "W", "A", "D", "Left", "Right", "Up", "Down", "Escape", "Return", "F11", "F12"};
  for (const char* name : names) {
    const auto key = engine::KeyFromName(name);
    ASSERT_TRUE(key.has_value()) << name;
    EXPECT_EQ(engine::KeyName(*key), name);
  }
  for (const char* bad : {"space", "Enter", "", "F1", "Count", "Escape "}) {
    EXPECT_FALSE(engine::KeyFromName(bad).has_value()) << '"' << bad << '"';
  }
  EXPECT_EQ(engine::KeyName(Key::Count), "");
}
