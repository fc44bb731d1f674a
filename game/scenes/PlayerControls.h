#pragma once
// The on-screen controls of the player's rig: a canvas named "Controller" whose child 0 is the button
// pad (Buttons), children 1 and 2 spare sets, and child 3 the side areas (TouchToMove). Hidden until
// the game shows them.
namespace engine {
class GameObject;
class Transform;
}  // namespace engine
class PoolingPlayerController;

engine::GameObject* BuildPlayerControls(engine::Transform* parent, PoolingPlayerController& controller);
