#pragma once
// Plays a parsed automation script frame by frame: before each frame it runs the commands that take
// no time and feeds the input of the one that does (a tap is a press in one frame and a release in
// the next; `wait` runs real seconds as frames).
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Script.h"
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct ScriptHooks {
  std::function<std::string()> dump;                        // one JSON line
  std::function<bool(const std::string& file)> screenshot;  // false: failed
  std::function<void(int key, bool down)> key;
  std::function<void(Vec2 canvas, bool down)> pointer;
  // Canvas centre of a tappable object, or nullopt when it is not a UI object.
  std::function<std::optional<Vec2>(const GameObject&)> centreOf;
};

class ScriptRunner {
 public:
  ScriptRunner(std::vector<ScriptCommand> commands, ScriptHooks hooks, std::ostream& out);

  // Call before each frame with that frame's length. Returns false once the script has ended
  // (finished, quit or failed) — no frame should run for it then.
  bool BeforeFrame(double frameSeconds);
  // Runs the `seed` and `clock` lines that open the script. Call once before the game's first frame,
  // so they fix what that frame draws and the time it reads.
  void ApplyOpeningSettings();
  bool finished() const { return done_; }
  bool quitRequested() const { return quit_; }
  const std::string& error() const { return error_; }

 private:
  bool Fail(const ScriptCommand& c, const std::string& why);

  std::vector<ScriptCommand> commands_;
  ScriptHooks hooks_;
  std::ostream& out_;
  size_t next_ = 0;
  int phase_ = 0;
  double remaining_ = 0;
  Vec2 tapPoint_{};
  bool done_ = false;
  bool quit_ = false;
  std::string error_;
};

}  // namespace engine
