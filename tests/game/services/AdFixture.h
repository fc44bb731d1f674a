/*
 * Gives advert tests a network in a known state and turns its callbacks into values a test can
 * inspect. Load starts a request and returns an Answer that fills in later, Loaded also runs the
 * frames until the answer is due, and the two named loaders pick the unit for their kind. Time
 * moves only when a test runs frames, at 60 to the second.
 */
#pragma once
// The screen fixture with the advert network started afresh on given settings (no delay surprises:
// a load takes kDelay real seconds unless a test says otherwise), and helpers to load adverts.
#include <memory>
#include <optional>
#include <string>

#include "ScreenFixture.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "services/AdHouseNetwork.h"
#include "services/AdNetwork.h"
#include "services/AdSettings.h"

namespace servicetest {

class AdTest : public ScreenTest {
 protected:
  static constexpr double kDelay = 0.5;

  void SetUp() override {
    ScreenTest::SetUp();
    engine::Audio::Init(true);
    network().OpenWith(Settings());
  }
  // The network restarts first, while the screen is still up, because a restart takes down an
  // advert left showing. The time scale is put back for tests that set it to 0.
  void TearDown() override {
    network().OpenWith();
    ScreenTest::TearDown();
    engine::Audio::Shutdown();
    engine::Time::SetTimeScale(1);
  }

  static AdSettings Settings() {
    AdSettings s = AdSettingsFile::Defaults();
    s.loadDelaySeconds = kDelay;
    s.rewardedSeconds = 3;
    return s;
  }
  static HouseAdNetwork& network() { return HouseAdNetwork::Get(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Adding 0.5 rounds to the nearest frame: 0.55 s gives 33.5, cut to 33 frames.
  static void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

  // What a load's callback got, once it came.
  template <class T>
  struct Answer {
    bool came = false;
    std::shared_ptr<T> advert;
    std::optional<AdvertError> error;
  };
  template <class T>
  static std::shared_ptr<Answer<T>> Load(const std::string& unit) {
    // The callback holds its own share of the answer, so a late reply has somewhere to write even
    // if the test has let go.
    auto answer = std::make_shared<Answer<T>>();
    T::Load(unit, AdRequest{}, [answer](std::shared_ptr<T> advert, std::optional<AdvertError> error) {
      answer->came = true;
      answer->advert = std::move(advert);
      answer->error = std::move(error);
    });
    return answer;
  }
  template <class T>
  static std::shared_ptr<T> Loaded(const std::string& unit) {
    auto answer = Load<T>(unit);
    Seconds(kDelay + 0.05);
    // ASSERT cannot be used in a function that returns a value, so a failed load returns null and
    // callers must check it.
    EXPECT_TRUE(answer->came && answer->advert)
        << (answer->error ? answer->error->GetMessage() : "no answer");
    return answer->advert;
  }
  static std::shared_ptr<InterstitialAdvert> LoadedInterstitial() {
    return Loaded<InterstitialAdvert>(Settings().interstitialUnitId);
  }
  static std::shared_ptr<RewardedAdvert> LoadedRewarded() {
    return Loaded<RewardedAdvert>(Settings().rewardedUnitId);
  }

  static void TapNamed(std::string_view name) {
    engine::GameObject* o = Shown(name);
    ASSERT_NE(o, nullptr) << name;
    Tap(engine::UISystem::CentreOf(*o));
  }
  // The release gets its own frame, so that the next press of the same key counts as a new one.
  static void PressKey(engine::Key key) {
    engine::Input::InjectKey(key, true);
    Frame();
    engine::Input::InjectKey(key, false);
    Frame();
  }
};

}  // namespace servicetest
