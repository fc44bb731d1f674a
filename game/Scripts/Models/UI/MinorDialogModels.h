#pragma once
// The small dialog behaviours with nothing to do of their own: the settings panel's, the selection
// screens', and a leftover result model that reads one level's score goal on its first frame.
#include <cstdint>

#include "Scripts/Common/GameData.h"
#include "engine/core/Component.h"

class OptionsDialogModel : public engine::BehaviourOf<OptionsDialogModel> {
 public:
  void OnEnable() override {}
};

class SelectionDialogModel : public engine::BehaviourOf<SelectionDialogModel> {};

class InGameModel : public engine::BehaviourOf<InGameModel> {
 public:
  std::int32_t LevelId = 1;  // 1 to 30

  // Reads the progress and the level's score goal; a score of 123 above the goal earns a star.
  void Start() override;
  // Does nothing.
  void SetLevelResult() {}

  std::int32_t milestone() const { return milestoneScore; }
  std::int32_t stars() const { return star; }

 private:
  std::int32_t score = 0;
  std::int32_t milestoneScore = 0;
  std::int32_t star = 0;
  PlayerDataList list;
};
