// The house-advert network behind the SDK's operations: answers after the load delay in real
// frames, fills by its settings, and shows each advert once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/SvgSize.h"
#include "game/services/AdFixture.h"
#include "services/AdCreatives.h"
#include "services/AdHouseNetwork.h"

namespace {

using servicetest::AdTest;

class AdHouseNetworkTest : public AdTest {};

// Pins the delay to the exact frame: 0.5 s at 60 frames a second is 30 frames, so the 29th must
// not answer and the 30th must.
TEST_F(AdHouseNetworkTest, ALoadAnswersAfterItsDelayInRealTimeNeverInsideTheCall) {
  // Real time: a game paused at time scale 0 still gets its adverts.
  engine::Time::SetTimeScale(0);
  auto answer = Load<InterstitialAdvert>(Settings().interstitialUnitId);
  EXPECT_FALSE(answer->came);
  EXPECT_EQ(network().PendingLoads(AdvertKind::Interstitial), 1u);
  Frames(29);
  EXPECT_FALSE(answer->came) << "29 frames are shorter than 0.5 s";
  Frame();
  ASSERT_TRUE(answer->came) << "30 frames are 0.5 s";
  ASSERT_NE(answer->advert, nullptr);
  EXPECT_FALSE(answer->error);
  EXPECT_EQ(answer->advert->kind(), AdvertKind::Interstitial);
  EXPECT_EQ(answer->advert->state(), Advert::State::Loaded);
  EXPECT_TRUE(answer->advert->CanShowAd());
  EXPECT_EQ(network().PendingLoads(), 0u);

  // With no delay the answer still waits for the next frame.
  AdSettings instant = Settings();
  // The time scale is still 0 here, so the next-frame answer does not depend on game time either.
  instant.loadDelaySeconds = 0;
  network().OpenWith(instant);
  auto next = Load<RewardedAdvert>(instant.rewardedUnitId);
  EXPECT_FALSE(next->came);
  Frame();
  EXPECT_TRUE(next->came && next->advert);
}

// Both kinds draw from one rotation. The loads run rewarded, interstitial, interstitial, rewarded
// and get house1, house2, house3 and house1 again. This relies on the restart in SetUp, which puts
// the rotation at its beginning.
TEST_F(AdHouseNetworkTest, TheResponseTextSaysWhereTheAdvertCameFromAndTheCreativesTakeTurns) {
  const auto first = LoadedRewarded();
  const auto second = LoadedInterstitial();
  const auto third = LoadedInterstitial();
  const auto fourth = LoadedRewarded();
  ASSERT_TRUE(first && second && third && fourth);
  EXPECT_EQ(
      first->GetResponseInfo().ToString(),
      "network: house, response: house-1, unit: " + Settings().rewardedUnitId + ", creative: ads/house1.svg");
  EXPECT_EQ(first->creative(), "ads/house1.svg");
  EXPECT_EQ(second->creative(), "ads/house2.svg");
  EXPECT_EQ(third->creative(), "ads/house3.svg");
  EXPECT_EQ(fourth->creative(), "ads/house1.svg");
}

TEST_F(AdHouseNetworkTest, EveryHouseAdvertIsArtOfTheWindowsShapeWithALineToGoWithIt) {
  for (const HouseCreative& c : kHouseCreatives) {
    SCOPED_TRACE(std::string(c.sprite));
    const std::string text = servicetest::ReadFile(std::filesystem::path(SPLITSHOT_ASSET_DIR) / c.sprite);
    // The size comes from the SVG text itself, so nothing has to be rendered. A file without a
    // readable size stops the test here, before the division.
    const std::optional<engine::Vec2> size = engine::ParseSvgSize(text);
    ASSERT_TRUE(size);
    EXPECT_NEAR(size->x / size->y, 16.0 / 9.0, 1e-3) << "drawn over the whole 16:9 window";
    EXPECT_FALSE(c.line.empty());
    // The line must also be found by sprite path alone, which is the value an advert hands out as
    // its creative.
    EXPECT_EQ(HouseCreativeLine(c.sprite), c.line);
  }
}

TEST_F(AdHouseNetworkTest, LoadsFailWithTheErrorTheSettingsOrTheRequestCallFor) {
  // An empty error means that the load must fill; any other text must match the message exactly.
  struct Case {
    const char* what;
    AdSettings settings;
    AdvertKind kind;
    std::string unit;
    std::string error;
  };
  AdSettings noFill = Settings(), forced = Settings();
  noFill.fillRate = 0;
  forced.interstitialError = "Network error: the house is closed.";
  const AdSettings s = Settings();
  // The cases separate the causes of failure. A forced error touches only its own kind, so a
  // rewarded load still fills under a forced interstitial error. A unit that exists but belongs to
  // the other kind gets a different message from an unknown one.
  const Case cases[] = {
      {"no fill", noFill, AdvertKind::Rewarded, s.rewardedUnitId,
       "No fill: no house advert for this request."},
      {"forced", forced, AdvertKind::Interstitial, s.interstitialUnitId,
       "Network error: the house is closed."},
      {"forced for the other kind only", forced, AdvertKind::Rewarded, s.rewardedUnitId, ""},
      {"unknown unit", s, AdvertKind::Interstitial, "YOUR_BANNER_AD_UNIT_ID",
       "Invalid request: no advert unit \"YOUR_BANNER_AD_UNIT_ID\" in this app."},
      {"other kind's unit", s, AdvertKind::Rewarded, s.interstitialUnitId,
       "Invalid request: \"" + s.interstitialUnitId + "\" is the interstitial unit, not a rewarded one."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case restarts the network on its own settings, so nothing pending carries over from the
    // case before.
    network().OpenWith(c.settings);
    bool came = false, gotAdvert = false;
    std::string error;
    // The two kinds pass different advert types to their callbacks, so both are reduced to whether
    // an advert came, plus the error.
    auto record = [&](bool advert, const std::optional<AdvertError>& e) {
      came = true;
      gotAdvert = advert;
      error = e ? e->GetMessage() : "";
    };
    if (c.kind == AdvertKind::Interstitial) {
      InterstitialAdvert::Load(c.unit, AdRequest{}, [&](auto ad, auto e) { record(ad != nullptr, e); });
    } else {
      RewardedAdvert::Load(c.unit, AdRequest{}, [&](auto ad, auto e) { record(ad != nullptr, e); });
    }
    Frames(29);
    EXPECT_FALSE(came) << "a failure takes the same time as a fill";
    Frame();
    ASSERT_TRUE(came);
    EXPECT_EQ(error, c.error);
    // Checks both directions: a case without an error must bring an advert, and a case with one
    // must not.
    EXPECT_EQ(gotAdvert, c.error.empty()) << "an advert or an error, never both";
  }
}

TEST_F(AdHouseNetworkTest, TheFillRateFillsThatShareOfLoadsTheSameWayEachRun) {
  AdSettings half = Settings();
  half.fillRate = 0.5;
  // Restarts the network, then makes 40 loads one after another, marking a fill with x and a miss
  // with a dot. Each wait is 0.52 s, or 31 frames, one more than the load needs.
  auto filled = [&] {
    network().OpenWith(half);
    std::string pattern;
    for (int i = 0; i < 40; ++i) {
      auto answer = Load<RewardedAdvert>(half.rewardedUnitId);
      Seconds(kDelay + 0.02);
      pattern += answer->advert ? 'x' : '.';
    }
    return pattern;
  };
  const std::string first = filled();
  const auto fills = std::count(first.begin(), first.end(), 'x');
  // Around 20 of the 40 loads should fill. The bounds accept 11 to 29, so the test checks the
  // share without fixing the exact draw.
  EXPECT_GT(fills, 10) << first;
  EXPECT_LT(fills, 30) << first;
  // The whole pattern is compared, not just the count, so the order of fills and misses must
  // repeat too.
  EXPECT_EQ(filled(), first) << "a fresh start draws the same";
}

// Two adverts may be loaded at once, but only one can be on screen. The interstitial goes from
// Loaded to OnScreen to Shown, and the rewarded one waits its turn.
TEST_F(AdHouseNetworkTest, AnAdvertShowsOnceAndOnlyOneHoldsTheScreen) {
  const auto interstitial = LoadedInterstitial();
  const auto rewarded = LoadedRewarded();
  ASSERT_TRUE(interstitial && rewarded);
  interstitial->Show();
  EXPECT_EQ(network().OnScreen(), interstitial.get());
  EXPECT_EQ(interstitial->state(), Advert::State::OnScreen);
  EXPECT_FALSE(interstitial->CanShowAd());
  EXPECT_FALSE(rewarded->CanShowAd()) << "the screen is taken";
  // A refused Show leaves the advert Loaded rather than using it up, which is why it can be shown
  // once the screen is free.
  rewarded->Show(nullptr);
  EXPECT_EQ(network().OnScreen(), interstitial.get());
  EXPECT_EQ(rewarded->state(), Advert::State::Loaded);

  TapNamed("AdvertClose");
  EXPECT_EQ(network().OnScreen(), nullptr);
  EXPECT_EQ(interstitial->state(), Advert::State::Shown);
  EXPECT_FALSE(interstitial->CanShowAd()) << "used up";
  // Showing a used advert again does nothing, even though the screen is free by now.
  interstitial->Show();
  EXPECT_EQ(network().OnScreen(), nullptr);
  EXPECT_TRUE(rewarded->CanShowAd());

  // Destroy also ends an advert that was never shown: it could be shown a moment ago and cannot
  // any more.
  rewarded->Destroy();
  EXPECT_EQ(rewarded->state(), Advert::State::Destroyed);
  EXPECT_FALSE(rewarded->CanShowAd());
}

TEST_F(AdHouseNetworkTest, InitialiseAnswersOnTheNextFrame) {
  bool ready = false;
  std::string description;
  // The callback writes to locals by reference, which works because the answer arrives in the
  // Frame call below, while they are still alive.
  AdNetwork::Initialize([&](const AdInitStatus& s) {
    ready = s.ready;
    description = s.description;
  });
  EXPECT_FALSE(ready);
  // The flag turns true together with the callback, not when Initialize is called.
  EXPECT_FALSE(network().initialized());
  Frame();
  EXPECT_TRUE(ready);
  EXPECT_TRUE(network().initialized());
  EXPECT_EQ(description, "house network: 3 house adverts");
}

// Sets up one advert on screen and one load in flight, then restarts the network over both.
TEST_F(AdHouseNetworkTest, AFreshStartDropsWhatWasPendingAndWhatWasOnScreen) {
  const auto shown = LoadedInterstitial();
  ASSERT_TRUE(shown);
  shown->Show();
  auto waiting = Load<RewardedAdvert>(Settings().rewardedUnitId);
  network().OpenWith(Settings());
  // One second is twice the load delay, so a request that had survived the restart would have
  // answered by now.
  Seconds(1);
  EXPECT_FALSE(waiting->came);
  EXPECT_EQ(network().OnScreen(), nullptr);
  EXPECT_EQ(Shown("AdvertOverlay"), nullptr);
  // Showing the advert paused the sound. The restart must release it, since nobody closes this
  // advert by hand.
  EXPECT_FALSE(engine::Audio::paused());
}

}  // namespace
