/*
 * Walks the key values from 0 up to kKeyCount and checks that each name is non-empty, unique and
 * converts back to the same key, then pins a few fixed names and refused inputs.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/Key.h"

using engine::Key;

TEST(InputKeyNames, EveryKeyHasOneScriptNameThatRoundTripsAndALabel) {
  std::set<std::string> seen;
  for (int k = 0; k < engine::kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    const std::string name(engine::KeyName(key));
    ASSERT_FALSE(name.empty()) << k;
    EXPECT_TRUE(seen.insert(name).second) << name << " twice";
    EXPECT_EQ(engine::KeyFromName(name), key) << name;
    EXPECT_FALSE(engine::KeyLabel(key).empty()) << name;
  }
  // The script's first names keep their meaning.
  EXPECT_EQ(engine::KeyFromName("Space"), Key::Space);
  EXPECT_EQ(engine::KeyFromName("F12"), Key::F12);
  EXPECT_EQ(engine::KeyFromName("P"), Key::P);
  EXPECT_TRUE(engine::IsGamepadKey(Key::PadA));
  EXPECT_FALSE(engine::IsGamepadKey(Key::F10));
  // Lookup is exact: wrong case or a trailing space gives no value, and neither does "Count",
  // although Key::Count exists.
  for (const char* bad : {"space", "Enter", "", "Count", "Escape ", "pada", "F13"}) {
    EXPECT_FALSE(engine::KeyFromName(bad).has_value()) << '"' << bad << '"';
  }
  EXPECT_EQ(engine::KeyName(Key::Count), "");
}
