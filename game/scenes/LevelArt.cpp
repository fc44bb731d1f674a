#include "scenes/LevelArt.h"

#include "Scripts/Controllers/GameManager.h"
#include "Scripts/Models/UI/InGameDialogModel.h"
#include "engine/core/GameObject.h"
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

}  // namespace level_scene
