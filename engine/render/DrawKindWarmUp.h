#pragma once
// A GL driver compiles what a kind of draw needs the first time it meets it; a software one takes
// 10 to 20 ms for each. Text, a faded panel or a particle can be the first of its kind in a
// level's opening frame. Armed while the menu is up, each kind the game draws is met here once,
// one kind a frame, out of sight: in the corner the frame's clear then paints over.
#include <SDL2/SDL.h>

#include <array>

namespace engine {

class DrawKindWarmUp {
 public:
  ~DrawKindWarmUp();
  // Starts the round of warm-up draws; a second call does nothing.
  void Arm() { armed_ = true; }
  // The next kind, drawn before the frame's clear. False once every kind was drawn (or never armed).
  bool Step(SDL_Renderer* renderer);
  static int Kinds();

 private:
  bool armed_ = false;
  int next_ = 0;
  // Textures of each shape the driver tells apart: a side a power of two or not.
  std::array<SDL_Texture*, 4> shapes_{};
};

}  // namespace engine
