#pragma once
// Adverts for coins: one interstitial and one rewarded advert at a time from the advertising SDK
// (services/AdNetwork.h). 10 coins are paid for each interstitial shown (before it shows) and for
// each rewarded advert watched to its reward; 1.5 seconds after either, the shown advert is
// released and the next one requested. Nothing else in the game calls it: its show and load
// operations are bound to buttons of the menu.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Scripts/Utils/SceneSingleton.h"
#include "services/AdNetwork.h"

class Adsmnger : public SceneSingleton<Adsmnger> {
 public:
  static constexpr double kDestroyDelay = 1.5;
  static constexpr int kCoinsPerAdvert = 10;

  // Issued by the advertising network; the scene sets them from the network's settings.
  std::string appId;           // kept for configuration, passed to no call
  std::string bannerAdUnitId;  // not used
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::shared_ptr<BannerAdvert> bannerView;  // never created
  std::shared_ptr<InterstitialAdvert> _interstitialAd;
  std::shared_ptr<RewardedAdvert> _rewardedAd;

  Adsmnger();

  void Awake() override { SetInstance(this); }
  // Initialises the SDK, then requests an interstitial.
  void Start() override;
  engine::MethodTable Methods() const override;

  void LoadInterstitialAd();
  // Ready: 10 coins, then the advert, and its release 1.5 s later. Not ready: a new request and an
  // error line.
  void ShowInterstitialAd();
  // Releases the rewarded advert held (if any), then requests a new one.
  void LoadRewardedAd();
  // Ready: the advert, paying 10 coins when its reward is reported. Not ready: nothing at all.
  void ShowRewardedAd(int _price);
  void ShowRewardedAd();

  // Per kind: "loading" while a request is out, else "empty", "loaded", "shown" or "released".
  const char* interstitialState() const;
  const char* rewardedState() const;
  bool RewardedReady() const { return _rewardedAd && _rewardedAd->CanShowAd(); }
  bool RewardedLoading() const { return rewardedLoads_ > 0; }

 private:
  void interstitialDestroy();
  void destroyRewardAds();
  void OnRewardEarned();

  int interstitialLoads_ = 0;
  int rewardedLoads_ = 0;
};

// The "Adsmnger" entry of the automation dump: both advert kinds' states, and the advert on screen.
void DumpAdverts(nlohmann::ordered_json& out);
