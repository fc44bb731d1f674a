/*
 * Forwards the game's advert calls to the house network and turns its answers into advert objects.
 * A load passes through Wrap, which builds the advert when the answer arrives; a show passes
 * through RefuseShow before Present. The one-show rule rests on the advert's state together with
 * the network's single on-screen slot.
 */
#include "services/AdNetwork.h"

#include <utility>

#include "engine/core/Log.h"
#include "services/AdHouseNetwork.h"

namespace {

HouseAdNetwork& Network() {
  return HouseAdNetwork::Get();
}

// The network answers with what it has; the advert object is made here, of the kind asked for.
template <class T>
HouseAdNetwork::LoadAnswer Wrap(AdvertKind kind, typename T::LoadCallback callback) {
  // The callback moves into the closure, which lives in the network's waiting list until the load
  // is due. An empty callback discards the fill.
  return [kind, callback = std::move(callback)](std::optional<HouseAdNetwork::Fill> fill,
                                                std::optional<AdvertError> error) {
    if (!callback) return;
    if (!fill) return callback(nullptr, std::move(error));
    callback(std::make_shared<T>(kind, std::move(fill->creative), std::move(fill->response)), std::nullopt);
  };
}

// A show the caller should not have made; a real SDK would report it the same way.
bool RefuseShow(const Advert& advert) {
  if (advert.CanShowAd()) return false;
  engine::Log::Info(std::string("adverts: the ") + ToString(advert.kind()) + " advert cannot be shown (" +
                    (Network().OnScreen() ? "another advert is on screen" : ToString(advert.state())) + ")");
  return true;
}

}  // namespace

const char* ToString(AdvertKind kind) {
  return kind == AdvertKind::Interstitial ? "interstitial" : "rewarded";
}

const char* ToString(Advert::State state) {
  switch (state) {
    case Advert::State::Loaded:
      return "loaded";
    case Advert::State::OnScreen:
      return "on screen";
    case Advert::State::Shown:
      return "shown";
    case Advert::State::Destroyed:
      return "released";
  }
  // Reached only by a value outside the enum.
  return "?";
}

void AdNetwork::Initialize(std::function<void(const AdInitStatus&)> onComplete) {
  Network().Initialize(std::move(onComplete));
}

bool Advert::CanShowAd() const {
  return state_ == State::Loaded && !Network().OnScreen();
}

// Changes the state and nothing else: an overlay already up stays until it is closed.
void Advert::Destroy() {
  state_ = State::Destroyed;
}

void InterstitialAdvert::Load(std::string_view unitId, const AdRequest&, LoadCallback callback) {
  Network().Load(AdvertKind::Interstitial, unitId,
                 Wrap<InterstitialAdvert>(AdvertKind::Interstitial, std::move(callback)));
}

void InterstitialAdvert::Show() {
  if (RefuseShow(*this)) return;
  // shared_from_this needs an advert already held by a shared_ptr, as those from Wrap are. The
  // null reward callback is never called for this kind.
  Network().Present(shared_from_this(), nullptr);
}

void RewardedAdvert::Load(std::string_view unitId, const AdRequest&, LoadCallback callback) {
  Network().Load(AdvertKind::Rewarded, unitId,
                 Wrap<RewardedAdvert>(AdvertKind::Rewarded, std::move(callback)));
}

void RewardedAdvert::Show(std::function<void(const AdReward&)> onReward) {
  if (RefuseShow(*this)) return;
  Network().Present(shared_from_this(), std::move(onReward));
}
