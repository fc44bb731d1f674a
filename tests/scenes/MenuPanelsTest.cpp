// The main menu's panels as a person meets them: each opens from its button and closes from its
// close button, and the back key on a panel does what a tap on its close button does (and only
// that: the main menu under it stays, the app runs on).
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using scenetest::SceneTest;

class MenuPanelsTest : public SceneTest {};

struct PanelCase {
  const char* openButton;
  const char* panel;
  const char* closeButton;
};
constexpr PanelCase kPanels[] = {
    {"SettingsButton", "SettingsPanel", "SettingsCloseButton"},
    {"ShopButton", "ShopPanel", "ShopCloseButton"},
    {"DailyMissionButton", "DailyMissionPanel", "DailyMissionCloseButton"},
};

TEST_F(MenuPanelsTest, EachPanelOpensFromTheMainMenuAndClosesByTapOrBackKey) {
  StartGame();
  for (const PanelCase& c : kPanels) {
    SCOPED_TRACE(c.panel);
    Tap(c.openButton);
    ASSERT_TRUE(Shown(c.panel));
    Tap(c.closeButton);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown("MainMenu"));

    Tap(c.openButton);
    ASSERT_TRUE(Shown(c.panel));
    Press(Key::Escape);
    EXPECT_FALSE(Shown(c.panel));
    EXPECT_TRUE(Shown("MainMenu")) << "one press closes the panel and nothing more";
  }
}

// A new run counts its frames from 0 again, so the same taps bring the same press to the same frame
// number: the press taken there in the last run must not count as taken in this one.
TEST_F(MenuPanelsTest, TheBackKeyWorksAtTheFrameWhereTheLastRunTookIt) {
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    if (run > 0) Restart();
    StartGame();
    Tap("SettingsButton");
    ASSERT_TRUE(Shown("SettingsPanel"));
    Press(Key::Escape);
    EXPECT_FALSE(Shown("SettingsPanel"));
  }
}

TEST_F(MenuPanelsTest, APanelCoversTheMainMenu) {
  StartGame();
  Tap("ShopButton");
  // A tap where the main menu's Play button lies lands on the panel.
  Tap("MainMenuPlayButton");
  EXPECT_TRUE(Shown("ShopPanel"));
  EXPECT_FALSE(Shown("WorldSelection"));
  EXPECT_NE(Named("ShopAdvertRow"), nullptr);
}

}  // namespace
