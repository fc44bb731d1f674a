// The Adsmnger object and the shop's advert buttons.
#include "scenes/MenuShopAdverts.h"

#include "Scripts/Utils/Adsmnger.h"
#include "engine/ui/UIRect.h"
#include "scenes/UiKit.h"
#include "services/AdHouseNetwork.h"

namespace menu_scene {
namespace {

using engine::GameObject;
using namespace ui_kit;

// Asks for the first rewarded advert once the menu runs (after Adsmnger's own start-up).
class FirstRewardedAdRequest : public engine::BehaviourOf<FirstRewardedAdRequest> {
 public:
  void Start() override {
    if (Adsmnger::IsInitialized()) Adsmnger::Instance().LoadRewardedAd();
  }
};

// On the shop's advert row: the row shows when the shop opens. A rewarded advert that was closed
// early (or never came) is replaced then; one that is ready or on its way is kept.
class ShopAdvertRowOpening : public engine::BehaviourOf<ShopAdvertRowOpening> {
 public:
  void OnEnable() override {
    if (!Adsmnger::IsInitialized()) return;
    Adsmnger& ads = Adsmnger::Instance();
    if (!ads.RewardedReady() && !ads.RewardedLoading()) ads.LoadRewardedAd();
  }
};

// Greys the rewarded button while there is nothing to watch.
class RewardedAdButtonState : public engine::BehaviourOf<RewardedAdButtonState> {
 public:
  engine::Ref<engine::Button> button;

  void OnEnable() override { Refresh(); }
  void Update() override { Refresh(); }

 private:
  void Refresh() {
    engine::Button* b = button.get();
    if (b) b->SetInteractable(Adsmnger::IsInitialized() && Adsmnger::Instance().RewardedReady());
  }
};

// A yellow button over the share [from, to] of the row's width.
engine::Button& RowButton(std::string name, GameObject& row, float from, float to, std::string_view caption,
                          std::function<void()> onClick) {
  GameObject* o = GameObject::Create(name, &row.transform());
  engine::UIRect& rect = o->AddComponent<engine::UIRect>();
  rect.anchorMin = {from, 0};
  rect.anchorMax = {to, 1};
  rect.sizeDelta = {0, -40};  // 110 high: inside the panel's card
  o->AddComponent<engine::Image>("ui/button.svg");
  engine::Button& button = o->AddComponent<engine::Button>();
  // The button art's face is its upper 85 %: the caption sits there.
  GameObject* face = GameObject::Create(name + "Label", &o->transform());
  engine::UIRect& faceRect = face->AddComponent<engine::UIRect>();
  faceRect.anchorMin = {0, 0};
  faceRect.anchorMax = {1, 0.85f};
  faceRect.sizeDelta = {-28, 0};
  face->AddComponent<engine::Text>(caption, 40).SetColor(kInk).SetBold(true).SetAutoShrink(true, 18);
  button.onClick.AddListener(std::move(onClick));
  return button;
}

}  // namespace

void BuildAdverts() {
  GameObject* o = GameObject::Create("Adsmnger");
  Adsmnger& ads = o->AddComponent<Adsmnger>();
  // The identifiers the network serves, from its settings file.
  const AdSettings& settings = HouseAdNetwork::Get().Settings();
  ads.appId = settings.appId;
  ads.interstitialAdUnitId = settings.interstitialUnitId;
  ads.rewardedAdUnitId = settings.rewardedUnitId;
  o->AddComponent<FirstRewardedAdRequest>();
}

void BuildShopAdvertRow(GameObject& row) {
  engine::Button& rewarded = RowButton("RewardedAdButton", row, 0, 0.49f, "watch an advert: 10 coins", [] {
    if (Adsmnger::IsInitialized()) Adsmnger::Instance().ShowRewardedAd(Adsmnger::kCoinsPerAdvert);
  });
  rewarded.gameObject().AddComponent<RewardedAdButtonState>().button = &rewarded;
  RowButton("InterstitialAdButton", row, 0.51f, 1, "quick advert: 10 coins", [] {
    if (Adsmnger::IsInitialized()) Adsmnger::Instance().ShowInterstitialAd();
  });
  row.AddComponent<ShopAdvertRowOpening>();
}

}  // namespace menu_scene
