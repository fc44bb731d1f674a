#pragma once
// Where the 16:9 play field sits in the window, and the conversions between window pixels, the UI
// canvas (1920 x 1080 reference pixels, origin top left) and world units (camera at the origin,
// 19.2 x 10.8 units visible, y up).
#include "engine/core/Math.h"

namespace engine {

struct Viewport {
  static constexpr float kCanvasWidth = 1920, kCanvasHeight = 1080;
  static constexpr float kWorldWidth = 19.2f, kWorldHeight = 10.8f;

  int windowWidth = 1920, windowHeight = 1080;                 // drawable pixels
  float fieldX = 0, fieldY = 0, fieldW = 1920, fieldH = 1080;  // letterboxed field, window pixels
  Vec2 cameraCenter{0, 0};

  // Fits the largest 16:9 rectangle into the window, centred.
  static Viewport Letterbox(int windowWidth, int windowHeight) {
    Viewport v;
    v.windowWidth = windowWidth;
    v.windowHeight = windowHeight;
    const float w = static_cast<float>(windowWidth), h = static_cast<float>(windowHeight);
    if (w * 9 > h * 16) {
      v.fieldH = h;
      v.fieldW = h * 16 / 9;
    } else {
      v.fieldW = w;
      v.fieldH = w * 9 / 16;
    }
    v.fieldX = (w - v.fieldW) / 2;
    v.fieldY = (h - v.fieldH) / 2;
    return v;
  }

  float canvasScale() const { return fieldW / kCanvasWidth; }  // window pixels per canvas pixel

  Vec2 WindowToCanvas(Vec2 p) const {
    return {(p.x - fieldX) / canvasScale(), (p.y - fieldY) / canvasScale()};
  }
  Vec2 CanvasToWindow(Vec2 c) const { return {fieldX + c.x * canvasScale(), fieldY + c.y * canvasScale()}; }
  Vec2 CanvasToWorld(Vec2 c) const {
    return {cameraCenter.x + (c.x / kCanvasWidth - 0.5f) * kWorldWidth,
            cameraCenter.y + (0.5f - c.y / kCanvasHeight) * kWorldHeight};
  }
  Vec2 WorldToCanvas(Vec2 w) const {
    return {((w.x - cameraCenter.x) / kWorldWidth + 0.5f) * kCanvasWidth,
            (0.5f - (w.y - cameraCenter.y) / kWorldHeight) * kCanvasHeight};
  }

  static Viewport& Current() {
    static Viewport v;
    return v;
  }
};

}  // namespace engine
