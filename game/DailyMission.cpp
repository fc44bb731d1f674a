#include "DailyMission.h"

#include <string>

#include "engine/core/Log.h"

void DailyMission::UnlockAchievements(DailyGoalsTasks _task, int _points) {
  engine::Log::Debug("Daily mission progress: " + std::string(ToString(_task)) + " " + std::to_string(_points));
}
