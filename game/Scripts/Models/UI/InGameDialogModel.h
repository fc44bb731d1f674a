#pragma once
// The in-level HUD of the menu scene: the start-level screen (also the pause screen), the duel
// screen, points and clock, the shield and spread-fire charge controls, and the results panel with
// its count-up, star reveal and achievement reveals. It also holds the scenery layers the player
// scrolls, and swaps them for the other world's when a level is set up.
//
// A town level puts the town layers back (ChangeEnvironment), so a town level played after a snow
// level scrolls the town scenery it shows.
#include <cstdint>
#include <vector>

#include "Scripts/Common/Enums.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class InGameDialogModel : public SceneSingleton<InGameDialogModel> {
 public:
  // --- Start Level Screen
  engine::Ref<engine::GameObject> StartScreen;
  engine::Ref<engine::Text> Leveltxt;
  engine::Ref<engine::Text> BallMStxt;
  engine::Ref<engine::Text> ScoreMStxt;
  engine::Ref<engine::Text> TimeMstxt;
  engine::Ref<engine::Text> msg;
  engine::Ref<engine::Text> FirstMS;
  engine::Ref<engine::Text> SecondMS;
  engine::Ref<engine::Text> ThirdMs;
  // --- Online Screen
  engine::Ref<engine::GameObject> OnlineScreen;
  engine::Ref<engine::Text> OnlineScore;
  engine::Ref<engine::GameObject> playbutton;
  // --- UpgradesToggle: entry 0 no charge held, entry 1 switched on (carries a button), entry 2 held.
  bool _spreadSelected = false;
  std::vector<engine::Ref<engine::GameObject>> SpreadSelections;
  std::vector<engine::Ref<engine::GameObject>> ShieldSelection;
  engine::Ref<engine::Text> SpreadFireAmount;
  engine::Ref<engine::Text> ShieldAmount;
  // --- Game Play
  engine::Ref<engine::Text> PointsText;
  engine::Ref<engine::Text> TimerText;
  engine::Ref<engine::GameObject> GamePlay;
  engine::Ref<engine::GameObject> TimerFrame;
  engine::Ref<engine::GameObject> BallTransforms;
  // --- End Game
  engine::Ref<engine::GameObject> EndGamePanel;
  // Entry 0 shows for every completed level, entries 1 to 3 for the stars earned.
  std::vector<engine::Ref<engine::GameObject>> stars;
  engine::Ref<engine::Text> FinalScoreText;
  engine::Ref<engine::Text> FinalResultMsg;
  bool IsLevelcomplete = false;
  // --- Beyond the basic screens: what a player needs to read them.
  engine::Ref<engine::GameObject> PausedTitle;      // on the start-level screen while paused
  engine::Ref<engine::Text> HowToPlay;              // the start-level screen's controls hint
  engine::Ref<engine::Text> FailReason;             // the results of a failed level: why
  engine::Ref<engine::GameObject> NextLevelButton;  // the results of a completed level below 30
  engine::Ref<engine::Text> OnlineRank;             // the duel's end: the score's place on the board
  engine::Ref<engine::GameObject> DuelRetryButton;  // the duel's end
  // --- ParallexBackground: the layers the player scrolls (at least 4), and the second world's.
  std::vector<engine::Ref<engine::GameObject>> Environment;
  std::vector<engine::Ref<engine::GameObject>> Environment2;

  void Awake() override;
  // Each activation resets the HUD for a new level.
  void OnEnable() override;
  engine::MethodTable Methods() const override;

  void SetStartLevelScreen();
  void SetOnlineScreen();
  // The duel screen while a duel runs, else the start-level screen.
  void SetPause(bool state);
  // Bound to a button: resumes a paused level, else closes the start-level screen.
  void PauseGame();
  // Points with at least four digits: 0000, 0075, 12345, -0040.
  void RefreshPoints();
  void RefreshTimer(int _timer, engine::Color _color);
  void RefreshShieldUI();
  void RefreshFireUI();
  void RefreshUI();
  void RefreshCoins() {}
  void ShieldToggleOnOff(bool _ison);
  void SpreadFireToggleonOff(bool _ison);
  // Opens the results panel and starts the count-up.
  void SetEndGamePanel();
  void PointsAnim();
  // Leaving the level: a count-up still running ends at once, with its reveal.
  void FinishCountUp();
  // The star reveal and, for a completed level, the achievement reveals.
  void LevelComplete(bool _iscomplete);
  void ChangeEnvironment(LevelEnvironment _env);
  // The duel has ended with `points`, posted to the leaderboard: its place there and a retry.
  void ShowDuelResult(int points);

  // Read by the state dump.
  std::int32_t finalScore() const { return FinalScore; }
  std::int32_t countUp() const { return pointsanim; }

 private:
  // The count-up's last step: the score itself, the reveal, and no further steps.
  void EndCountUp();

  std::int32_t FinalScore = 0;
  std::int32_t pointsanim = 0;
  std::int32_t starsanim = 0;
  std::int32_t star = 0;
  // The level the results panel belongs to: its reveals are that level's, whatever is set up next.
  std::int32_t endedLevel_ = 0;
  // The town layers as the scene set them, put back for a town level.
  std::vector<engine::Ref<engine::GameObject>> townEnvironment_;
};

// The "0000" points format, written into `out` (at least 12 chars); returns the length.
int FormatPoints(int points, char* out);
