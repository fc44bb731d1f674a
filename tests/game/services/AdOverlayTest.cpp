// The full-window advert: it takes all input while it shows, closes by pointer, keyboard, gamepad
// keys and the back key, holds the sound, and reports a rewarded advert's reward only at its end.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Common/BackKey.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "game/services/AdFixture.h"
#include "services/AdOverlay.h"

namespace {

using servicetest::AdTest;

// A panel behind the advert that closes on the back key.
class BackKeyTaker : public engine::BehaviourOf<BackKeyTaker> {
 public:
  // Grows by what Take returns in each Update, so it shows whether a press reached this panel and
  // whether it was counted more than once.
  int taken = 0;
  void Update() override { taken += back_key::Take(); }
};

class AdOverlayTest : public AdTest {
 protected:
  // A menu button under the overlay's close button, and one in the middle of the window.
  void BuildMenuBehind() {
    engine::GameObject* canvas = engine::GameObject::Create("MenuBehind");
    // The order of 30 stands for an ordinary menu, which the advert has to cover.
    canvas->AddComponent<engine::Canvas>().sortOrder = 30;
    canvas->AddComponent<engine::UIRect>().Stretch();
    for (const auto& [name, at] : {std::pair{"CornerButton", engine::Vec2{1920 - 200, 90}},
                                   std::pair{"MiddleButton", engine::Vec2{960, 540}}}) {
      engine::GameObject* o = engine::GameObject::Create(name, &canvas->transform());
      o->AddComponent<engine::UIRect>().Place({0, 0}, at, {400, 300});
      auto& button = o->AddComponent<engine::Button>();
      // Each button keeps its own copy of its name, since the loop's values are gone by the time
      // it is pressed.
      button.onClick.AddListener([this, n = std::string(name)] { pressedBehind.push_back(n); });
    }
  }

  std::vector<std::string> pressedBehind;
};

// A gamepad button as SDL reports it, down for one frame.
void PadPress(SDL_GameControllerButton button) {
  for (const bool down : {true, false}) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    engine::Input::HandleEvent(e);
    engine::Runtime::Frame(1.0 / 60.0);
  }
}

TEST_F(AdOverlayTest, NothingBehindTheAdvertCanBePressed) {
  BuildMenuBehind();
  // Without this first press, an empty list later could simply mean that the buttons never worked.
  Tap({960, 540});
  ASSERT_EQ(pressedBehind, std::vector<std::string>{"MiddleButton"}) << "the menu works before";
  pressedBehind.clear();

  const auto advert = LoadedInterstitial();
  ASSERT_TRUE(advert);
  advert->Show();
  // The overlay is already there when Show returns, with no frame in between, so the very next tap
  // meets it.
  ASSERT_NE(Shown("AdvertOverlay"), nullptr);
  // The middle, which is on a menu button, and points 5 pixels in from two opposite corners, to
  // catch an overlay that stops short of the window's edges.
  for (const engine::Vec2 at : {engine::Vec2{960, 540}, engine::Vec2{5, 5}, engine::Vec2{1915, 1075}}) {
    Tap(at);
  }
  // The arrows and Return reach only the overlay's close button.
  PressKey(engine::Key::Left);
  PressKey(engine::Key::Down);
  // Focus must stay on the close button after the arrow keys, or Return could reach the menu.
  EXPECT_EQ(engine::UISystem::Focused(), Shown("AdvertClose")->GetComponent<engine::Button>());
  EXPECT_TRUE(pressedBehind.empty());
  EXPECT_NE(Shown("AdvertOverlay"), nullptr) << "a tap on the art does not close it";
}

TEST_F(AdOverlayTest, TheCloseButtonTheKeysAndTheBackKeyCloseIt) {
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"tap", [] { TapNamed("AdvertClose"); }},
      {"Return on the focused close button", [] { PressKey(engine::Key::Return); }},
      {"the gamepad's A on it", [] { PadPress(SDL_CONTROLLER_BUTTON_A); }},
      {"back key", [] { PressKey(engine::Key::Escape); }},
      {"the gamepad's B", [] { PadPress(SDL_CONTROLLER_BUTTON_B); }},
  };
  // An advert shows only once, so each way of closing gets a newly loaded one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const auto advert = LoadedInterstitial();
    ASSERT_TRUE(advert);
    advert->Show();
    // The keyboard and gamepad cases never select the button themselves. They rely on the overlay
    // having given it focus by now.
    Frame();
    ASSERT_NE(Shown("AdvertOverlay"), nullptr);
    EXPECT_EQ(engine::UISystem::Focused(), Shown("AdvertClose")->GetComponent<engine::Button>());
    c.close();
    EXPECT_EQ(Shown("AdvertOverlay"), nullptr);
    EXPECT_EQ(network().OnScreen(), nullptr);
    EXPECT_EQ(advert->state(), Advert::State::Shown);
    Frame();
    // Closing first hides the overlay and then removes the object. Find must come back empty too,
    // or closed overlays would pile up.
    EXPECT_EQ(engine::GameObject::Find("AdvertOverlay"), nullptr) << "gone at the end of the frame";
  }
}

TEST_F(AdOverlayTest, TheBackKeyGoesToTheAdvertAloneNotToThePanelBehindIt) {
  BackKeyTaker& panel = engine::GameObject::Create("PanelBehind")->AddComponent<BackKeyTaker>();
  const auto advert = LoadedInterstitial();
  ASSERT_TRUE(advert);
  advert->Show();
  Frame();
  // PressKey runs two frames, so this also catches a press that closes the advert in one frame and
  // is still there for the panel in the next.
  PressKey(engine::Key::Escape);
  EXPECT_EQ(Shown("AdvertOverlay"), nullptr);
  EXPECT_EQ(panel.taken, 0) << "one press, one thing closed";
  PressKey(engine::Key::Escape);
  EXPECT_EQ(panel.taken, 1) << "with the advert gone the panel has it";
}

TEST_F(AdOverlayTest, TheSoundIsHeldWhileAnAdvertShows) {
  const auto advert = LoadedRewarded();
  ASSERT_TRUE(advert);
  EXPECT_FALSE(engine::Audio::paused());
  advert->Show(nullptr);
  // Sound stops inside Show itself, before any frame runs.
  EXPECT_TRUE(engine::Audio::paused());
  // One second is well inside the 3 s countdown, so the advert is still running when it is closed.
  Seconds(1);
  EXPECT_TRUE(engine::Audio::paused());
  TapNamed("AdvertClose");
  EXPECT_FALSE(engine::Audio::paused());
}

TEST_F(AdOverlayTest, ARewardedAdvertCountsDownInRealTimeAndRewardsOnceAtTheEnd) {
  const auto advert = LoadedRewarded();
  ASSERT_TRUE(advert);
  std::vector<AdReward> rewards;
  engine::Time::SetTimeScale(0);  // real seconds, whatever the game's clock does
  advert->Show([&](const AdReward& r) { rewards.push_back(r); });
  Frame();
  // The countdown rounds up: after one frame 2.98 s are left and it reads 3.
  EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 3 s");
  EXPECT_EQ(TextOf("AdvertHint"), "Closing now gives no reward");
  // These 90 frames make 91 with the one above. That leaves 3 - 91/60 = 1.48 s, which reads as 2.
  Seconds(1.5);
  EXPECT_EQ(TextOf("AdvertCountdown"), "Reward in 2 s");
  EXPECT_NEAR(network().RewardSecondsLeft(), 3 - 1.5 - 1.0 / 60, 1e-6);
  EXPECT_TRUE(rewards.empty());
  // 91 + 88 = 179 frames, and the reward is due on frame 180.
  Frames(88);
  EXPECT_TRUE(rewards.empty()) << "one frame short of 3 s";
  Frame();
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].type, "coins");
  EXPECT_EQ(rewards[0].amount, 10);
  EXPECT_EQ(TextOf("AdvertCountdown"), "Reward earned: 10 coins");
  EXPECT_EQ(Shown("AdvertHint"), nullptr);
  EXPECT_FLOAT_EQ(Shown("AdvertProgress")->GetComponent<engine::Image>()->fillAmount(), 1);
  // Runs on well past the end, to show that the finished countdown neither pays again nor closes
  // the advert.
  Seconds(5);
  EXPECT_EQ(rewards.size(), 1u) << "once";
  EXPECT_NE(Shown("AdvertOverlay"), nullptr) << "the player closes it";
  TapNamed("AdvertClose");
  EXPECT_EQ(rewards.size(), 1u);
}

TEST_F(AdOverlayTest, ARewardedAdvertClosedBeforeItsEndRewardsNothing) {
  const auto advert = LoadedRewarded();
  ASSERT_TRUE(advert);
  int rewards = 0;
  advert->Show([&](const AdReward&) { ++rewards; });
  // 2.9 s is 174 frames, six short of the reward.
  Seconds(2.9);
  EXPECT_LT(Shown("AdvertProgress")->GetComponent<engine::Image>()->fillAmount(), 1);
  TapNamed("AdvertClose");
  // Waits past the moment the countdown would have ended, since a timer still running after the
  // close would pay here.
  Seconds(5);
  EXPECT_EQ(rewards, 0);
  // Closing early uses the advert up all the same.
  EXPECT_EQ(advert->state(), Advert::State::Shown);
}

TEST_F(AdOverlayTest, AnInterstitialHasNoCountdownAndTheArtFillsTheWindow) {
  const auto advert = LoadedInterstitial();
  ASSERT_TRUE(advert);
  advert->Show();
  Frame();
  EXPECT_EQ(Shown("AdvertCountdown"), nullptr);
  EXPECT_EQ(Shown("AdvertProgress"), nullptr);
  EXPECT_EQ(SpriteOf("AdvertCreative"), advert->creative());
  // The art covers the full 1920 by 1080 canvas, so the close button, the tag and the line all lie
  // on top of it and must keep clear of each other.
  EXPECT_EQ(RectOf("AdvertCreative"), (engine::RectF{0, 0, 1920, 1080}));
  EXPECT_EQ(TextOf("AdvertTagLabel"), "Advert");
  EXPECT_FALSE(TextOf("AdvertLineText").empty());
  EXPECT_TRUE(Inside(RectOf("AdvertClose"), {0, 0, 1920, 1080}));
  EXPECT_FALSE(Overlap(RectOf("AdvertClose"), RectOf("AdvertTag")));
  EXPECT_FALSE(Overlap(RectOf("AdvertClose"), RectOf("AdvertLine")));
}

}  // namespace
