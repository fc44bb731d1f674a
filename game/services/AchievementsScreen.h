#pragma once
// The achievements overlay: one row per configured achievement. Hidden ones read "Hidden
// achievement" with a lock; revealed ones show their title and description; unlocked ones add
// "Unlocked" and the date. Objects: "AchievementsScreen" (root), "AchievementsScreenPanel",
// "AchievementsTitle", "AchievementsSubtitle" ("N of M unlocked"),
// "AchievementRow1".."AchievementRowN" with children "AchievementRowNIcon", "...Title",
// "...Description", "...Status", "...Date", and "ServiceClose".
#include <vector>

#include "engine/core/GameObject.h"
#include "services/GameServiceTypes.h"

class AchievementsScreen {
 public:
  static constexpr const char* kName = "AchievementsScreen";
  static constexpr const char* kHiddenTitle = "Hidden achievement";

  static engine::GameObject* Build(const std::vector<AchievementStatus>& achievements);
};
