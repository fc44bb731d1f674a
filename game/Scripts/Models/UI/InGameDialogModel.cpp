#include "Scripts/Models/UI/InGameDialogModel.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/UIController.h"
#include "engine/core/GameObject.h"

int FormatPoints(int points, char* out) {
  char* p = out;
  if (points < 0) *p++ = '-';
  const long long magnitude = std::llabs(static_cast<long long>(points));
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
  for (auto pad = 4 - (end - digits); pad > 0; --pad) *p++ = '0';
  for (const char* d = digits; d != end; ++d) *p++ = *d;
  return static_cast<int>(p - out);
}

void InGameDialogModel::RefreshPoints() {
  if (!PointsText) return;
  char text[24];
  const int length = FormatPoints(GameManager::Instance().Points(), text);
  PointsText->SetText(std::string_view(text, static_cast<size_t>(length)));
}

void InGameDialogModel::RefreshTimer(int _timer, engine::Color _color) {
  if (!TimerText) return;
  char text[16];
  const auto end = std::to_chars(text, text + sizeof text, _timer).ptr;
  TimerText->SetText(std::string_view(text, static_cast<size_t>(end - text)));
  TimerText->SetColor(_color);
}

void InGameDialogModel::ChangeEnvironment(LevelEnvironment _env) {
  if (_env != LevelEnvironment::SnowVillage) return;
  UIController& ui = UIController::Instance();
  if (ui.Environments.size() >= 2) {
    if (ui.Environments[0]) ui.Environments[0]->SetActive(false);
    if (ui.Environments[1]) ui.Environments[1]->SetActive(true);
  }
  for (size_t i = 0; i < Environment.size() && i < Environment2.size(); ++i) Environment[i] = Environment2[i];
}

void InGameDialogModel::SetEndGamePanel() {
  if (EndGamePanel) EndGamePanel->SetActive(true);
}

void InGameDialogModel::SetPause(bool state) {
  engine::Ref<engine::GameObject>& screen = GameManager::Instance().online ? OnlineScreen : StartScreen;
  if (screen) screen->SetActive(state);
}
