/*
 * Answers advert loads from the game's own art and puts one advert at a time on screen. Load
 * settles the outcome at once through Decide but parks it in pending_; BeginFrame later counts it
 * down and CountDown delivers it. Present hands the advert to the overlay, which reports back
 * through OverlayClosed, and that frees the screen for the next one. The network joins the Runtime
 * at the first Load or Present, and Restart returns the rest of its state to the beginning.
 */
#include "services/AdHouseNetwork.h"

#include <algorithm>
#include <utility>

#include "Scripts/Common/BackKey.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DataPaths.h"
#include "services/AdCreatives.h"
#include "services/AdOverlay.h"
#include "services/ServiceCallbackQueue.h"

namespace {

// Frame times add up with rounding error; an answer due in a nanosecond is due.
constexpr double kDueSlack = 1e-9;

const std::string& UnitOf(const AdSettings& s, AdvertKind kind) {
  return kind == AdvertKind::Interstitial ? s.interstitialUnitId : s.rewardedUnitId;
}

const std::string& ForcedErrorOf(const AdSettings& s, AdvertKind kind) {
  return kind == AdvertKind::Interstitial ? s.interstitialError : s.rewardedError;
}

}  // namespace

HouseAdNetwork& HouseAdNetwork::Get() {
  // Never destroyed: the Runtime keeps a pointer to it for the life of the process.
  static HouseAdNetwork* network = new HouseAdNetwork();
  return *network;
}

// A folder that cannot be created is logged and no more: the settings are still loaded and the
// network still restarts.
void HouseAdNetwork::Open(const std::filesystem::path& dataDir) {
  if (!engine::DataPaths::CreatePrivateFolder(dataDir))
    engine::Log::Error("adverts: cannot create " + dataDir.string());
  Restart(AdSettingsFile::Load(dataDir));
}

void HouseAdNetwork::OpenWith(AdSettings settings) {
  Restart(std::move(settings));
}

// Drops waiting loads without calling their answers. The random draw and the creative rotation
// begin again, so the same requests get the same results after each restart. installed_ is kept,
// because the Runtime already holds this subsystem and must not get it twice.
void HouseAdNetwork::Restart(AdSettings settings) {
  // The local pointer matters: hiding the overlay runs its closed callback, which clears overlay_
  // before Destroy is reached.
  if (engine::GameObject* overlay = overlay_.get()) {
    overlay->SetActive(false);
    engine::GameObject::Destroy(overlay);
  }
  overlay_ = nullptr;
  onScreen_.reset();
  pending_.clear();
  settings_ = std::move(settings);
  initialized_ = false;
  fillDraw_.seed(1);
  responses_ = 0;
}

std::size_t HouseAdNetwork::PendingLoads(AdvertKind kind) const {
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [kind](const Waiting& w) { return w.kind == kind; }));
}

double HouseAdNetwork::RewardSecondsLeft() const {
  const engine::GameObject* overlay = overlay_.get();
  const AdOverlayView* view = overlay ? overlay->GetComponent<AdOverlayView>() : nullptr;
  return view ? view->secondsLeft() : 0;
}

// initialized_ turns true when the queued callback runs, not when this returns. Capturing this is
// sound because the instance is never destroyed.
void HouseAdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
  ServiceCallbackQueue::Post([this, onComplete = std::move(onComplete)] {
    initialized_ = true;
    if (onComplete) {
      onComplete({true, "house network: " + std::to_string(kHouseCreatives.size()) + " house adverts"});
    }
  });
}

void HouseAdNetwork::Install() {
  if (installed_) return;
  engine::Runtime::AddSubsystem(this);
  installed_ = true;
}

void HouseAdNetwork::Load(AdvertKind kind, std::string_view unitId, LoadAnswer answer) {
  Install();
  // The frame number is stored so that CountDown can leave the load alone for the rest of the
  // frame that made it.
  Waiting load{kind,         engine::Time::frameCount(), settings_.loadDelaySeconds, std::nullopt,
               std::nullopt, std::move(answer)};
  Decide(load, unitId);
  pending_.push_back(std::move(load));
}

// The first match wins: a unit of the other kind, an unknown unit, a forced error, the fill draw,
// then a fill. A forced error therefore shows up only for a valid unit, and the random generator
// advances only when a draw is really needed. Draws lie in [0, 1), so a rate of 0.25 refuses those
// of 0.25 and above, and a rate of 0 refuses them all.
void HouseAdNetwork::Decide(Waiting& load, std::string_view unitId) {
  const std::string& forced = ForcedErrorOf(settings_, load.kind);
  const AdvertKind other =
      load.kind == AdvertKind::Interstitial ? AdvertKind::Rewarded : AdvertKind::Interstitial;
  if (unitId == UnitOf(settings_, other)) {
    load.error.emplace(std::string("Invalid request: \"") + std::string(unitId) + "\" is the " +
                       ToString(other) + " unit, not a " + ToString(load.kind) + " one.");
  } else if (unitId != UnitOf(settings_, load.kind)) {
    load.error.emplace("Invalid request: no advert unit \"" + std::string(unitId) + "\" in this app.");
  } else if (!forced.empty()) {
    load.error.emplace(forced);
  } else if (settings_.fillRate < 1 &&
             std::uniform_real_distribution<double>(0, 1)(fillDraw_) >= settings_.fillRate) {
    load.error.emplace("No fill: no house advert for this request.");
  } else {
    // Only fills move the rotation on. The first takes index 0 and is named house-1; the fourth
    // takes 3 % 3 = 0, the first art again, as house-4.
    const HouseCreative& creative = kHouseCreatives[responses_ % kHouseCreatives.size()];
    ++responses_;
    load.fill = Fill{
        std::string(creative.sprite),
        AdvertResponse("network: house, response: house-" + std::to_string(responses_) +
                       ", unit: " + std::string(unitId) + ", creative: " + std::string(creative.sprite))};
  }
}

// Closing comes before the countdown, so an answer delivered in the same frame already finds the
// screen free.
void HouseAdNetwork::BeginFrame() {
  // The back key closes the advert, and nothing behind it sees the press: this runs before any
  // behaviour's update.
  if (engine::GameObject* overlay = overlay_.get()) CloseOnBack(*overlay);
  if (!pending_.empty()) CountDown();
}

void HouseAdNetwork::CloseOnBack(engine::GameObject& overlay) {
  if (!back_key::Take()) return;
  if (AdOverlayView* view = overlay.GetComponent<AdOverlayView>()) view->Close();
}

void HouseAdNetwork::CountDown() {
  // Anything asked for in this frame (by a subsystem that ran before us) starts counting in the next.
  const long long now = engine::Time::frameCount();
  const double elapsed = engine::Time::unscaledDeltaTime();
  // Splits the list in place: due loads move to due_, the others slide down over the gaps, and
  // both keep the order of the requests. No answer runs until pending_ has its final size, since
  // an answer that calls Load appends to it.
  due_.clear();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    Waiting& w = pending_[i];
    if (w.postedInFrame != now) w.secondsLeft -= elapsed;
    if (w.postedInFrame != now && w.secondsLeft <= kDueSlack) {
      due_.push_back(std::move(w));
    } else {
      if (kept != i) pending_[kept] = std::move(w);
      ++kept;
    }
  }
  pending_.resize(kept);
  // Answers may load again; those wait in pending_ for later frames.
  for (Waiting& w : due_) {
    if (w.answer) w.answer(std::move(w.fill), std::move(w.error));
  }
  due_.clear();
}

// A null advert or an occupied screen makes this a silent no-op, and onReward is then dropped.
void HouseAdNetwork::Present(std::shared_ptr<Advert> advert, std::function<void(const AdReward&)> onReward) {
  if (!advert || onScreen_) return;
  Install();
  engine::Log::Info(std::string("adverts: showing the ") + ToString(advert->kind()) + " advert " +
                    advert->creative());
  advert->MarkOnScreen();
  // Copied, not moved: the advert is still read for its kind below before the overlay takes it
  // over.
  onScreen_ = advert;
  const double seconds = advert->kind() == AdvertKind::Rewarded ? settings_.rewardedSeconds : 0;
  AdOverlayView& view = AdOverlay::Build(std::move(advert), seconds, AdReward{kRewardType, kRewardAmount},
                                         std::move(onReward), [this] { OverlayClosed(); });
  overlay_ = &view.gameObject();
}

// MarkClosed changes only an advert that is still marked on screen, so one destroyed while showing
// stays destroyed.
void HouseAdNetwork::OverlayClosed() {
  if (onScreen_) onScreen_->MarkClosed();
  onScreen_.reset();
  overlay_ = nullptr;
}
