#pragma once
// One level button of a world's level screen. Each time its screen opens it shows the level number
// and the stars earned, and opens the button only once the previous level has been completed.
//
// The button's direct children 1, 2 and 3 are its star images (inactive in the scene); child 0 is
// left alone. Stars once shown stay shown: opening the screen again only adds.
#include <cstdint>
#include <vector>

#include "Scripts/Common/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class LevelSelectorDetails : public engine::BehaviourOf<LevelSelectorDetails> {
 public:
  std::int32_t LevelId = 1;  // 1 to 30
  engine::Ref<engine::Text> LevelIDText;
  // Shown while the button is locked (beyond children 0 to 3, which keep their meaning).
  engine::Ref<engine::GameObject> LockIcon;

  std::int32_t levelScore() const { return levelScore_; }
  std::int32_t stars() const { return stars_; }

  void OnEnable() override;

 private:
  PlayerDataList list;
  std::int32_t levelScore_ = 0;
  std::int32_t stars_ = 0;
  // Despite the name: true when the previous level is completed, that is when this button is open.
  bool islocked = false;
  std::vector<engine::Ref<engine::GameObject>> _starlist;
};
