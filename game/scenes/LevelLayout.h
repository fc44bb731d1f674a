#pragma once
// Where things stand in the level scene, in world units (1 unit = 100 px of art; the field is
// x -9.6..9.6, y -5.4..5.4 around the camera), and the layers and drawing orders they use.
#include <array>

#include "Scripts/Utils/PhysicsLayer.h"
#include "engine/core/Math.h"

namespace level_scene {

// --- the field
constexpr float kGroundY = -3.8f;
constexpr float kWallInnerX = 9.0f;
constexpr float kCeilingBottom = 5.0f;
constexpr float kFieldTop = 5.4f;
constexpr float kFieldHalfWidth = 9.6f;

// --- drawing order
constexpr int kGroundOrder = -10;
constexpr int kEnemyOrder = 5;
constexpr int kRockOrder = 6;
constexpr int kBlockOrder = 7;
constexpr int kBallOrder = 10;
constexpr int kCoinOrder = 12;
constexpr int kParticleOrder = 30;

// --- spawn points, spread across the upper field so that consecutive points of a wave stand apart.
// A placed ball falls straight down just as the player's grace ends, so no first-wave point (0, the
// duel's first ball; 1 to 4) hangs over the player's start in the centre. Point 0 stands to the
// right, where its first bounce carries it away from the player.
constexpr std::array<engine::Vec2, 7> kSpawnPoints{{
    {4.5f, 2.6f},
    {-6, 2.4f},
    {-2, 2.8f},
    {2, 2.8f},
    {6, 2.4f},
    {-4, 2.2f},
    {4, 2.2f},
}};
constexpr std::array<engine::Vec2, 2> kEnemyStarts{{{-7, kGroundY}, {7, kGroundY}}};

// --- drop zones: trigger boxes from the ground up to the zone's own point, where the rock starts
// falling; the barricade stands on the side towards the centre.
constexpr std::array<float, 2> kDropZoneX{-4, 4};
constexpr float kDropZoneY = -1.0f;
constexpr float kDropZoneWidth = 1.0f;
constexpr float kBarricadeInset = 0.9f;  // from the zone's centre towards the field's centre

}  // namespace level_scene
