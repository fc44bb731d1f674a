#pragma once
// The collision-layer switch the game flips at run time (pairs of the 32 layers that ignore each
// other). For now it only keeps the matrix; the physics world will read it through this one seam.
class Layers {
 public:
  static constexpr int kCount = 32;

  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  // Every pair collides again (a new run, tests).
  static void Reset();
};
