#include "Scripts/Controllers/UIController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"

void UIController::RefrshCoins() {
  if (engine::Text* label = CoinsTxt.get()) {
    label->SetText("x" + std::to_string(engine::PlayerPrefs::GetInt(Constants::Coins, 0)));
  }
}
