#include "DailyMission.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "DailyMissionTable.h"
#include "Scripts/Common/SaturatingAdd.h"
#include "Scripts/Controllers/DataController.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TimeZone.h"
#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kHour = 3600;
constexpr std::string_view kTimerPrefix = "New Goals In \n";

// Two digits of 0 to 59.
char* TwoDigits(char* out, std::int64_t value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
  return out;
}

// The prefix and "hh:mm:ss" of the seconds LEFT (more than 0), the hours at least two digits and as
// many as they take when the clock went back.
std::size_t CountdownText(std::int64_t left, char (&text)[64]) {
  char* out = std::copy(kTimerPrefix.begin(), kTimerPrefix.end(), text);
  const std::int64_t hours = left / kHour;
  if (hours < 10) *out++ = '0';
  out = std::to_chars(out, text + sizeof text, hours).ptr;
  *out++ = ':';
  out = TwoDigits(out, left % kHour / 60);
  *out++ = ':';
  out = TwoDigits(out, left % 60);
  return static_cast<std::size_t>(out - text);
}

}  // namespace

engine::MethodTable DailyMission::Methods() const {
  static constexpr engine::MethodEntry methods[] = {engine::Bind<&DailyMission::Timer>("Timer")};
  return methods;
}

void DailyMission::Start() {
  _DailyMissionDetails = DailyMissionTable();
  StartDailyMission();
  engine::Log::Info(std::to_string(SlotID[0]) + " " + std::to_string(SlotID[1]));
}

int DailyMission::Goal(std::size_t slotIndex) const {
  const int goals[] = {SlotGoal1, SlotGoal2, SlotGoal3};
  return goals[slotIndex];
}

std::size_t DailyMission::MissionIndex(std::size_t slot) const {
  // Mission numbers are checked against their slot's range at each draw (StoredDrawIsSound).
  return static_cast<std::size_t>(SlotID[slot]);
}

bool DailyMission::StoredDrawIsSound() const {
  for (const DailySlotRule& rule : DailySlotRules()) {
    const int mission = PlayerPrefs::GetInt(rule.missionKey, -1);
    if (mission < rule.firstMission || mission > rule.lastMission) return false;
  }
  return true;
}

void DailyMission::ClearDraw() {
  PlayerPrefs::DeleteKey(SavedGoalTime);
  for (const DailySlotRule& rule : DailySlotRules()) {
    PlayerPrefs::DeleteKey(rule.progressKey);
    PlayerPrefs::DeleteKey(rule.prizeKey);
  }
  for (const DailySlotRule& rule : DailySlotRules()) PlayerPrefs::SetInt(rule.progressKey, 0);
}

void DailyMission::StartDailyMission() {
  // A mission number outside its slot's range would index past the table: draw again instead.
  if (PlayerPrefs::HasKey(SavedGoalTime) && !StoredDrawIsSound()) {
    engine::Log::Info("Daily missions: the stored draw names no mission of its slot; drawing new missions");
    ClearDraw();
  }
  if (!PlayerPrefs::HasKey(SavedGoalTime)) {
    PlayerPrefs::SetString(SavedGoalTime, engine::Clock::Now().ToString());
    for (const DailySlotRule& rule : DailySlotRules()) {
      PlayerPrefs::SetInt(rule.missionKey, engine::Random::Range(rule.firstMission, rule.lastMission + 1));
    }
  }
  const auto& rules = DailySlotRules();
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    SlotID[i] = PlayerPrefs::GetInt(rules[i].missionKey);
    Progress[i] = PlayerPrefs::GetInt(rules[i].progressKey, 0);
    prizePaid_[i] = PlayerPrefs::HasKey(rules[i].prizeKey);
  }
  SlotGoal1 = _DailyMissionDetails.at(MissionIndex(0)).TaskAmount();
  SlotGoal2 = _DailyMissionDetails.at(MissionIndex(1)).TaskAmount();
  SlotGoal3 = _DailyMissionDetails.at(MissionIndex(2)).TaskAmount();
  engine::Log::Info(std::to_string(SlotID[0]) + " " + std::to_string(SlotID[1]) + " " +
                    std::to_string(SlotID[2]));
  // One check at a time: a renewal starts the check afresh rather than adding a second one.
  CancelInvoke("Timer");
  InvokeRepeating("Timer", 1, 1);
}

void DailyMission::Timer() {
  if (!PlayerPrefs::HasKey(SavedGoalTime)) return;
  const std::optional<engine::LocalDateTime> stored =
      engine::LocalDateTime::Parse(PlayerPrefs::GetStringView(SavedGoalTime));  // every second: no copy
  if (!stored) {
    // Left alone the missions would never renew.
    engine::Log::Info("Daily missions: the stored draw time cannot be read; drawing new missions");
    Deactivate();
    return;
  }
  OldTime = *stored;
  const std::int64_t now = engine::Clock::InstantNow();
  CurrentTime = engine::LocalTimeAt(now);
  // The draw's instant takes several conversions; it holds while the draw time and the zone do.
  const std::int64_t offset = CurrentTime.seconds - now;
  if (!drawInstant_ || drawInstant_->local != OldTime.seconds || drawInstant_->offset != offset) {
    drawInstant_ = DrawInstant{OldTime.seconds, offset, engine::InstantOf(OldTime)};
  }
  Span = now - drawInstant_->instant;
  // Parts of the span truncate toward zero and carry its sign.
  const std::int64_t days = Span / kDay;
  const std::int64_t hours = Span / kHour % 24;
  if (days <= 0) {
    char text[64];
    // Same capacity every second: no allocation once the first text is in place.
    TimerText.assign(text, CountdownText(kDay - Span, text));
  }
  // A day has passed, or the clock went back an hour or more before the draw.
  if (days > 0 || hours < 0) Deactivate();
}

void DailyMission::Deactivate() {
  ClearDraw();
  StartDailyMission();
  // One flush after the new draw: the file never holds a cleared day without its new missions.
  PlayerPrefs::Save();
}

void DailyMission::UnlockAchievements(DailyGoalsTasks _task, int _points) {
  // Which event came, with how much; before the first frame nothing is drawn to count it.
  if (engine::Log::DebugWanted()) {
    engine::Log::Debug("Daily mission progress: " + std::string(ToString(_task)) + " " +
                       std::to_string(_points));
  }
  if (_DailyMissionDetails.empty()) return;
  // Debug lines are built only when wanted: held fire sends an event every frame.
  if (engine::Log::DebugWanted()) {
    engine::Log::Debug(std::string(ToString(_DailyMissionDetails[MissionIndex(0)].DailyTask())) +
                       "Task Number");
  }
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    if (_DailyMissionDetails[MissionIndex(i)].DailyTask() == _task)
      UpdateDailyProgress(static_cast<int>(i) + 1, _points);
  }
}

void DailyMission::UpdateDailyProgress(int _slotNumber, int _points) {
  if (engine::Log::DebugWanted()) engine::Log::Debug(std::to_string(_slotNumber) + "slotnumber");
  if (_slotNumber >= 1 && _slotNumber <= static_cast<int>(kDailySlots)) {
    const auto i = static_cast<std::size_t>(_slotNumber - 1);
    // Progress keeps counting past the goal; a damaged stored value must not wrap round.
    Progress[i] = SaturatingAdd(Progress[i], _points);
    PlayerPrefs::SetInt(DailySlotRules()[i].progressKey, Progress[i]);
  }
  GiveReward();
}

void DailyMission::GiveReward() {
  const auto& rules = DailySlotRules();
  for (std::size_t i = 0; i < kDailySlots; ++i) {
    if (prizePaid_[i] || Progress[i] < Goal(i)) continue;
    // The mark goes in first, so the prize's own flush carries it: a crash cannot pay twice.
    PlayerPrefs::SetInt(rules[i].prizeKey, 1);
    prizePaid_[i] = true;
    DataController::Instance().AddUpgradeData(rules[i].prizeCoins, rules[i].prizeShields,
                                              rules[i].prizeSpreadFire);
  }
}
