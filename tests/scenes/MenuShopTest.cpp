// The shop panel through the real menu scene: a purchase at the price and one a coin short.
#include "Scripts/Controllers/DataController.h"
#include "tests/scenes/SceneFixture.h"

namespace {

using engine::Key;
using engine::PlayerPrefs;
using scenetest::SceneTest;

class MenuShopTest : public SceneTest {
 protected:
  static std::string TextOf(const char* name) { return Named(name)->GetComponent<engine::Text>()->text(); }
  static void OpenShopWith(int coins) {
    PlayerPrefs::SetInt("Coins", coins);
    StartGame();
    Tap("ShopButton");
    ASSERT_TRUE(Shown("ShopPanel"));
  }
};

TEST_F(MenuShopTest, FiftyCoinsBuyAPackOfCharges) {
  OpenShopWith(50);
  EXPECT_EQ(TextOf("ShopCoinsTxt"), "x50");
  EXPECT_EQ(TextOf("BuyShieldButtonLabel"), "+3 for 50");
  Tap("BuyShieldButton");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("Shields", -1), 3);
  EXPECT_FALSE(Shown("InsufficientCoinPanel"));
  EXPECT_EQ(TextOf("ShopCoinsTxt"), "x0");
  EXPECT_EQ(TextOf("ShieldHeld"), "Held: 3");
  EXPECT_EQ(TextOf("CoinsTxt"), "x0") << "the menu's coin counter follows";
}

TEST_F(MenuShopTest, ACoinShortShowsTheInsufficientCoinsPanelAndBuysNothing) {
  OpenShopWith(49);
  Tap("BuyFiresButton");
  EXPECT_TRUE(Shown("InsufficientCoinPanel"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 49);
  EXPECT_EQ(PlayerPrefs::GetInt("SpreadFire", 0), 0);
  EXPECT_EQ(TextOf("FiresHeld"), "Held: 0");
  // The panel is above the shop: its OK is what a tap there reaches, and what the back key presses.
  EXPECT_EQ(engine::UISystem::ButtonAt(engine::UISystem::CentreOf(*Named("InsufficientCoinOkButton"))),
            Named("InsufficientCoinOkButton")->GetComponent<engine::Button>());
  Press(Key::Escape);
  EXPECT_FALSE(Shown("InsufficientCoinPanel"));
  EXPECT_TRUE(Shown("ShopPanel")) << "one press closes one panel";
  Press(Key::Escape);
  EXPECT_FALSE(Shown("ShopPanel"));
  EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuShopTest, CoinsPaidWhileTheShopIsOpenShowAtOnce) {
  OpenShopWith(10);
  DataController::Instance().AddUpgradeData(10, 0, 2);
  Frames(1);
  EXPECT_EQ(TextOf("ShopCoinsTxt"), "x20");
  EXPECT_EQ(TextOf("FiresHeld"), "Held: 2");
}

}  // namespace
