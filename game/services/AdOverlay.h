#pragma once
// A house advert over the whole window, above every other canvas: the advert's art, an "Advert"
// tag, a line about the game, and the close button "AdvertClose" in the top right corner. A
// rewarded advert also has its countdown ("AdvertCountdown") and a bar along the bottom
// ("AdvertProgress"); its reward is reported once the countdown reaches zero, and closing before
// then reports nothing.
//
// While it shows it takes every press (nothing behind it can be pressed), keeps the keyboard and
// gamepad focus on its close button, closes on the back key (HouseAdNetwork hands it the key before
// anything else can take it) as on the button, and holds all sound
// (engine::Audio::SetPaused) until it closes. Its time is real time, not the game's time scale.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AdNetwork.h"

class AdOverlayView : public engine::BehaviourOf<AdOverlayView> {
 public:
  std::shared_ptr<Advert> advert;
  // Rewarded adverts only: the time to watch and what to report.
  double rewardSeconds = 0;
  AdReward reward;
  std::function<void(const AdReward&)> onReward;
  // Once, when the overlay goes (closed, or destroyed with its scene).
  std::function<void()> onClosed;

  engine::Ref<engine::Button> closeButton;
  engine::Ref<engine::Text> countdown;
  engine::Ref<engine::Image> progress;
  engine::Ref<engine::GameObject> hint;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // Hides the overlay at once and destroys it at the end of the frame.
  void Close();
  double secondsLeft() const { return rewarded() && !earned_ ? rewardSeconds - watched_ : 0; }
  bool earned() const { return earned_; }

 private:
  bool rewarded() const { return advert && advert->kind() == AdvertKind::Rewarded; }
  void ShowCountdown();

  double watched_ = 0;
  bool earned_ = false;
  bool paused_ = false;
  bool closed_ = false;
  int shownSeconds_ = -1;
};

class AdOverlay {
 public:
  static constexpr const char* kName = "AdvertOverlay";
  static constexpr const char* kClose = "AdvertClose";
  // Above the game service's screens.
  static constexpr int kSortOrder = 2000;

  // The overlay for `advert`, active, on the active scene.
  static AdOverlayView& Build(std::shared_ptr<Advert> advert, double rewardSeconds, AdReward reward,
                              std::function<void(const AdReward&)> onReward, std::function<void()> onClosed);
};
