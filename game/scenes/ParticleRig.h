#pragma once
// The shared particle effects of the menu scene: the ParticleController object with its three
// effects (each a parent system with child systems) as children.
namespace engine {
class Transform;
}
class ParticleController;

// Builds the rig under `parent` (the scene root when null); the controller registers at once.
ParticleController& BuildParticleController(engine::Transform* parent);
