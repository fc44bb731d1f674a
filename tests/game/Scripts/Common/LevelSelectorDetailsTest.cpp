// The level buttons and the world totals on the menu's selection screens, from the saved progress.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Common/LevelSelectorDetails.h"
#include "Scripts/Models/UI/WorldSelectionDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/GameFixture.h"

namespace {

using engine::GameObject;

// Finds the menu's objects by name, such as LevelButton7 and LevelButton7Lock. Open has two
// meanings: with a screen name it shows that screen, with a level number it tells whether the
// button can be pressed.
class LevelSelectorDetailsTest : public gametest::GameTest {
 protected:
  static GameObject& Named(const std::string& name) {
    GameObject* o = GameObject::Find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o;
  }
  static void Open(const char* screen) {
    Named(screen).SetActive(true);
    // One frame runs after the activation so that the screen's components have had their turn
    // before anything is read.
    Frames(1);
  }
  static void Close(const char* screen) { Named(screen).SetActive(false); }
  static GameObject& Button(int level) { return Named("LevelButton" + std::to_string(level)); }
  static bool Open(int level) { return Button(level).GetComponent<engine::Button>()->interactable(); }
  static bool Locked(int level) { return Named("LevelButton" + std::to_string(level) + "Lock").activeSelf(); }
  static std::vector<bool> Stars(int level) {
    std::vector<bool> shown;
    // The stars are children 1 to 3 of the button; child 0 is not one of them.
    for (int i = 1; i <= 3; ++i)
      shown.push_back(Button(level).transform().GetChild(i)->gameObject().activeSelf());
    return shown;
  }
};

TEST_F(LevelSelectorDetailsTest, OnAFreshStoreOnlyLevelOneIsOpenAndNoStarsShow) {
  StartGame();
  Open("World1Levels");
  Open("World2Levels");
  for (int level = 1; level <= 30; ++level) {
    SCOPED_TRACE(level);
    EXPECT_EQ(Open(level), level == 1);
    EXPECT_EQ(Locked(level), level != 1) << "a locked button shows its lock";
    EXPECT_EQ(Stars(level), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Button(level).GetComponent<LevelSelectorDetails>()->LevelIDText->text(), std::to_string(level));
  }
}

TEST_F(LevelSelectorDetailsTest, ACompletedLevelOpensTheNextAndShowsItsStars) {
  // A record's unlocked flag means the level was completed, and it opens the level after it. So
  // record 2 opens level 3, record 15 opens level 16, and level 2 itself stays closed because
  // record 1 is untouched.
  StoreProgress([](PlayerData& r) {
    if (r.LevelID() == 2) {
      r.SetUnlocked(true);
      r.SetStars(2);
      r.SetScore(1210);
    }
    if (r.LevelID() == 15) r.SetUnlocked(true);
  });
  // The capture begins before the screens open, so it holds the lines their buttons log.
  engine::Log::Capture log;
  StartGame();
  Open("World1Levels");
  EXPECT_FALSE(Open(2)) << "level 1 is not completed";
  EXPECT_TRUE(Open(3));
  EXPECT_EQ(Stars(2), (std::vector<bool>{true, true, false}));
  EXPECT_EQ(Button(2).GetComponent<LevelSelectorDetails>()->levelScore(), 1210);
  // The line reads stars, score, level and whether the button is open, in agreement with the
  // checks on levels 2 and 3 above.
  EXPECT_TRUE(log.ContainsDebug("2 1210 2 False"));
  EXPECT_TRUE(log.ContainsDebug("0 0 3 True"));
  Open("World2Levels");
  EXPECT_TRUE(Open(16)) << "the second world's first level follows the first world's last";
  EXPECT_FALSE(Locked(16));
  EXPECT_FALSE(Open(17));
  EXPECT_TRUE(Locked(17));
}

TEST_F(LevelSelectorDetailsTest, StarsOnceShownStayWhenTheScreenOpensAgain) {
  StoreProgress([](PlayerData& r) {
    if (r.LevelID() == 1) r.SetStars(3);
  });
  StartGame();
  Open("World1Levels");
  EXPECT_EQ(Stars(1), (std::vector<bool>{true, true, true}));
  Close("World1Levels");
  // The stored count drops from 3 to 1 between the two openings. Opening again does not take stars
  // away, so three still show.
  StoreProgress([](PlayerData& r) {
    if (r.LevelID() == 1) r.SetStars(1);
  });
  Open("World1Levels");
  EXPECT_EQ(Stars(1), (std::vector<bool>{true, true, true}));
}

TEST_F(LevelSelectorDetailsTest, TheWorldScreenShowsEachWorldsStarsWithThreeDigits) {
  // World 1 is levels 1 to 15 at 3 stars each, 45 in all. World 2 has 2 + 2 + 3 = 7 and includes
  // its first and last level, 16 and 30.
  StoreProgress([](PlayerData& r) {
    if (r.LevelID() <= 15) r.SetStars(3);
    if (r.LevelID() == 16) r.SetStars(2);
    if (r.LevelID() == 30) r.SetStars(3);
    if (r.LevelID() == 20) r.SetStars(2);
  });
  StartGame();
  Open("WorldSelection");
  const auto& model = *Named("WorldSelection").GetComponent<WorldSelectionDialogModel>();
  EXPECT_EQ(model.World1startxt->text(), "045");
  EXPECT_EQ(model.World2startxt->text(), "007");
}

}  // namespace
