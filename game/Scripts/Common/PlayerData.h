#pragma once
// The saved progress of one level. The field names are the keys of the saved form.
#include <cstdint>
#include <string>
#include <utility>

class PlayerData {
 public:
  PlayerData(std::string name, std::int32_t levelid);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::int32_t LevelID() const { return _levelId; }
  void SetLevelID(std::int32_t levelId) { _levelId = levelId; }
  std::int32_t Stars() const { return _stars; }
  // Stars run from 0 to 3; anything else is taken as the nearer of the two.
  void SetStars(std::int32_t stars) { _stars = stars < 0 ? 0 : stars > 3 ? 3 : stars; }
  // Points of the last completed run (not the best).
  std::int32_t Score() const { return _score; }
  void SetScore(std::int32_t score) { _score = score; }
  // Seconds left on the clock at the last completion; 0 for levels without one.
  float Time() const { return _time; }
  void SetTime(float time) { _time = time; }
  // True once completed; opens the next level's button.
  bool Unlocked() const { return _unlocked; }
  void SetUnlocked(bool unlocked) { _unlocked = unlocked; }

 private:
  std::string _name;
  std::int32_t _levelId;
  std::int32_t _stars = 0;
  std::int32_t _score = 0;
  float _time = 0.0f;
  bool _unlocked = false;
};

// "Level" followed by the number, nothing between: LevelName(7) is "Level7".
std::string LevelName(std::int32_t levelId);
