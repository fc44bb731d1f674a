#pragma once
// The advert network of this game when no online one exists: it fills loads with the game's own
// house adverts after a short delay, and shows them over the whole window (AdOverlay). Its
// behaviour comes from the settings file (AdSettings): fill rate, load delay, the length of a
// rewarded advert, forced errors and the unit identifiers it serves.
//
// One process-wide instance on the main thread. Load answers wait in a list that the network, as a
// Runtime subsystem, counts down at the start of each frame in real seconds (the frame's unscaled
// time, so a paused game still gets its adverts and a headless run steps them with its frames).
// There, too, it gives the back key to the advert on screen before any behaviour can take it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "services/AdNetwork.h"
#include "services/AdSettings.h"

class HouseAdNetwork : public engine::Subsystem {
 public:
  // What a filled load carries; the SDK side wraps it in an advert of the kind asked for.
  struct Fill {
    std::string creative;
    AdvertResponse response;
  };
  using LoadAnswer = std::function<void(std::optional<Fill>, std::optional<AdvertError>)>;

  static constexpr double kRewardAmount = 10;
  static constexpr const char* kRewardType = "coins";

  static HouseAdNetwork& Get();

  // Starts afresh (not initialised, nothing pending, nothing on screen) with DIR/adverts.json.
  void Open(const std::filesystem::path& dataDir);
  // Starts afresh with these settings and no file.
  void OpenWith(AdSettings settings = AdSettingsFile::Defaults());
  const AdSettings& Settings() const { return settings_; }

  bool initialized() const { return initialized_; }
  // Loads in flight, of one kind or of both.
  std::size_t PendingLoads() const { return pending_.size(); }
  std::size_t PendingLoads(AdvertKind kind) const;

  // The advert on screen, or null; its overlay's root, or null.
  const Advert* OnScreen() const { return onScreen_.get(); }
  engine::GameObject* Overlay() const { return overlay_.get(); }
  // Seconds a rewarded advert on screen still needs, 0 once earned or for an interstitial.
  double RewardSecondsLeft() const;

  // --- the SDK's use
  void Initialize(std::function<void(const AdInitStatus&)> onComplete);
  void Load(AdvertKind kind, std::string_view unitId, LoadAnswer answer);
  // `advert` over the whole window; for a rewarded one, `onReward` once its time is watched.
  void Present(std::shared_ptr<Advert> advert, std::function<void(const AdReward&)> onReward);

  // Frame use.
  void BeginFrame() override;

  HouseAdNetwork(const HouseAdNetwork&) = delete;
  HouseAdNetwork& operator=(const HouseAdNetwork&) = delete;

 private:
  struct Waiting {
    AdvertKind kind;
    long long postedInFrame;
    double secondsLeft;
    std::optional<Fill> fill;
    std::optional<AdvertError> error;
    LoadAnswer answer;
  };

  HouseAdNetwork() = default;
  ~HouseAdNetwork() override = default;
  void Install();
  void Restart(AdSettings settings);
  // The network's answer to a load, decided when the load is made.
  void Decide(Waiting& load, std::string_view unitId);
  // Out of line, so a frame with no advert up and no load waiting costs two tests.
  [[gnu::noinline]] void CloseOnBack(engine::GameObject& overlay);
  [[gnu::noinline]] void CountDown();
  void OverlayClosed();

  AdSettings settings_ = AdSettingsFile::Defaults();
  bool installed_ = false;
  bool initialized_ = false;
  std::mt19937 fillDraw_{1};
  std::uint32_t responses_ = 0;
  std::vector<Waiting> pending_;
  std::vector<Waiting> due_;
  std::shared_ptr<Advert> onScreen_;
  engine::Ref<engine::GameObject> overlay_;
};
