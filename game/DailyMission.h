#pragma once
// The daily missions. For now the one entry through which gameplay reports events; the mission
// table, the daily draw and the prizes come with the full engine of missions.
#include "Scripts/Common/Enums.h"
#include "Scripts/Utils/SceneSingleton.h"

class DailyMission : public SceneSingleton<DailyMission> {
 public:
  void Awake() override { SetInstance(this); }

  // Adds progress to the day's missions of that task kind. Logs the report for now.
  void UnlockAchievements(DailyGoalsTasks _task, int _points);
};
