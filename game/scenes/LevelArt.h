#pragma once
// What a level draws, told by the tables its scene is built from, so that its rasters are made in
// the background while the menu is up and the level's opening frame only takes them in.
#include <optional>
#include <vector>

#include "Scripts/Common/Enums.h"
#include "engine/core/Component.h"
#include "engine/core/Viewport.h"
#include "engine/render/UpcomingArt.h"

namespace engine {
class TextureCache;
}

namespace level_scene {

// The field of `world`, every template and the player's rig.
std::vector<engine::ArtRequest> LevelArt(LevelEnvironment world);
// Queues LevelArt(world) and the images of the HUD a level opens with, as drawn in `view`.
void PrepareLevelArt(engine::TextureCache& textures, const engine::Viewport& view, LevelEnvironment world);

// On the menu: once it has been up a moment (its own first frames wait for none of this), the
// art of the world the player is likely to pick is prepared for the window, and again when the
// level select picks a world or the window changes size. Nothing headless or while a level is open.
class LevelArtPreparer : public engine::BehaviourOf<LevelArtPreparer> {
 public:
  static constexpr int kAfterFrames = 30;
  // Asked for again this often, so that the cache keeps it (made-ahead art not asked for again is
  // let go).
  static constexpr int kAgainFrames = 300;
  // The level select shows `world`'s levels.
  static void Choose(LevelEnvironment world);
  void Start() override;
  void Update() override;

 private:
  int frames_ = 0;
  int sincePrepared_ = 0;
  std::optional<LevelEnvironment> prepared_;
  float fieldW_ = 0, fieldH_ = 0;
  const engine::TextureCache* textures_ = nullptr;
};

// On the level scene: while it is there the preparer has nothing to do and rests, and its going
// (the level's unload) wakes the preparer again.
class LevelArtWake : public engine::BehaviourOf<LevelArtWake> {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace level_scene
