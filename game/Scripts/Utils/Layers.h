#pragma once
// The collision-layer switch the game flips at run time: pairs of the 32 layers that ignore each
// other. The one seam between the game's rules and the physics world's matrix, which is global and
// in force from the next physics step.
class Layers {
 public:
  static constexpr int kCount = 32;

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Every pair collides again (a new run, tests).
  static void Reset();
};
