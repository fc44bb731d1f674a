/*
 * Walks the command list with an index and a phase that says how far the current command has got.
 * Commands that take no time break out of the switch and the loop goes on to the next; the others
 * return true, which gives the frame to the game, and pick up from the saved phase on the next
 * call. Quitting, failing or running out of commands sets a flag that makes later calls return
 * false at once.
 */
#include "engine/app/ScriptRunner.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace engine {

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, ScriptHooks hooks, std::ostream& out)
    : commands_(std::move(commands)), hooks_(std::move(hooks)), out_(out) {}

bool ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
  error_ = "script line " + std::to_string(c.line) + ": " + PrintableLine(why, 2 * ScriptLimits::kEchoChars);
  done_ = true;
  return false;
}

// Moves the same index BeforeFrame uses, so the lines run here are not run again; it stops at the
// first other command.
void ScriptRunner::ApplyOpeningSettings() {
  for (; next_ < commands_.size(); ++next_) {
    const ScriptCommand& c = commands_[next_];
    if (c.op == ScriptOp::Seed) {
      Random::Seed(c.seed);
    } else if (c.op == ScriptOp::ClockSet) {
      Clock::Set(c.when);
    } else if (c.op == ScriptOp::ClockAdd) {
      Clock::Advance(c.number);
    } else {
      break;
    }
  }
}

bool ScriptRunner::BeforeFrame(double frameSeconds) {
  while (!done_) {
    if (next_ >= commands_.size()) {
      done_ = true;
      return false;
    }
    const ScriptCommand& c = commands_[next_];
    auto finish = [&] {
      ++next_;
      phase_ = 0;
    };
    switch (c.op) {
      case ScriptOp::Tap: {
        if (phase_ == 0) {
          GameObject* o = GameObject::Find(c.text);
          if (!o) return Fail(c, "no object named '" + c.text + "'");
          if (!o->activeInHierarchy()) return Fail(c, "'" + c.text + "' is not active");
          const std::optional<Vec2> centre = hooks_.centreOf ? hooks_.centreOf(*o) : std::nullopt;
          if (!centre) return Fail(c, "'" + c.text + "' is not something to tap");
          // Kept for the release, so it lands where the press did even if the object has since
          // moved or gone.
          tapPoint_ = *centre;
          hooks_.pointer(tapPoint_, true);
          phase_ = 1;
          return true;
        }
        hooks_.pointer(tapPoint_, false);
        finish();
        return true;
      }
      case ScriptOp::Press:
        if (phase_ == 0) {
          hooks_.key(c.key, true);
          phase_ = 1;
          return true;
        }
        hooks_.key(c.key, false);
        finish();
        return true;
      case ScriptOp::Hold:
      case ScriptOp::Release:
        hooks_.key(c.key, c.op == ScriptOp::Hold);
        finish();
        return true;
      case ScriptOp::Pointer:
        hooks_.pointer(c.point, c.down);
        finish();
        return true;
      case ScriptOp::Wait:
        // The count is loaded once, on the first visit; later frames only lower it.
        if (phase_ == 0) {
          remaining_ = c.number;
          phase_ = 1;
        }
        // Half a frame of slack, so "wait 1" at 1/60 s is exactly 60 frames.
        if (remaining_ > frameSeconds * 0.5) {
          remaining_ -= frameSeconds;
          return true;
        }
        finish();
        break;
      case ScriptOp::Frames:
        if (phase_ == 0) {
          remaining_ = c.number;
          phase_ = 1;
        }
        // With frames 3, three calls return true; the fourth finds 0 and goes straight on to the
        // next command, so frames 0 costs no frame.
        if (remaining_ >= 1) {
          remaining_ -= 1;
          return true;
        }
        finish();
        break;
      case ScriptOp::ClockSet:
        Clock::Set(c.when);
        finish();
        break;
      case ScriptOp::ClockAdd:
        Clock::Advance(c.number);
        finish();
        break;
      case ScriptOp::Seed:
        Random::Seed(c.seed);
        finish();
        break;
      case ScriptOp::Dump:
        out_ << hooks_.dump() << '\n';
        // Flushed so a reader at the other end of a pipe can have the line before the script goes
        // on.
        out_.flush();
        finish();
        break;
      case ScriptOp::Screenshot:
        if (!hooks_.screenshot || !hooks_.screenshot(c.text)) {
          return Fail(c, "could not write the screenshot '" + c.text + "'");
        }
        finish();
        break;
      case ScriptOp::Quit:
        quit_ = true;
        done_ = true;
        return false;
    }
  }
  return false;
}

}  // namespace engine
