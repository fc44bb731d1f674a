/*
 * Fills one catalogue row, deriving its name from the level number and taking over the shared
 * arrays without copying their elements.
 */
#include "Scripts/Common/LevelDescription.h"

#include <utility>

#include "Scripts/Common/PlayerData.h"

// Neither array may be null, as the getters dereference them. Time, timings and score share one
// type, so swapped arguments still compile.
LevelDescription::LevelDescription(std::int32_t levelId, LevelTypes leveltype, BallList ballcount,
                                   std::int32_t time, std::int32_t timings, std::int32_t score,
                                   MilestoneList starMileStones, ::EnemyType enemyType,
                                   std::int32_t enemyCount, LevelEnvironment environement)
    : _name(LevelName(levelId)),
      _levelID(levelId),
      _enemyCount(enemyCount),
      _leveltype(leveltype),
      _ballSize(std::move(ballcount)),
      _starMilestones(std::move(starMileStones)),
      _timings(timings),
      _time(time),
      _score(score),
      _enemytype(enemyType),
      _environment(environement) {}
