#pragma once
// The on-screen controls of the player's rig: a canvas named "Controller" whose child 0 is the button
// pad (Buttons), children 1 and 2 spare sets, and child 3 the side areas (TouchToMove). Hidden until
// the game shows them.
#include <vector>

#include "engine/render/UpcomingArt.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PoolingPlayerController;

engine::GameObject* BuildPlayerControls(engine::Transform* parent, PoolingPlayerController& controller);
// What the controls draw, both sets.
void AddControlsArt(std::vector<engine::ArtRequest>& art);
