/*
 * Drives the in-level HUD from the start screen through play to the results. Enabling the object
 * resets labels, charge controls and the count-up; level data then comes from GameManager and
 * charge counts from DataController. At the end SetEndGamePanel copies score and stars into
 * members and starts a repeating PointsAnim, which finishes through EndCountUp and LevelComplete.
 * IsLevelcomplete must hold the outcome before SetEndGamePanel runs, as both the panel and the
 * later reveal read it.
 */
#include "Scripts/Models/UI/InGameDialogModel.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>

#include "GPGSIds.h"
#include "Scripts/Controllers/DataController.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/PlayServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/UISystem.h"
#include "services/LocalGameService.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
  if (label) label->SetText(text);
}

// The longest int, -2147483648, takes 11 characters, so the buffer cannot run short. No terminator
// is written, hence the view built from the length.
void SetNumber(const engine::Ref<engine::Text>& label, int value) {
  if (!label) return;
  char text[16];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  label->SetText(std::string_view(text, static_cast<size_t>(end - text)));
}

void ShowEntry(const std::vector<engine::Ref<engine::GameObject>>& entries, size_t index, bool shown) {
  if (index < entries.size()) SetActive(entries[index], shown);
}

// The three states of one charge control for a count held.
void ShowChargeState(const std::vector<engine::Ref<engine::GameObject>>& entries, int held) {
  // With 0 held only entry 0 shows, with 2 held only entry 2. Entry 1 goes off in both cases, so a
  // refresh also ends the switched-on look.
  ShowEntry(entries, 0, held <= 0);
  ShowEntry(entries, 1, false);
  ShowEntry(entries, 2, held > 0);
}

// Switched on (entry 1) or back to held (entry 2).
void ShowSwitched(const std::vector<engine::Ref<engine::GameObject>>& entries, bool on) {
  ShowEntry(entries, 1, on);
  ShowEntry(entries, 2, !on);
}

constexpr int kRankedScores = 100;

int Stored(UpgradesData kind) {
  return DataController::Instance().GetUpgradeData(kind);
}

}  // namespace

// Pads the magnitude rather than the signed text, so -40 gives the sign, two zeros and 40. The
// longest result is 11 characters and carries no terminator, so callers must use the returned
// length.
int FormatPoints(int points, char* out) {
  char* p = out;
  if (points < 0) *p++ = '-';
  // Widened first because the magnitude of the smallest int does not fit in an int.
  const long long magnitude = std::llabs(static_cast<long long>(points));
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  for (auto pad = 4 - (end - digits); pad > 0; --pad) *p++ = '0';
  for (const char* d = digits; d != end; ++d) *p++ = *d;
  return static_cast<int>(p - out);
}

engine::MethodTable InGameDialogModel::Methods() const {
  // The string must stay the one SetEndGamePanel and FinishCountUp pass for the repeating call.
  static constexpr engine::MethodEntry methods[] = {
      engine::Bind<&InGameDialogModel::PointsAnim>("PointsAnim"),
  };
  return methods;
}

void InGameDialogModel::Awake() {
  SetInstance(this);
  // This copy has to be taken before ChangeEnvironment overwrites Environment in place; otherwise
  // a snow level would leave no town layers to put back.
  townEnvironment_ = Environment;
}

void InGameDialogModel::OnEnable() {
  // RefreshUI turns entry 2 of both controls on whatever the count, so the two charge refreshes
  // have to follow it to show entry 0 when nothing is held.
  RefreshUI();
  RefreshFireUI();
  RefreshShieldUI();
}

namespace {

// What the controls in use are, in a line: the keyboard, a gamepad, and the on-screen scheme.
std::string HowToPlayText() {
  std::string text = engine::Input::GamepadCount() > 0
                         ? "Stick or pad walks, A fires, Start pauses. "
                         : "Arrows or A/D walk, Space or W fires, Escape pauses. ";
  const bool sides =
      UIController::IsInitialized() && UIController::Instance()._CT == Constants::controllerType::TouchToMove;
  text += sides ? "Touch: hold a side of the screen to walk, tap the red button to fire."
                : "Touch: the arrow buttons walk, the red button fires.";
  return text;
}

}  // namespace

void InGameDialogModel::SetStartLevelScreen() {
  const GameManager& game = GameManager::Instance();
  SetActive(StartScreen, true);
  SetActive(PausedTitle, false);
  SetText(HowToPlay, HowToPlayText());
  SetText(Leveltxt, "Level " + std::to_string(game.LevelId));
  SetText(msg, game.LevelMessage());
  SetText(BallMStxt, game.BallsStatus());
  if (game.ScoreMilestone() > 0) {
    SetNumber(ScoreMStxt, game.ScoreMilestone());
  } else {
    SetText(ScoreMStxt, "NA");
  }
  // The clock needs both a time goal of at least 1 and a timed level; failing either, the frame is
  // hidden and the goal reads NA.
  if (game.TimeMileStone() >= 1 && game.TimeBasedLevels()) {
    SetActive(TimerFrame, true);
    SetNumber(TimeMstxt, game.TimeMileStone());
    SetNumber(TimerText, game.LocalTimer());
    RefreshTimer(game.LocalTimer(), engine::Color::white());
  } else {
    SetText(TimeMstxt, "NA");
    SetActive(TimerFrame, false);
  }
  SetNumber(FirstMS, game.Star1Milestone());
  SetNumber(SecondMS, game.Star2Milestone());
  SetNumber(ThirdMs, game.Star3Milestone());
}

void InGameDialogModel::SetOnlineScreen() {
  SetActive(OnlineScreen, true);
  if (OnlineRank) OnlineRank->gameObject().SetActive(false);
  SetActive(DuelRetryButton, false);
  if (OnlineScore) OnlineScore->gameObject().SetActive(false);
  SetActive(playbutton, true);
}

void InGameDialogModel::SetPause(bool state) {
  const bool online = GameManager::Instance().online;
  SetActive(online ? OnlineScreen : StartScreen, state);
  if (!online) SetActive(PausedTitle, state);
  // During play the arrows walk the player instead of moving a focus between buttons.
  engine::UISystem::SetNavigationEnabled(state);
}

void InGameDialogModel::PauseGame() {
  GameManager& game = GameManager::Instance();
  if (game.Paused()) {
    game.Pause();
  } else {
    SetActive(StartScreen, false);
  }
}

void InGameDialogModel::RefreshPoints() {
  if (!PointsText) return;
  char text[24];
  const int length = FormatPoints(GameManager::Instance().Points(), text);
  PointsText->SetText(std::string_view(text, static_cast<size_t>(length)));
}

void InGameDialogModel::RefreshTimer(int _timer, engine::Color _color) {
  if (!TimerText) return;
  SetNumber(TimerText, _timer);
  TimerText->SetColor(_color);
}

void InGameDialogModel::RefreshShieldUI() {
  const int held = Stored(UpgradesData::E_Shield);
  ShowChargeState(ShieldSelection, held);
  SetNumber(ShieldAmount, held);
}

void InGameDialogModel::RefreshFireUI() {
  const int held = Stored(UpgradesData::E_fire);
  engine::Log::Debug(std::to_string(held) + "fires");
  ShowChargeState(SpreadSelections, held);
  SetNumber(SpreadFireAmount, held);
}

void InGameDialogModel::RefreshUI() {
  SetText(FinalResultMsg, "");
  // SetEndGamePanel does not reset this counter; its count-up relies on the HUD having been
  // enabled again since the last results.
  pointsanim = 0;
  SetText(TimerText, "0");
  if (FinalResultMsg) FinalResultMsg->gameObject().SetActive(false);
  if (UIController::IsInitialized()) SetActive(UIController::Instance().coinframe, true);
  for (const auto* entries : {&SpreadSelections, &ShieldSelection}) {
    ShowEntry(*entries, 1, false);
    ShowEntry(*entries, 2, true);
  }
  SetNumber(SpreadFireAmount, Stored(UpgradesData::E_fire));
  SetNumber(ShieldAmount, Stored(UpgradesData::E_Shield));
}

void InGameDialogModel::ShieldToggleOnOff(bool _ison) {
  PoolingPlayerController::Instance().ShieldTurnOn(_ison);
  ShowSwitched(ShieldSelection, _ison);
  // Switching on spends one charge and switching off returns it. The count is read back after the
  // write: with 3 held, on shows 2 and off shows 3 again.
  DataController::Instance().AddUpgradeData(0, _ison ? -1 : 1, 0);
  SetNumber(ShieldAmount, Stored(UpgradesData::E_Shield));
}

// Works as ShieldToggleOnOff does, with the charge in the third argument.
void InGameDialogModel::SpreadFireToggleonOff(bool _ison) {
  PoolingPlayerController::Instance().SpreadFireTurnOn(_ison);
  ShowSwitched(SpreadSelections, _ison);
  DataController::Instance().AddUpgradeData(0, 0, _ison ? -1 : 1);
  SetNumber(SpreadFireAmount, Stored(UpgradesData::E_fire));
}

void InGameDialogModel::SetEndGamePanel() {
  SetActive(BallTransforms, false);
  SetActive(EndGamePanel, true);
  engine::UISystem::SetNavigationEnabled(true);
  if (PoolingPlayerController::IsInitialized()) PoolingPlayerController::Instance().HideControllers();
  const GameManager& game = GameManager::Instance();
  FinalScore = game.Points();
  star = game.star();
  endedLevel_ = game.LevelId;
  // All entries go off first, because LevelComplete only ever switches them on.
  for (const auto& entry : stars) SetActive(entry, false);
  // The last level has no successor, so the button stays off there even when it is completed.
  SetActive(NextLevelButton, IsLevelcomplete && endedLevel_ < DataController::kLevelCount);
  if (FailReason) {
    // A timed level also ends when its clock runs out below the score goal; otherwise a ball or an
    // enemy got the player.
    const bool clock = game.TimeBasedLevels() && game.LocalTimer() <= 0;
    FailReason->SetText(clock ? "The clock ran out below the score goal." : "You were hit.");
    FailReason->gameObject().SetActive(!IsLevelcomplete);
  }
  InvokeRepeating("PointsAnim", 0.01, 0.01);
}

// One step of the count-up. The test comes before the step is added, so the label briefly passes
// the score: for 75 it counts 10, 20 and on to 80, and the next call writes 75. A zero or negative
// score goes straight to EndCountUp.
void InGameDialogModel::PointsAnim() {
  if (pointsanim <= FinalScore && FinalScore != 0) {
    pointsanim += 10;
    SetNumber(FinalScoreText, pointsanim);
    return;
  }
  EndCountUp();
}

void InGameDialogModel::EndCountUp() {
  SetNumber(FinalScoreText, FinalScore);
  LevelComplete(IsLevelcomplete);
  CancelInvoke();
}

// The check keeps the reveal from running a second time when the count-up has already ended.
void InGameDialogModel::FinishCountUp() {
  if (IsInvoking("PointsAnim")) EndCountUp();
}

void InGameDialogModel::LevelComplete(bool _iscomplete) {
  if (_iscomplete) {
    // The bound is inclusive because entry 0 stands for completion: a star value of 2 lights
    // entries 0, 1 and 2. The list size caps it.
    for (int i = 0; i <= star && i < static_cast<int>(stars.size()); ++i)
      SetActive(stars[static_cast<size_t>(i)], true);
    if (FinalResultMsg) FinalResultMsg->gameObject().SetActive(true);
    const int level = GameManager::Instance().LevelId;
    engine::Log::Debug(std::to_string(level));
    PlayServices& services = PlayServices::Instance();
    switch (level) {
      case 1:
        services.RevealAchievement(GPGSIds::achievement_complete_level_1);
        break;
      case 2:
        services.RevealAchievement(GPGSIds::achievement_complete_level_2);
        break;
      case 3:
        break;
      case 15:
        services.RevealAchievement(GPGSIds::achievement_complete_world_1);
        break;
      default:
        return;
    }
    if (FinalScore >= 5000) services.RevealAchievement(GPGSIds::achievement_5000_high_score);
  }
  if (FinalResultMsg) {
    engine::GameObject& message = FinalResultMsg->gameObject();
    message.SetActive(true);
    message.transform().SetLocalScale({1, 1, 0});
  }
}

void InGameDialogModel::ChangeEnvironment(LevelEnvironment _env) {
  UIController& ui = UIController::Instance();
  const bool snow = _env == LevelEnvironment::SnowVillage;
  if (ui.Environments.size() >= 2) {
    SetActive(ui.Environments[0], !snow);
    SetActive(ui.Environments[1], snow);
  }
  const std::vector<engine::Ref<engine::GameObject>>& layers = snow ? Environment2 : townEnvironment_;
  // Replaces entries in place up to the shorter list, so Environment keeps its length; with 4
  // layers and 3 replacements the fourth stays as it was.
  for (size_t i = 0; i < Environment.size() && i < layers.size(); ++i) Environment[i] = layers[i];
}

void InGameDialogModel::ShowDuelResult(int points) {
  SetActive(DuelRetryButton, true);
  if (!OnlineRank) return;
  // The place this score takes among the scores kept on this computer.
  const std::vector<ScoreEntry> board =
      LocalGameService::Get().TopScores(GPGSIds::leaderboard_leaderboard_highscore, kRankedScores);
  // Counts strictly higher scores, so ties share a place: against 900, 700 and 700, a score of 700
  // is Rank 2. At most 100 scores are asked for, so 100 better ones leave the exact place unknown
  // and the other text is used.
  int better = 0;
  for (const ScoreEntry& entry : board) better += entry.score > points ? 1 : 0;
  OnlineRank->SetText(better < kRankedScores ? "Rank " + std::to_string(better + 1) + " on the leaderboard"
                                             : "Not in the top " + std::to_string(kRankedScores) + " yet");
  OnlineRank->gameObject().SetActive(true);
}
