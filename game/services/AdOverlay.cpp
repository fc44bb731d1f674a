/*
 * Builds the full-window advert and runs it until it closes. Build lays out the objects on a 1920
 * by 1080 plan and fills in the view, which then takes over: OnEnable holds the sound, Update
 * counts watched time and reports the reward, and OnDisable releases the sound and tells the
 * owner. Button, back key and scene teardown all end in OnDisable, so the cleanup lives there and
 * not in Close.
 */
#include "services/AdOverlay.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "services/AdCreatives.h"
#include "services/ServiceScreenParts.h"

using engine::Color;
using engine::GameObject;
using engine::HAlign;
using service_screen::MakeLabel;
using service_screen::MakeRect;

namespace {

constexpr float kCanvasW = 1920, kCanvasH = 1080;
constexpr float kMargin = 36;
constexpr engine::RectF kTag{kMargin, kMargin, 200, 64};
// Placed from the right edge: 1920 - 36 - 280 = 1604.
constexpr engine::RectF kCloseRect{kCanvasW - kMargin - 280, kMargin, 280, 100};
// The countdown and, under it, what closing early costs, on one pill.
constexpr engine::RectF kCountdown{kCanvasW / 2 - 320, kMargin, 640, 132};
// The countdown line fills 10 to 80 of the pill and the hint 80 to 120, which leaves 12 of its 132
// below.
constexpr engine::RectF kCountdownText{0, 10, 640, 70};
constexpr engine::RectF kHintText{0, 80, 640, 40};
constexpr float kLineHeight = 84, kLineBottom = 70;
constexpr float kBarHeight = 18;

constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kPill{0.05f, 0.06f, 0.12f, 0.78f};
constexpr Color kHintInk{1.0f, 0.86f, 0.45f, 1};
constexpr Color kBarTrack{0.05f, 0.06f, 0.12f, 0.55f};
constexpr Color kBarFill{1.0f, 0.80f, 0.18f, 1};
constexpr Color kInk{0.16f, 0.12f, 0.24f, 1};

// "10 coins", "1 coin".
std::string RewardText(const AdReward& reward) {
  const long amount = std::lround(reward.amount);
  std::string type = reward.type;
  // Drops a final "s" for an amount of 1; a type that is just "s" is kept, so the name never
  // becomes empty.
  if (amount == 1 && type.size() > 1 && type.back() == 's') type.pop_back();
  return std::to_string(amount) + " " + type;
}

GameObject* Pill(std::string name, GameObject* parent, engine::RectF rect) {
  GameObject* o = MakeRect(std::move(name), parent, rect);
  o->AddComponent<engine::Image>("", kPill);
  return o;
}

}  // namespace

void AdOverlayView::OnEnable() {
  // Once: the overlay is used one time and goes when it is closed.
  if (paused_ || closed_) return;
  paused_ = true;
  engine::Audio::SetPaused(true);
}

void AdOverlayView::Start() {
  // Return (or the gamepad's A) closes at once; the arrows find nothing else to go to.
  engine::UISystem::SetFocus(closeButton.get());
  ShowCountdown();
}

// Watched time stops growing once the reward is earned. earned_ is set before onReward runs, so
// the reward is reported one time only and the view already counts as earned inside the callback.
void AdOverlayView::Update() {
  if (!rewarded() || earned_) return;
  watched_ += static_cast<double>(engine::Time::unscaledDeltaTime());
  if (rewardSeconds - watched_ <= 1e-9) {
    earned_ = true;
    if (onReward) onReward(reward);
  }
  ShowCountdown();
}

void AdOverlayView::ShowCountdown() {
  if (!rewarded()) return;
  if (engine::Image* bar = progress.get()) {
    // A zero length shows a full bar and avoids dividing by zero.
    bar->SetFillAmount(rewardSeconds > 0 ? static_cast<float>(watched_ / rewardSeconds) : 1.0f);
  }
  engine::Text* label = countdown.get();
  if (!label) return;
  // The text changes once a second, not every frame.
  const int seconds = earned_ ? 0 : static_cast<int>(std::ceil(secondsLeft() - 1e-9));
  // shownSeconds_ starts at -1, which no countdown value equals, so the first call always writes
  // the text.
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (!earned_) {
    label->SetText("Reward in " + std::to_string(seconds) + " s");
    return;
  }
  label->SetText("Reward earned: " + RewardText(reward));
  // The hint has done its job; the line takes the whole pill.
  if (GameObject* h = hint.get()) h->SetActive(false);
  if (auto* rect = label->gameObject().GetComponent<engine::UIRect>()) rect->Stretch();
}

// closed_ lets the cleanup run once, even if the object is disabled again while it is being
// destroyed. Sound is released only if this view was the one that held it.
void AdOverlayView::OnDisable() {
  if (closed_) return;
  closed_ = true;
  if (paused_) engine::Audio::SetPaused(false);
  if (onClosed) {
    // Moved to a local first, so the member is already empty while the callback runs.
    std::function<void()> closed = std::move(onClosed);
    onClosed = nullptr;
    closed();
  }
}

// Hiding comes first because it triggers OnDisable right away: the sound returns and the network's
// screen is free without waiting for the object's destruction.
void AdOverlayView::Close() {
  GameObject& root = gameObject();
  root.SetActive(false);
  GameObject::Destroy(&root);
}

// The advert must not be null, since its kind is read at once. The view's fields are set after the
// component is added, so OnEnable must not depend on them; as written it uses only its own flags.
AdOverlayView& AdOverlay::Build(std::shared_ptr<Advert> advert, double rewardSeconds, AdReward reward,
                                std::function<void(const AdReward&)> onReward,
                                std::function<void()> onClosed) {
  const bool rewarded = advert->kind() == AdvertKind::Rewarded;
  GameObject* root = GameObject::Create(kName);
  root->AddComponent<engine::Canvas>().sortOrder = kSortOrder;
  root->AddComponent<engine::UIRect>().Stretch();
  // Opaque and a raycast target: the window is the advert's, and no press gets through.
  root->AddComponent<engine::Image>("", kBlack).raycastTarget = true;

  GameObject* art = GameObject::Create("AdvertCreative", &root->transform());
  art->AddComponent<engine::UIRect>().Stretch();
  // The art keeps its proportions, so the black root shows wherever it does not reach the window's
  // edges.
  art->AddComponent<engine::Image>(advert->creative()).preserveAspect = true;

  GameObject* tag = Pill("AdvertTag", root, kTag);
  MakeLabel("AdvertTagLabel", tag, {0, 0, kTag.w, kTag.h}, "Advert", 34, Color::white(), HAlign::Centre,
            true);

  if (const std::string_view line = HouseCreativeLine(advert->creative()); !line.empty()) {
    // The band's width is estimated at 25 units per character plus 120 of padding, not measured. A
    // line of 44 characters gives 1220, which starts at 350 when centred.
    const float width = static_cast<float>(line.size()) * 25 + 120;
    GameObject* band =
        Pill("AdvertLine", root,
             {(kCanvasW - width) / 2, kCanvasH - kLineBottom - kLineHeight, width, kLineHeight});
    MakeLabel("AdvertLineText", band, {0, 0, width, kLineHeight}, line, 46, Color::white(), HAlign::Centre,
              true);
  }

  AdOverlayView& view = root->AddComponent<AdOverlayView>();
  if (rewarded) {
    GameObject* pill = Pill("AdvertCountdownPill", root, kCountdown);
    view.countdown = &MakeLabel("AdvertCountdown", pill, kCountdownText, "", 52, engine::Color::white(),
                                HAlign::Centre, true);
    view.hint =
        &MakeLabel("AdvertHint", pill, kHintText, "Closing now gives no reward", 30, kHintInk, HAlign::Centre)
             .gameObject();

    // Track and bar share one rectangle, 18 high along the bottom edge; progress changes the bar's
    // fill amount, never its size.
    GameObject* track =
        MakeRect("AdvertProgressTrack", root, {0, kCanvasH - kBarHeight, kCanvasW, kBarHeight});
    track->AddComponent<engine::Image>("", kBarTrack);
    GameObject* bar = MakeRect("AdvertProgress", root, {0, kCanvasH - kBarHeight, kCanvasW, kBarHeight});
    engine::Image& fill = bar->AddComponent<engine::Image>("", kBarFill);
    fill.type = engine::ImageType::Filled;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.SetFillAmount(0);
    view.progress = &fill;
  }

  GameObject* close = MakeRect(kClose, root, kCloseRect);
  close->AddComponent<engine::Image>("ui/button.svg");
  engine::Button& button = close->AddComponent<engine::Button>();
  // The button art's face is its upper 85 %.
  MakeLabel("AdvertCloseLabel", close, {12, 0, kCloseRect.w - 24, kCloseRect.h * 0.85f}, "Close", 44, kInk,
            HAlign::Centre, true);
  // The listener holds a Ref and tests it, so a press after the view is gone does nothing.
  button.onClick.AddListener([target = engine::Ref<AdOverlayView>(&view)] {
    if (AdOverlayView* v = target.get()) v->Close();
  });
  view.closeButton = &button;

  // Moved only here, because the art and the line above still read the advert. The view's share
  // keeps it alive while the overlay exists.
  view.advert = std::move(advert);
  view.rewardSeconds = rewardSeconds;
  view.reward = std::move(reward);
  view.onReward = std::move(onReward);
  view.onClosed = std::move(onClosed);
  return view;
}
