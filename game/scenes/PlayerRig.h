#pragma once
// The player's rig in the level scene, as a scene editor would lay it out:
//   Player        the character (layer 9, tag "Player"): sprite, animator, dynamic body, box collider,
//                 PoolingPlayerController; children Muzzle (guns[0]) and Shields_Object (the bubble,
//                 with its burst BubblepopAnim).
//   Bullet        the shot template (inactive; tag "Bullet", layer 11): children Harpoon (the drawn
//                 middle piece), LeftPiece and RightPiece (spread fire).
//   Controller    the on-screen controls (PlayerControls.cpp).
#include <vector>

#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/render/UpcomingArt.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace player_rig {

constexpr float kGroundY = -3.8f;
// Below the HUD's canvas, so the HUD's buttons win where they overlap the large side areas.
constexpr int kControlsSortOrder = -10;

}  // namespace player_rig

// Builds the rig under `parent` (the active scene's root when null) and returns the player
// character. Inside a scene builder the objects wake with the scene; elsewhere they wake at once.
engine::GameObject* BuildPlayerRig(engine::Transform* parent);
// What the rig draws: the character's every frame, the shot as it grows, the bubble and its burst.
void AddPlayerArt(std::vector<engine::ArtRequest>& art);
