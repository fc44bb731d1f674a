#pragma once
// The game service. For now it keeps the scores posted, in order, until the local service lands.
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Utils/SceneSingleton.h"

class PlayServices : public SceneSingleton<PlayServices> {
 public:
  struct PostedScore {
    int score;
    std::string leaderboard;
  };

  void Awake() override { SetInstance(this); }

  void ScorePost(int _score, std::string_view _id);
  const std::vector<PostedScore>& postedScores() const { return posted_; }

 private:
  std::vector<PostedScore> posted_;
};
