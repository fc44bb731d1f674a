// Adsmnger on the menu scene over the house network: what each operation logs, pays and requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/Utils/Adsmnger.h"
#include "engine/audio/Audio.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/GameFixture.h"
#include "services/AdHouseNetwork.h"
#include "services/AdOverlay.h"

namespace {

constexpr double kDelay = 0.5;

class AdsmngerTest : public gametest::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The network is opened with the test's settings before StartGame, because start-up already
    // requests an interstitial and would otherwise use the settings in force before.
    Network().OpenWith(Settings());
  }
  void TearDown() override {
    // The network object is shared between tests, so it is opened again without arguments to keep
    // the short delay and other test settings from reaching the next one.
    Network().OpenWith();
    GameTest::TearDown();
  }

  static AdSettings Settings() {
    AdSettings s = AdSettingsFile::Defaults();
    s.loadDelaySeconds = kDelay;
    s.rewardedSeconds = 3;
    return s;
  }
  static HouseAdNetwork& Network() { return HouseAdNetwork::Get(); }
  static Adsmnger& Ads() { return Adsmnger::Instance(); }
  static int StoredCoins() { return engine::PlayerPrefs::GetInt(Constants::Coins, 0); }
  static void CloseTheAdvert() {
    // A failed ASSERT returns from this helper only; the calling test goes on with its next line.
    ASSERT_NE(Network().Overlay(), nullptr);
    Network().Overlay()->GetComponent<AdOverlayView>()->Close();
    Frames(1);
  }
  // The menu running with both advert kinds loaded.
  static void StartWithBothLoaded() {
    StartGame();
    // The extra 0.1 s takes the wait past the moment the loads complete, so frame rounding does
    // not decide the result.
    Seconds(kDelay + 0.1);
    ASSERT_STREQ(Ads().interstitialState(), "loaded");
    ASSERT_STREQ(Ads().rewardedState(), "loaded");
  }
  // The captured lines, in order, that are among `wanted`.
  static std::vector<std::string> LinesAmong(const engine::Log::Capture& log,
                                             const std::vector<std::string>& wanted) {
    std::vector<std::string> out;
    for (const engine::LogLine& line : log.Lines()) {
      for (const std::string& w : wanted) {
        // Matches by prefix and stores the wanted text instead of the full line, so callers can
        // compare exact lists while the log lines may carry more detail. A line that starts with
        // two of the wanted texts is listed twice.
        if (line.text.starts_with(w)) out.push_back(w);
      }
    }
    return out;
  }
};

TEST_F(AdsmngerTest, StartUpInitialisesAndRequestsAnInterstitialAndTheMenuAsksForTheFirstRewarded) {
  engine::Log::Capture log;
  StartGame();
  EXPECT_EQ(Ads().interstitialAdUnitId, Settings().interstitialUnitId);
  EXPECT_EQ(Ads().rewardedAdUnitId, Settings().rewardedUnitId);
  EXPECT_EQ(Ads().bannerAdUnitId, "YOUR_BANNER_AD_UNIT_ID");
  EXPECT_EQ(Ads().bannerView, nullptr);
  // Both requests are already under way right after start-up, but neither can finish before the
  // delay has passed. The response numbers checked below, house-1 and house-2, also fix that the
  // interstitial is requested first.
  EXPECT_STREQ(Ads().interstitialState(), "loading");
  EXPECT_STREQ(Ads().rewardedState(), "loading");
  Seconds(kDelay + 0.1);
  EXPECT_TRUE(Network().initialized());
  EXPECT_TRUE(log.Contains("Loading the interstitial ad."));
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
  EXPECT_TRUE(
      log.Contains("Interstitial ad loaded with response : network: house, response: house-1, unit: " +
                   Settings().interstitialUnitId + ", creative: ads/house1.svg"));
  EXPECT_TRUE(log.Contains("Rewarded ad loaded with response : network: house, response: house-2, unit: " +
                           Settings().rewardedUnitId + ", creative: ads/house2.svg"));
  EXPECT_STREQ(Ads().interstitialState(), "loaded");
  EXPECT_STREQ(Ads().rewardedState(), "loaded");
}

TEST_F(AdsmngerTest, AnInterstitialShownWithNoneLoadedRequestsOneLogsAndPaysNothing) {
  StartGame();
  engine::Log::Capture log;
  Ads().ShowInterstitialAd();  // the start-up request is still on its way
  EXPECT_TRUE(log.ContainsError("Interstitial ad is not ready yet."));
  EXPECT_EQ(LinesAmong(log, {"Loading the interstitial ad.", "Interstitial ad is not ready yet."}),
            (std::vector<std::string>{"Loading the interstitial ad.", "Interstitial ad is not ready yet."}));
  EXPECT_EQ(StoredCoins(), 0);
  EXPECT_EQ(DataController::Instance().Coins, 0);
  EXPECT_EQ(Network().OnScreen(), nullptr);
  // One load is the start-up request and the other comes from this call, which does not wait for
  // the one already running.
  EXPECT_EQ(Network().PendingLoads(AdvertKind::Interstitial), 2u);
  Seconds(kDelay + 0.1);
  EXPECT_STREQ(Ads().interstitialState(), "loaded");
}

TEST_F(AdsmngerTest, AReadyInterstitialPaysTenCoinsBeforeItShowsAndIsReplacedOneAndAHalfSecondsLater) {
  StartWithBothLoaded();
  engine::Log::Capture log;
  Ads().ShowInterstitialAd();
  // Read before another frame runs, so the payment has to happen inside the show call itself.
  EXPECT_EQ(StoredCoins(), 10);
  EXPECT_EQ(UIController::Instance().CoinsTxt->text(), "x10");
  EXPECT_EQ(
      LinesAmong(log, {"Showing interstitial ad.", "10 0 0", "adverts: showing the interstitial advert"}),
      (std::vector<std::string>{"Showing interstitial ad.", "10 0 0",
                                "adverts: showing the interstitial advert"}))
      << "the coins are paid before the advert shows";
  EXPECT_STREQ(Ads().interstitialState(), "shown");
  EXPECT_TRUE(engine::Audio::paused()) << "the music waits";

  // 1.4 s without a request and then 1.6 s with one bracket the 1.5 s delay from both sides.
  Seconds(1.4);
  EXPECT_FALSE(log.Contains("Loading the interstitial ad."));
  Seconds(0.2);
  EXPECT_TRUE(log.Contains("Loading the interstitial ad."));
  // The field still points to the advert after its release, so its state can be read here. The
  // rewarded field behaves differently and is null once its replacement is requested.
  EXPECT_EQ(Ads()._interstitialAd->state(), Advert::State::Destroyed) << "released, kept until the next load";
  EXPECT_NE(Network().OnScreen(), nullptr) << "releasing does not close the screen";
  CloseTheAdvert();
  EXPECT_FALSE(engine::Audio::paused());
  // The new load began about 0.1 s ago, at 1.5 s, so waiting just the load delay is enough.
  Seconds(kDelay);
  EXPECT_STREQ(Ads().interstitialState(), "loaded");
  EXPECT_EQ(StoredCoins(), 10) << "once";
}

TEST_F(AdsmngerTest, ARewardedAdvertWatchedToTheEndPaysTenCoinsOnceAndIsReplacedOneAndAHalfSecondsLater) {
  StartWithBothLoaded();
  engine::Log::Capture log;
  Ads().ShowRewardedAd(25);  // the price has no effect
  EXPECT_STREQ(Ads().rewardedState(), "shown");
  EXPECT_FALSE(Ads().RewardedReady());
  // The reward needs 3 s of watching, which is 180 frames at 60 a second. 179 frames stop one
  // short, and the next one pays.
  Frames(179);
  EXPECT_EQ(StoredCoins(), 0) << "nothing before the end";
  Frames(1);  // 3 s watched
  EXPECT_EQ(StoredCoins(), 10);
  EXPECT_EQ(UIController::Instance().CoinsTxt->text(), "x10");
  EXPECT_TRUE(Ads().IsInvoking("destroyRewardAds"));
  // 1.5 s are 90 frames. 88 frames stay just below that, and the 3 that follow reach 91, so the
  // request falls between the two checks.
  Frames(88);
  EXPECT_FALSE(log.Contains("Loading the rewarded ad."));
  Frames(3);  // 1.5 s after the reward
  EXPECT_TRUE(log.Contains("Loading the rewarded ad."));
  EXPECT_STREQ(Ads().rewardedState(), "loading");
  EXPECT_EQ(Ads()._rewardedAd, nullptr);
  CloseTheAdvert();
  Seconds(kDelay);
  EXPECT_STREQ(Ads().rewardedState(), "loaded");
  EXPECT_TRUE(Ads().RewardedReady());
  EXPECT_EQ(StoredCoins(), 10) << "paid once";
}

TEST_F(AdsmngerTest, ARewardedAdvertClosedBeforeItsRewardPaysNothingAndIsNotReplaced) {
  StartWithBothLoaded();
  engine::Log::Capture log;
  Ads().ShowRewardedAd();
  Seconds(1);
  CloseTheAdvert();
  // Far longer than the 1.5 s after which a rewarded advert is replaced, so a pending replacement
  // would have shown itself by now.
  Seconds(10);
  EXPECT_EQ(StoredCoins(), 0);
  EXPECT_FALSE(Ads().IsInvoking("destroyRewardAds"));
  EXPECT_FALSE(log.Contains("Loading the rewarded ad."));
  EXPECT_STREQ(Ads().rewardedState(), "shown");

  // Nothing ready: the rewarded show does nothing at all.
  log.Clear();
  // Unlike the interstitial, which logs an error and requests a new advert, a rewarded show with
  // nothing ready leaves no line and no load.
  Ads().ShowRewardedAd();
  EXPECT_EQ(Network().OnScreen(), nullptr);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(Network().PendingLoads(), 0u);
}

TEST_F(AdsmngerTest, AFailedLoadWritesItsErrorLineAndLeavesTheFieldsAsTheyWere) {
  AdSettings failing = Settings();
  failing.interstitialError = "Network error: the house is closed.";
  failing.rewardedError = "Network error: no signal.";
  StartWithBothLoaded();
  // Both adverts are used up while the network still works. Showing the interstitial starts its
  // 1.5 s timer, while the rewarded one is closed before its reward and so gets no timer, which is
  // why the test calls LoadRewardedAd itself further down.
  Ads().ShowInterstitialAd();
  CloseTheAdvert();
  Ads().ShowRewardedAd();
  CloseTheAdvert();
  // Kept just to compare addresses later: after the failed load the field must still hold this
  // same advert.
  const Advert* released = Ads()._interstitialAd.get();

  // The network starts failing; the next loads come back with errors.
  Network().OpenWith(failing);
  engine::Log::Capture log;
  Seconds(1.5);  // interstitialDestroy: the shown interstitial is released and a new one requested
  Ads().LoadRewardedAd();
  Seconds(kDelay + 0.1);
  EXPECT_TRUE(log.ContainsError(
      "interstitial ad failed to load an ad with error : Network error: the house is closed."));
  EXPECT_TRUE(log.ContainsError("Rewarded ad failed to load an ad with error : Network error: no signal."));
  EXPECT_EQ(Ads()._interstitialAd.get(), released) << "keeps its previous value";
  EXPECT_STREQ(Ads().interstitialState(), "released");
  EXPECT_EQ(Ads()._rewardedAd, nullptr) << "cleared before the load";
  EXPECT_STREQ(Ads().rewardedState(), "empty");
  Seconds(10);
  EXPECT_EQ(Network().PendingLoads(), 0u) << "nothing retries by itself";
}

TEST_F(AdsmngerTest, TheDumpShowsBothKindsAndTheAdvertOnScreen) {
  StartGame();
  nlohmann::ordered_json out;
  DumpAdverts(out);
  // ordered_json keeps its keys in insertion order and compares them in that order, so this check
  // covers the order of the dumped fields as well as their values.
  EXPECT_EQ(out["Adsmnger"], (nlohmann::ordered_json{{"_interstitialAd", "loading"},
                                                     {"_rewardedAd", "loading"},
                                                     {"onScreen", ""},
                                                     {"rewardSecondsLeft", 0.0}}));
  Seconds(kDelay + 0.1);
  Ads().ShowRewardedAd();
  Seconds(1);
  // The same object is dumped into again, so the second dump must overwrite the earlier values.
  // With 1 of 3 s watched, 2.0 s are left.
  DumpAdverts(out);
  EXPECT_EQ(out["Adsmnger"]["_interstitialAd"], "loaded");
  EXPECT_EQ(out["Adsmnger"]["_rewardedAd"], "shown");
  EXPECT_EQ(out["Adsmnger"]["onScreen"], "rewarded");
  EXPECT_EQ(out["Adsmnger"]["rewardSecondsLeft"], 2.0);
}

}  // namespace
