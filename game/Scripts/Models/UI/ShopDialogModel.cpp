/*
 * Shows the coins, shields and fires held in three labels. Update compares the stored counts with
 * those last shown and calls Refresh on a difference, so an open panel rewrites its labels only on
 * a change. The cached values start at -1, so counts of 0 or more still appear if OnEnable found
 * no DataController.
 */
#include "Scripts/Models/UI/ShopDialogModel.h"

#include <string>

#include "Scripts/Controllers/DataController.h"

namespace {

void Show(const engine::Ref<engine::Text>& label, const char* prefix, int value) {
  if (label) label->SetText(prefix + std::to_string(value));
}

}  // namespace

void ShopDialogModel::Update() {
  if (!DataController::IsInitialized()) return;
  DataController& data = DataController::Instance();
  if (data.GetUpgradeData(UpgradesData::E_coins) != coins_ ||
      data.GetUpgradeData(UpgradesData::E_Shield) != shields_ ||
      data.GetUpgradeData(UpgradesData::E_fire) != fires_) {
    Refresh();
  }
}

void ShopDialogModel::Refresh() {
  if (!DataController::IsInitialized()) return;
  DataController& data = DataController::Instance();
  coins_ = data.GetUpgradeData(UpgradesData::E_coins);
  shields_ = data.GetUpgradeData(UpgradesData::E_Shield);
  fires_ = data.GetUpgradeData(UpgradesData::E_fire);
  Show(CoinsText, "x", coins_);
  Show(ShieldsHeld, "Held: ", shields_);
  Show(FiresHeld, "Held: ", fires_);
}
