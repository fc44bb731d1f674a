#pragma once
// The in-level HUD and results panel. For now the parts the game flow writes to: points, timer,
// start and duel screens, the result message and panel, and the charge controls' buttons.
#include <vector>

#include "Scripts/Common/Enums.h"
#include "Scripts/Utils/SceneSingleton.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class InGameDialogModel : public SceneSingleton<InGameDialogModel> {
 public:
  // Start Level Screen
  engine::Ref<engine::GameObject> StartScreen;
  // Online Screen
  engine::Ref<engine::GameObject> OnlineScreen;
  engine::Ref<engine::Text> OnlineScore;
  engine::Ref<engine::GameObject> playbutton;
  // UpgradesToggle: entry 0 no charge held, entry 1 switched on (carries a button), entry 2 held.
  std::vector<engine::Ref<engine::GameObject>> SpreadSelections;
  std::vector<engine::Ref<engine::GameObject>> ShieldSelection;
  // Game Play
  engine::Ref<engine::Text> PointsText;
  engine::Ref<engine::Text> TimerText;
  engine::Ref<engine::GameObject> TimerFrame;
  // End Game
  engine::Ref<engine::GameObject> EndGamePanel;
  engine::Ref<engine::Text> FinalResultMsg;
  bool IsLevelcomplete = false;
  // ParallexBackground
  std::vector<engine::Ref<engine::GameObject>> Environment;
  std::vector<engine::Ref<engine::GameObject>> Environment2;

  void Awake() override { SetInstance(this); }

  // Points with at least four digits: 0000, 0075, 12345, -0040.
  void RefreshPoints();
  void RefreshTimer(int _timer, engine::Color _color);
  void ChangeEnvironment(LevelEnvironment _env);
  // Opens the results panel (the count-up comes with the full HUD).
  void SetEndGamePanel();
  // The duel screen while a duel runs, else the start-level screen.
  void SetPause(bool state);
};

// The "0000" points format, written into `out` (at least 12 chars); returns the length.
int FormatPoints(int points, char* out);
