#pragma once
// The play field of the level scene: the floor with the ground strip, the two side walls, the
// ceiling trigger, and the drop zones with their barricades.
#include <vector>

#include "Scripts/Common/Enums.h"
#include "engine/render/UpcomingArt.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace level_scene {

// The floor (layer 10), the walls and the ceiling (tagged "Wall"), drawn in the given world's art.
void BuildField(LevelEnvironment world);
// What BuildField draws in that world.
void AddFieldArt(LevelEnvironment world, std::vector<engine::ArtRequest>& art);
// The two drop zones under one holder, each dropping a copy of `rock` and showing its own barricade.
void BuildDropZones(engine::GameObject& rock);

}  // namespace level_scene
