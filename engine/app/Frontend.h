#pragma once
// What the frame loop needs from the platform: events in, pictures out. Headless runs have a
// frontend without a window that still takes injected input and writes screenshots offscreen.
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/app/Options.h"
#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

class GameObject;

class Frontend {
 public:
  // Null when a window was asked for and cannot be opened.
  static std::unique_ptr<Frontend> Create(const Options& options);
  virtual ~Frontend() = default;

  virtual bool PumpEvents() = 0;  // false: the player closed the window
  virtual void Present() = 0;
  virtual double FrameSeconds() = 0;  // real time since the previous frame
  virtual bool Screenshot(const std::string& file) = 0;

  // Scripted input and UI lookups go through the engine alike with or without a window.
  virtual void InjectKey(int key, bool down);
  virtual void InjectPointer(Vec2 canvas, bool down);
  virtual std::optional<Vec2> CentreOf(const GameObject& object);
  virtual void DumpUi(nlohmann::ordered_json& ui);
  // Each window event, before the game's input sees it (a replay's own keys). Headless: none come.
  virtual void WatchEvents(std::function<void(const SDL_Event&)> watcher) { watcher_ = std::move(watcher); }

 protected:
  std::function<void(const SDL_Event&)> watcher_;
};

}  // namespace engine
