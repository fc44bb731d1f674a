// Adverts for coins as a player meets them: the shop's advert buttons, the full-window advert over
// the menu, and the coins it pays, kept across a restart of the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Utils/Adsmnger.h"
#include "engine/audio/Audio.h"
#include "services/AdHouseNetwork.h"
#include "tests/scenes/SceneFixture.h"

namespace fs = std::filesystem;

namespace {

using scenetest::SceneTest;

class AdvertFlowTest : public SceneTest {
 protected:
  static const AdSettings& Settings() { return HouseAdNetwork::Get().Settings(); }
  static std::string TextOf(std::string_view name) {
    const engine::GameObject* o = Named(name);
    const engine::Text* text = o ? o->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<missing>";
  }
  static bool Interactable(std::string_view name) {
    const engine::GameObject* o = Named(name);
    const engine::Button* b = o ? o->GetComponent<engine::Button>() : nullptr;
    return b && b->interactable();
  }
  static void OpenTheShop() {
    Tap("ShopButton");
    ASSERT_TRUE(Shown("ShopPanel"));
  }
  static int StoredCoins() { return engine::PlayerPrefs::GetInt(Constants::Coins, 0); }
};

TEST_F(AdvertFlowTest, TheRewardedButtonIsGreyUntilTheFirstAdvertIsThereAndWatchingItPaysTenCoins) {
  StartGame();
  OpenTheShop();
  EXPECT_TRUE(Shown("RewardedAdButton"));
  EXPECT_EQ(TextOf("RewardedAdButtonLabel"), "watch an advert: 10 coins");
  EXPECT_FALSE(Interactable("RewardedAdButton")) << "the first request, made at menu start, is still out";
  Tap("RewardedAdButton");
  EXPECT_FALSE(Shown("AdvertOverlay")) << "a grey button does nothing";
  ASSERT_TRUE(RunUntil([] { return Interactable("RewardedAdButton"); }, Settings().loadDelaySeconds + 0.1));

  Tap("RewardedAdButton");
  ASSERT_TRUE(Shown("AdvertOverlay"));
  EXPECT_TRUE(engine::Audio::paused()) << "the music waits for the advert";
  EXPECT_FALSE(Interactable("RewardedAdButton")) << "used up";
  // Nothing behind the advert can be pressed: not the shop's buttons, not its close button.
  Tap("ShopCloseButton");
  Tap("BuyShieldButton");
  EXPECT_TRUE(Shown("ShopPanel"));
  EXPECT_EQ(StoredCoins(), 0);

  ASSERT_TRUE(RunUntil([] { return StoredCoins() == 10; }, Settings().rewardedSeconds + 0.1));
  EXPECT_EQ(TextOf("CoinsTxt"), "x10");
  Frames(1);
  EXPECT_EQ(TextOf("ShopCoinsTxt"), "x10");
  Tap("AdvertClose");
  EXPECT_FALSE(Shown("AdvertOverlay"));
  EXPECT_FALSE(engine::Audio::paused());
  EXPECT_TRUE(Shown("ShopPanel")) << "back where the player was";
  // 1.5 s after the reward the next rewarded advert is on its way, and soon ready.
  ASSERT_TRUE(
      RunUntil([] { return Interactable("RewardedAdButton"); }, 1.5 + Settings().loadDelaySeconds + 0.2));
  EXPECT_EQ(StoredCoins(), 10);
}

TEST_F(AdvertFlowTest, ARewardedAdvertClosedEarlyIsReplacedTheNextTimeTheShopOpens) {
  StartGame();
  OpenTheShop();
  ASSERT_TRUE(RunUntil([] { return Interactable("RewardedAdButton"); }, Settings().loadDelaySeconds + 0.1));
  Tap("RewardedAdButton");
  Seconds(1);
  Press(engine::Key::Escape);  // the back key closes the advert, and only the advert
  EXPECT_FALSE(Shown("AdvertOverlay"));
  EXPECT_TRUE(Shown("ShopPanel"));
  Seconds(5);
  EXPECT_EQ(StoredCoins(), 0);
  EXPECT_FALSE(Interactable("RewardedAdButton")) << "not replaced by itself";
  EXPECT_STREQ(Adsmnger::Instance().rewardedState(), "shown");

  Tap("ShopCloseButton");
  OpenTheShop();
  EXPECT_STREQ(Adsmnger::Instance().rewardedState(), "loading");
  ASSERT_TRUE(RunUntil([] { return Interactable("RewardedAdButton"); }, Settings().loadDelaySeconds + 0.1));

  // A ready advert is kept when the shop opens again.
  const Advert* ready = Adsmnger::Instance()._rewardedAd.get();
  Tap("ShopCloseButton");
  OpenTheShop();
  EXPECT_EQ(Adsmnger::Instance()._rewardedAd.get(), ready);
  EXPECT_TRUE(Interactable("RewardedAdButton"));
}

TEST_F(AdvertFlowTest, TheInterstitialButtonPaysTenCoinsAndTheKeyboardClosesTheAdvert) {
  StartGame();
  Seconds(Settings().loadDelaySeconds + 0.1);
  OpenTheShop();
  Tap("InterstitialAdButton");
  ASSERT_TRUE(Shown("AdvertOverlay"));
  EXPECT_EQ(StoredCoins(), 10);
  EXPECT_EQ(TextOf("CoinsTxt"), "x10");
  Press(engine::Key::Return);  // the focus is on the advert's close button
  EXPECT_FALSE(Shown("AdvertOverlay"));
  EXPECT_TRUE(Shown("ShopPanel"));
  // Straight away again: the next interstitial is not there yet.
  Tap("InterstitialAdButton");
  EXPECT_FALSE(Shown("AdvertOverlay"));
  EXPECT_EQ(StoredCoins(), 10);
}

// The whole program, twice on one data folder: a script watches the rewarded advert from the shop,
// and the coins are still there in the next run.
TEST_F(AdvertFlowTest, CoinsFromAWatchedAdvertOutliveARestartOfTheProgram) {
  const fs::path dir = fs::temp_directory_path() / ("splitshot-adverts-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  auto run = [&](const std::string& script) {
    std::ofstream(dir / "script.txt") << script;
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 ") +
                                SPLITSHOT_BINARY + " --headless --script " + (dir / "script.txt").string() +
                                " --data-dir " + (dir / "data").string() + " 2> /dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> out(::popen(command.c_str(), "r"), ::pclose);
    std::string text;
    char buffer[4096];
    while (out && std::fgets(buffer, sizeof buffer, out.get())) text += buffer;
    // The last line is the last dump.
    const std::size_t start = text.rfind('\n', text.size() >= 2 ? text.size() - 2 : 0);
    return nlohmann::json::parse(text.substr(start == std::string::npos ? 0 : start + 1), nullptr, false);
  };

  const nlohmann::json watched =
      run("wait 1.5\n"
          "tap ShopButton\n"
          "tap RewardedAdButton\n"
          "wait 5.5\n"
          "tap AdvertClose\n"
          "dump\n"
          "quit\n");
  ASSERT_FALSE(watched.is_discarded());
  EXPECT_EQ(watched["prefs"]["Coins"], 10);
  EXPECT_EQ(watched["ui"]["CoinsTxt"]["text"], "x10");
  EXPECT_EQ(watched["ui"]["ShopCoinsTxt"]["text"], "x10");
  EXPECT_EQ(watched["Adsmnger"]["onScreen"], "");
  EXPECT_TRUE(fs::exists(dir / "data" / AdSettingsFile::kFileName)) << "the settings file is written";

  const nlohmann::json restarted = run("frames 2\ndump\nquit\n");
  ASSERT_FALSE(restarted.is_discarded());
  EXPECT_EQ(restarted["prefs"]["Coins"], 10);
  EXPECT_EQ(restarted["ui"]["CoinsTxt"]["text"], "x10");
  fs::remove_all(dir);
}

}  // namespace
