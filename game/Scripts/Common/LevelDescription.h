#pragma once
// One level of the built-in catalogue. Built once and never changed. The two arrays are held by
// reference, exactly the objects the catalogue passed in; every row passes arrays of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Common/Enums.h"

class LevelDescription {
 public:
  using BallList = std::shared_ptr<const std::vector<::BallSize>>;
  using MilestoneList = std::shared_ptr<const std::vector<std::int32_t>>;

  LevelDescription(std::int32_t levelId, LevelTypes leveltype, BallList ballcount, std::int32_t time,
                   std::int32_t timings, std::int32_t score, MilestoneList starMileStones,
                   ::EnemyType enemyType, std::int32_t enemyCount, LevelEnvironment environement);

  const std::string& Name() const { return _name; }
  std::int32_t LevelID() const { return _levelID; }
  std::int32_t EnemyCount() const { return _enemyCount; }
  LevelTypes LevelType() const { return _leveltype; }
  // The balls of one spawn wave, in spawn order.
  const std::vector<::BallSize>& BallSize() const { return *_ballSize; }
  // Points for one, two and three stars.
  const std::vector<std::int32_t>& StarMileStones() const { return *_starMilestones; }
  std::int32_t Timings() const { return _timings; }
  std::int32_t Time() const { return _time; }
  std::int32_t Score() const { return _score; }
  ::EnemyType EnemyType() const { return _enemytype; }
  LevelEnvironment Environment() const { return _environment; }

 private:
  std::string _name;
  std::int32_t _levelID;
  std::int32_t _enemyCount;
  LevelTypes _leveltype;
  BallList _ballSize;
  MilestoneList _starMilestones;
  std::int32_t _timings;
  std::int32_t _time;
  std::int32_t _score;
  ::EnemyType _enemytype;
  LevelEnvironment _environment;
};
