/*
 * Builds the solid surroundings of a level from box colliders and sprites, placed by the constants
 * in LevelLayout.h. BuildField lays the floor, two mirrored walls and the ceiling trigger, with
 * art from one folder picked by the world. AddFieldArt lists the same sprites at the same sizes,
 * so the two must change together. BuildDropZones is called apart from them, because it needs a
 * finished rock template to hand to each zone.
 */
#include "scenes/LevelField.h"

#include <string>

#include "Scripts/GamePlayScripts/EnemyBullet.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/LevelLayout.h"
#include "scenes/LevelTemplates.h"

namespace level_scene {
namespace {

using engine::GameObject;
using engine::Vec2;

// Thick shapes: nothing fast can tunnel through them in one step.
constexpr float kFloorThickness = 2;
// Spans x -12 to 12, past the walls' outer faces at 11, so the corners have no gap.
constexpr float kFloorWidth = 24;
constexpr Vec2 kGroundArt{19.2f, 1.6f};
constexpr float kWallArtWidth = 0.6f;
constexpr float kWallThickness = 2;
constexpr float kWallHeight = 14;
// The overlap reaches a little past the solid face, so a player pressed against the wall is inside it.
constexpr float kWallOverlapReach = 0.2f;
constexpr float kCeilingHeight = 1;

// Any world other than SnowVillage gets the town art.
std::string Folder(LevelEnvironment world) {
  return world == LevelEnvironment::SnowVillage ? "worlds/snow/" : "worlds/town/";
}

void BuildFloor(const std::string& folder) {
  GameObject* floor = GameObject::Create("Floor");
  floor->SetLayer(kFloorLayer);
  // Centred half a thickness down, at y -4.8, so that the top face lies on kGroundY.
  floor->transform().SetPosition({0, kGroundY - kFloorThickness / 2, 0});
  floor->AddComponent<engine::BoxCollider2D>(Vec2{kFloorWidth, kFloorThickness});
  GameObject* art = GameObject::Create("Ground", &floor->transform());
  art->transform().SetPosition({0, kGroundY - kGroundArt.y / 2, 0});
  art->AddComponent<engine::SpriteRenderer>(folder + "ground.svg", kGroundArt).SetSortingOrder(kGroundOrder);
}

// side -1: left, +1: right.
void BuildWall(const char* name, float side, const std::string& folder) {
  GameObject* wall = GameObject::Create(name);
  wall->SetTag("Wall");
  wall->SetLayer(kDefaultLayer);
  const float artX = side * (kWallInnerX + kWallArtWidth / 2);
  wall->transform().SetPosition({artX, 0, 0});
  auto& art =
      wall->AddComponent<engine::SpriteRenderer>(folder + "wall.svg", Vec2{kWallArtWidth, 2 * kFieldTop});
  art.SetSortingOrder(kGroundOrder);
  art.SetFlipX(side > 0);
  auto& solid = wall->AddComponent<engine::BoxCollider2D>(Vec2{kWallThickness, kWallHeight});
  // Offsets count from the art's centre, hence the subtraction. On the right, artX is 9.3 and the
  // offset 0.7, so the box is centred at 10 and spans 9 to 11, its inner face on kWallInnerX.
  solid.SetOffset({side * (kWallThickness / 2 + kWallInnerX) - artX, 0});
  solid.SetFriction(0);
  const float reach = kWallThickness + kWallOverlapReach;
  auto& overlap = wall->AddComponent<engine::BoxCollider2D>(Vec2{reach, kWallHeight});
  // On the right this gives centre 9.9 and a span of 8.8 to 11: the same outer face as the solid
  // box, but 0.2 further into the field.
  overlap.SetOffset({side * (reach / 2 + kWallInnerX - kWallOverlapReach) - artX, 0});
  overlap.SetIsTrigger(true);
}

void BuildCeiling() {
  GameObject* ceiling = GameObject::Create("Ceiling");
  ceiling->SetTag("Wall");
  ceiling->SetLayer(kDefaultLayer);
  ceiling->transform().SetPosition({0, kCeilingBottom + kCeilingHeight / 2, 0});
  auto& box = ceiling->AddComponent<engine::BoxCollider2D>(Vec2{2 * kWallInnerX, kCeilingHeight});
  // As a trigger it reports what reaches y 5 without stopping it.
  box.SetIsTrigger(true);
}

}  // namespace

void BuildField(LevelEnvironment world) {
  const std::string folder = Folder(world);
  BuildFloor(folder);
  BuildWall("LeftWall", -1, folder);
  BuildWall("RightWall", 1, folder);
  BuildCeiling();
}

void AddFieldArt(LevelEnvironment world, std::vector<engine::ArtRequest>& art) {
  const std::string folder = Folder(world);
  art.push_back({.sprite = folder + "ground.svg", .size = kGroundArt});
  // The right wall is the left one mirrored.
  art.push_back({.sprite = folder + "wall.svg", .size = {kWallArtWidth, 2 * kFieldTop}, .turned = true});
}

void BuildDropZones(GameObject& rock) {
  GameObject* holder = GameObject::Create("DropZones");
  constexpr float kZoneHeight = kDropZoneY - kGroundY;
  for (int i = 0; i < 2; ++i) {
    const float x = kDropZoneX[static_cast<size_t>(i)];
    const std::string index = std::to_string(i);
    GameObject* zone = GameObject::Create("DropZone" + index, &holder->transform());
    zone->transform().SetPosition({x, kDropZoneY, 0});
    auto& box = zone->AddComponent<engine::BoxCollider2D>(Vec2{kDropZoneWidth, kZoneHeight});
    // The zone's own point is its top, so the box hangs below it: 2.8 tall, from y -1 down to the
    // ground at -3.8.
    box.SetOffset({0, -kZoneHeight / 2});
    box.SetIsTrigger(true);
    auto& drop = zone->AddComponent<EnemyBullet>();
    drop.bullet = &rock.transform();
    // The zone at -4 puts its barricade at -3.1, the one at 4 puts it at 3.1.
    const float towardsCentre = x < 0 ? kBarricadeInset : -kBarricadeInset;
    drop.BlockPlayer =
        BuildBarricade(("BlockPlayer" + index).c_str(), x + towardsCentre, &holder->transform());
  }
}

}  // namespace level_scene
