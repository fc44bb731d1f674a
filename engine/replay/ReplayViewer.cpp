/*
 * Keeps the state of a replay being watched and draws a status bar over the picture. Input,
 * through HandleEvent or Press, changes only the pause, speed and leave fields, for the playback's
 * owner to read; progress comes back through SetProgress and SetEnded. The constructor hands
 * Renderer an overlay that reads this state at draw time, and the destructor takes it away.
 */
#include "engine/replay/ReplayViewer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Whole seconds, cut off and not rounded, with negatives shown as zero: 125.9 gives "2:05".
std::string Clock(double seconds) {
  const int s = static_cast<int>(std::max(0.0, seconds));
  const std::string ss = std::to_string(s % 60);
  return std::to_string(s / 60) + ":" + (ss.size() < 2 ? "0" : "") + ss;
}

void Fill(SDL_Renderer* r, SDL_FRect rect, Uint8 red, Uint8 green, Uint8 blue, Uint8 alpha) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(r, red, green, blue, alpha);
  SDL_RenderFillRectF(r, &rect);
}

// y is the middle of the line; x is its left edge, or its right edge when right is set. Without a
// texture nothing is drawn.
void Label(FrameDrawer& drawer, const std::string& text, int pixels, float x, float y, bool right) {
  TextRequest request;
  request.text = text;
  request.pixelSize = pixels;
  request.bold = true;
  const RenderedText t = drawer.text().Get(request);
  if (!t.texture) return;
  const SDL_FRect at{right ? x - static_cast<float>(t.width) : x, y - static_cast<float>(t.height) / 2,
                     static_cast<float>(t.width), static_cast<float>(t.height)};
  SDL_SetTextureColorMod(t.texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(t.texture, 255);
  SDL_RenderCopyF(drawer.sdl(), t.texture, nullptr, &at);
}

}  // namespace

ReplayViewer::ReplayViewer() {
  // The lambda holds this, so the viewer must stay at one address until the destructor clears the
  // overlay.
  Renderer::SetOverlay([this](FrameDrawer& drawer, const Viewport& view) {
    SDL_Renderer* r = drawer.sdl();
    const float scale = view.canvasScale();
    const float x = view.fieldX, w = view.fieldW;
    // Sizes are canvas units times scale: at 0.5 the bar is 42 pixels high and the track starts 31
    // below its top.
    const float barH = 84 * scale, top = view.fieldY + view.fieldH - barH;
    Fill(r, {x, top, w, barH}, 0, 0, 0, 150);
    const float pad = 40 * scale, trackY = top + 62 * scale, trackH = 10 * scale;
    Fill(r, {x + pad, trackY, w - 2 * pad, trackH}, 255, 255, 255, 70);
    const auto done = static_cast<float>(std::clamp(fraction_, 0.0, 1.0));
    if (problem_) {
      Fill(r, {x + pad, trackY, (w - 2 * pad) * done, trackH}, 230, 70, 60, 255);
    } else {
      Fill(r, {x + pad, trackY, (w - 2 * pad) * done, trackH}, 255, 196, 40, 255);
    }
    std::string state;
    // Tested before ended_, since SetEnded sets both after a mismatch.
    if (problem_) {
      state = "REPLAY  differs from the recording";
    } else if (ended_) {
      state = "REPLAY  ended";
    } else if (paused_) {
      state = "REPLAY  paused";
    } else {
      state = "REPLAY  " + std::to_string(speed_) + "\u00d7";
    }
    const auto text = static_cast<int>(std::lround(34 * scale));
    Label(drawer, state, text, x + pad, top + 28 * scale, false);
    Label(drawer, Clock(seconds_) + " / " + Clock(total_) + "    Space pause   1 2 4 speed   Esc leave",
          static_cast<int>(std::lround(26 * scale)), x + w - pad, top + 28 * scale, true);
  });
}

ReplayViewer::~ReplayViewer() {
  Renderer::SetOverlay(nullptr);
  // Turned on whatever its state was, so drawing is not left off once the viewer is gone.
  Renderer::SetDrawing(true);
}

// Rounds down to a speed on offer: 3 gives 2, 9 gives 4, and 0 or less gives 1.
void ReplayViewer::SetSpeed(int speed) {
  speed_ = speed >= 4 ? 4 : (speed >= 2 ? 2 : 1);
}

void ReplayViewer::SetProgress(double fraction, double seconds, double totalSeconds) {
  fraction_ = fraction;
  seconds_ = seconds;
  total_ = totalSeconds;
}

void ReplayViewer::SetEnded(bool problem) {
  ended_ = true;
  problem_ = problem;
}

void ReplayViewer::Press(Key key) {
  switch (key) {
    case Key::Space:
    case Key::P:
      paused_ = !paused_;
      return;
    case Key::Num1:
      SetSpeed(1);
      return;
    case Key::Num2:
      SetSpeed(2);
      return;
    case Key::Num4:
      SetSpeed(4);
      return;
    case Key::Right:
      SetSpeed(speed_ == 4 ? 1 : speed_ * 2);
      return;
    case Key::Escape:
      leave_ = true;
      return;
    default:
      return;
  }
}

void ReplayViewer::HandleEvent(const SDL_Event& e) {
  if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
    paused_ = !paused_;
    return;
  }
  // Repeats are ignored, or holding Space would flip the pause over and over. Scancodes go by
  // place on the keyboard, not by layout. Press handles the same keys separately, so change both
  // together.
  if (e.type != SDL_KEYDOWN || e.key.repeat) return;
  switch (e.key.keysym.scancode) {
    case SDL_SCANCODE_SPACE:
    case SDL_SCANCODE_P:
      paused_ = !paused_;
      return;
    case SDL_SCANCODE_1:
      SetSpeed(1);
      return;
    case SDL_SCANCODE_2:
      SetSpeed(2);
      return;
    case SDL_SCANCODE_4:
      SetSpeed(4);
      return;
    case SDL_SCANCODE_RIGHT:
      SetSpeed(speed_ == 4 ? 1 : speed_ * 2);
      return;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_AC_BACK:
      leave_ = true;
      return;
    default:
      return;
  }
}

}  // namespace engine
