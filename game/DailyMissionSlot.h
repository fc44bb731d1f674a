#pragma once
// One mission of the daily table: what it counts, how much of it, and the slot whose draw covers it.
#include <string>
#include <string_view>

#include "Scripts/Common/Enums.h"

class DailyMissionSlot {
 public:
  // The argument order is the table's, not the fields'.
  DailyMissionSlot(int GoalID, std::string_view Name, std::string_view Description, DailyGoalsTasks task,
                   int TaskAmount, int SlotNumber)
      : _name(Name),
        _GoalID(GoalID),
        _description(Description),
        _dailyGoalsTasks(task),
        _taskAmount(TaskAmount),
        _slotNumber(SlotNumber) {}

  const std::string& Name() const { return _name; }
  int GoalID() const { return _GoalID; }
  const std::string& Description() const { return _description; }
  DailyGoalsTasks DailyTask() const { return _dailyGoalsTasks; }
  int TaskAmount() const { return _taskAmount; }
  int SlotNumber() const { return _slotNumber; }

 private:
  std::string _name;
  int _GoalID;
  std::string _description;
  DailyGoalsTasks _dailyGoalsTasks;
  int _taskAmount;
  int _slotNumber;
};
