#include "scenes/LevelArt.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "scenes/LevelField.h"
#include "scenes/LevelScene.h"
#include "scenes/LevelTemplates.h"
#include "scenes/PlayerControls.h"
#include "scenes/PlayerRig.h"

namespace level_scene {
namespace {

std::optional<LevelEnvironment>& Chosen() {
  static std::optional<LevelEnvironment> world;
  return world;
}

// The open level's wake, and the preparer resting until it goes.
engine::Ref<LevelArtWake>& LevelWake() {
  static engine::Ref<LevelArtWake> wake;
  return wake;
}
engine::Ref<LevelArtPreparer>& Resting() {
  static engine::Ref<LevelArtPreparer> preparer;
  return preparer;
}

}  // namespace

std::vector<engine::ArtRequest> LevelArt(LevelEnvironment world) {
  std::vector<engine::ArtRequest> art;
  AddFieldArt(world, art);
  AddTemplateArt(art);
  AddPlayerArt(art);
  AddControlsArt(art);
  return art;
}

void PrepareLevelArt(engine::TextureCache& textures, const engine::Viewport& view, LevelEnvironment world) {
  engine::PrepareArt(textures, view, LevelArt(world));
  if (!InGameDialogModel::IsInitialized()) return;
  // What a level opens with: the playing HUD and the start screen over it. The dialogs shown later
  // (pause, results) are made when they open.
  const InGameDialogModel& hud = InGameDialogModel::Instance();
  for (const engine::GameObject* shown : {hud.GamePlay.get(), hud.StartScreen.get()}) {
    if (shown) engine::PrepareUiArt(textures, view, *shown);
  }
}

void LevelArtPreparer::Choose(LevelEnvironment world) {
  Chosen() = world;
}

void LevelArtPreparer::Start() {
  Chosen().reset();  // a new run's menu: nothing picked yet
}

void LevelArtPreparer::Update() {
  if (frames_ < kAfterFrames) {
    ++frames_;
    return;
  }
  // A level open has its art already; back on the menu, what it dropped meanwhile is made again.
  if (engine::SceneManager::GetSceneByBuildIndex(kLevelSceneIndex)) {
    prepared_.reset();
    // Nothing more to do until the level goes: its wake, when it has one, calls this back then.
    if (LevelWake()) {
      Resting() = this;
      RestUpdates();
    }
    return;
  }
  engine::TextureCache* textures = engine::WindowTextures();
  if (!textures) return;
  if (!Chosen() && GameManager::IsInitialized()) Chosen() = GameManager::Instance().Environementype();
  const LevelEnvironment world = Chosen().value_or(LevelEnvironment::Town);
  const engine::Viewport& view = engine::Viewport::Current();
  if (prepared_ == world && view.fieldW == fieldW_ && view.fieldH == fieldH_ && textures == textures_ &&
      ++sincePrepared_ < kAgainFrames) {
    return;
  }
  sincePrepared_ = 0;
  PrepareLevelArt(*textures, view, world);
  textures->WarmUpDrawKinds();
  prepared_ = world;
  fieldW_ = view.fieldW;
  fieldH_ = view.fieldH;
  textures_ = textures;
}

void LevelArtWake::Awake() {
  LevelWake() = this;
}

void LevelArtWake::OnDestroy() {
  if (LevelArtPreparer* preparer = Resting().get()) preparer->WakeUpdates();
  Resting() = nullptr;
}

}  // namespace level_scene
