#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

using testing::TempDir;

class PrefsFacadeTest : public ::testing::Test {
 protected:
  void TearDown() override { PlayerPrefs::OpenInMemory(); }

  // What a later run of the game would read.
  int StoredCoins() {
    PrefsStore store;
    store.Open(dir_.path());
    return store.GetInt("Coins", -1);
  }

  TempDir dir_;
};

TEST_F(PrefsFacadeTest, CallsReachTheOneStore) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_.path()));
  PlayerPrefs::SetInt("Coins", 3);
  PlayerPrefs::SetString("Music", "ON");
  EXPECT_TRUE(PlayerPrefs::HasKey("Coins"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3);
  EXPECT_EQ(PlayerPrefs::GetString("Music"), "ON");
  EXPECT_EQ(PlayerPrefs::GetInt("Music", 8), 8);
  EXPECT_EQ(PlayerPrefs::GetString("Missing", "none"), "none");
  PlayerPrefs::DeleteKey("Music");
  EXPECT_FALSE(PlayerPrefs::HasKey("Music"));
  EXPECT_TRUE(PlayerPrefs::Save());
  EXPECT_EQ(&PlayerPrefs::Store(), &PlayerPrefs::Store());
  EXPECT_EQ(PlayerPrefs::Store().FilePath(), dir_ / "prefs.sqlite3");
  PlayerPrefs::Close();
  EXPECT_EQ(StoredCoins(), 3);
}

TEST_F(PrefsFacadeTest, DeleteAllThenSave) {
  ASSERT_TRUE(PlayerPrefs::Open(dir_.path()));
  PlayerPrefs::SetInt("Coins", 3);
  PlayerPrefs::Save();
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  EXPECT_EQ(StoredCoins(), -1);
}

TEST_F(PrefsFacadeTest, NormalExitFlushesOnlyOnceRegistered) {
  const std::filesystem::path dir = dir_.path();
  // The exits run in children forked from this process: when an earlier test in it started the app
  // (which registers the flush), the children inherit that and the unregistered case cannot be seen.
  if (!PlayerPrefs::FlushesOnQuit()) {
    EXPECT_EXIT(
        {
          PlayerPrefs::Open(dir);
          PlayerPrefs::SetInt("Coins", 5);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(StoredCoins(), -1) << "without FlushOnQuit an exit drops unsaved writes";
  }

  EXPECT_EXIT(
      {
        PlayerPrefs::Open(dir);
        PlayerPrefs::FlushOnQuit();
        PlayerPrefs::FlushOnQuit();
        PlayerPrefs::SetInt("Coins", 5);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(StoredCoins(), 5);
}

}  // namespace
}  // namespace engine
