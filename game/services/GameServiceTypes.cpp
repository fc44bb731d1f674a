/*
 * Names an achievement state for display or logs; a number outside the enum, such as 3, reads as
 * "Hidden".
 */
#include "services/GameServiceTypes.h"

const char* ToString(AchievementState state) {
  switch (state) {
    case AchievementState::Hidden:
      return "Hidden";
    case AchievementState::Revealed:
      return "Revealed";
    case AchievementState::Unlocked:
      return "Unlocked";
  }
  return "Hidden";
}
