#pragma once
// The level scene's spawner. For now only the calls the game flow makes: the empty check of a
// normal level, switching the actors off at a level's end, and the revive.
#include <cstdint>

#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Ref.h"

class LevelManager : public SceneSingleton<LevelManager> {
 public:
  std::int32_t BallChildCount = 0;
  engine::Ref<engine::GameObject> BallHandler;
  engine::Ref<engine::GameObject> EnemyHandler;
  engine::Ref<engine::GameObject> Player;

  void Awake() override { SetInstance(this); }

  // A normal level with no ball left in the holder is complete. Not in a duel, which ends only
  // by the player's death.
  void checkIsEmpty();
  void DisableObjectOnComplete();
  void RevivePlayer();
};
