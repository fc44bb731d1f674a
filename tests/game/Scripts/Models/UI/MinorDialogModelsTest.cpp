// The leftover result model: on its first frame it reads its level's score goal and counts a star
// when its fixed score of 123 beats it.
#include <gtest/gtest.h>

#include "Scripts/Models/UI/MinorDialogModels.h"
#include "engine/core/GameObject.h"
#include "game/GameFixture.h"

namespace {

class MinorDialogModelsTest : public gametest::GameTest {};

TEST_F(MinorDialogModelsTest, TheResultModelComparesItsScoreWithTheLevelsGoal) {
  struct Case {
    int level;
    int goal;
    int stars;
  };
  // Level 1 has no score goal; level 5's is 900.
  const Case cases[] = {{1, 0, 1}, {5, 900, 0}};
  StartGame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    engine::GameObject* o = engine::GameObject::Create("InGameModel");
    InGameModel& model = o->AddComponent<InGameModel>();
    model.LevelId = c.level;
    Frames(1);
    EXPECT_EQ(model.milestone(), c.goal);
    EXPECT_EQ(model.stars(), c.stars);
  }
}

}  // namespace
