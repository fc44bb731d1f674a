#pragma once
// The shop panel: shows the coins and the charges held, and keeps them current while it is open
// (a purchase, or coins paid by an advert watched from the panel).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ShopDialogModel : public engine::BehaviourOf<ShopDialogModel> {
 public:
  engine::Ref<engine::Text> CoinsText;
  engine::Ref<engine::Text> ShieldsHeld;
  engine::Ref<engine::Text> FiresHeld;

  void OnEnable() override { Refresh(); }
  void Update() override;
  void Refresh();

 private:
  std::int32_t coins_ = -1, shields_ = -1, fires_ = -1;
};
