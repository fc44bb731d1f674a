#pragma once
// The menu controller. For now only what the game flow and the store reach: the coin label, the
// coin frame, the insufficient-coins panel, the world backgrounds and the settings others read.
#include <vector>

#include "Scripts/Controllers/Constants.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class UIController : public SceneSingleton<UIController> {
 public:
  // Entry 0 the town world's menu background, entry 1 the snow village's.
  std::vector<engine::Ref<engine::GameObject>> Environments;
  engine::Ref<engine::Text> CoinsTxt;
  engine::Ref<engine::GameObject> coinframe;
  engine::Ref<engine::GameObject> InsufficientCoinPanel;
  Constants::controllerType _CT = Constants::controllerType::TouchToMove;
  bool _isMusic = true;
  bool _isSound = true;

  void Awake() override { SetInstance(this); }

  // "x" followed by the stored coin count.
  void RefrshCoins();
};
