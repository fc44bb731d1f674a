#pragma once
// The world selection screen: each time it opens it shows the star totals of the two worlds.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class WorldSelectionDialogModel : public engine::BehaviourOf<WorldSelectionDialogModel> {
 public:
  engine::Ref<engine::Text> World1startxt;
  engine::Ref<engine::Text> World2startxt;
  engine::Ref<engine::GameObject> FacebookVideoAd;  // part of the screen; not used here

  // Totals with at least three digits: 7 shows 007.
  void OnEnable() override;
};
