/*
 * Takes an interstitial and a rewarded advert through load, show, release and reload, and pays
 * coins for both. Start loads only the interstitial, so LoadRewardedAd has to run before
 * ShowRewardedAd can do anything. Load answers arrive in callbacks that fill the advert fields;
 * after a showing, a delayed call destroys the advert and asks for the next. The load counters
 * feed the state texts, which DumpAdverts writes out together with what is on screen.
 */
#include "Scripts/Utils/Adsmnger.h"

#include <cmath>
#include <optional>
#include <utility>

#include "Scripts/Controllers/DataController.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "services/AdHouseNetwork.h"
#include "services/AdSettings.h"

namespace {

// A running load outranks the advert still held: a destroyed interstitial reads loading until the
// answer comes, then released if that load failed.
const char* StateOf(const Advert* advert, int loads) {
  if (loads > 0) return "loading";
  if (!advert) return "empty";
  switch (advert->state()) {
    case Advert::State::Loaded:
      return "loaded";
    case Advert::State::OnScreen:
    case Advert::State::Shown:
      return "shown";
    case Advert::State::Destroyed:
      return "released";
  }
  return "empty";
}

std::string ErrorText(const std::optional<AdvertError>& error) {
  return error ? error->GetMessage() : std::string("no advert came back");
}

}  // namespace

Adsmnger::Adsmnger() {
  const AdSettings defaults = AdSettingsFile::Defaults();
  appId = defaults.appId;
  bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
  interstitialAdUnitId = defaults.interstitialUnitId;
  rewardedAdUnitId = defaults.rewardedUnitId;
}

engine::MethodTable Adsmnger::Methods() const {
  // These names must match the strings passed to Invoke below.
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&Adsmnger::interstitialDestroy>("interstitialDestroy"),
      engine::Bind<&Adsmnger::destroyRewardAds>("destroyRewardAds"),
  };
  return methods;
}

void Adsmnger::Start() {
  AdNetwork::Initialize([](const AdInitStatus&) {});
  LoadInterstitialAd();
}

void Adsmnger::LoadInterstitialAd() {
  engine::Log::Info("Loading the interstitial ad.");
  // A count rather than a flag, since ShowInterstitialAd may start a second load before the first
  // has answered: after one answer of two it is 1, still loading.
  ++interstitialLoads_;
  // The answer comes on a later frame; this object may be gone by then.
  InterstitialAdvert::Load(
      interstitialAdUnitId, AdRequest{},
      [self = engine::Ref<Adsmnger>(this)](std::shared_ptr<InterstitialAdvert> ad,
                                           std::optional<AdvertError> error) {
        Adsmnger* ads = self.get();
        if (!ads) return;
        // Lowered before the outcome is looked at, so a failed load counts as answered too.
        --ads->interstitialLoads_;
        if (!ad || error) {
          // The field keeps what it held.
          engine::Log::Error("interstitial ad failed to load an ad with error : " + ErrorText(error));
          return;
        }
        engine::Log::Info("Interstitial ad loaded with response : " + ad->GetResponseInfo().ToString());
        ads->_interstitialAd = std::move(ad);
      });
}

// The coins are paid when the advert is put up, not when it ends. With none ready, this call only
// starts a load, and a later call is needed to show the result.
void Adsmnger::ShowInterstitialAd() {
  if (_interstitialAd && _interstitialAd->CanShowAd()) {
    engine::Log::Info("Showing interstitial ad.");
    DataController::Instance().AddUpgradeData(kCoinsPerAdvert, 0, 0);
    _interstitialAd->Show();
    Invoke("interstitialDestroy", kDestroyDelay);
  } else {
    LoadInterstitialAd();
    engine::Log::Error("Interstitial ad is not ready yet.");
  }
}

void Adsmnger::interstitialDestroy() {
  // The field keeps the released advert until the next load succeeds.
  if (_interstitialAd) _interstitialAd->Destroy();
  LoadInterstitialAd();
}

void Adsmnger::LoadRewardedAd() {
  // Unlike the interstitial, the held advert is dropped before the load starts, so a failed load
  // has no old one to fall back on.
  if (_rewardedAd) {
    _rewardedAd->Destroy();
    _rewardedAd.reset();
  }
  engine::Log::Info("Loading the rewarded ad.");
  ++rewardedLoads_;
  RewardedAdvert::Load(
      rewardedAdUnitId, AdRequest{},
      [self = engine::Ref<Adsmnger>(this)](std::shared_ptr<RewardedAdvert> ad,
                                           std::optional<AdvertError> error) {
        Adsmnger* ads = self.get();
        if (!ads) return;
        --ads->rewardedLoads_;
        if (!ad || error) {
          engine::Log::Error("Rewarded ad failed to load an ad with error : " + ErrorText(error));
          return;
        }
        engine::Log::Info("Rewarded ad loaded with response : " + ad->GetResponseInfo().ToString());
        ads->_rewardedAd = std::move(ad);
      });
}

void Adsmnger::ShowRewardedAd(int) {
  ShowRewardedAd();
}

void Adsmnger::ShowRewardedAd() {
  // With no advert ready this does nothing and starts no load.
  if (!_rewardedAd || !_rewardedAd->CanShowAd()) return;
  _rewardedAd->Show([self = engine::Ref<Adsmnger>(this)](const AdReward&) {
    if (Adsmnger* ads = self.get()) ads->OnRewardEarned();
  });
}

// Called from the reward callback, so the coins and the delayed reload both depend on the reward
// being granted.
void Adsmnger::OnRewardEarned() {
  DataController::Instance().AddUpgradeData(kCoinsPerAdvert, 0, 0);
  Invoke("destroyRewardAds", kDestroyDelay);
}

void Adsmnger::destroyRewardAds() {
  if (_rewardedAd) _rewardedAd->Destroy();
  LoadRewardedAd();
}

const char* Adsmnger::interstitialState() const {
  return StateOf(_interstitialAd.get(), interstitialLoads_);
}
const char* Adsmnger::rewardedState() const {
  return StateOf(_rewardedAd.get(), rewardedLoads_);
}

void DumpAdverts(nlohmann::ordered_json& out) {
  if (!Adsmnger::IsInitialized()) return;
  const Adsmnger& ads = Adsmnger::Instance();
  const HouseAdNetwork& network = HouseAdNetwork::Get();
  const Advert* onScreen = network.OnScreen();
  // With nothing on screen the kind is written as an empty text.
  out["Adsmnger"] = {{"_interstitialAd", ads.interstitialState()},
                     {"_rewardedAd", ads.rewardedState()},
                     {"onScreen", onScreen ? ToString(onScreen->kind()) : ""},
                     // Hundredths: the frame steps' rounding says nothing.
                     {"rewardSecondsLeft", std::round(network.RewardSecondsLeft() * 100) / 100}};
}
