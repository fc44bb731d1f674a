#pragma once
// The player's rig on top of the menu scene's managers, with a level manager for the revive and
// death paths and four scenery layers of its own. Contacts are handed to the controller directly,
// so each case controls exactly what touches the player and when.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Scripts/Controllers/LevelManager.h"
#include "Scripts/Controllers/ParticleController.h"
#include "Scripts/Controllers/SoundManager.h"
#include "Scripts/GamePlayScripts/PoolingPlayerController.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameFixture.h"
#include "scenes/PlayerRig.h"

namespace playertest {

using engine::GameObject;

class PlayerTest : public gametest::GameTest {
 protected:
  static constexpr float kStep = 5.0f / 60.0f;  // one frame's walk at PlayerMovementSpeed 5

  void SetUp() override {
    GameTest::SetUp();
    engine::Input::Install();
    StartGame();
    engine::Time::SetTimeScale(1);
    InGameDialogModel& hud = InGameDialogModel::Instance();
    hud.Environment.clear();
    layers.clear();
    for (int i = 0; i < 4; ++i) {
      layers.push_back(GameObject::Create("Layer" + std::to_string(i)));
      hud.Environment.emplace_back(layers.back());
    }
    if (!ParticleController::IsInitialized()) {
      GameObject* effects = GameObject::Create("ParticleController");
      auto& particles = effects->AddComponent<ParticleController>();
      GameObject* red = GameObject::Create("Hit_A_Red", &effects->transform());
      particles.Hit_A_Red = &red->AddComponent<engine::ParticleSystem>();
    }
    GameObject* manager = GameObject::Create("LevelManager");
    LevelManager& level = manager->AddComponent<LevelManager>();
    level.BallHandler = GameObject::Create("BallHandler");
    level.EnemyHandler = GameObject::Create("EnemyHandler");
    player = BuildPlayerRig(nullptr);
    level.Player = player;
    Frames(1);
  }
  void TearDown() override {
    GameTest::TearDown();
    engine::Input::Uninstall();
  }

  PoolingPlayerController& Controller() const { return *player->GetComponent<PoolingPlayerController>(); }
  engine::Animator& Anim() const { return *player->GetComponent<engine::Animator>(); }
  bool Param(const char* name) const { return Anim().GetBool(name); }
  float Speed() const { return Anim().GetFloat("Speed"); }
  float X() const { return player->transform().position().x; }
  float LayerX(int i) const { return layers[static_cast<size_t>(i)]->transform().position().x; }
  GameObject* Shot() const { return Controller().projectile(); }
  static LevelManager& Level() { return LevelManager::Instance(); }

  // The two-second grace period after the activation is over.
  static void PastGrace() { Seconds(2.1); }
  static GameObject* Thing(const char* name, const char* tag) {
    GameObject* o = GameObject::Create(name);
    o->SetTag(tag);
    return o;
  }
  void Touch(GameObject& other) {
    Controller().OnCollisionEnter2D(engine::Collision2D{&other, nullptr, nullptr});
  }
  void Overlap(GameObject& other, bool begins) {
    const engine::Collision2D c{&other, nullptr, nullptr};
    begins ? Controller().OnTriggerEnter2D(c) : Controller().OnTriggerExit2D(c);
  }
  // The shot's flight ends, as the ceiling or a ball would end it.
  void EndFlight() { Shot()->SetActive(false); }

  int Count(std::string_view text) const {
    return static_cast<int>(std::count_if(log.Lines().begin(), log.Lines().end(),
                                          [&](const engine::LogLine& l) { return l.text == text; }));
  }
  static int CountObjects(std::string_view name) {
    int n = 0;
    GameObject::ForEach([&](GameObject& o) { n += o.name() == name && !o.destroyPending(); });
    return n;
  }

  engine::Log::Capture log;
  std::vector<GameObject*> layers;
  GameObject* player = nullptr;
};

}  // namespace playertest
