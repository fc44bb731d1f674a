/*
 * Fills the two star totals from GameManager each time the screen is enabled; without a
 * GameManager the labels keep their text.
 */
#include "Scripts/Models/UI/WorldSelectionDialogModel.h"

#include <cstdio>

#include "Scripts/Controllers/GameManager.h"

namespace {

void ShowTotal(const engine::Ref<engine::Text>& label, int stars) {
  if (!label) return;
  char text[16];
  // The width is a minimum, so a larger total is not cut.
  std::snprintf(text, sizeof text, "%03d", stars);
  label->SetText(text);
}

}  // namespace

void WorldSelectionDialogModel::OnEnable() {
  if (!GameManager::IsInitialized()) return;
  const GameManager& game = GameManager::Instance();
  ShowTotal(World1startxt, game.World1Stars());
  ShowTotal(World2startxt, game.World2Stars());
}
