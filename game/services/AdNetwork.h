#pragma once
// The advertising SDK as the game calls it: initialise, an empty request, loading an interstitial
// or a rewarded advert for a unit, can-show, show (a rewarded one with a callback for the earned
// reward), destroy, and the texts of an error and of an advert's response. Behind it runs the
// house-advert network (HouseAdNetwork), which shows the game's own adverts over the whole window.
//
// Main thread only. Every callback runs on the main thread at the start of a later frame, never
// inside the call that asked for it: a load answers after the network's load delay, in real
// (unscaled) seconds, which a headless run steps frame by frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

enum class AdvertKind { Interstitial, Rewarded };
const char* ToString(AdvertKind kind);

// Why a load brought no advert.
class AdvertError {
 public:
  explicit AdvertError(std::string message) : message_(std::move(message)) {}
  const std::string& GetMessage() const { return message_; }

 private:
  std::string message_;
};

// Where a loaded advert came from, as one line of text for the log.
class AdvertResponse {
 public:
  AdvertResponse() = default;
  explicit AdvertResponse(std::string text) : text_(std::move(text)) {}
  const std::string& ToString() const { return text_; }

 private:
  std::string text_;
};

// The house network has no banners: a banner handle is never created.
class BannerAdvert;

// A request with no options: the house network targets nothing.
struct AdRequest {};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdInitStatus {
  bool ready = false;
  std::string description;
};

class AdNetwork {
 public:
  // The callback gets the network's status at a later frame.
  static void Initialize(std::function<void(const AdInitStatus&)> onComplete);
};

// One loaded advert. It shows once: after its show it cannot be shown again, and after Destroy it
// is released. Destroying an advert that is on screen releases it without closing the screen.
// Always held by a shared_ptr (the network keeps the one on screen alive).
class Advert : public std::enable_shared_from_this<Advert> {
 public:
  enum class State { Loaded, OnScreen, Shown, Destroyed };

  virtual ~Advert() = default;
  Advert(const Advert&) = delete;
  Advert& operator=(const Advert&) = delete;

  AdvertKind kind() const { return kind_; }
  State state() const { return state_; }
  // Loaded, never shown, not released, and no other advert holds the screen.
  bool CanShowAd() const;
  void Destroy();
  const AdvertResponse& GetResponseInfo() const { return response_; }
  // The house advert's art, an asset path.
  const std::string& creative() const { return creative_; }

  // The network's use.
  Advert(AdvertKind kind, std::string creative, AdvertResponse response)
      : kind_(kind), creative_(std::move(creative)), response_(std::move(response)) {}
  void MarkOnScreen() { state_ = State::OnScreen; }
  void MarkClosed() {
    if (state_ == State::OnScreen) state_ = State::Shown;
  }

 private:
  AdvertKind kind_;
  State state_ = State::Loaded;
  std::string creative_;
  AdvertResponse response_;
};
const char* ToString(Advert::State state);

class InterstitialAdvert final : public Advert {
 public:
  // Exactly one of the two is set.
  using LoadCallback = std::function<void(std::shared_ptr<InterstitialAdvert>, std::optional<AdvertError>)>;

  static void Load(std::string_view unitId, const AdRequest& request, LoadCallback callback);
  // Over the whole window until its close button; does nothing unless CanShowAd().
  void Show();

  using Advert::Advert;
};

class RewardedAdvert final : public Advert {
 public:
  using LoadCallback = std::function<void(std::shared_ptr<RewardedAdvert>, std::optional<AdvertError>)>;

  static void Load(std::string_view unitId, const AdRequest& request, LoadCallback callback);
  // Over the whole window with a countdown; `onReward` runs once if it is watched to the end, and
  // never if it is closed before. Does nothing unless CanShowAd().
  void Show(std::function<void(const AdReward&)> onReward);

  using Advert::Advert;
};
