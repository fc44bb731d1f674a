#pragma once
// The real game started headless as the scene tests start it (silent audio, no window, an empty
// store in memory, fixed seed), with the autoplay bot tapping its way to play. Everything is torn
// down again when it goes.
#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <string>

#include "BareBox2D.h"
#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Utils/PhysicsLayer.h"
#include "automation/Autoplay.h"
#include "automation/GameSetup.h"
#include "engine/app/EngineReset.h"
#include "engine/app/HeadlessFrontend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/UISystem.h"

namespace bench {

constexpr double kFrame = 1.0 / 60.0;

// The autoplay bot stands in for the player's hands (a person costs the runtime nothing to think), so
// its share of each frame is timed apart: one mark just before it in the frame's last phase and one
// just after. The marks are the benchmark's, not the game's: what of their own cost falls outside the
// span they time (about half, some 25 ns a frame) is timed once and taken off the runtime's share.
class BotShare {
 public:
  // Around StartAutoplay: the bot's subsystem goes between the two marks.
  BotShare() { after_.before = &before_; }
  BotShare(const BotShare&) = delete;
  BotShare& operator=(const BotShare&) = delete;
  void Begin() { engine::Runtime::AddSubsystem(&before_); }
  void End() { engine::Runtime::AddSubsystem(&after_); }
  ~BotShare() {
    engine::Runtime::RemoveSubsystem(&before_);
    engine::Runtime::RemoveSubsystem(&after_);
  }

  // The bot's time since the last Restart, in microseconds.
  double Microseconds() const { return after_.total.count(); }
  void Restart() { after_.total = {}; }

  // What a pair of marks costs a frame outside the span it times, in microseconds: the median of a
  // few batches of marks called back to back as the frame calls them, through the base class.
  static double MarkCostMicroseconds() {
    constexpr int kBatches = 7, kPairs = 20000;
    std::array<double, kBatches> outside{};
    for (double& batch : outside) {
      Before before;
      After after;
      after.before = &before;
      engine::Subsystem* const marks[] = {&before, &after};
      engine::Subsystem* const* volatile order = marks;  // keeps the calls virtual, as in the frame
      const auto start = Clock::now();
      for (int i = 0; i < kPairs; ++i) {
        order[0]->AfterFrame();
        order[1]->AfterFrame();
      }
      const std::chrono::duration<double, std::micro> all = Clock::now() - start;
      batch = (all - after.total).count() / kPairs;
    }
    std::sort(outside.begin(), outside.end());
    return outside[kBatches / 2];
  }

 private:
  using Clock = std::chrono::steady_clock;
  struct Before : engine::Subsystem {
    Clock::time_point at;
    void AfterFrame() override { at = Clock::now(); }
  };
  struct After : engine::Subsystem {
    const Before* before = nullptr;
    std::chrono::duration<double, std::micro> total{};
    void AfterFrame() override { total += Clock::now() - before->at; }
  };
  Before before_;
  After after_;
};

class GameRun {
 public:
  // Level 1 to 30, or 0 for a duel; the bot has `tapFrames` frames to reach the play button.
  explicit GameRun(int level, int tapFrames = 600) {
    engine::Log::SetEchoToStderr(false);  // a level logs every wall hit and wave
    engine::StartEngineServices(true);
    ResetForNewRun(7);
    RegisterGameScenes();
    StartMenu();
    engine::Runtime::Frame(kFrame);
    if (level == 0) {
      StartDuelFromCommandLine();
    } else {
      StartLevelFromCommandLine(level);
    }
    botShare_.Begin();
    StartAutoplay();
    botShare_.End();
    for (int i = 0; i < tapFrames && engine::Time::timeScale() <= 0; ++i) engine::Runtime::Frame(kFrame);
    if (engine::Time::timeScale() <= 0) error_ = "the bot never tapped the play button";
  }
  ~GameRun() {
    StopAutoplay();
    engine::ResetEngine();
    engine::StopEngineServices();
    engine::Log::SetEchoToStderr(true);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  const std::string& error() const { return error_; }
  BotShare& botShare() { return botShare_; }
  void Fail(std::string why) { error_ = std::move(why); }

  static bool Running() {
    return GameManager::IsInitialized() && !GameManager::Instance().isgameended &&
           PoolingPlayerController::IsInitialized() &&
           PoolingPlayerController::Instance().isActiveAndEnabled();
  }
  static bool InGrace() {
    return PoolingPlayerController::IsInitialized() && PoolingPlayerController::Instance()._revivingpause;
  }

  // Balls and enemies pass through the player from now on, as they do during its grace. Cheap when
  // already so: a changed pair refilters fixtures, so it is only set when something undid it.
  // It runs inside the timed loops, so it reads the matrix directly, without the checked reader.
  static void KeepPlayerImmune() {
    const engine::LayerMatrix& layers = engine::PhysicsWorld::Get().layers();
    if (!layers.Ignored(kBallLayer, kPlayerLayer))
      engine::Physics2D::IgnoreLayerCollision(kBallLayer, kPlayerLayer);
    if (!layers.Ignored(kEnemyLayer, kPlayerLayer))
      engine::Physics2D::IgnoreLayerCollision(kEnemyLayer, kPlayerLayer);
  }

 private:
  BotShare botShare_;
  std::string error_;
};

// The real game a minute into level 30, the bot playing (or idle), the level clock stopped (it
// would end the level at 60 s) and the player immune once its grace is over.
class LevelAtOneMinute {
 public:
  static constexpr int kLevel30 = 30;
  static constexpr int kPlayFrames = 3600;  // a minute of play before measuring

  explicit LevelAtOneMinute(bool botPlays) : run_(kLevel30) {
    if (!run_.error().empty()) return;
    // Level 30 is timed: its clock would end it at 60 s.
    GameManager::Instance().CancelInvoke("GameTimerCounter");
    if (!botPlays) StopAutoplay();

    int played = 0;
    for (; played < kPlayFrames && GameRun::InGrace(); ++played) engine::Runtime::Frame(kFrame);
    // The grace's end let balls hit the player again; from here on they and the enemies pass through.
    GameRun::KeepPlayerImmune();
    for (; played < kPlayFrames && Running(); ++played) engine::Runtime::Frame(kFrame);
    if (!Running()) run_.Fail("the level ended during its first minute");
  }

  // Empty once the level is a minute in and running.
  const std::string& error() const { return run_.error(); }
  BotShare& botShare() { return run_.botShare(); }
  static bool Running() { return GameRun::Running(); }

  static int LiveBalls() {
    if (!LevelManager::IsInitialized() || !LevelManager::Instance().BallHandler) return 0;
    int n = 0;
    for (const engine::Transform* t : LevelManager::Instance().BallHandler->transform().children()) {
      n += t->gameObject().activeInHierarchy() ? 1 : 0;
    }
    return n;
  }

  // What the level holds now.
  template <class State>
  static void Report(State& state) {
    const b2World& world = *engine::Physics2D::World();
    state.counters["balls"] = LiveBalls();
    state.counters["bodies"] = static_cast<double>(EnabledBodies(world));
    state.counters["bodies_in_world"] = static_cast<double>(world.GetBodyCount());
    state.counters["contacts"] = static_cast<double>(TouchingContacts(world));
  }

 private:
  GameRun run_;
};

// Resident and peak resident memory of this process in MB (from /proc), 0 when unknown.
inline double ProcStatusMb(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;  // kB
  }
  return 0;
}

}  // namespace bench
