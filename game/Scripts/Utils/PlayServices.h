#pragma once
// The game service as the game sees it: sign-in 5 seconds after start, the duel score to the
// leaderboard, achievements revealed and unlocked, and the service's own screens. Results of the
// service are ignored: nothing is retried or queued while the player is signed out, and score and
// achievement reports do not look at the sign-in first.
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Utils/SceneSingleton.h"
#include "services/GameServiceTypes.h"

class PlayServices : public SceneSingleton<PlayServices> {
 public:
  static constexpr double kLoginDelay = 5.0;

  // A score this object posted in this run, in order (the state dump shows them).
  struct PostedScore {
    int score;
    std::string leaderboard;
  };

  void Awake() override { SetInstance(this); }
  // Makes the local service the active social platform and signs in kLoginDelay seconds later.
  void Start() override;
  engine::MethodTable Methods() const override;

  void login();
  void LeaderBoard_Click(std::string_view _id);
  void LeaderBoard_Click();
  // Signed in: the achievement screen; signed out: a sign-in, and no screen.
  void Achievement_Click();
  void ScorePost(int _score, std::string_view _id);
  // 100 percent: unlocks.
  void PostAchievement(std::string_view id);
  // 0 percent: reveals a hidden achievement and never unlocks it.
  void RevealAchievement(std::string_view id);
  // Signs in when signed out; there are no events to count on the local service.
  void IncrementEvent(std::string_view _id);

  const std::vector<PostedScore>& postedScores() const { return posted_; }

 private:
  void ProcessAuthentication(SignInStatus status);

  std::vector<PostedScore> posted_;
};
